// The applied area a job reports, against GEOS's union of what its open sections swept: on ground
// covered once, Job.info, the PDF, the KML and the shapefile all show that union; where ground was
// covered again, Job.info's gross figure is the net area plus the ground covered twice.
#include "JobOutputs.h"
#include "SweepUnion.h"

#include "../programs/dravel/DravelRunFixture.h"

#include "AgData/AppliedRegionsFile.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"
#include "Hardware/CVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace AppliedAreaTestFile {

namespace
{

using namespace DravelTest;
using FieldApplicationModel::PvaMode;

constexpr double kE0 = 534927.385; // the field's corner: GEOS works on small numbers
constexpr double kN0 = 4250273.097;

struct SDriven
{
    double jobInfo = 0.0; // Job.info's AppliedArea
    double net = 0.0;     // the saved coverage, level 0
    double twice = 0.0;   // the saved ground covered twice, level 1
    double unionArea = 0.0;
    double coveredTwice = 0.0;
};

// Sections on over the passes 1 to 3 of the field drive, off in the headland turns between them.
PvaMode onPasses(std::size_t fix)
{
    const bool pass = (fix >= 17 && fix <= 950) || (fix >= 1125 && fix <= 2009) || (fix >= 2184 && fix <= 3145);
    return pass ? FieldApplicationModel::AllOn : FieldApplicationModel::Manual;
}

PvaMode allOn(std::size_t)
{
    return FieldApplicationModel::AllOn;
}

// The boom as the console placed it at a fix, and the sections open.
struct SBoomAt
{
    xy antenna;
    double heading;
    std::vector<line> lines;
    std::uint32_t open;
};

// The point travelled metres along the fixes from fix i, back for a negative distance; false where
// the drive has not that much track.
bool bAlongTrack(const std::vector<SBoomAt>& d, std::size_t i, double metres, xy& out)
{
    const int step = metres < 0.0 ? -1 : 1;
    double left = std::fabs(metres);
    for (long k = static_cast<long>(i); k + step >= 0 && k + step < static_cast<long>(d.size()); k += step)
    {
        const xy& a = d[static_cast<std::size_t>(k)].antenna;
        const xy& b = d[static_cast<std::size_t>(k + step)].antenna;
        const double gap = std::hypot(b.x - a.x, b.y - a.y);
        if (gap >= left)
        {
            out = a + (b - a) * (gap > 0.0 ? left / gap : 0.0);
            return true;
        }
        left -= gap;
    }
    return false;
}

// GEOS gets every open run's sweep where the boom was: the console's boom lines turned about the
// antenna to the heading of the chord from before the fix to after it, which neither lags a turn
// nor runs on past its end as a heading measured at the fix does.
void vAddSweeps(const std::vector<SBoomAt>& driven, SweepUnion::Sweeps& sweeps)
{
    std::vector<line> prev;
    for (std::size_t i = 0; i < driven.size(); ++i)
    {
        const SBoomAt& f = driven[i];
        std::vector<line> now = f.lines;
        xy back;
        xy ahead;
        // Two metres either side, one on a bend: a longer chord halves the receiver's noise, but
        // on a bend's entry and end it would reach round it.
        bool found = bAlongTrack(driven, i, -2.0, back) && bAlongTrack(driven, i, 2.0, ahead);
        if (found)
        {
            const double in = std::atan2(f.antenna.y - back.y, f.antenna.x - back.x);
            const double out = std::atan2(ahead.y - f.antenna.y, ahead.x - f.antenna.x);
            if (std::fabs(std::remainder(out - in, 2.0 * std::numbers::pi)) > 2.0 / 30.0)
                found = false;
        }
        if (!found)
            found = bAlongTrack(driven, i, -1.0, back) && bAlongTrack(driven, i, 1.0, ahead);
        if (found)
        {
            double turn = std::remainder(std::atan2(ahead.y - back.y, ahead.x - back.x) - f.heading, 2.0 * std::numbers::pi);
            if (std::fabs(turn) > std::numbers::pi / 2.0)
                turn = std::remainder(turn + std::numbers::pi, 2.0 * std::numbers::pi);
            const double c = std::cos(turn);
            const double sn = std::sin(turn);
            const auto turned = [&](const xy& p)
            {
                const xy d = p - f.antenna;
                return f.antenna + xy(c * d.x - sn * d.y, sn * d.x + c * d.y);
            };
            for (line& l : now)
                l = line(turned(l.stP1), turned(l.stP2));
        }
        if (!prev.empty() && prev.size() == now.size() && f.open != 0)
            sweeps.vAddOpenRuns(prev, now, f.open, static_cast<int>(now.size()));
        prev = now;
    }
}

class AppliedAreaOfADrive : public DravelRun
{
public:
    // Records the first fixes of a drive as a job with the boom given, the sections switched by
    // mode(fix), the valves 1 s slow as the console's default; GEOS gets every open run's sweep.
    SDriven record(const char* drive, const std::vector<double>& boom, std::size_t fixCount,
                   const std::function<PvaMode(std::size_t)>& mode)
    {
        SDriven out;
        FieldApplicationModel::Model& m = FieldApplicationModel::model();
        ModelTest::vSetBoom(boom);
        m.boomPart().setDelayOnTime(1.0);
        m.boomPart().setDelayOffTime(1.0);
        double width = 0.0;
        for (double w : boom)
            width += w;
        m.boomPart().setGuidanceWidth(width);
        fs::remove_all(TestEnv::usbRoot());
        vWriteJob(jobFolder(0), fixedId(0), "    <JobName>Oats</JobName>\n");
        auto& jobs = make();
        jobs.setCurrentJob(0);
        clock.setWall(timeval{kJune12 + 9 * 3600, 0});
        jobs.startJob();
        const std::vector<CGPSPosition> fixes = DriveReplay::readFixes(drive, kJune12);
        EXPECT_GE(fixes.size(), fixCount);
        std::vector<SBoomAt> driven;
        for (std::size_t i = 0; i < fixCount && i < fixes.size(); ++i)
        {
            if (m.boomPart().pvaMode() != mode(i))
                m.boomPart().setPvaMode(mode(i));
            clock.advance(std::chrono::milliseconds(100));
            m.updatePosition(fixes[i], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            driven.push_back(SBoomAt{m.positionPart().antennaPosition().stGetXY(),
                                     m.positionPart().vehicle().dGetHeading(), m.boomPart().sectionLines(),
                                     m.boomPart().estimatedSectionStatus().getBits(0, 32)});
            if (i % 10 == 0)
            {
                EXPECT_TRUE(QMetaObject::invokeMethod(&jobs, "handleJobStatistics"));
            }
        }
        SweepUnion::Sweeps sweeps(kE0, kN0);
        vAddSweeps(driven, sweeps);
        clock.setWall(timeval{kJune12 + 9 * 3600 + 1800, 0});
        jobs.stopJob();
        vPasses();

        JobInfoXml record;
        QFile file(QString::fromStdString(job() + "/Job.info"));
        EXPECT_TRUE(record.read(&file));
        out.jobInfo = record.appliedArea();
        for (int level = 0; level < 2; ++level)
        {
            const JobDataReader::SApplied saved =
                JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(job(), level));
            EXPECT_EQ(saved.error, "") << level;
            (level == 0 ? out.net : out.twice) = std::fabs(saved.area(kE0, kN0));
        }
        out.coveredTwice = sweeps.dCoveredTwiceArea();
        out.unionArea = sweeps.dUnionArea();
        std::printf("Job.info %.1f m2; saved net %.1f m2, twice %.1f m2; GEOS union %.1f m2, covered twice %.1f m2\n",
                    out.jobInfo, out.net, out.twice, out.unionArea, out.coveredTwice);
        return out;
    }

