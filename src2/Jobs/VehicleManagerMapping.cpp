// Copies between a machine profile and the live settings. Loading goes setting by setting, each
// one committing and signalling before the next, so listeners follow as the values arrive; a
// value a setting cannot take is passed over and the setting keeps what it had.
#include "Jobs/VehicleManager.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Tools/Diagnostics.h"

#include <cfloat>
#include <cmath>
#include <ostream>

namespace VehicleManager
{

namespace
{
using namespace ConfigSettings;
namespace DCM = QRLDevice::DCM;
using Sensor = RateControl::Channel::Sensor;

// The settings exist for these indices only.
constexpr int SECTION_SETTINGS = 20;
// Loading drops target rates beyond this count with a message, and saving writes exactly this
// many.
constexpr int TARGET_RATE_SETTINGS = 3;

// Reports a refused enumerated value. The plain number overloads of apply() below stay silent
// instead, so a number out of range leaves no trace in the log.
void logSkipped(const char* what)
{
    Diagnostics::console() << Diagnostics::ERR << "Machine profile: " << what << " skipped" << std::endl;
}

// Which apply() runs is decided by the type of the setting, so a call site need not know whether a
// setting stores a double, a float or an int. This one passes the value on unchanged.
void apply(SettingsValueRangeDouble* setting, double value)
{
    if (setting->validValue(value))
        setting->setValue(value);
}

// Narrowed only once the value fits a float: a huge number from a file must not become infinity
// or worse on the way.
void apply(SettingsValueRangeFloat* setting, double value)
{
    // NaN and infinity fail the first test. A finite 1e39 fails the second, as FLT_MAX is about
    // 3.4e38, and converting a double beyond the range of float is undefined in C++.
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX))
        return;
    const auto narrow = static_cast<float>(value);
    // The range is checked on the narrowed value, the one that is stored. Rounding to float can
    // move a number that lies right at a limit, so checking the double would test a different
    // value.
    if (setting->validValue(narrow))
        setting->setValue(narrow);
}

// Whole-number settings such as a sensor's alarm delay come here. The value is passed on without
// conversion.
void apply(SettingsValueRangeInt* setting, int value)
{
    if (setting->validValue(value))
        setting->setValue(value);
}

// The value type is a template parameter of its own, so one body serves the various enumeration
// settings. Unlike the numeric overloads it logs a refusal, under the name given in what.
template <class Setting, class E> void applyEnum(Setting* setting, E value, const char* what)
{
    if (setting->validValue(value))
        setting->setValue(value);
    else
        logSkipped(what);
}

// Items i of a list go to setting(i); items beyond the settings have nowhere to go.
template <class Setting>
void applyList(const QList<double>& values, Setting* (*setting)(int), int settings, const char* key)
{
    // Both limits matter: a list shorter than the settings leaves the remaining settings as they
    // were, and a longer one stops at the last setting. With 22 values and 20 settings, items 0 to
    // 19 are applied.
    for (qsizetype i = 0; i < values.size() && i < settings; ++i)
        apply(setting(static_cast<int>(i)), values[i]);
    // The message counts items from 1, so 22 values for 20 settings are reported as items 21 to
    // 22.
    if (values.size() > settings)
        Diagnostics::console() << Diagnostics::ERR << "Machine profile: " << key << " items " << settings + 1 << " to "
                               << values.size() << " skipped" << std::endl;
}

