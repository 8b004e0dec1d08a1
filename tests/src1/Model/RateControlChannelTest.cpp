// Rate-control valves and channels as the machine profile keeps them: valve properties shared
// until written, the servo and PWM kinds, and a channel's sensors, one per input and id.
#include "Model/RateControlChannel.h"

#include <gtest/gtest.h>

namespace RateControlChannelTestFile {

using RateControl::Channel;
using RateControl::PWM;
using RateControl::Servo;
using RateControl::Valve;

namespace
{

// Absent properties have to read as zero, so this first half runs before the setters. EXPECT_EQ
// compares doubles exactly, so 0.8 must come back as the same double; storing it through a float
// would fail here.
TEST(RateControlValve, PropertiesReadBackAndAbsentOnesReadZero)
{
    Valve v;
    EXPECT_EQ(v.type(), 0);
    EXPECT_EQ(v.location(), 0);
    EXPECT_EQ(v.gain(), 0.0);
    EXPECT_EQ(v.startupDutyCycle(), 0.0);
    EXPECT_EQ(v.minimumDutyCycle(), 0.0);
    EXPECT_EQ(v.maximumDutyCycle(), 0.0);
    EXPECT_EQ(v.frequency(), 0);
    EXPECT_EQ(v.rampTime(), 0.0);
    EXPECT_EQ(v.dither(), 0.0);

    v.setLocation(RateControl::Bypass);
    v.setGain(0.75);
    v.setStartupDutyCycle(20.5);
    v.setMinimumDutyCycle(5.25);
    v.setMaximumDutyCycle(95.5);
    v.setFrequency(50.0);
    v.setRampTime(1.5);
    v.setDither(0.125);
    v.setGain(0.8); // replaces the earlier value
    EXPECT_EQ(v.location(), RateControl::Bypass);
    EXPECT_EQ(v.gain(), 0.8);
    EXPECT_EQ(v.startupDutyCycle(), 20.5);
    EXPECT_EQ(v.minimumDutyCycle(), 5.25);
    EXPECT_EQ(v.maximumDutyCycle(), 95.5);
    EXPECT_EQ(v.frequency(), 50);
    EXPECT_EQ(v.rampTime(), 1.5);
    EXPECT_EQ(v.dither(), 0.125);
    EXPECT_EQ(v.type(), 0); // a plain valve
}

// Walks one set of properties through copies that share it. Constructing a Servo from a valve of
// type 2 takes over frequency 122 and gain 0.5 but writes type 1 to its own copy, leaving both
// sources at 2.
TEST(RateControlValve, KindIsSetOnTheCopyAndTheSourceKeepsItsOwn)
{
    PWM pwm;
    pwm.setFrequency(122.0);
    pwm.setGain(0.5);
    ASSERT_EQ(pwm.type(), 2);

    const Valve plain(pwm); // shares the properties
    Servo servo(plain);
    EXPECT_EQ(servo.type(), 1);
    EXPECT_EQ(plain.type(), 2);
    EXPECT_EQ(pwm.type(), 2);
    EXPECT_EQ(servo.frequency(), 122);
    EXPECT_EQ(servo.gain(), 0.5);

    // A write after sharing must detach first: servo goes to 0.9 while plain and pwm stay at 0.5.
    servo.setGain(0.9);
    EXPECT_EQ(plain.gain(), 0.5);
    EXPECT_EQ(pwm.gain(), 0.5);

    // A channel holds the valve by value; the kind travels in its properties.
    Channel ch;
    ch.ControlValve = servo;
    EXPECT_EQ(ch.ControlValve.type(), 1);
    EXPECT_EQ(ch.ControlValve.gain(), 0.9);
    // The PWM is built from the channel's valve and assigned back as a plain Valve, so type 2
    // survives only because it is stored among the properties. The servo that supplied them still
    // reads 1.
    ch.ControlValve = PWM(ch.ControlValve);
    EXPECT_EQ(ch.ControlValve.type(), 2);
    EXPECT_EQ(servo.type(), 1);
}

// Equal arguments give equal sensors, which the whole-sensor comparison and the removals below
// rely on. Only Id, Input and the name derived from Id vary, so sensor(0, 2) is named "Flow 0".
Channel::Sensor sensor(int id, int input)
{
    Channel::Sensor s;
    s.Id = id;
    s.Input = input;
    s.Type = 3;
    s.Name = QStringLiteral("Flow %1").arg(id);
    s.Calibration = 650.0;
    s.CalibrationBasis = QStringLiteral("pulses/10 gal");
    s.StatusAlarm = RateControl::Low;
    s.LowAlarm = 1.5;
    s.HighAlarm = 40.0;
    s.AlarmDelay = 5;
    return s;
}

// Both id and input arrive in descending order (1 then 0, 4 then 2), so a list sorted by either
// would fail the order check.
TEST(RateControlChannel, StartsEmptyAndKeepsSensorsInOrder)
{
    Channel ch;
    EXPECT_TRUE(ch.Sensors.isEmpty());
    EXPECT_EQ(ch.ControlValve.type(), 0);
    EXPECT_EQ(ch.MasterSwitchResponse, 0);
    EXPECT_EQ(ch.StatusSwitchResponse, 0);

    EXPECT_TRUE(ch.addSensor(sensor(1, 4)));
    EXPECT_TRUE(ch.addSensor(sensor(0, 2)));
    ASSERT_EQ(ch.Sensors.size(), 2);
    EXPECT_EQ(ch.Sensors.at(0).Id, 1);
    EXPECT_EQ(ch.Sensors.at(1).Id, 0);
}

// Each refused sensor clashes in just one key, showing that input and id are checked separately.
// The stored sensor must come through both refusals unchanged.
TEST(RateControlChannel, ASecondSensorOnAnInputOrIdIsRefused)
{
    Channel ch;
    ASSERT_TRUE(ch.addSensor(sensor(0, 2)));
    EXPECT_FALSE(ch.addSensor(sensor(1, 2))); // same input
    EXPECT_FALSE(ch.addSensor(sensor(0, 3))); // same id
    ASSERT_EQ(ch.Sensors.size(), 1);
    EXPECT_EQ(ch.Sensors.at(0), sensor(0, 2));
}

TEST(RateControlChannel, RemoveNeedsEveryFieldEqual)
{
    Channel ch;
    ch.addSensor(sensor(0, 2));
    ch.addSensor(sensor(1, 5));

    struct Case
    {
        const char* what;
        void (*change)(Channel::Sensor&);
    };
    // Every case keeps id 0 and input 2, so a removal that matched on those alone would wrongly
    // succeed. The low alarm differs by only 0.0000001, which a comparison with a tolerance of
    // 0.000001 would miss, and the name differs only in case.
    const Case cases[] = {
        {"low alarm", [](Channel::Sensor& s) { s.LowAlarm = 1.5000001; }},
        {"name", [](Channel::Sensor& s) { s.Name = QStringLiteral("flow 0"); }},
        {"basis", [](Channel::Sensor& s) { s.CalibrationBasis.clear(); }},
        {"status alarm", [](Channel::Sensor& s) { s.StatusAlarm = RateControl::High; }},
        {"alarm delay", [](Channel::Sensor& s) { s.AlarmDelay = 6; }},
        {"type", [](Channel::Sensor& s) { s.Type = 4; }},
    };
    for (const Case& c : cases)
    {
        Channel::Sensor s = sensor(0, 2);
        c.change(s);
        EXPECT_FALSE(ch.removeSensor(s)) << c.what;
    }
    // Checks the list itself, since a removal could return false and still have dropped an entry.
    EXPECT_EQ(ch.Sensors.size(), 2);

    EXPECT_TRUE(ch.removeSensor(sensor(0, 2)));
    ASSERT_EQ(ch.Sensors.size(), 1);
    EXPECT_EQ(ch.Sensors.at(0).Id, 1);
    EXPECT_FALSE(ch.removeSensor(sensor(0, 2)));
    // Its input is free again.
    EXPECT_TRUE(ch.addSensor(sensor(2, 2)));
}

} // namespace

}  // namespace RateControlChannelTestFile
