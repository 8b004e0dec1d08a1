// The road of one fix through the field application model: the order of its signals, the GPS
// status log, which fixes may switch sections, and the road of a lost fix.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "ModelTestSupport.h"

#include "Guidance/CGuidance.h"
#include "TextPattern.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

namespace FieldApplicationModelFixTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;

namespace
{

// Bearings are radians clockwise from north. The direction that velocityChanged carries is counted
// differently: a drive along this bearing reports pi/2 there, as the direction test below checks.
constexpr double kNorth = 0.0;

class ModelFix : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    SvClock::ScopedFakeClock clock;
};

// The names of one fix's signals, from one positionHandled (exclusive) to the next (inclusive).
std::vector<std::vector<std::string>> perFix(const std::vector<std::string>& names)
{
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& n : names)
    {
        out.back().push_back(n);
        if (n == "positionHandled")
            out.emplace_back();
    }
    // The last group was never closed by a positionHandled, so it goes: it is empty after a
    // trailing positionHandled and otherwise holds late signals. From a, positionHandled, b only
    // the group {a, positionHandled} remains, and no names at all give an empty result.
    out.pop_back();
    return out;
}

TEST_F(ModelFix, SignalsOfAFixComeInTheRoadsOrderEndingWithPositionHandled)
{
    Model& m = model();
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    SignalRecorder rec(&m);
    drive.vDrive(40);

    // A signal's index here is its rank, from 0 for gpsQualityChanged to 13 for positionHandled. A
    // signal added to the road needs a place in this list, or the filter below drops it unseen.
    const std::vector<std::string> order{"gpsQualityChanged",
                                         "sectionsMoved",
                                         "desiredSectionStatusChanged",
                                         "boundaryCollectionChanged",
                                         "antennaPositionChanged",
                                         "velocityChanged",
                                         "headingChanged",
                                         "singleAppliedAreaChanged",
                                         "doubleAppliedAreaChanged",
                                         "totalAppliedAreaChanged",
                                         "totalOverlapAreaChanged",
                                         "insideBoundedRegionChanged",
                                         "haveGuidanceChanged",
                                         "positionHandled"};
    const auto fixes = perFix(rec.names);
    ASSERT_EQ(fixes.size(), 40U);
    int withSections = 0;
    for (const auto& names : fixes)
    {
        // The loop-back's reported status comes after positionHandled: leave it out.
        std::vector<std::string> road;
        for (const std::string& n : names)
            if (std::find(order.begin(), order.end(), n) != order.end())
                road.push_back(n);
        ASSERT_EQ(road.back(), "positionHandled");
        // Ranks may repeat or be skipped within a fix but must not fall. The first fix runs 0, 4,
        // 7, 8, 9, 10, 11, 13 and passes; headingChanged (6) before velocityChanged (5) would
        // fail.
        size_t at = 0;
        for (const std::string& n : road)
        {
            const size_t pos = static_cast<size_t>(std::find(order.begin(), order.end(), n) - order.begin());
            EXPECT_GE(pos, at) << n;
            at = pos;
        }
        withSections += std::count(road.begin(), road.end(), "desiredSectionStatusChanged");
    }
    // The first fix: quality, antenna, the four areas (records unset), inside, positionHandled.
    const std::vector<std::string> first{"gpsQualityChanged",        "antennaPositionChanged",
                                         "singleAppliedAreaChanged", "doubleAppliedAreaChanged",
                                         "totalAppliedAreaChanged",  "totalOverlapAreaChanged",
                                         "insideBoundedRegionChanged", "positionHandled"};
    EXPECT_EQ(fixes.front(), first);
    // With all sections wanted on they switch once and stay on, so a second change anywhere in the
    // 40 fixes would be a flicker.
    EXPECT_EQ(withSections, 1);
    EXPECT_GE(rec.count("sectionsMoved"), 30);
    EXPECT_GE(rec.count("velocityChanged"), 1);
    EXPECT_EQ(rec.count("headingChanged"), 1);
    EXPECT_TRUE(m.boomPart().desiredSectionStatus().isAll(true));
}

