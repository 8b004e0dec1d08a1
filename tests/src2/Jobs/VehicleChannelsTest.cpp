// Rate-control channels in a machine profile: the nested items they are stored as, what comes back
// through a file, and channel items from files this console did not write.
#include "Jobs/VehicleInfo.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

namespace VehicleChannelsTestFile {

namespace
{
using Sensor = RateControl::Channel::Sensor;
using VaxmorInfo::DataItem;
namespace PCM = QRLDevice::DCM::PCM;

// Only id, input and type vary; the other fields get fixed values that a default sensor is
// unlikely to hold, so a field lost on the way shows up when the sensor is compared whole. The
// fractions 650.5, 1.25 and 90.0 fit in six decimals, so storing them as text does not change
// them.
Sensor sensor(int id, int input, int type = PCM::Sensor::Flow)
{
    Sensor s;
    s.Id = id;
    s.Input = input;
    s.Type = type;
    s.Name = QStringLiteral("S%1").arg(id);
    s.Calibration = 650.5;
    s.CalibrationBasis = QStringLiteral("pulses/gal");
    s.StatusAlarm = RateControl::High;
    s.LowAlarm = 1.25;
    s.HighAlarm = 90.0;
    s.AlarmDelay = 7;
    return s;
}

// The pointer refers into the channel's own Sensors list, so it holds only as long as that channel
// lives and its list is not changed. An id that is not there gives nullptr.
const Sensor* findSensor(const RateControl::Channel& channel, int id)
{
    for (const Sensor& s : channel.Sensors)
        if (s.Id == id)
            return &s;
    return nullptr;
}

// With several channels, callers go by the Count attribute of an item and not by its place in this
// list.
QList<DataItem> channelItems(const VehicleInfo& p)
{
    return p.dataList().values(QStringLiteral("Channel"));
}

// The record after a write and a read.
VehicleInfoXml throughFile(VehicleInfoXml p)
{
    // The record is taken by value, so writing cannot change the caller's copy. One buffer serves
    // both calls: the bytes left by write are what read gets.
    QBuffer buffer;
    EXPECT_TRUE(p.write(&buffer));
    VehicleInfoXml back;
    EXPECT_TRUE(back.read(&buffer));
    return back;
}

// The text is pasted between the root tags as it is, so it must be well-formed XML. The root name
// and format version are right, which leaves the channel items as the one thing under test.
VehicleInfoXml fromChannels(const QByteArray& channelXml)
{
    QBuffer buffer;
    buffer.setData("<VehicleInfo formatVersion=\"1.0\">" + channelXml + "</VehicleInfo>");
    VehicleInfoXml p;
    EXPECT_TRUE(p.read(&buffer));
    return p;
}
} // namespace

TEST(VehicleChannels, APwmChannelWithSensorsComesBackThroughAFile)
{
    RateControl::Channel channel;
    channel.MasterSwitchResponse = PCM::ValveReactionClose;
    channel.StatusSwitchResponse = PCM::ValveReactionHold;
    RateControl::PWM valve;
    valve.setGain(2.5);
    valve.setStartupDutyCycle(75);
    valve.setFrequency(200);
    valve.setMinimumDutyCycle(25);
    valve.setMaximumDutyCycle(80);
    valve.setDither(50);
    valve.setRampTime(3);
    channel.ControlValve = valve;
    // The id decides the role a sensor is stored under: 0 becomes PrimarySensor, while 2 and 3
    // become Monitor items with Count 1 and 2, that is id minus one. addSensor can refuse a
    // sensor, hence the check on each call.
    ASSERT_TRUE(channel.addSensor(sensor(0, QRLDevice::DCM::InpDigA)));
    ASSERT_TRUE(channel.addSensor(sensor(2, QRLDevice::DCM::InpDigB, PCM::Sensor::Injection)));
    ASSERT_TRUE(channel.addSensor(sensor(3, QRLDevice::DCM::InpDigC, PCM::Sensor::SingleSectionBoom)));

    VehicleInfoXml p;
    p.setChannels({channel});
    const QList<DataItem> items = channelItems(p);
    ASSERT_EQ(items.size(), 1);
    const DataItem& item = items.first();
    // The channel item has no text of its own; its position is in the Count attribute, starting at
    // 1, and everything else is in nested items.
    EXPECT_EQ(item.value, QString());
    EXPECT_EQ(item.attributes.value("Count"), "1");
    EXPECT_EQ(item.children.value("ValveType").value, "PWM");
    EXPECT_EQ(item.children.value("Frequency").value, "200");
    // The gain is written with six decimals, while the frequency above is written as a whole
    // number.
    EXPECT_EQ(item.children.value("Gain").value, "2.500000");
    EXPECT_EQ(item.children.value("StatusSwitchResponse").value, "Hold");
    EXPECT_EQ(item.children.value("MasterSwitchResponse").value, "Close");
    EXPECT_EQ(item.children.count("PrimarySensor"), 1);
    const QList<DataItem> monitors = item.children.values("Monitor");
    ASSERT_EQ(monitors.size(), 2);
    // The counts are sorted before the comparison so that the test does not depend on the order in
    // which the monitors are listed.
    QStringList counts{monitors[0].attributes.value("Count"), monitors[1].attributes.value("Count")};
    counts.sort();
    EXPECT_EQ(counts, (QStringList{"1", "2"}));
    // Types without a text are stored without one; the written text of product detect is fixed.
    for (const DataItem& m : monitors)
    {
        // Count 1 is sensor 2, whose type Injection has no text, so the Type item is left out
        // altogether. Count 2 is sensor 3.
        if (m.attributes.value("Count") == "1")
            EXPECT_FALSE(m.children.contains("Type"));
        else
            EXPECT_EQ(m.children.value("Type").value, "Product Detect");
    }

    const QList<RateControl::Channel> back = throughFile(p).channels();
    ASSERT_EQ(back.size(), 1);
    const RateControl::Channel& c = back.first();
    EXPECT_EQ(c.ControlValve.type(), QRLDevice::DCM::CtrlDrivePwm);
    EXPECT_EQ(c.ControlValve.frequency(), 200);
    EXPECT_EQ(c.ControlValve.gain(), 2.5);
    EXPECT_EQ(c.ControlValve.maximumDutyCycle(), 80.0);
    EXPECT_EQ(c.ControlValve.rampTime(), 3.0);
    EXPECT_EQ(c.StatusSwitchResponse, PCM::ValveReactionHold);
    ASSERT_EQ(c.Sensors.size(), 3);
    ASSERT_NE(findSensor(c, 0), nullptr);
    // The expected sensor is built by the same call as the stored one, so calibration, name and
    // alarm settings are compared too, not just id and input.
    EXPECT_EQ(*findSensor(c, 0), sensor(0, QRLDevice::DCM::InpDigA));
    // Injection was stored without a Type item, and a missing Type reads as Null. The sensor
    // itself is kept, with its input.
    EXPECT_EQ(findSensor(c, 2)->Type, PCM::Sensor::Null);
    EXPECT_EQ(findSensor(c, 2)->Input, QRLDevice::DCM::InpDigB);
    EXPECT_EQ(findSensor(c, 3)->Type, PCM::Sensor::SingleSectionBoom);
}

TEST(VehicleChannels, ValvesSwitchResponsesAndChannelCountsAsStored)
{
    RateControl::Channel servo;
    RateControl::Servo bypass;
    bypass.setLocation(RateControl::Bypass);
    bypass.setGain(1.0);
    servo.ControlValve = bypass;
    // Resume is kept, so a channel set to resume does not come back closing its valve.
    servo.MasterSwitchResponse = PCM::ValveReactionResume;

    // A plain Valve has type 0, unlike Servo and PWM, which bring their own type. It is given a
    // gain and a duty cycle to show what becomes of them.
    RateControl::Channel untyped;
    RateControl::Valve plain;
    plain.setGain(4.0);
    plain.setStartupDutyCycle(60.0);
    untyped.ControlValve = plain;

    VehicleInfoXml p;
    p.setChannels({servo, untyped});
    QStringList counts;
    for (const DataItem& item : channelItems(p))
        counts.append(item.attributes.value("Count"));
    counts.sort();
    EXPECT_EQ(counts, (QStringList{"1", "2"}));

    const QList<RateControl::Channel> back = throughFile(p).channels();
    ASSERT_EQ(back.size(), 2);
    // Through a file they come back in the order they were set.
    EXPECT_EQ(back[0].ControlValve.type(), QRLDevice::DCM::CtrlDriveServo);
    EXPECT_EQ(back[0].ControlValve.location(), RateControl::Bypass);
    EXPECT_EQ(back[0].MasterSwitchResponse, PCM::ValveReactionResume);
    // This response was not set above; it comes back as Close, in contrast to the stored Resume of
    // the master switch.
    EXPECT_EQ(back[0].StatusSwitchResponse, PCM::ValveReactionClose);
    // A valve without a type is stored with its gain but comes back as the default valve.
    EXPECT_EQ(back[1].ControlValve.type(), 0);
    // The 4.0 set above is in the stored item, as checked below, but it is not read back without a
    // valve type.
    EXPECT_EQ(back[1].ControlValve.gain(), 0.0);
    const QList<DataItem> items = channelItems(p);
    // The item is looked up by Count 2, the second channel set, because its index in the list is
    // not relied on.
    const auto untypedItem = std::find_if(items.cbegin(), items.cend(),
                                          [](const DataItem& i) { return i.attributes.value("Count") == "2"; });
    ASSERT_NE(untypedItem, items.cend());
    EXPECT_EQ(untypedItem->children.value("Gain").value, "4.000000");
    EXPECT_FALSE(untypedItem->children.contains("ValveType"));

    // Setting the channels replaces the earlier ones, so an empty list removes both stored items.
    p.setChannels({});
    EXPECT_TRUE(channelItems(p).isEmpty());
    EXPECT_TRUE(p.channels().isEmpty());
}

TEST(VehicleChannels, ChannelItemsFromElsewhereGiveWhatTheyCanWithoutStoppingTheProgram)
{
    struct Case
    {
        const char* what;
        QByteArray xml;
        // Sensor ids expected back, in any order. Of two items of one key the later in the file
        // comes first.
        QList<int> ids;
        // 0 is the default valve, expected both when ValveType is missing and when its text is
        // unknown, as with Hydraulic.
        int valveType;
        // A missing response reads as Close, but a text that is not known, such as Open, reads as
        // Resume.
        int masterResponse;
    };
    const QByteArray pwm = "<ValveType>PWM</ValveType><Gain>1</Gain><StartupDutyCycle>2</StartupDutyCycle>";
    // A monitor's Count plus one is its sensor id, so 2147483647 would overflow an int and must
    // give no sensor, just like a missing or non-numeric Count. An input is used once per channel:
    // with Counts 1 and 2 both on input C, the later item is taken first as id 3 and the other is
    // refused. Two sensors without input clash in the same way, which leaves id 0.
    const std::vector<Case> cases = {
        {"monitor without count",
         "<Monitor><Input>B</Input></Monitor><PrimarySensor><Input>A</Input></PrimarySensor>",
         {0},
         0,
         PCM::ValveReactionClose},
        {"monitor count beyond any role",
         "<Monitor Count=\"2147483647\"><Input>B</Input></Monitor>",
         {},
         0,
         PCM::ValveReactionClose},
        {"monitor count not a number",
         "<Monitor Count=\"one\"><Input>B</Input></Monitor>",
         {},
         0,
         PCM::ValveReactionClose},
        {"two sensors without input",
         pwm + "<PrimarySensor/><SecondarySensor/>",
         {0},
         QRLDevice::DCM::CtrlDrivePwm,
         PCM::ValveReactionClose},
        {"two monitors on one input",
         "<Monitor Count=\"1\"><Input>C</Input></Monitor><Monitor Count=\"2\"><Input>C</Input></Monitor>",
         {3},
         0,
         PCM::ValveReactionClose},
        {"two monitors of one role",
         "<Monitor Count=\"1\"><Input>C</Input></Monitor><Monitor Count=\"1\"><Input>D</Input></Monitor>",
         {2},
         0,
         PCM::ValveReactionClose},
        {"unknown valve type", "<ValveType>Hydraulic</ValveType><Gain>3</Gain>", {}, 0, PCM::ValveReactionClose},
        {"unknown switch response",
         "<MasterSwitchResponse>Open</MasterSwitchResponse>",
         {},
         0,
         PCM::ValveReactionResume},
        {"numbers that do not convert",
         "<ValveType>PWM</ValveType><Frequency>fast</Frequency>",
         {},
         QRLDevice::DCM::CtrlDrivePwm,
         PCM::ValveReactionClose},
    };
    for (const Case& c : cases)
    {
        const QList<RateControl::Channel> channels =
            fromChannels("<Channel Count=\"1\">" + c.xml + "</Channel>").channels();
        // This must stop the test on failure, because first() below needs a list that is not
        // empty.
        ASSERT_EQ(channels.size(), 1) << c.what;
        QList<int> ids;
        for (const Sensor& s : channels.first().Sensors)
            ids.append(s.Id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(channels.first().ControlValve.type(), c.valveType) << c.what;
        EXPECT_EQ(channels.first().MasterSwitchResponse, c.masterResponse) << c.what;
    }

    // This channel has no Count and is still read. The result is copied, since the list it is
    // taken from is a temporary.
    const RateControl::Channel spread =
        fromChannels("<Channel><PrimarySensor><Type>Spread Switch</Type><Input>F</Input>"
                     "<StatusAlarm>Low</StatusAlarm><AlarmDelay>12</AlarmDelay></PrimarySensor></Channel>")
            .channels()
            .first();
    ASSERT_EQ(spread.Sensors.size(), 1);
    // Spread Switch is accepted on reading for the same type that is written as Product Detect.
    EXPECT_EQ(spread.Sensors[0].Type, PCM::Sensor::SingleSectionBoom);
    // The input letters run across both kinds of input: A to C gave digital ones above, F gives an
    // analog one.
    EXPECT_EQ(spread.Sensors[0].Input, QRLDevice::DCM::InpAnaF);
    EXPECT_EQ(spread.Sensors[0].StatusAlarm, RateControl::Low);
    EXPECT_EQ(spread.Sensors[0].AlarmDelay, 12);
}

}  // namespace VehicleChannelsTestFile
