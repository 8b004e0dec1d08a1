// The rate-control channels of a machine profile: one nested item per channel under "Channel".
#include "Jobs/VehicleInfo.h"

#include "Tools/Diagnostics.h"

#include <QLatin1String>

#include <climits>
#include <ostream>
#include <utility>

namespace
{
using VaxmorInfo::DataItem;
using VaxmorInfo::DataList;
using Sensor = RateControl::Channel::Sensor;
namespace PCM = QRLDevice::DCM::PCM;

const QString kChannel = QStringLiteral("Channel");
const QString kCount = QStringLiteral("Count");
const QString kMasterSwitchResponse = QStringLiteral("MasterSwitchResponse");
const QString kStatusSwitchResponse = QStringLiteral("StatusSwitchResponse");
const QString kGain = QStringLiteral("Gain");
const QString kStartupDutyCycle = QStringLiteral("StartupDutyCycle");
const QString kValveType = QStringLiteral("ValveType");
const QString kFrequency = QStringLiteral("Frequency");
const QString kMinDutyCycle = QStringLiteral("MinDutyCycle");
const QString kMaxDutyCycle = QStringLiteral("MaxDutyCycle");
const QString kDither = QStringLiteral("Dither");
const QString kRampTime = QStringLiteral("RampTime");
const QString kLocation = QStringLiteral("Location");
const QString kPrimarySensor = QStringLiteral("PrimarySensor");
const QString kSecondarySensor = QStringLiteral("SecondarySensor");
const QString kMonitor = QStringLiteral("Monitor");
const QString kType = QStringLiteral("Type");
const QString kInput = QStringLiteral("Input");
const QString kName = QStringLiteral("Name");
const QString kCalibration = QStringLiteral("Calibration");
const QString kCalibrationBasis = QStringLiteral("CalibrationBasis");
const QString kStatusAlarm = QStringLiteral("StatusAlarm");
const QString kLowAlarm = QStringLiteral("LowAlarm");
const QString kHighAlarm = QStringLiteral("HighAlarm");
const QString kAlarmDelay = QStringLiteral("AlarmDelay");

const QLatin1String kPwm("PWM");
const QLatin1String kServo("Servo");

// Written first in each row; the later texts of a type are only read.
const std::pair<int, const char*> kSensorTypes[] = {
    {PCM::Sensor::Null, "Low Bin"},
    {PCM::Sensor::Flow, "Flowmeter"},
    {PCM::Sensor::Mass, "Granular"},
    {PCM::Sensor::Shaft, "Shaft"},
    {PCM::Sensor::Status, "Status"},
    {PCM::Sensor::SingleSectionBoom, "Product Detect"},
    {PCM::Sensor::SingleSectionBoom, "Spread Switch"},
    {PCM::Sensor::PressureVoltage, "Analog Pressure 0-5V"},
    {PCM::Sensor::PressureCurrent, "Analog Pressure 4-20mA"},
    {PCM::Sensor::PressureFrq, "Digital Pressure"},
};
const char* const kInputs[] = {"A", "B", "C", "D", "E", "F"};
const char* const kAlarms[] = {"Off", "High", "Low"};
const char* const kLocations[] = {"Inline", "Bypass"};
// Resume is stored too: without it a channel set to resume would come back closing its valve.
const char* const kReactions[] = {"Close", "Hold", "Resume"};

QString number(double value)
{
    return QString::number(value, 'f', 6);
}

template <std::size_t N> const char* indexedText(const char* const (&texts)[N], int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? texts[value] : nullptr;
}

template <std::size_t N> int indexOfText(const char* const (&texts)[N], const QString& text, int fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(texts[i]))
            return static_cast<int>(i);
    return fallback;
}

void addChild(DataList& children, const QString& key, const QString& value)
{
    children.replace(key, DataItem(value));
}

