// The tilt controller: the steering controller's tilt readings shift the antenna while tilt
// correction is on and the vehicle moves at 1 mph or more; below that the last shift stays.
#include "Controllers/TiltController.h"

#include "../../src1/Model/ModelTestSupport.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSteeringController.h"
#include "Model/FieldModelPosition.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace TiltControllerTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::positionPart;
using ModelTest::StraightDrive;

namespace
{

// Checks how tilt readings move the antenna position in the field model. A simulated straight
// drive supplies fixes on a fake clock, readings arrive from a simulated steering module or as
// directly emitted signals, and the shift is the difference between the model's position and the
// one the drive put in. A reading shows only in a later fix, so the tests drive one more step
// before they measure. The correction setting is switched on before each test body, and the
// controller picks it up when it is built.
class Tilt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        ConfigSettings::TiltCorrection::enable()->setValue(true);
    }

    // The antenna's offset from where the receiver put it, after one more fix.
    xy shiftAfterFix(StraightDrive& drive)
    {
        // Moves the drive on by one fix, so two calls in a row measure at different places; only
        // the difference to the drive's own position is comparable.
        drive.vDrive(1);
        const CPosition a = positionPart().position(0);
        return xy(a.dGetEasting() - drive.east(), a.dGetNorthing() - drive.north());
    }

    // Metres east and north, given straight to the provider's signal without a module.
    static void vTilt(double east, double north) { emit VaxmorModules::autoSteer()->tiltChanged(east, north); }

    BoardSim::CSimBoard board;
    // QCoreApplication keeps referring to argc and argv, so they are members declared before it
    // and outlive it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    SvClock::ScopedFakeClock clock;
};

// Used for shifts in metres and for speeds alike.
constexpr double kEps = 1e-6;

TEST_F(Tilt, SensorReadingsShiftTheAntenna)
{
    SimModules::CSimSteeringController module(board.folder(), 208);
    TiltController controller;
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    // Before any reading the antenna is where the receiver put it, so the shift measured later
    // comes from the reports.
    EXPECT_NEAR(shiftAfterFix(drive).x, 0.0, kEps);

    QSignalSpy tilt(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::tiltChanged);
    module.vReport({33, 0x00, 0x3E, 0xC0, 0x80}); // east 1.0 m
    module.vReport({34, 0x00, 0x3E, 0xC1, 0x00}); // north 2.0 m
    // East and north arrive in separate reports, so a signal may carry just one of them. The wait
    // ends when the latest one holds both.
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return !tilt.isEmpty() && tilt.last() == (QList<QVariant>{1.0, 2.0});
        }));
    const xy s = shiftAfterFix(drive);
    EXPECT_NEAR(s.x, 1.0, kEps);
    EXPECT_NEAR(s.y, 2.0, kEps);
}

struct SpeedCase
{
    const char* name;
    // In metres per second: 1 mph is 0.447, so 0.44 lies just below the limit and 0.45 just above
    // it.
    double speed;
    bool reverse;
    // Whether the second reading replaces the first one.
    bool taken;
};

class TiltSpeed : public Tilt, public ::testing::WithParamInterface<SpeedCase>
{
};

TEST_P(TiltSpeed, BelowOneMilePerHourTheLastShiftStays)
{
    const SpeedCase& c = GetParam();
    TiltController controller;
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    // Taken while the drive is still at its starting speed; this is the shift that has to survive
    // in the slow cases.
    vTilt(0.3, -0.1);

    positionPart().setVehicleInReverse(c.reverse);
    drive.vSetSpeed(c.speed);
    drive.vDrive(30);
    // Reversing makes the model's speed negative: 1.0 becomes -1.0, which is below the limit
    // although the vehicle moves faster than 1 mph. The second reading is sent only after the new
    // speed is confirmed.
    ASSERT_NEAR(positionPart().dGetSpeed(), c.reverse ? -c.speed : c.speed, kEps);
    vTilt(0.9, 0.8);
    const xy s = shiftAfterFix(drive);
    EXPECT_NEAR(s.x, c.taken ? 0.9 : 0.3, kEps);
    EXPECT_NEAR(s.y, c.taken ? 0.8 : -0.1, kEps);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TiltSpeed,
                         ::testing::Values(SpeedCase{"standing", 0.0, false, false},
                                           SpeedCase{"slow", 0.44, false, false},
                                           SpeedCase{"walking", 0.45, false, true},
                                           SpeedCase{"reversing", 1.0, true, false},
                                           SpeedCase{"driving", 5.0, false, true}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(Tilt, DisablingClearsTheShiftAndEnablingWaitsForTheNextReading)
{
    TiltController controller;
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    vTilt(0.3, -0.1);
    EXPECT_NEAR(shiftAfterFix(drive).x, 0.3, kEps);

    ConfigSettings::TiltCorrection::enable()->setValue(false);
    EXPECT_FALSE(controller.enabled());
    // The shift goes with the next fix, without a new reading.
    xy s = shiftAfterFix(drive);
    EXPECT_NEAR(s.x, 0.0, kEps);
    EXPECT_NEAR(s.y, 0.0, kEps);
    vTilt(0.5, 0.5); // ignored while off
    EXPECT_NEAR(shiftAfterFix(drive).x, 0.0, kEps);

    ConfigSettings::TiltCorrection::enable()->setValue(true);
    // Neither the 0.3 from before nor the 0.5 sent while off comes back on enabling.
    EXPECT_NEAR(shiftAfterFix(drive).x, 0.0, kEps);
    vTilt(0.6, 0.2);
    s = shiftAfterFix(drive);
    EXPECT_NEAR(s.x, 0.6, kEps);
    EXPECT_NEAR(s.y, 0.2, kEps);
}

TEST_F(Tilt, StartsFromTheSetting)
{
    // Overrides what SetUp switched on, and has to come before the constructor that reads it.
    ConfigSettings::TiltCorrection::enable()->setValue(false);
    TiltController controller;
    EXPECT_FALSE(controller.enabled());
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    vTilt(0.3, -0.1);
    EXPECT_NEAR(shiftAfterFix(drive).x, 0.0, kEps);
}

} // namespace

}  // namespace TiltControllerTestFile