TEST_F(ModelFix, GpsStatusIsLoggedOncePerLossAndOncePerRecovery)
{
    Model& m = model();
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    // Capturing begins after model(), so only output from the drive and the losses is searched.
    // Three good fixes, two losses and two more good fixes must give three lines, not seven.
    testing::internal::CaptureStdout();
    drive.vDrive(3);
    m.handleLostPosition();
    m.handleLostPosition();
    drive.vDrive(2);
    const std::string out = testing::internal::GetCapturedStdout();

    std::vector<std::string> lines;
    for (const TestEnv::CTextPattern::Match& m : TestEnv::CTextPattern(R"(\$DUDO,DBG,GPS Status=[A-Za-z]+,t=[^\n]*)").all(out))
        lines.push_back(m[0]);
    // The fake wall clock stands at 1000000000 s.
    const std::vector<std::string> expected{"$DUDO,DBG,GPS Status=Okay,t=2001-09-09T01:46:40",
                                            "$DUDO,DBG,GPS Status=None,t=2001-09-09T01:46:40",
                                            "$DUDO,DBG,GPS Status=Okay,t=2001-09-09T01:46:40"};
    EXPECT_EQ(lines, expected) << out;
}

// One row of the table: what the fixes are like, then what the model must make of them. The last
// three fields narrow step by step: a position can be had without being usable, and be usable
// without letting the sections switch.
struct SGate
{
    const char* name;
    // The GGA fix quality: 0 no fix, 1 single point, 2 differential, 5 float RTK.
    int quality;
    // Turns down corrected fixes rather than setting a minimum: under it quality 2 fails while
    // quality 1 passes.
    bool uncorrRequired;
    bool diffRequired;
    // The GGA interval given with each fix, in milliseconds. At 449 the fix is still usable; at
    // 450 it is not, though the position is kept.
    int periodMs;
    double speed;
    bool noJob;
    bool havePosition;
    bool usable;
    bool sectionsOn;
};

class ModelGate : public ModelFix, public ::testing::WithParamInterface<SGate>
{
};

// With all sections wanted on, which fixes may switch them.
TEST_P(ModelGate, DecidesWhetherTheSectionsMaySwitch)
{
    const SGate& g = GetParam();
    Model& m = model();
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    m.positionPart().setGpsRequirements(g.uncorrRequired, g.diffRequired);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, g.speed);
    QSignalSpy handled(&m, &Model::positionHandled);
    drive.vDrive(30, StraightDrive::SOptions{g.quality, g.periodMs, g.noJob});

    // A fix that is turned down still runs to the end of the road: even the NoFix row expects 30
    // positionHandled signals.
    EXPECT_EQ(handled.count(), 30);
    EXPECT_EQ(m.positionPart().havePosition(), g.havePosition);
    EXPECT_EQ(m.positionPart().haveUsableGps(), g.usable);
    EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(true), g.sectionsOn);
    // This adds to the check above: a boom with some sections on and some off fails isAll for both
    // values, and where the sections should be off only this line catches that.
    EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(false), !g.sectionsOn);
    // The antenna follows every fix, usable or not.
    EXPECT_NEAR(m.positionPart().position(0).dGetNorthing(), drive.north(), 1e-6);
}