// The settings of one sensor role of rate-control channel 0.
struct SensorSettings
{
    // Matches the Id of a sensor in the profile. It is not a position in the table: the ids
    // present are 0, 2 and 3.
    int id;
    // This and the members below are the accessor functions themselves, not their results. Each
    // takes the channel index, which is 0 throughout this mapping, and is called when a value is
    // loaded or saved.
    SettingsValueEnumQRLDeviceDCMInputId* (*input)(int);
    SettingsValueEnumQRLDeviceDCMPCMSensorTypeId* (*type)(int);
    SettingsValueString* (*name)(int);
    SettingsValueRangeDouble* (*calibration)(int);
    SettingsValueString* (*calBasis)(int);
    // Test this pointer before calling through it. Loading skips the status alarm for a role
    // without one, and saving writes Off.
    SettingsValueEnumRateControlStatusAlarmType* (*statusAlarm)(int); // the primary sensor has none
    SettingsValueRangeDouble* (*lowAlarm)(int);
    SettingsValueRangeDouble* (*highAlarm)(int);
    SettingsValueRangeInt* (*alarmDelay)(int);
};

// Loading and saving both work from this table, so a role added here is covered in both
// directions. Saving offers the sensors to the channel in this order, so when two share an input
// the earlier row is the one already in place.
const SensorSettings kSensorRoles[] = {
    {0, RateCtrl::primarySensorInput, RateCtrl::primarySensorType, RateCtrl::primarySensorName,
     RateCtrl::primarySensorCalibration, RateCtrl::primarySensorCalBasis, nullptr, RateCtrl::primarySensorLowAlarm,
     RateCtrl::primarySensorHighAlarm, RateCtrl::primarySensorAlarmDelay},
    {2, RateCtrl::monitor1Input, RateCtrl::monitor1SensorType, RateCtrl::monitor1Name, RateCtrl::monitor1Calibration,
     RateCtrl::monitor1CalBasis, RateCtrl::monitor1StatusAlarm, RateCtrl::monitor1LowAlarm, RateCtrl::monitor1HighAlarm,
     RateCtrl::monitor1AlarmDelay},
    {3, RateCtrl::monitor2Input, RateCtrl::monitor2SensorType, RateCtrl::monitor2Name, RateCtrl::monitor2Calibration,
     RateCtrl::monitor2CalBasis, RateCtrl::monitor2StatusAlarm, RateCtrl::monitor2LowAlarm, RateCtrl::monitor2HighAlarm,
     RateCtrl::monitor2AlarmDelay},
};

// Searches the table by id. An id without a row, such as 1, gives null, which the caller has to
// test. The pointer refers to the constant table and stays valid.
const SensorSettings* rolesOf(int id)
{
    for (const SensorSettings& role : kSensorRoles)
        if (role.id == id)
            return &role;
    return nullptr;
}

// Enumerated values of a channel pass by number; a number the setting has no enumerator for is
// passed over.
template <class Setting> void applyNumber(Setting* setting, int value, const char* what)
{
    using E = decltype(setting->value());
    // The bounds are checked before the cast, because the cast could turn a wrong number into a
    // valid enumerator: with an 8-bit underlying type, 256 would become 0 and pass the setting's
    // own check.
    if (value < 0 || value > 255)
    {
        logSkipped(what);
        return;
    }
    // Being within 0 to 255 is not enough. The setting still decides whether the number is one of
    // its enumerators, and a refusal there is logged under the same name.
    applyEnum(setting, static_cast<E>(value), what);
}

// Applies one sensor of the profile to the settings of its role. Each value stands on its own: a
// refused input or type does not stop the name, the calibration or the alarms from being applied.
void loadSensor(const Sensor& sensor)
{
    const SensorSettings* role = rolesOf(sensor.Id);
    // The secondary sensor (and any other role) has no settings.
    if (!role)
        return;
    applyNumber(role->input(0), sensor.Input, "sensor input");
    applyNumber(role->type(0), sensor.Type, "sensor type");
    // Texts go straight in, without the validity check that the numbers and enumerated values pass
    // through.
    role->name(0)->setValue(sensor.Name);
    apply(role->calibration(0), sensor.Calibration);
    role->calBasis(0)->setValue(sensor.CalibrationBasis);
    // For the primary sensor the pointer is null, so whatever status alarm the profile holds for
    // it is ignored.
    if (role->statusAlarm)
        applyNumber(role->statusAlarm(0), sensor.StatusAlarm, "sensor status alarm");
    apply(role->lowAlarm(0), sensor.LowAlarm);
    apply(role->highAlarm(0), sensor.HighAlarm);
    apply(role->alarmDelay(0), sensor.AlarmDelay);
}

