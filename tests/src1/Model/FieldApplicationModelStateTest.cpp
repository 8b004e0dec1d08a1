// The field application model's small operations: the active span, the point of interest, the
// job data operations' signals and the location prediction with and without the auto-steer's
// turn rate.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "ModelTestSupport.h"

#include "Guidance/CGuidance.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace FieldApplicationModelStateTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;

namespace
{

class ModelState : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    SvClock::ScopedFakeClock clock;
};

TEST_F(ModelState, ActiveSpanSpansTheOpenSectionsFromTheBoomCentre)
{
    struct SCase
    {
        std::uint32_t open;
        double width;
        double offset;
    };
    // Four 2 m sections; the offset is positive toward the higher section numbers.
    const SCase cases[] = {{0x0U, 0.0, 0.0}, {0x3U, 4.0, -2.0}, {0xFU, 8.0, 0.0}, {0x9U, 8.0, 0.0}, {0x4U, 2.0, 1.0}};
    Model& m = model();
    ModelTest::vSetBoom({2.0, 2.0, 2.0, 2.0});
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    for (const SCase& c : cases)
    {
        m.boomPart().setReportedSectionStatus(SwathManager::SectionsStatus(c.open));
        drive.vDrive(1, StraightDrive::SOptions{}, false);
        EXPECT_DOUBLE_EQ(m.boomPart().activeSpanWidth(), c.width) << c.open;
        EXPECT_DOUBLE_EQ(m.boomPart().activeSpanOffset(), c.offset) << c.open;
    }
}

TEST_F(ModelState, PointOfInterestTakesTheFirstCandidateAndKeepsIt)
{
    Model& m = model();
    EXPECT_FALSE(m.pointOfInterest().bTestFlag(CPosition::BIT_HAVE_DATA));
    CPosition rtp(CDefine::UTM, xyz(ModelTest::kE0 + 10.0, ModelTest::kN0 + 20.0, 0.0), timeval{}, CDefine::NOZONE,
                  CDefine::NOQUADRANT);
    m.guidancePart().setReturnToPoint(rtp);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(5);
    // The return-to-point comes before the antenna, and once found it stays.
    EXPECT_EQ(m.pointOfInterest(), rtp);
    m.guidancePart().clearReturnToPoint();
    EXPECT_EQ(m.pointOfInterest(), rtp);
    // Cleared, the search runs again: now the antenna is the only candidate.
    m.clearPointOfInterest();
    EXPECT_EQ(m.pointOfInterest(), m.positionPart().position(0));
    // A straight AB line comes before both.
    m.clearPointOfInterest();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    m.guidancePart().markStraightABAzimuth(0.0);
    EXPECT_EQ(m.pointOfInterest().stGetXY(), m.guidancePart().startOfStraightABLine().stGetXY());
}

TEST_F(ModelState, ClearingEmptyAppliedDataStillSignals)
{
    Model& m = model();
    SignalRecorder rec(&m);
    QSignalSpy cleared(&m, &Model::totalAppliedAreaCleared);
    m.coveragePart().clearAppliedData();
    const std::vector<std::string> expected{"totalAppliedAreaCleared",  "appliedDataCleared",
                                            "dataChanged",              "singleAppliedAreaChanged",
                                            "doubleAppliedAreaChanged", "totalAppliedAreaChanged",
                                            "totalOverlapAreaChanged"};
    EXPECT_EQ(rec.names, expected);
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.first().at(0).toDouble(), 0.0);
    EXPECT_EQ(m.coveragePart().doubleAppliedArea(), 0.0);
}

TEST_F(ModelState, AppliedAreaBeforeClearingIsReported)
{
    Model& m = model();
    ModelTest::vSetBoom({3.0, 3.0});
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(100);
    m.boomPart().resetSections();
    drive.vDrive(40); // the store's three seconds of delay pass
    const double before = m.coveragePart().totalAppliedArea();
    ASSERT_GT(before, 100.0);
    QSignalSpy cleared(&m, &Model::totalAppliedAreaCleared);
    QSignalSpy total(&m, &Model::totalAppliedAreaChanged);
    m.coveragePart().clearAppliedData();
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_DOUBLE_EQ(cleared.first().at(0).toDouble(), before);
    ASSERT_EQ(total.count(), 1);
    EXPECT_EQ(total.first().at(0).toDouble(), 0.0);
}

TEST_F(ModelState, RecentAutoSteerTurnRateBendsThePrediction)
{
    Model& m = model();
    EXPECT_EQ(m.positionPart().stFutureCenter(2.0), xy(0.0, 0.0));
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(50);
    // Displacements from the vehicle: 6 m north in 2 s.
    const xy straight = m.positionPart().stFutureCenter(2.0);
    EXPECT_NEAR(straight.x, 0.0, 0.1);
    EXPECT_NEAR(straight.y, 6.0, 0.1);
    // Counter-clockwise at 0.5 rad/s: the prediction bends west, and is as long.
    m.positionPart().setAutoSteerAngularVelocity(0.5);
    clock.advance(std::chrono::milliseconds(800));
    const xy bent = m.positionPart().stFutureCenter(2.0);
    EXPECT_LT(bent.x, -1.0);
    EXPECT_GT(bent.y, 4.0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_NEAR(m.positionPart().stFutureCenter(2.0).x, straight.x, 1e-9);
}

} // namespace

}  // namespace FieldApplicationModelStateTestFile
