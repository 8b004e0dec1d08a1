// Ground covered twice on drives recorded with a receiver's error, through the whole field
// application model: what the store keeps as applied twice against GEOS's overlap of the sweeps
// the open sections made along the true path, not along the noisy fixes.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "ModelTestSupport.h"

#include "AgData/AppliedRegions.h"
#include "NoisyDrives.h"
#include "SweepUnion.h"

#include <gtest/gtest.h>

#include <string>

namespace FieldModelCoverageNoiseTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

constexpr int kSections = 15;
constexpr double kBoom = 18.288;
constexpr double kBackset = 2.0;

struct SDriveCase
{
    NoisyDrives::SPasses passes;
    FieldApplicationModel::PvaMode mode;
};

void PrintTo(const SDriveCase& c, std::ostream* os)
{
    *os << c.passes.name;
}

class CoverageUnderNoise : public ::testing::TestWithParam<SDriveCase>
{
protected:
    void SetUp() override
    {
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(kSections, kBoom / kSections));
        m.boomPart().setBoomBackset(kBackset);
        m.boomPart().setGuidanceWidth(kBoom);
        m.boomPart().setDelayOnTime(0.6);
        m.boomPart().setDelayOffTime(0.4);
        m.boomPart().setPvaMode(GetParam().mode);
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_P(CoverageUnderNoise, LevelOneHoldsOnlyTheGroundTheSweepsReallyCoveredTwice)
{
    const SDriveCase& c = GetParam();
    const NoisyDrives::SRecording drive = NoisyDrives::record(c.passes);
    ASSERT_EQ(drive.fixes.size(), drive.truth.size());

    Model& m = model();
    const std::vector<float> widths(kSections, static_cast<float>(kBoom / kSections));
    SweepUnion::Sweeps real(ModelTest::kE0, ModelTest::kN0);
    std::vector<line> prev;
    for (std::size_t i = 0; i < drive.fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(drive.fixes[i], 2, 138, 100, false);
        // The sections the store recorded with this fix, swept by the boom where it really was.
        const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
        const std::vector<line> now = NoisyDrives::trueSectionLines(drive.truth[i], kBackset, widths);
        if (!prev.empty() && open != 0 && m.boomPart().sectionLines().size() == now.size())
            real.vAddOpenRuns(prev, now, open, kSections);
        prev = now;
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    }
    m.boomPart().resetSections();
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();

    const double twice = real.dCoveredTwiceAreaByRuns(10);
    const double passes = real.dUnionArea();
    const double net = m.coveragePart().appliedRegions().appliedArea(0);
    const double level1 = m.coveragePart().doubleAppliedArea();
    std::printf("%s: %zu fixes; level 0 %.1f m2, union of the real sweeps %.1f m2; level 1 %.1f m2, "
                "real sweeps covered twice %.1f m2\n",
                c.passes.name, drive.fixes.size(), net, passes, level1, twice);
    ASSERT_GT(passes, 3000.0);
    ASSERT_GE(twice, 0.0);
    EXPECT_NEAR(net, passes, 0.01 * passes);
    EXPECT_NEAR(level1, twice, 0.01 * passes);
    // The job's gross figure (Job.info's applied area) is the saved net coverage, which the
    // shapefile holds, plus the ground really covered twice.
    EXPECT_NEAR(m.coveragePart().totalAppliedArea(), net + twice, 0.005 * (net + twice));
}

// A 15-section boom of 18.288 m. In Auto the sections close over the first pass, so little is
// really covered twice; with all sections on, passes 15 m apart share a strip of 3.3 m.
INSTANTIATE_TEST_SUITE_P(
    Drives, CoverageUnderNoise,
    ::testing::Values(SDriveCase{{"StraightFastThenSlow", false, 8.0, 1.0, 17.0}, FieldApplicationModel::Auto},
                      SDriveCase{{"StraightAt3AllOn", false, 3.0, 3.0, 15.0}, FieldApplicationModel::AllOn},
                      SDriveCase{{"StraightAt1AllOn", false, 1.0, 1.0, 15.0}, FieldApplicationModel::AllOn},
                      SDriveCase{{"CurvedAt1", true, 1.0, 1.0, 17.0}, FieldApplicationModel::Auto},
                      SDriveCase{{"CurvedAt3AllOn", true, 3.0, 3.0, 15.0}, FieldApplicationModel::AllOn},
                      SDriveCase{{"CurvedAt8", true, 8.0, 8.0, 17.0}, FieldApplicationModel::Auto}),
    [](const ::testing::TestParamInfo<SDriveCase>& info) { return std::string(info.param.passes.name); });

} // namespace

}  // namespace FieldModelCoverageNoiseTestFile