DataItem sensorItem(const Sensor& sensor)
{
    DataItem entry;
    for (const auto& [type, text] : kSensorTypes)
    {
        if (type == sensor.Type)
        {
            addChild(entry.children, kType, QLatin1String(text));
            break;
        }
    }
    if (const char* input = indexedText(kInputs, sensor.Input))
        addChild(entry.children, kInput, QLatin1String(input));
    addChild(entry.children, kName, sensor.Name);
    addChild(entry.children, kCalibration, number(sensor.Calibration));
    addChild(entry.children, kCalibrationBasis, sensor.CalibrationBasis);
    if (const char* alarm = indexedText(kAlarms, sensor.StatusAlarm))
        addChild(entry.children, kStatusAlarm, QLatin1String(alarm));
    addChild(entry.children, kLowAlarm, number(sensor.LowAlarm));
    addChild(entry.children, kHighAlarm, number(sensor.HighAlarm));
    addChild(entry.children, kAlarmDelay, QString::number(sensor.AlarmDelay));
    return entry;
}

DataItem channelItem(const RateControl::Channel& channel, int position)
{
    DataItem entry;
    entry.attributes.insert(kCount, QString::number(position));
    DataList& children = entry.children;
    if (const char* reaction = indexedText(kReactions, channel.MasterSwitchResponse))
        addChild(children, kMasterSwitchResponse, QLatin1String(reaction));
    if (const char* reaction = indexedText(kReactions, channel.StatusSwitchResponse))
        addChild(children, kStatusSwitchResponse, QLatin1String(reaction));

    const RateControl::Valve& valve = channel.ControlValve;
    addChild(children, kGain, number(valve.gain()));
    addChild(children, kStartupDutyCycle, number(valve.startupDutyCycle()));
    if (valve.type() == QRLDevice::DCM::CtrlDrivePwm)
    {
        addChild(children, kValveType, kPwm);
        addChild(children, kFrequency, QString::number(valve.frequency()));
        addChild(children, kMinDutyCycle, number(valve.minimumDutyCycle()));
        addChild(children, kMaxDutyCycle, number(valve.maximumDutyCycle()));
        addChild(children, kDither, number(valve.dither()));
        addChild(children, kRampTime, number(valve.rampTime()));
    }
    else if (valve.type() == QRLDevice::DCM::CtrlDriveServo)
    {
        addChild(children, kValveType, kServo);
        if (const char* location = indexedText(kLocations, valve.location()))
            addChild(children, kLocation, QLatin1String(location));
    }

    for (const Sensor& sensor : channel.Sensors)
    {
        if (sensor.Id == 0)
            children.replace(kPrimarySensor, sensorItem(sensor));
        else if (sensor.Id == 1)
            children.replace(kSecondarySensor, sensorItem(sensor));
        else if (sensor.Id >= 2)
        {
            DataItem monitor = sensorItem(sensor);
            monitor.attributes.insert(kCount, QString::number(sensor.Id - 1));
            children.insert(kMonitor, monitor);
        }
    }
    return entry;
}

const DataItem* childOf(const DataItem& parent, const QString& key)
{
    const auto it = parent.children.constFind(key);
    return it == parent.children.constEnd() ? nullptr : &it.value();
}

// Sets a valve property from a child that is there; numbers that do not convert give 0.
template <class Setter> void readNumber(const DataItem& parent, const QString& key, Setter set)
{
    if (const DataItem* child = childOf(parent, key))
        set(child->value.toDouble());
}

int reactionOf(const DataItem& parent, const QString& key)
{
    const DataItem* child = childOf(parent, key);
    if (!child)
        return PCM::ValveReactionClose;
    if (child->value == QLatin1String("Close"))
        return PCM::ValveReactionClose;
    if (child->value == QLatin1String("Hold"))
        return PCM::ValveReactionHold;
    return PCM::ValveReactionResume;
}

// The valve of a channel item; a channel item without a known valve type keeps the default valve.
RateControl::Valve valveOf(const DataItem& entry)
{
    const DataItem* type = childOf(entry, kValveType);
    if (!type)
        return {};
    RateControl::Valve base;
    readNumber(entry, kGain, [&](double v) { base.setGain(v); });
    readNumber(entry, kStartupDutyCycle, [&](double v) { base.setStartupDutyCycle(v); });
    if (type->value == kPwm)
    {
        RateControl::PWM pwm(base);
        readNumber(entry, kFrequency, [&](double v) { pwm.setFrequency(v); });
        readNumber(entry, kMinDutyCycle, [&](double v) { pwm.setMinimumDutyCycle(v); });
        readNumber(entry, kMaxDutyCycle, [&](double v) { pwm.setMaximumDutyCycle(v); });
        readNumber(entry, kDither, [&](double v) { pwm.setDither(v); });
        readNumber(entry, kRampTime, [&](double v) { pwm.setRampTime(v); });
        return pwm;
    }
    if (type->value == kServo)
    {
        RateControl::Servo servo(base);
        if (const DataItem* location = childOf(entry, kLocation))
        {
            const int n = indexOfText(kLocations, location->value, -1);
            if (n >= 0)
                servo.setLocation(n);
        }
        return servo;
    }
    Diagnostics::console() << Diagnostics::ERR << "Machine profile: unknown valve type \"" << type->value.toStdString()
                           << "\" skipped" << std::endl;
    return {};
}

