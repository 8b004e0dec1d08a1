// Ground covered twice on drives recorded with a receiver's error, through the whole field
// application model: what the store keeps as applied twice against GEOS's overlap of the sweeps
// the open sections really made, from the drive's true path rather than the noisy fixes.
#include "ModelTestSupport.h"

#include "../../src0/Guidance/DriveReplay.h"
#include "AgData/AppliedRegions.h"
#include "Guidance/BoomSectionLines.h"
#include "SweepUnion.h"

#include "DriveRecorder.h"
#include "DriveScenarios.h"
#include "NmeaSentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kPi = std::numbers::pi;
constexpr int kSections = 15;
constexpr double kBoom = 18.288;
constexpr double kBackset = 2.0;

struct SDriveCase
{
    const char* name;
    bool curved;    // passes on concentric arcs, else straight
    double speed1;  // m/s on the first pass
    double speed2;  // m/s on the second
    double spacing; // m between the passes' centre lines
    FieldApplicationModel::PvaMode mode;
};

void PrintTo(const SDriveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Two passes joined by a headland turn, driven with the generator's receiver error (a drift of
// 8 cm over half a minute and 1 cm per fix).
DriveGen::SDrivePlan plan(const SDriveCase& c)
{
    DriveGen::SDrivePlan p;
    p.strName = c.name;
    p.uSeed = 4711;
    p.iStartUnixMs = DriveGen::iUnixMsFromDate(2024, 6, 12, 15, 0, 0);
    const DriveGen::SGrid start = p.proj.stToGrid(DriveGen::SLatLon{38.4, -98.6});
    p.path = DriveGen::CDrivePath(start, 20.0 * DriveGen::kDegToRad, 0.5);
    p.path.vAddLine(8.0, c.speed1, 0.0, 0, "run-in");
    if (c.curved)
    {
        // A right arc of 60 m, then back on the arc inside it.
        constexpr double kRadius = 60.0;
        constexpr double kTurn = 100.0 * DriveGen::kDegToRad;
        p.path.vAddArc(kRadius, kTurn, c.speed1, 0.0, "pass 1");
        p.path.vAddArc(c.spacing / 2.0, kPi, std::min(2.2, c.speed2), 0.0, "turn");
        p.path.vAddArc(kRadius - c.spacing, -kTurn, c.speed2, 0.0, "pass 2");
    }
    else
    {
        p.path.vAddLine(110.0, c.speed1, 0.0, 1, "pass 1");
        p.path.vAddArc(c.spacing / 2.0, kPi, std::min(2.2, c.speed2), 0.0, "turn");
        p.path.vAddLine(110.0, c.speed2, 0.0, 2, "pass 2");
    }
    p.path.vAddLine(4.0, c.speed2, 0.0, 0, "run-out");
    return p;
}

class CoverageUnderNoise : public ::testing::TestWithParam<SDriveCase>
{
protected:
    void SetUp() override
    {
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(kSections, kBoom / kSections));
        m.setBoomBackset(kBackset);
        m.setGuidanceWidth(kBoom);
        m.setDelayOnTime(0.6);
        m.setDelayOffTime(0.4);
        m.setPvaMode(GetParam().mode);
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_P(CoverageUnderNoise, LevelOneHoldsOnlyTheGroundTheSweepsReallyCoveredTwice)
{
    const SDriveCase& c = GetParam();
    const DriveGen::SDrivePlan p = plan(c);
    std::stringstream nmea;
    std::vector<DriveGen::SEpochTruth> truth;
    ASSERT_TRUE(DriveGen::CDriveRecorder(p).bRecord(nmea, &truth));
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes(nmea, kJune12);
    ASSERT_EQ(fixes.size(), truth.size());

    Model& m = model();
    const std::vector<float> widths(kSections, static_cast<float>(kBoom / kSections));
    const std::vector<double> backsets(kSections, 0.0);
    SweepUnion::Sweeps real(ModelTest::kE0, ModelTest::kN0);
    std::vector<line> prev;
    for (std::size_t i = 0; i < fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(fixes[i], 2, 138, 100, false);
        // The sections the store recorded with this fix, swept by the boom where it really was.
        const std::uint32_t open = m.estimatedSectionStatus().getBits(0, 32);
        const DriveGen::SPose& pose = truth[i].stPose;
        const std::vector<line> now = Guidance::stSectionLinesFromWidths(
            xy(pose.stPos.dEast, pose.stPos.dNorth), kPi / 2.0 - pose.dBearing, kBackset, widths, backsets);
        if (!prev.empty() && open != 0 && m.sectionLines().size() == now.size())
            real.vAddOpenRuns(prev, now, open, kSections);
        prev = now;
        m.setReportedSectionStatus(m.desiredSectionStatus());
    }
    m.resetSections();
    m.appliedRegions().vReleaseDelayedEpochs();

    const double twice = real.dCoveredTwiceAreaByRuns(10);
    const double passes = real.dUnionArea();
    const double net = m.appliedRegions().appliedArea(0);
    const double level1 = m.doubleAppliedArea();
    std::printf("%s: %zu fixes; level 0 %.1f m2, union of the real sweeps %.1f m2; level 1 %.1f m2, "
                "real sweeps covered twice %.1f m2\n",
                c.name, fixes.size(), net, passes, level1, twice);
    ASSERT_GT(passes, 3000.0);
    ASSERT_GE(twice, 0.0);
    EXPECT_NEAR(net, passes, 0.01 * passes);
    EXPECT_NEAR(level1, twice, 0.01 * passes);
    // The job's gross figure (Job.info's applied area) is the saved net coverage, which the
    // shapefile holds, plus the ground really covered twice.
    EXPECT_NEAR(m.totalAppliedArea(), net + twice, 0.005 * (net + twice));
}

// A 15-section boom of 18.288 m. In Auto the sections close over the first pass, so little is
// really covered twice; with all sections on, passes 15 m apart share a strip of 3.3 m.
INSTANTIATE_TEST_SUITE_P(
    Drives, CoverageUnderNoise,
    ::testing::Values(SDriveCase{"StraightFastThenSlow", false, 8.0, 1.0, 17.0, FieldApplicationModel::Auto},
                      SDriveCase{"StraightAt3AllOn", false, 3.0, 3.0, 15.0, FieldApplicationModel::AllOn},
                      SDriveCase{"StraightAt1AllOn", false, 1.0, 1.0, 15.0, FieldApplicationModel::AllOn},
                      SDriveCase{"CurvedAt1", true, 1.0, 1.0, 17.0, FieldApplicationModel::Auto},
                      SDriveCase{"CurvedAt3AllOn", true, 3.0, 3.0, 15.0, FieldApplicationModel::AllOn},
                      SDriveCase{"CurvedAt8", true, 8.0, 8.0, 17.0, FieldApplicationModel::Auto}),
    [](const ::testing::TestParamInfo<SDriveCase>& info) { return std::string(info.param.name); });

} // namespace
