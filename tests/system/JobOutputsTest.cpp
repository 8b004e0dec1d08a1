// The readers of what leaves the console after a job, tried on a job recorded over the field drive:
// the report program's three reports against the saved coverage, and the job's trip to the office.
#include "JobOutputs.h"

#include "../programs/dravel/DravelRunFixture.h"

#include "AgData/AppliedRegionsFile.h"

#include <cmath>

namespace JobOutputsTestFile {

namespace
{

using namespace DravelTest;

class JobOutputsOfAFieldJob : public DravelRun
{
};

TEST_F(JobOutputsOfAFieldJob, ReportsShowTheSavedAreaAndTheOfficeGetsTheJobByteForByte)
{
    vRecordFieldJob();
    const JobDataReader::SApplied saved =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(job(), 0));
    ASSERT_EQ(saved.error, "");
    const double area = std::fabs(saved.area(saved.centreX, saved.centreY));
    ASSERT_GT(area, 10000.0);

    // Both unit systems: the PDF prints hectares with -m and acres without.
    for (const bool metric : {true, false})
    {
        SCOPED_TRACE(metric ? "metric" : "US units");
        const std::string folder = TestEnv::root() + (metric ? "/reports-metric" : "/reports-us");
        std::vector<std::string> args{"-r", "all", "-o", folder, job(), "-p", "letter"};
        if (metric)
            args.push_back("-m");
        const auto run = dravel(args);
        ASSERT_EQ(run.iExit, 0) << run.out << run.err;

        const JobOutputs::SReports reports = JobOutputs::readReports(folder);
        ASSERT_EQ(reports.error, "");
        for (const char* file : {"report.pdf", "report.kml", "report_appliedregions.shp", "report_appliedregions.shx",
                                 "report_appliedregions.dbf", "report_appliedregions.prj"})
            EXPECT_NE(std::find(reports.files.begin(), reports.files.end(), file), reports.files.end()) << file;
        EXPECT_NE(reports.pdfArea.text.find(metric ? "(ha)" : "(ac)"), std::string::npos) << reports.pdfArea.text;
        // The printed figure keeps one decimal of a hectare or an acre.
        EXPECT_NEAR(reports.pdfArea.m2, area, std::max(0.01 * area, reports.pdfArea.roundingM2))
            << reports.pdfArea.text;
        EXPECT_NEAR(reports.kmlArea.m2, area, 0.01 * area);
        EXPECT_NEAR(reports.shapeArea.m2, area, 0.01 * area);
        EXPECT_EQ(reports.shapeArea.epsg, 32614); // the drive lies in central Kansas
        std::printf("saved %.1f m2; PDF %s = %.1f m2, KML %.1f m2, shapefile %.1f m2 (EPSG:%d, %d polygons)\n", area,
                    reports.pdfArea.text.c_str(), reports.pdfArea.m2, reports.kmlArea.m2, reports.shapeArea.m2,
                    reports.shapeArea.epsg, reports.shapeArea.polygons);
    }

    // The operator moves the job to the WiFi folder; the daemon sends it on.
    const JobOutputs::Files jobFiles = JobOutputs::filesUnder(job());
    ASSERT_TRUE(manager->moveJobToWifi(QString::fromStdString(fixedId(0))));
    const JobOutputs::STransfer sent = JobOutputs::sendWifiFolderToOffice(SV_JOBXFER);
    ASSERT_EQ(sent.error, "");
    ASSERT_EQ(sent.archives.size(), 1U) << sent.log;
    const JobOutputs::SArchive& archive = sent.archives.front();
    EXPECT_EQ(archive.name.rfind("qm_", 0), 0U) << archive.name;
    EXPECT_EQ(archive.storedMd5.size(), 32U);
    EXPECT_EQ(archive.storedMd5, archive.announcedMd5) << "the office holds the bytes the daemon packed";
    EXPECT_EQ(archive.members, sent.staged);

    // Each file of the job folder, under the folder the WiFi move gave it.
    EXPECT_EQ(JobOutputs::strJobFilesInArchive(archive, jobFiles), "");
}

} // namespace

}  // namespace JobOutputsTestFile
