// A job recorded over drives with a receiver's error, at a walking pace and at speed, and its
// reports: the ground the saved coverage holds as applied twice, and Job.info's gross figure,
// against GEOS's overlap of the sweeps the open sections made along the vehicle's true path.
#include "JobOutputs.h"
#include "NoisyDrives.h"
#include "SweepUnion.h"

#include "../programs/dravel/DravelRunFixture.h"

#include "AgData/AppliedRegionsFile.h"
#include "Model/FieldModelBoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace AppliedAreaNoiseTestFile {

namespace
{

using namespace DravelTest;

constexpr double kE0 = 534927.385; // near the drives: GEOS works on small numbers
constexpr double kN0 = 4250273.097;
constexpr int kSections = 15;
constexpr double kBoom = 18.288;
constexpr double kBackset = 2.0;

struct SNoisyJob
{
    NoisyDrives::SPasses passes;
    FieldApplicationModel::PvaMode mode;
};

void PrintTo(const SNoisyJob& c, std::ostream* os)
{
    *os << c.passes.name;
}

class AppliedAreaUnderNoise : public DravelRun, public ::testing::WithParamInterface<SNoisyJob>
{
};

TEST_P(AppliedAreaUnderNoise, GroundAppliedTwiceIsOnlyWhatTheBoomReallyCoveredTwice)
{
    const SNoisyJob& c = GetParam();
    const NoisyDrives::SRecording drive = NoisyDrives::record(c.passes);
    ASSERT_EQ(drive.fixes.size(), drive.truth.size());

    FieldApplicationModel::Model& m = FieldApplicationModel::model();
    ModelTest::vSetBoom(std::vector<double>(kSections, kBoom / kSections));
    m.boomPart().setBoomBackset(kBackset);
    m.boomPart().setGuidanceWidth(kBoom);
    m.boomPart().setDelayOnTime(0.6);
    m.boomPart().setDelayOffTime(0.4);
    m.boomPart().setPvaMode(c.mode);
    fs::remove_all(TestEnv::usbRoot());
    vWriteJob(jobFolder(0), fixedId(0), "    <JobName>Oats</JobName>\n");
    auto& jobs = make();
    jobs.setCurrentJob(0);
    clock.setWall(timeval{kJune12 + 15 * 3600, 0});
    jobs.startJob();
    const std::vector<float> widths(kSections, static_cast<float>(kBoom / kSections));
    SweepUnion::Sweeps real(kE0, kN0);
    std::vector<line> prev;
    for (std::size_t i = 0; i < drive.fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(drive.fixes[i], 2, 138, 100, false);
        const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
        const std::vector<line> now = NoisyDrives::trueSectionLines(drive.truth[i], kBackset, widths);
        if (!prev.empty() && open != 0 && m.boomPart().sectionLines().size() == now.size())
            real.vAddOpenRuns(prev, now, open, kSections);
        prev = now;
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        if (i % 10 == 0)
        {
            ASSERT_TRUE(QMetaObject::invokeMethod(&jobs, "handleJobStatistics"));
        }
    }
    clock.setWall(timeval{kJune12 + 15 * 3600 + 1800, 0});
    jobs.stopJob();
    vPasses();

    JobInfoXml record;
    QFile file(QString::fromStdString(job() + "/Job.info"));
    ASSERT_TRUE(record.read(&file));
    const double jobInfo = record.appliedArea();
    const JobDataReader::SApplied saved =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(job(), 1));
    ASSERT_EQ(saved.error, "");
    const double level1 = std::fabs(saved.area(kE0, kN0));
    const double twice = real.dCoveredTwiceAreaByRuns(10);
    const double passes = real.dUnionArea();
    ASSERT_GT(passes, 3000.0);
    ASSERT_GE(twice, 0.0);

    const std::string folder = TestEnv::root() + "/reports";
    const auto run = dravel({"-r", "all", "-o", folder, job(), "-m"});
    ASSERT_EQ(run.iExit, 0) << run.out << run.err;
    const JobOutputs::SReports r = JobOutputs::readReports(folder);
    ASSERT_EQ(r.error, "");
    std::printf("%s: Job.info %.1f m2, shapefile %.1f m2, saved twice %.1f m2; real sweeps' union %.1f m2, "
                "covered twice %.1f m2\n",
                c.passes.name, jobInfo, r.shapeArea.m2, level1, passes, twice);
    EXPECT_NEAR(level1, twice, 0.01 * passes);
    EXPECT_NEAR(jobInfo, r.shapeArea.m2 + twice, 0.005 * (r.shapeArea.m2 + twice));
    EXPECT_NEAR(r.pdfArea.m2, jobInfo, r.pdfArea.roundingM2 + 1e-6) << r.pdfArea.text;
}

// The slow pass after a fast one, in Auto; and a slow curved drive with all sections on, whose
// passes 15 m apart with an 18.288 m boom share a strip of 3.3 m.
INSTANTIATE_TEST_SUITE_P(
    Drives, AppliedAreaUnderNoise,
    ::testing::Values(SNoisyJob{{"StraightFastThenSlow", false, 8.0, 1.0, 17.0}, FieldApplicationModel::Auto},
                      SNoisyJob{{"CurvedAt1AllOn", true, 1.0, 1.0, 15.0}, FieldApplicationModel::AllOn}),
    [](const ::testing::TestParamInfo<SNoisyJob>& info) { return std::string(info.param.passes.name); });

} // namespace

}  // namespace AppliedAreaNoiseTestFile