// Applies a channel to the settings of channel 0: first the switch responses, then the valve, then
// the sensors. The part of the valve settings that depends on its type is chosen by the profile's
// type, not by what the setting accepted.
void loadChannel(const RateControl::Channel& channel)
{
    applyNumber(RateCtrl::masterSwitchResponse(0), channel.MasterSwitchResponse, "master switch response");
    applyNumber(RateCtrl::statusSwitchResponse(0), channel.StatusSwitchResponse, "status switch response");
    const RateControl::Valve& valve = channel.ControlValve;
    // A valve without a type has no enumerator in the setting.
    applyNumber(RateCtrl::valveType(0), valve.type(), "valve type");
    // Gain and startup duty cycle are applied for whatever valve type the profile has, so they
    // stay outside the branches below.
    apply(RateCtrl::valveGain(0), valve.gain());
    apply(RateCtrl::startupDutyCycle(0), valve.startupDutyCycle());
    // Just the values belonging to the profile's drive type are applied. Loading a servo profile
    // therefore leaves the PWM frequency, duty cycles, dither and ramp time of the machine
    // untouched.
    if (valve.type() == DCM::CtrlDrivePwm)
    {
        apply(RateCtrl::PWMFrequency(0), valve.frequency());
        apply(RateCtrl::PWMMinDutyCycle(0), valve.minimumDutyCycle());
        apply(RateCtrl::PWMMaxDutyCycle(0), valve.maximumDutyCycle());
        apply(RateCtrl::PWMDither(0), valve.dither());
        apply(RateCtrl::PWMRampTime(0), valve.rampTime());
    }
    else if (valve.type() == DCM::CtrlDriveServo)
    {
        applyNumber(RateCtrl::servoLocation(0), valve.location(), "servo location");
    }
    for (const Sensor& sensor : channel.Sensors)
        loadSensor(sensor);
}

// The reverse of loadSensor(): reads the settings of one role into a new sensor. The id comes from
// the table, so loading finds the same role again. The caller leaves out roles whose type is Null
// before calling this.
Sensor sensorFromSettings(const SensorSettings& role)
{
    Sensor sensor;
    sensor.Id = role.id;
    sensor.Input = role.input(0)->value();
    sensor.Type = role.type(0)->value();
    sensor.Name = role.name(0)->value();
    sensor.Calibration = role.calibration(0)->value();
    sensor.CalibrationBasis = role.calBasis(0)->value();
    // The primary sensor has no such setting, so Off stands in for it. Loading does not read the
    // value back for that role.
    sensor.StatusAlarm = role.statusAlarm ? role.statusAlarm(0)->value() : RateControl::Off;
    sensor.LowAlarm = role.lowAlarm(0)->value();
    sensor.HighAlarm = role.highAlarm(0)->value();
    sensor.AlarmDelay = role.alarmDelay(0)->value();
    return sensor;
}

