// The report driver: the order of the report kinds and their independence, the checks that end a
// run before anything is written, the job summary it hands the reports, and a job folder that the
// run reads without changing a byte of it.
#include "../../src1/Model/ModelTestSupport.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "Jobs/JobInfo.h"
#include "Jobs/SavedJob.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Reports/JobSummary.h"
#include "Reports/ReportDriver.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ReportDriverTestFile {

namespace
{

namespace fs = std::filesystem;
using namespace TalvikReports;

// Report kinds that only say they were asked, in order, and answer as told.
struct SRecorder
{
    // One string per call, holding the kind, the folder and the options, so a single comparison of
    // the list checks order, arguments and missing calls together.
    std::vector<std::string> calls;
    // Stays empty until the PDF step runs, which separates a summary with empty values from a step
    // that was not asked.
    std::optional<JobSummary> summary;
    // The answers the steps will give; a test sets them before the run to play a failing kind.
    bool pdfResult = true;
    bool kmlResult = true;
    bool shpResult = true;
    std::string kmlJobName = "<none>";
    // Negative until the PDF step sets it, so it cannot be confused with a job whose area really
    // is 0.
    double appliedArea = -1.0;

    // The steps capture this recorder by pointer, so it has to stay alive and in place while the
    // driver uses them.
    SReportSteps steps()
    {
        SReportSteps s;
        s.pdf = [this](const QString& dir, const SavedJob& job, EPaperSize paper, bool metric)
        {
            calls.push_back("pdf " + dir.toStdString() + (paper == A4 ? " a4" : " letter") + (metric ? " m" : ""));
            // Built during the call, while the job is certain to exist, so the test can look at
            // the summary after the run has ended.
            summary.emplace(job);
            appliedArea = job.appliedRegions().appliedArea(0);
            return pdfResult;
        };
        s.kml = [this](const QString& dir, bool metric, const SavedJob& job)
        {
            calls.push_back("kml " + dir.toStdString() + (metric ? " m" : ""));
            kmlJobName = job.record() != nullptr ? job.record()->jobName().toStdString() : "<none>";
            return kmlResult;
        };
        s.shp = [this](const QString& dir, const SavedJob&)
        {
            calls.push_back("shp " + dir.toStdString());
            return shpResult;
        };
        return s;
    }
};

class ReportDriver : public ::testing::Test
{
public:
    // The job folder starts out empty. A test that needs a Job.info writes it itself, and the
    // output folder is deliberately not made here.
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        fs::create_directories(job);
    }

    // Writes a copy, so the caller's record stays as it was. The ASSERT leaves only this helper; a
    // failed write marks the test as failed but does not stop it.
    void vWriteInfo(const JobInfoXml& record) const
    {
        QFile file(QString::fromStdString(job + "/Job.info"));
        JobInfoXml copy(record);
        ASSERT_TRUE(copy.write(&file));
    }

    // Paper and units are fixed to A4 and metric, so every call recorded through here carries the
    // matching marks.
    bool run(SRecorder& r, bool pdf, bool kml, bool shp, const std::string& out)
    {
        return makeReports(QString::fromStdString(job), QString::fromStdString(out), A4, true, pdf, kml, shp,
                           r.steps());
    }

