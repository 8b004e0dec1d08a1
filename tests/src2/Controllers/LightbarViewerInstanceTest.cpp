// The console's light-bar viewer reads the model's cross-track, the arbitrator's modes and the job
// manager's state: the lit LED moves with the guidance offset only while a job runs.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "ConfigSettings/GuidanceSettings.h"
#include "Jobs/JobManager.h"
#include "Guidance/EGuidePattern.h"
#include "Model/FieldApplicationModel.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Platform/BoardDevices.h"
#include "Controllers/LightbarViewerInstance.h"

#include "boardsim/SimBoard.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace LightbarViewerInstanceTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

namespace
{
class LightbarInstance : public OverlayTest::Fixture
{
protected:
    LightbarInstance() { ModelTest::vUseDriveZone(); }

    // The device bit of each LED, read off the platform's mask before the viewer exists.
    void SetUp() override
    {
        vStart();
        for (int i = 0; i < LibPlatform::Leds::LED_COUNT; ++i)
        {
            LibPlatform::Leds::clearAll(0);
            LibPlatform::Leds::setLed(i, true, 0);
            bits.push_back(LibPlatform::Leds::uiMask());
        }
        LibPlatform::Leds::clearAll(0);
    }

    std::set<int> lit() const
    {
        std::set<int> on;
        const uint32_t mask = LibPlatform::Leds::uiMask();
        for (int i = 0; i < LibPlatform::Leds::LED_COUNT; ++i)
            if (mask & bits[i])
                on.insert(i);
        return on;
    }

    std::vector<uint32_t> bits;

    BoardSim::CSimBoard board;
    SvClock::ScopedFakeClock clock;
};

TEST_F(LightbarInstance, TheLitLedFollowsTheCrossTrackWhileAJobRuns)
{
    LibPlatformHardware::LightbarViewer* viewer = LibPlatformHardware::lightbarViewer();
    ASSERT_EQ(viewer, LibPlatformHardware::lightbarViewer());
    ConfigSettings::LightBar::driveSensitivity()->setValue(0.5);
    ConfigSettings::LightBar::singleGuideLight()->setValue(true);
    QMGuidanceArbitrator::arbitrator()->setLightbarMode(QMGuidanceArbitrator::LightbarGuidance);

    // A job's start loads its (empty) guidelines, so the line is marked once it runs.
    QMJobManager::JobManager& jobs = QMJM::manager();
    ASSERT_TRUE(jobs.newJob("Beans"));
    jobs.setCurrentJob(jobs.jobNameIndex("Beans"));
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    guidancePart().markStraightABAzimuth(0.0);

    // 1.6 m off the line is three LED steps of 0.5 m.
    positionPart().setLateralGuidePointOffset(1.6);
    drive.vDrive(10);
    ASSERT_TRUE(guidancePart().haveGuidance());
    const std::set<int> off = lit();
    EXPECT_TRUE(off == (std::set<int>{2, 5}) || off == (std::set<int>{5, 8})) << ::testing::PrintToString(off);

    // Back on the line: the centre alone.
    positionPart().setLateralGuidePointOffset(0.2);
    drive.vDrive(10);
    EXPECT_EQ(lit(), (std::set<int>{5}));

    // All on follows the arbitrator at once, not at the next fix.
    QMGuidanceArbitrator::arbitrator()->setLightbarMode(QMGuidanceArbitrator::LightbarAllOn);
    EXPECT_EQ(lit().size(), 11u);
    viewer->turnLightbarAllOff(false);
    EXPECT_TRUE(lit().empty());

    // Without a job the guidance display shows the centre only, however far off the line.
    QMGuidanceArbitrator::arbitrator()->setLightbarMode(QMGuidanceArbitrator::LightbarGuidance);
    jobs.stopJob();
    ASSERT_FALSE(jobs.jobActive());
    positionPart().setLateralGuidePointOffset(1.6);
    drive.vDrive(10);
    EXPECT_EQ(lit(), (std::set<int>{5}));
}
} // namespace

}  // namespace LightbarViewerInstanceTestFile