// The reverse of loadChannel(): builds one channel from the settings of index 0. The valve is made
// as the class that fits the drive type, and for a type other than PWM or servo the channel keeps
// its default valve.
RateControl::Channel channelFromSettings()
{
    RateControl::Channel channel;
    channel.MasterSwitchResponse = RateCtrl::masterSwitchResponse(0)->value();
    channel.StatusSwitchResponse = RateCtrl::statusSwitchResponse(0)->value();
    // Read once, so that the branch taken and the kind of valve built rest on the same value.
    const DCM::CtrlDriveType type = RateCtrl::valveType(0)->value();
    if (type == DCM::CtrlDrivePwm)
    {
        RateControl::PWM valve;
        valve.setGain(RateCtrl::valveGain(0)->value());
        valve.setStartupDutyCycle(RateCtrl::startupDutyCycle(0)->value());
        valve.setFrequency(static_cast<double>(RateCtrl::PWMFrequency(0)->value()));
        valve.setMinimumDutyCycle(RateCtrl::PWMMinDutyCycle(0)->value());
        valve.setMaximumDutyCycle(RateCtrl::PWMMaxDutyCycle(0)->value());
        valve.setDither(RateCtrl::PWMDither(0)->value());
        valve.setRampTime(RateCtrl::PWMRampTime(0)->value());
        // Handed to the channel once the setters above have run, so the channel receives the
        // complete valve.
        channel.ControlValve = valve;
    }
    else if (type == DCM::CtrlDriveServo)
    {
        RateControl::Servo valve;
        valve.setGain(RateCtrl::valveGain(0)->value());
        valve.setStartupDutyCycle(RateCtrl::startupDutyCycle(0)->value());
        valve.setLocation(RateCtrl::servoLocation(0)->value());
        channel.ControlValve = valve;
    }
    for (const SensorSettings& role : kSensorRoles)
    {
        // A role whose type is Null counts as having no sensor and is left out of the profile
        // altogether, rather than saved as an empty entry.
        if (role.type(0)->value() == DCM::PCM::Sensor::Null)
            continue;
        // A refused sensor is logged and the loop goes on, so the other roles are still saved.
        if (!channel.addSensor(sensorFromSettings(role)))
            Diagnostics::console() << Diagnostics::ERR << "Machine profile: sensor " << role.id
                                   << " shares its input with another sensor, not saved" << std::endl;
    }
    return channel;
}

// Reads settings 0 to count - 1 into a list and widens each float to the double that profiles use.
// The lambdas passed in capture nothing and so convert to a plain function pointer, and their
// return type picks this overload or the one for double. A count of zero gives an empty list.
QList<double> sectionValues(int count, float (*get)(int))
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(static_cast<double>(get(i)));
    return values;
}

// The same for settings that already hold a double. A getter returning some other type, such as
// int, would match neither overload and fail to compile.
QList<double> sectionValues(int count, double (*get)(int))
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(get(i));
    return values;
}

// Folds a distance and its side into one signed number, the form a profile stores. A backset of
// 2.5 gives 2.5 when the implement is behind the antenna and -2.5 when it is in front. Loading
// splits it again by its sign and its absolute value.
double signedBackset(float backset, bool behindAntenna)
{
    const float sign = behindAntenna ? 1.0F : -1.0F;
    return static_cast<double>(backset * sign);
}

} // namespace