    const std::string job = TestEnv::root() + "/Job3";
    // Neither this folder nor its two parents under the test root exist beforehand, so the driver
    // has to make the whole chain.
    const std::string out = TestEnv::root() + "/usb/Reports/2024_Jun_12";
    // The application refers to these for as long as it lives, hence their place before it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

TEST_F(ReportDriver, KindsRunInOrderEachWhateverTheOthersGave)
{
    struct SCase
    {
        bool pdf, kml, shp;
        bool pdfOk, kmlOk, shpOk;
        std::vector<std::string> calls;
        bool result;
    };
    const std::string o = out;
    // The result is true when every kind that was asked for succeeded. In the second row the PDF
    // fails, the KML still runs, and the result is false; in the fifth the PDF would fail but is
    // not asked for, so the result is true. Asking for nothing also counts as success.
    const SCase cases[] = {
        {true, true, true, true, true, true, {"pdf " + o + " a4 m", "kml " + o + " m", "shp " + o}, true},
        {true, true, false, false, true, true, {"pdf " + o + " a4 m", "kml " + o + " m"}, false},
        {true, true, true, true, false, true, {"pdf " + o + " a4 m", "kml " + o + " m", "shp " + o}, false},
        {false, false, true, true, true, false, {"shp " + o}, false},
        {false, true, false, true, true, true, {"kml " + o + " m"}, true},
        {false, false, false, true, true, true, {}, true},
    };
    for (const SCase& c : cases)
    {
        // A fresh recorder for each case, so calls do not carry over. The output folder does
        // remain, which also shows that an existing one is accepted.
        SRecorder r;
        r.pdfResult = c.pdfOk;
        r.kmlResult = c.kmlOk;
        r.shpResult = c.shpOk;
        EXPECT_EQ(run(r, c.pdf, c.kml, c.shp, out), c.result) << ::testing::PrintToString(c.calls);
        EXPECT_EQ(r.calls, c.calls);
    }
    EXPECT_TRUE(fs::is_directory(out)) << "made with its parents";
}

TEST_F(ReportDriver, NothingIsMadeWhenTheRunCannotStart)
{
    // An output folder that cannot be made: a file stands where a parent should be.
    std::ofstream(TestEnv::root() + "/blocked") << "x";
    SRecorder blocked;
    // All three kinds are asked for and none may be called, since the folder is made before the
    // first of them runs.
    EXPECT_FALSE(run(blocked, true, true, true, TestEnv::root() + "/blocked/out"));
    EXPECT_TRUE(blocked.calls.empty());

    // No job folder.
    fs::remove_all(job);
    SRecorder missing;
    EXPECT_FALSE(run(missing, true, false, false, out));
    EXPECT_TRUE(missing.calls.empty());
    // This fixes the order of the checks: the job folder is looked at before the output folder is
    // created.
    EXPECT_FALSE(fs::exists(out)) << "nothing made for a job that is not there";

    // A Job.info that is not a job record.
    fs::create_directories(job);
    // The record breaks off in the middle of a closing tag. A damaged Job.info ends the run,
    // unlike a missing one, which the next test accepts.
    std::ofstream(job + "/Job.info") << "<?xml version=\"1.0\"?>\n<JobInfo formatVersion=\"1.0\">\n<ID>x</I";
    SRecorder damaged;
    EXPECT_FALSE(run(damaged, true, true, true, out));
    EXPECT_TRUE(damaged.calls.empty());
    std::ofstream(job + "/Job.info", std::ios::trunc) << "not xml at all";
    // The recorder is used again; its list is still empty from the first attempt, so the check
    // below covers both.
    EXPECT_FALSE(run(damaged, false, true, false, out));
    EXPECT_TRUE(damaged.calls.empty());
}

TEST_F(ReportDriver, AFolderWithoutJobInfoIsReportedFromItsDataAlone)
{
    SRecorder r;
    // No Job.info was written, so the job has no record and the summary falls back to empty
    // values.
    EXPECT_TRUE(run(r, true, true, false, out));
    ASSERT_TRUE(r.summary.has_value());
    EXPECT_FALSE(r.summary->haveTimes);
    EXPECT_FALSE(r.summary->havePosition);
    EXPECT_TRUE(r.summary->clientName.isEmpty());
    EXPECT_EQ(r.summary->appliedArea, 0.0);
    EXPECT_EQ(r.kmlJobName, "<none>");
}

TEST_F(ReportDriver, TheSummaryTakesTheRecordsValuesAndCutsMilliseconds)
{
    JobInfoXml record;
    record.setClientName("Jones");
    record.setFarmName("North");
    record.setFieldName("F7");
    record.setJobName("Oats");
    record.setAppliedArea(12345.5);
    record.setSprayWidth(18.288);
    // No time specification is given, so Qt treats these as local times. The summary has to keep
    // the clock digits and relabel them as UTC, not convert them: 9:00 stays 9:00.
    record.setStartDateTime(QDateTime(QDate(2024, 6, 12), QTime(9, 0)));
    record.setStopDateTime(QDateTime(QDate(2024, 6, 12), QTime(11, 30)));
    // Milliseconds, divided and cut to whole seconds: 1999 gives 1 where rounding would give 2,
    // and 7200999 gives 7200.
    record.setAccumAppliedTime(1999);
    record.setAccumActiveTime(7200999);
    const CPosition poi(CDefine::UTM, xyz(ModelTest::kE0, ModelTest::kN0, 0.0), timeval{}, CDefine::NOZONE,
                        CDefine::NOQUADRANT);
    record.setPointOfInterest(poi);
    // Writing the record to disk sends it through the job file and the driver's loading, so the
    // values below have survived the whole path.
    vWriteInfo(record);

    SRecorder r;
    EXPECT_TRUE(run(r, true, true, false, out));
    ASSERT_TRUE(r.summary.has_value());
    const JobSummary& s = *r.summary;
    EXPECT_EQ(s.clientName, "Jones");
    EXPECT_EQ(s.farmName, "North");
    EXPECT_EQ(s.fieldName, "F7");
    EXPECT_EQ(s.jobName, "Oats");
    EXPECT_EQ(r.kmlJobName, "Oats");
    EXPECT_DOUBLE_EQ(s.appliedArea, 12345.5);
    EXPECT_DOUBLE_EQ(s.sprayWidth, 18.288);
    ASSERT_TRUE(s.haveTimes);
    EXPECT_EQ(s.startTime, QDateTime(QDate(2024, 6, 12), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(s.stopTime.timeSpec(), Qt::UTC);
    EXPECT_EQ(s.appliedSeconds, 1U) << "cut, not rounded";
    EXPECT_EQ(s.activeSeconds, 7200U);
    ASSERT_TRUE(s.havePosition);
    // The drives' start, about 38.4 N 98.6 W.
    EXPECT_NEAR(s.latitude, 38.4, 0.1);
    EXPECT_NEAR(s.longitude, -98.6, 0.1);
}

TEST_F(ReportDriver, WithoutBothTimesThereAreNoTimesAndThePositionComesFromTheJobsData)
{
    // Only the start is set. Without the stop time the summary drops the accumulated times as
    // well, so 5000 and 9000 ms give 0 seconds, not 5 and 9.
    JobInfoXml record;
    record.setStartDateTime(QDateTime(QDate(2024, 6, 12), QTime(9, 0)));
    record.setAccumAppliedTime(5000);
    record.setAccumActiveTime(9000);
    // Hides the fixture's folder path of the same name: here the job is built in memory and no
    // driver is involved.
    SavedJob job;
    job.setRecord(record);
    const JobSummary without(job);
    EXPECT_FALSE(without.haveTimes);
    EXPECT_EQ(without.appliedSeconds, 0U);
    EXPECT_EQ(without.activeSeconds, 0U);
    EXPECT_FALSE(without.havePosition) << "neither the record nor the job's data has a point";

    auto circles = std::make_unique<CGeoObjectSet>(0, 0);
    auto circle = std::make_unique<CGuideCircle>(0, 0);
    // The centre is 1000 m east of the drives' start, which is only about 0.01 degrees, so the
    // position still falls within the tolerance.
    circle->vSetCircle(ModelTest::kE0 + 1000.0, ModelTest::kN0, 50.0);
    circles->vAppendElement(std::move(circle));
    job.setGuideCircles(std::move(circles));
    // A summary is filled when it is built, so a second one is needed to see the circle; the
    // record still has no point of its own.
    const JobSummary fromData(job);
    ASSERT_TRUE(fromData.havePosition);
    EXPECT_NEAR(fromData.latitude, 38.4, 0.1);
}

TEST_F(ReportDriver, ReportFilesGoIntoTheWorkingFolderWithoutAnOutputFolder)
{
    // An empty folder gives a bare relative name, without a leading slash that would put the file
    // in the root folder.
    EXPECT_EQ(reportBasePath(""), "report");
    EXPECT_EQ(reportBasePath("/media/sda1/Reports"), "/media/sda1/Reports/report");
    const std::string here = TestEnv::root() + "/here";
    fs::create_directories(here);
    // The relative name is resolved against the process's working folder, so that is moved to a
    // known empty place first.
    fs::current_path(here);
    // Called without recorder steps, so the actual PDF report is written here.
    EXPECT_TRUE(makeReports(QString::fromStdString(job), QString(), A4, true, true, false, false));
    EXPECT_TRUE(fs::exists(here + "/report.pdf"));
}

// ---- a job folder read, never written ----

using TestEnv::folderState;

TEST_F(ReportDriver, TheJobsCoverageIsLoadedAndItsFolderLeftAsItWas)
{
    // The drive takes the clock by reference, so it is declared first and outlives the drive.
    SvClock::ScopedFakeClock clock;
    FieldApplicationModel::Model& m = FieldApplicationModel::model();
    // Five sections of 2 m make a boom 10 m wide, equal to the guidance width set next.
    ModelTest::vSetBoom(std::vector<double>(5, 2.0));
    m.boomPart().setGuidanceWidth(10.0);
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(60);
    AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
    const double area = store.appliedArea(0);
    // Makes sure the drive really covered ground; with an area near 0 the comparison after the run
    // would prove nothing.
    ASSERT_GT(area, 50.0);
    const std::string file = AppliedRegions::AppliedRegionsFile::fileName(job, 0);
    ASSERT_TRUE(AppliedRegions::AppliedRegionsFile(store, 0, file).bWriteKeyFrame());
    // A torn tail as a power cut leaves it: the console's loader would rewrite the file.
    std::ofstream(file, std::ios::app | std::ios::binary) << '\x02' << "torn";
    // Empties the store in memory after saving, so the area the run reports can only have been
    // read from the file.
    store.clearApplied(0);
    ASSERT_EQ(store.appliedArea(0), 0.0);
    // Taken after the torn bytes were added, so a run that repaired the file would show up as a
    // change.
    const auto before = folderState(job);

    SRecorder r;
    EXPECT_TRUE(run(r, true, false, false, out));
    // The complete data ahead of the torn tail must still be loaded in full, within a rounding
    // error.
    EXPECT_NEAR(r.appliedArea, area, 1e-6);
    EXPECT_EQ(folderState(job), before) << "no file added, rewritten or touched";
}

} // namespace

}  // namespace ReportDriverTestFile