Sensor sensorOf(const DataItem& entry, int id)
{
    Sensor sensor;
    sensor.Id = id;
    sensor.Type = PCM::Sensor::Null;
    if (const DataItem* type = childOf(entry, kType))
    {
        for (const auto& [value, text] : kSensorTypes)
        {
            if (type->value == QLatin1String(text))
            {
                sensor.Type = value;
                break;
            }
        }
    }
    if (const DataItem* input = childOf(entry, kInput))
        sensor.Input = indexOfText(kInputs, input->value, QRLDevice::DCM::InpDigA);
    if (const DataItem* name = childOf(entry, kName))
        sensor.Name = name->value;
    if (const DataItem* basis = childOf(entry, kCalibrationBasis))
        sensor.CalibrationBasis = basis->value;
    readNumber(entry, kCalibration, [&](double v) { sensor.Calibration = v; });
    readNumber(entry, kLowAlarm, [&](double v) { sensor.LowAlarm = v; });
    readNumber(entry, kHighAlarm, [&](double v) { sensor.HighAlarm = v; });
    if (const DataItem* alarm = childOf(entry, kStatusAlarm))
        sensor.StatusAlarm = indexOfText(kAlarms, alarm->value, RateControl::Off);
    if (const DataItem* delay = childOf(entry, kAlarmDelay))
        sensor.AlarmDelay = delay->value.toInt();
    return sensor;
}

// The sensor role of a child item, or -1 for a child that is no sensor.
int sensorId(const QString& key, const DataItem& child)
{
    if (key == kPrimarySensor)
        return 0;
    if (key == kSecondarySensor)
        return 1;
    if (key != kMonitor || !child.attributes.contains(kCount))
        return -1;
    bool ok = false;
    const qlonglong count = child.attributes.value(kCount).toLongLong(&ok);
    // A count from a file can be any number; only one that gives a monitor's role is one.
    if (!ok || count < 1 || count >= INT_MAX)
    {
        Diagnostics::console() << Diagnostics::ERR << "Machine profile: monitor count \""
                               << child.attributes.value(kCount).toStdString() << "\" skipped" << std::endl;
        return -1;
    }
    return static_cast<int>(count + 1);
}

RateControl::Channel channelOf(const DataItem& entry)
{
    RateControl::Channel channel;
    channel.MasterSwitchResponse = reactionOf(entry, kMasterSwitchResponse);
    channel.StatusSwitchResponse = reactionOf(entry, kStatusSwitchResponse);
    channel.ControlValve = valveOf(entry);
    for (auto it = entry.children.constBegin(); it != entry.children.constEnd(); ++it)
    {
        const int id = sensorId(it.key(), it.value());
        if (id < 0)
            continue;
        const Sensor sensor = sensorOf(it.value(), id);
        if (!channel.addSensor(sensor))
            Diagnostics::console() << Diagnostics::ERR << "Machine profile: sensor " << id << " on input "
                                   << sensor.Input << " repeats an input or role of its channel, skipped" << std::endl;
    }
    return channel;
}
} // namespace

void VehicleInfo::setChannels(const QList<RateControl::Channel>& list)
{
    m_data.remove(kChannel);
    for (qsizetype i = 0; i < list.size(); ++i)
        m_data.insert(kChannel, channelItem(list[i], static_cast<int>(i + 1)));
}

QList<RateControl::Channel> VehicleInfo::channels() const
{
    QList<RateControl::Channel> list;
    for (auto it = m_data.constFind(kChannel); it != m_data.constEnd() && it.key() == kChannel; ++it)
        list.append(channelOf(it.value()));
    return list;
}