// Applies the profile with this id to the live settings. False means that the id is unknown and
// nothing was changed. Values skipped on the way do not change the result, as they show up in the
// log at most.
bool VehicleManager::loadVehicle(const QString& id)
{
    const int n = internalItemIndex(id);
    if (n < 0)
        return false;
    // A copy: a listener of a setting may reload the lists while the values are applied.
    const VehicleInfoXml profile = m_internalItemList.value(n);

    apply(Vehicle::antennaHeight(), profile.antennaHeight());
    apply(BoomCommon::lateralImplementOffset(), profile.implementOffset());
    apply(GenericGuidance::guidanceWidth(), profile.guidanceWidth());
    BoomCommon::boomType()->setValue(profile.boomType());
    // Switched off before the widths go in, since the profile lists a width for each section
    // separately. Saving does not store this flag, so a load ends with it off whatever it was
    // before.
    BoomCommon::symmetricBoom()->setValue(false);
    const QList<double> widths = profile.sectionWidths();
    // The number of sections is not stored by itself but follows from the number of widths: six
    // widths set six sections. With more than 20 widths the count setting is left alone, while the
    // call below still applies the first 20 and logs the rest.
    if (widths.size() <= SECTION_SETTINGS)
        apply(BoomCommon::boomSections(), static_cast<int>(widths.size()));
    applyList(widths, BoomCommon::sectionWidth, SECTION_SETTINGS, "SectionWidth");

    apply(StraightBoom::delayOn(), profile.delayOn());
    apply(StraightBoom::delayOff(), profile.delayOff());
    const double backset = profile.implementBackset();
    // The sign of the stored backset carries the side. A value of -1.5 sets the flag to false and
    // the distance to 1.5, while zero counts as behind.
    StraightBoom::implementBehindAntenna()->setValue(backset >= 0.0);
    apply(StraightBoom::implementBackset(), std::fabs(backset));

    SpreaderBoom::setupType()->setValue(profile.spreaderSetupType());
    // The sign is dropped here because it repeats the side of the straight boom, which has just
    // been set from the implement backset.
    apply(SpreaderBoom::antennaToDispersalMechanismDistance(), std::fabs(profile.distanceToDisks()));
    apply(SpreaderBoom::startDistance(), profile.startDistance());
    apply(SpreaderBoom::stopDistance(), profile.stopDistance());
    applyList(profile.startOffsets(), SpreaderBoom::sectionStartOffset, SECTION_SETTINGS, "StartOffset");
    applyList(profile.stopOffsets(), SpreaderBoom::sectionStopOffset, SECTION_SETTINGS, "StopOffset");
    apply(SpreaderBoom::delayOn(), profile.spreaderDelayOn());
    apply(SpreaderBoom::delayOff(), profile.spreaderDelayOff());
    apply(SpreaderBoom::spreadBackset(), profile.distanceToSpread());
    applyList(profile.sectionBacksets(), SpreaderBoom::sectionBackset, SECTION_SETTINGS, "SectionBackset");
    applyList(profile.sectionLengths(), SpreaderBoom::sectionLength, SECTION_SETTINGS, "SectionLength");

    apply(StaggeredBoom::delayOn(), profile.staggeredDelayOn());
    apply(StaggeredBoom::delayOff(), profile.staggeredDelayOff());
    const double staggeredBackset = profile.staggeredBackset();
    // The staggered boom follows the same sign convention but has a flag of its own, so it can lie
    // on the other side of the antenna than the straight boom.
    StaggeredBoom::implementBehindAntenna()->setValue(staggeredBackset >= 0.0);
    apply(StaggeredBoom::implementBackset(), std::fabs(staggeredBackset));
    applyList(profile.sectionOffsets(), StaggeredBoom::sectionOffset, SECTION_SETTINGS, "SectionOffset");

    StraightBoom::overlapMode()->setValue(profile.defaultOverlap());
    SpreaderBoom::overlapMode()->setValue(profile.defaultSpreaderOverlap());
    StaggeredBoom::overlapMode()->setValue(profile.defaultStaggeredOverlap());
    RateCtrl::applicationUnits(0)->setValue(profile.defaultApplicationUnit());
    // At most three rates are applied. A shorter list leaves the remaining rates of the machine as
    // they are.
    applyList(profile.defaultTargetRates(), RateCtrl::targetRates, TARGET_RATE_SETTINGS, "DefaultTargetRate");
    apply(TipInfo::tipConstant(), profile.defaultNozzleConstant());

    // The settings hold one channel; a profile from elsewhere may carry more.
    const QList<RateControl::Channel> channels = profile.channels();
    // A profile without channels leaves the rate-control settings of channel 0 as they are.
    if (!channels.isEmpty())
        loadChannel(channels.first());
    if (channels.size() > 1)
        Diagnostics::console() << Diagnostics::ERR << "Machine profile: channels 2 to " << channels.size() << " skipped"
                               << std::endl;

    // From here on each value is applied only if the profile has it, so a profile without steering
    // data keeps the steering of the machine. The values further up have no such test and are
    // applied with whatever the profile returns.
    if (profile.hasAutosteerEnabled())
        AutoSteer::enable()->setValue(profile.autosteerEnabled());
    if (profile.hasSteeringType())
        AutoSteer::steerType()->setValue(profile.steeringType());
    if (profile.hasAutosteerValveType())
        AutoSteer::valveType()->setValue(profile.autosteerValveType());
    if (profile.hasSteeringWheelSensorType())
        AutoSteer::steerWheelSensorType()->setValue(profile.steeringWheelSensorType());
    // Being present does not exempt a value from its range: the numbers in this block still go
    // through apply().
    if (profile.hasLookahead())
        apply(AutoSteer::lookAhead(), static_cast<double>(profile.lookahead()));
    if (profile.hasAggressiveness())
        apply(AutoSteer::aggressiveness(), static_cast<double>(profile.aggressiveness()));
    if (profile.hasSensitivity())
        apply(AutoSteer::sensitivity(), profile.sensitivity());
    if (profile.hasAutosteerValveGain())
        apply(AutoSteer::valveGain(), static_cast<double>(profile.autosteerValveGain()));
    if (profile.hasAutosteerValveFrequency())
        apply(AutoSteer::valveFrequency(), profile.autosteerValveFrequency());
    if (profile.hasAutosteerMaximumDutyCycle())
        apply(AutoSteer::maxDuty(), static_cast<double>(profile.autosteerMaximumDutyCycle()));
    if (profile.hasAutosteerMinimumDutyCycleLeft())
        apply(AutoSteer::minDutyLeft(), static_cast<double>(profile.autosteerMinimumDutyCycleLeft()));
    if (profile.hasAutosteerMinimumDutyCycleRight())
        apply(AutoSteer::minDutyRight(), static_cast<double>(profile.autosteerMinimumDutyCycleRight()));
    if (profile.hasUseAngleSensor())
        AutoSteer::useAngleSensor()->setValue(profile.useAngleSensor());
    if (profile.hasTiltEnabled())
        TiltCorrection::enable()->setValue(profile.tiltEnabled());
    return true;
}