// The lambda makes each row's name part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelGate,
    ::testing::Values(SGate{"Differential", 2, false, false, 100, 3.0, false, true, true, true},
                      SGate{"FloatRtkNoRequirement", 5, false, false, 100, 3.0, false, true, true, true},
                      SGate{"SinglePointWithDifferentialRequired", 1, false, true, 100, 3.0, false, false, false,
                            false},
                      SGate{"DifferentialWithUncorrectedRequired", 2, true, false, 100, 3.0, false, false, false,
                            false},
                      SGate{"SinglePointWithUncorrectedRequired", 1, true, false, 100, 3.0, false, true, true, true},
                      SGate{"NoFix", 0, false, false, 100, 3.0, false, false, false, false},
                      SGate{"GgaPeriod449", 2, false, false, 449, 3.0, false, true, true, true},
                      SGate{"GgaPeriod450", 2, false, false, 450, 3.0, false, true, false, false},
                      SGate{"JustBelowMinimumOperatingSpeed", 2, false, false, 100, 0.21, false, true, true, false},
                      SGate{"Crawling", 2, false, false, 100, 0.1, false, true, true, false},
                      SGate{"NoJob", 2, false, false, 100, 3.0, true, true, true, false}),
    [](const ::testing::TestParamInfo<SGate>& info) { return std::string(info.param.name); });

// What the sections do over a gap in the fixes. kLoss: the notifier reported the fix lost; any
// other step is one fix with that GGA interval, after the travel of the interval.
constexpr int kLoss = -1;

struct SGap
{
    const char* name;
    // Each step is kLoss or an interval in milliseconds, a multiple of 100 and at least 100, since
    // the test turns it into whole skipped fixes.
    std::vector<int> steps;
    std::vector<bool> on;
};

class ModelGap : public ModelFix, public ::testing::WithParamInterface<SGap>
{
};

TEST_P(ModelGap, SectionsKeepTheirStatesOverADropOutShorterThanALoss)
{
    const SGap& g = GetParam();
    ASSERT_EQ(g.steps.size(), g.on.size());
    Model& m = model();
    // Two sections, so bits 0 and 1 are the whole boom: 0x3 is all on and 0 all off.
    ModelTest::vSetBoom({3.0, 3.0});
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(30);
    ASSERT_EQ(m.boomPart().desiredSectionStatus().getBits(0, 32), 0x3U);
    QSignalSpy changes(&m, &Model::desiredSectionStatusChanged);
    for (size_t i = 0; i < g.steps.size(); ++i)
    {
        const int step = g.steps[i];
        if (step == kLoss)
            m.handleLostPosition();
        else
        {
            // A step of 1600 gives 15 skipped fixes plus the one driven next, 16 tenths of a
            // second in all; a step of 100 skips none.
            drive.vSkip(step / 100 - 1);
            drive.vDrive(1, StraightDrive::SOptions{2, step, false});
        }
        EXPECT_EQ(m.boomPart().desiredSectionStatus().getBits(0, 32), g.on[i] ? 0x3U : 0U) << "step " << i;
    }
    // Rows that never expect the sections off must see no change signal at all. The check in the
    // loop reads only the state after each fix, so an off and on again within one fix would slip
    // past it.
    if (std::find(g.on.begin(), g.on.end(), false) == g.on.end())
    {
        EXPECT_EQ(changes.count(), 0);
    }
}

// One ordinary fix between two gaps is enough for the second gap to be bridged too, as in
// TwoDropOutsApart. In ReceiverTurnsSlow the second long interval follows the first directly and
// switches the sections off.
INSTANTIATE_TEST_SUITE_P(Cases, ModelGap,
                         ::testing::Values(SGap{"DropOut", {1600, 100, 100}, {true, true, true}},
                                           SGap{"TwoDropOutsApart", {1500, 100, 1900, 100}, {true, true, true, true}},
                                           // Long intervals in a row are a slow receiver, whose fixes are never usable.
                                           SGap{"ReceiverTurnsSlow", {1000, 1000, 1000}, {true, false, false}},
                                           // A loss has switched the sections off; the fix after it decides afresh.
                                           SGap{"AfterALoss", {kLoss, 2500, 100}, {false, false, true}}),
                         [](const ::testing::TestParamInfo<SGap>& info) { return std::string(info.param.name); });