    // The report program's PDF, KML and shapefile of the job, read by poppler and GDAL.
    JobOutputs::SReports reports()
    {
        const std::string folder = TestEnv::root() + "/reports";
        const auto run = dravel({"-r", "all", "-o", folder, job(), "-m"});
        EXPECT_EQ(run.iExit, 0) << run.out << run.err;
        return JobOutputs::readReports(folder);
    }
};

// 0.1 % of an area.
double tenth(double m2)
{
    return 0.001 * m2;
}

struct SDriveCase
{
    const char* name;
    const char* drive;
    std::vector<double> boom;
    std::size_t fixes;
    PvaMode (*mode)(std::size_t);
    // The share of the union by which level 0 may stray from it.
    double netShare = 0.001;
};

void PrintTo(const SDriveCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<SDriveCase>& info)
{
    return info.param.name;
}

class AppliedAreaCoveredOnce : public AppliedAreaOfADrive, public ::testing::WithParamInterface<SDriveCase>
{
};

TEST_P(AppliedAreaCoveredOnce, EveryFigureIsTheUnionOfTheSweeps)
{
    const SDriveCase& c = GetParam();
    const SDriven d = record(c.drive, c.boom, c.fixes, c.mode);
    ASSERT_GT(d.unionArea, 14000.0);
    EXPECT_LT(d.coveredTwice, tenth(d.unionArea)) << "the drive covers no ground twice";
    EXPECT_LT(d.twice, tenth(d.unionArea));
    EXPECT_NEAR(d.net, d.unionArea, tenth(d.unionArea));
    EXPECT_NEAR(d.jobInfo, d.unionArea, tenth(d.unionArea)) << "gross and net agree";

    const JobOutputs::SReports r = reports();
    ASSERT_EQ(r.error, "");
    // The PDF prints a tenth of a hectare: its rounding bounds what it can show.
    EXPECT_NEAR(r.pdfArea.m2, d.unionArea, std::max(tenth(d.unionArea), r.pdfArea.roundingM2)) << r.pdfArea.text;
    EXPECT_NEAR(r.pdfArea.m2, d.jobInfo, r.pdfArea.roundingM2 + 1e-6) << r.pdfArea.text;
    EXPECT_NEAR(r.kmlArea.m2, d.unionArea, tenth(d.unionArea));
    EXPECT_NEAR(r.shapeArea.m2, d.unionArea, tenth(d.unionArea));
}

// A 15 m boom on passes 18.288 m apart leaves gaps between them; its headland turns, 9.144 m
// about a point, keep its inner end 1.6 m off the centre and clear of the passes.
INSTANTIATE_TEST_SUITE_P(Drives, AppliedAreaCoveredOnce,
                         ::testing::Values(SDriveCase{"PassesOnly", "field.nmea", std::vector<double>(5, 3.0), 3150,
                                                      onPasses},
                                           SDriveCase{"PassesAndTurns", "field.nmea", std::vector<double>(5, 3.0),
                                                      3150, allOn}),
                         caseName);

class AppliedAreaWithOverlap : public AppliedAreaOfADrive, public ::testing::WithParamInterface<SDriveCase>
{
};

TEST_P(AppliedAreaWithOverlap, GrossIsTheNetAreaPlusTheGroundCoveredTwice)
{
    const SDriveCase& c = GetParam();
    const SDriven d = record(c.drive, c.boom, c.fixes, c.mode);
    ASSERT_GT(d.coveredTwice, 0.05 * d.unionArea) << "the drive covers ground twice";
    EXPECT_NEAR(d.net, d.unionArea, c.netShare * d.unionArea);
    // Level 1 within a tenth of a percent of the union, or 1 % of the real double coverage where
    // that is more: over a lap at 3 m/s the heading's noise over 2 m of travel reaches the boom's
    // ends as a few centimetres, and the slivers add up.
    EXPECT_NEAR(d.twice, d.coveredTwice, std::max(tenth(d.unionArea), 0.01 * d.coveredTwice));
    const double gross = d.unionArea + d.coveredTwice;
    EXPECT_NEAR(d.jobInfo, gross, std::max(tenth(gross), c.netShare * d.unionArea));
    EXPECT_NEAR(d.jobInfo, d.net + d.twice, tenth(gross)) << "what the job saved adds up to its gross figure";

    const JobOutputs::SReports r = reports();
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(r.pdfArea.m2, d.jobInfo, r.pdfArea.roundingM2 + 1e-6) << r.pdfArea.text;
    EXPECT_NEAR(r.kmlArea.m2, d.net, tenth(d.net));
    EXPECT_NEAR(r.shapeArea.m2, d.net, tenth(d.net));
}

// A lap and a sixth of the pivot circle: the sixth twice. The lap's edges are long gentle arcs
// that the store keeps within its 0.1 m tolerance, so level 0 is held at 0.15 % of the union. A
// 38.1 m boom on passes 18.288 m apart: each pass over half of the one before, and a 1.5 m strip
// of pass 1 under pass 3 as well, which the gross figure counts as covered twice.
INSTANTIATE_TEST_SUITE_P(Drives, AppliedAreaWithOverlap,
                         ::testing::Values(SDriveCase{"CircleLapAndASixth", "circle.nmea",
                                                        std::vector<double>(5, 3.0), 2405, allOn, 0.0015},
                                           SDriveCase{"PassesOverTwoNeighbours", "field.nmea",
                                                        std::vector<double>(10, 3.81), 3150, onPasses}),
                         caseName);

} // namespace

}  // namespace AppliedAreaTestFile