// Copies the live settings into the stored profile with this id and then writes it out. An unknown
// id returns false before anything is touched; otherwise the result is that of writeVehicle().
bool VehicleManager::saveVehicle(const QString& id)
{
    const int n = internalItemIndex(id);
    if (n < 0)
        return false;
    // A reference, unlike the copy taken for loading, because the changes must land in the list
    // itself. It is valid only as long as the list is not reloaded or resized, so nothing in
    // between may do that.
    VehicleInfoXml& profile = m_internalItemList[n];

    profile.setAntennaHeight(static_cast<double>(Vehicle::antennaHeight()->value()));
    profile.setImplementOffset(static_cast<double>(BoomCommon::lateralImplementOffset()->value()));
    profile.setGuidanceWidth(GenericGuidance::guidanceWidth()->value());
    profile.setBoomType(BoomCommon::boomType()->value());
    // The per-section lists are cut to the number of sections in use. Loading takes the section
    // count from the number of widths, so writing 20 widths for a boom of six sections would bring
    // it back with 20.
    const int sections = BoomCommon::boomSections()->value();
    profile.setSectionWidths(sectionValues(sections, [](int i) { return BoomCommon::sectionWidth(i)->value(); }));

    profile.setDelayOn(StraightBoom::delayOn()->value());
    profile.setDelayOff(StraightBoom::delayOff()->value());
    const bool straightBehind = StraightBoom::implementBehindAntenna()->value();
    // Distance and side go into one signed number, which loading takes apart again.
    profile.setImplementBackset(signedBackset(StraightBoom::implementBackset()->value(), straightBehind));
    profile.setDefaultOverlap(StraightBoom::overlapMode()->value());

    profile.setSpreaderSetupType(SpreaderBoom::setupType()->value());
    // The disks' distance carries the straight boom's sign, as loading expects.
    profile.setDistanceToDisks(
        signedBackset(SpreaderBoom::antennaToDispersalMechanismDistance()->value(), straightBehind));
    profile.setStartDistance(static_cast<double>(SpreaderBoom::startDistance()->value()));
    profile.setStopDistance(static_cast<double>(SpreaderBoom::stopDistance()->value()));
    profile.setStartOffsets(
        sectionValues(sections, [](int i) { return SpreaderBoom::sectionStartOffset(i)->value(); }));
    profile.setStopOffsets(sectionValues(sections, [](int i) { return SpreaderBoom::sectionStopOffset(i)->value(); }));
    profile.setSpreaderDelayOn(SpreaderBoom::delayOn()->value());
    profile.setSpreaderDelayOff(SpreaderBoom::delayOff()->value());
    profile.setDistanceToSpread(SpreaderBoom::spreadBackset()->value());
    profile.setSectionBacksets(sectionValues(sections, [](int i) { return SpreaderBoom::sectionBackset(i)->value(); }));
    profile.setSectionLengths(sectionValues(sections, [](int i) { return SpreaderBoom::sectionLength(i)->value(); }));
    profile.setDefaultSpreaderOverlap(SpreaderBoom::overlapMode()->value());

    profile.setStaggeredDelayOn(StaggeredBoom::delayOn()->value());
    profile.setStaggeredDelayOff(StaggeredBoom::delayOff()->value());
    // This sign comes from the staggered boom's own flag, not from the one used for the straight
    // boom and the disks.
    profile.setStaggeredBackset(
        signedBackset(StaggeredBoom::implementBackset()->value(), StaggeredBoom::implementBehindAntenna()->value()));
    profile.setSectionOffsets(sectionValues(sections, [](int i) { return StaggeredBoom::sectionOffset(i)->value(); }));
    profile.setDefaultStaggeredOverlap(StaggeredBoom::overlapMode()->value());

    // Loading reads these three, so saving writes them: otherwise a saved profile would reset the
    // unit, the rates and the tip constant of the machine it is loaded on.
    profile.setDefaultApplicationUnit(RateCtrl::applicationUnits(0)->value());
    // The number of rates is fixed and does not depend on the number of sections.
    profile.setDefaultTargetRates(
        sectionValues(TARGET_RATE_SETTINGS, [](int i) { return RateCtrl::targetRates(i)->value(); }));
    profile.setDefaultNozzleConstant(TipInfo::tipConstant()->value());

    // The settings describe a single channel, so the profile is given a list of one.
    profile.setChannels({channelFromSettings()});

    // Steering and tilt are written without condition, whereas loading asks first whether the
    // profile has each of them.
    profile.setAutosteerEnabled(AutoSteer::enable()->value());
    profile.setSteeringType(AutoSteer::steerType()->value());
    profile.setAutosteerValveType(AutoSteer::valveType()->value());
    profile.setSteeringWheelSensorType(AutoSteer::steerWheelSensorType()->value());
    profile.setLookahead(AutoSteer::lookAhead()->value());
    profile.setAggressiveness(AutoSteer::aggressiveness()->value());
    profile.setSensitivity(AutoSteer::sensitivity()->value());
    profile.setAutosteerValveGain(AutoSteer::valveGain()->value());
    profile.setAutosteerValveFrequency(AutoSteer::valveFrequency()->value());
    profile.setAutosteerMaximumDutyCycle(AutoSteer::maxDuty()->value());
    profile.setAutosteerMinimumDutyCycleLeft(AutoSteer::minDutyLeft()->value());
    profile.setAutosteerMinimumDutyCycleRight(AutoSteer::minDutyRight()->value());
    profile.setUseAngleSensor(AutoSteer::useAngleSensor()->value());
    profile.setTiltEnabled(TiltCorrection::enable()->value());
    // Comes last, after the profile in the list holds the new values.
    return writeVehicle(id);
}

} // namespace VehicleManager