TEST_F(ModelFix, FixAfterADropOutStillObeysManual)
{
    Model& m = model();
    ModelTest::vSetBoom({3.0, 3.0});
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(30);
    ASSERT_EQ(m.boomPart().desiredSectionStatus().getBits(0, 32), 0x3U);
    m.boomPart().setPvaMode(FieldApplicationModel::Manual);
    // 14 skipped fixes and one driven make 1500 ms, a gap over which Auto keeps the sections on in
    // the table above. Here the mode changed before the gap, so the fix must not bring back the
    // old states.
    drive.vSkip(14);
    drive.vDrive(1, StraightDrive::SOptions{2, 1500, false});
    EXPECT_EQ(m.boomPart().desiredSectionStatus().getBits(0, 32), 0U);
}

TEST_F(ModelFix, LostFixEndsSprayLinesSwitchesSectionsOffAndHandlesNoPosition)
{
    Model& m = model();
    ModelTest::vSetBoom({2.0, 2.0, 2.0});
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(40);
    ASSERT_TRUE(m.boomPart().desiredSectionStatus().isAll(true));

    SignalRecorder rec(&m);
    m.handleLostPosition();
    // The boom part's wish in the section modules' numbering goes with it.
    EXPECT_EQ(rec.names, (std::vector<std::string>{"gpsQualityChanged", "desiredSectionStatusChanged",
                                                   "desiredModuleStatusChanged"}));
    EXPECT_TRUE(m.boomPart().desiredSectionStatus().isAll(false));
    EXPECT_EQ(m.positionPart().gpsQuality(), 0);
    EXPECT_FALSE(m.positionPart().haveUsableGps());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.guidancePart().engine().bNoSprayLine(i)) << i;
    // The road goes on with the next fix.
    rec.names.clear();
    drive.vDrive(1);
    EXPECT_EQ(rec.count("positionHandled"), 1);
    EXPECT_EQ(rec.count("gpsQualityChanged"), 1);

    // A second loss right after the first says nothing more.
    m.handleLostPosition();
    // The first of these two losses follows a good fix and may signal, so its names are cleared;
    // only the second has to be silent.
    rec.names.clear();
    m.handleLostPosition();
    EXPECT_TRUE(rec.names.empty());
}

TEST_F(ModelFix, OnlyTheSpeedMovingKeepsTheOlderDirection)
{
    Model& m = model();
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    QSignalSpy velocity(&m, &Model::velocityChanged);
    drive.vDrive(30);
    ASSERT_GT(velocity.count(), 0);
    const double direction = velocity.last().at(1).toDouble();
    EXPECT_NEAR(direction, std::numbers::pi / 2.0, 0.01);
    drive.vSetSpeed(3.5);
    // The old signals go, so that last() below can only be one from the faster drive.
    velocity.clear();
    drive.vDrive(30);
    ASSERT_GT(velocity.count(), 0);
    EXPECT_NEAR(velocity.last().at(0).toDouble(), 3.5, 0.05);
    // Compared exactly on purpose: a kept direction is the very same number, while a newly
    // computed one could differ in its last digits.
    EXPECT_EQ(velocity.last().at(1).toDouble(), direction);
}

TEST_F(ModelFix, FirstFixRecordsTheWorkingZone)
{
    // Read before model() is called and before the test's first fix, so that the zone found at the
    // end must come from that fix.
    EXPECT_EQ(FieldModelPosition::workingZone(), 0);
    Model& m = model();
    EXPECT_FALSE(m.positionPart().haveUsableGps());
    EXPECT_FALSE(m.positionPart().position(0).bTestFlag(CPosition::BIT_HAVE_DATA));
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(1);
    EXPECT_EQ(FieldModelPosition::workingZone(), ModelTest::kZone);
    EXPECT_EQ(FieldModelPosition::workingHemisphere(), CDefine::NORTH);
    // With no other candidate the point of interest is the antenna.
    EXPECT_EQ(m.pointOfInterest(), m.positionPart().position(0));
}

} // namespace

}  // namespace FieldApplicationModelFixTestFile
