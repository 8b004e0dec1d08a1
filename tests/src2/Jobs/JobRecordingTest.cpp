// The running job: start and stop with their signals, the statistics tick and its saves on a fake
// clock, the saves at power-down and hang-up, the report offered after a stop and run beside the
// GUI by a recording stand-in of the report program, and a job whose applied file did not load.
#include "JobDataFixture.h"

#include "AgData/AppliedRegionsFile.h"
#include "ConfigSettings/CultureSettings.h"
#include "Controllers/GpsController.h"
#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/HupNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "LibSVFamily/SvGps.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"
#include "OperatorRecorder.h"
#include "Platform/BoardDevices.h"
#include "SweepUnion.h"
#include "simmodules/SimSectionModule.h"

#include <QSignalSpy>

#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace JobRecordingTestFile {

using namespace JobTest;
using FieldApplicationModel::model;

namespace
{

// The sandbox is known only once the test has started.
std::string infoPath()
{
    return jobFolder(0) + "/Job.info";
}

// Fixture for a job that is started, ticked and stopped on the fake clock. The tests compare two
// views of it: the manager's values in memory and the Job.info file on the disk, because a tick
// changes the first at once and the second just when a save is due.
class JobRecording : public Fixture
{
public:
    void SetUp() override
    {
        Fixture::SetUp();
        // Five sections of 2.0 make a boom 10 wide, which the stop test finds again as SprayWidth
        // 10.000000. The five bits written by sections() match this count, so change the two
        // together.
        ModelTest::vSetBoom(std::vector<double>(5, 2.0));
    }

    // The job file has to be on the disk before make(), so that index 0 exists when it is chosen.
    // A test that writes the file later must call loadInternalItems itself, as
    // ReturnPointGoesIntoTheCurrentJobOnly does.
    QMJobManager::JobManager& makeWithJob(const std::string& elements = "    <JobName>Oats</JobName>\n")
    {
        vWriteJob(jobFolder(0), fixedId(0), elements);
        auto& jobs = make();
        jobs.setCurrentJob(0);
        return jobs;
    }

    static void vTick(QMJobManager::JobManager& jobs)
    {
        // The slot is invoked by name, so a renamed slot shows up here as a failed assertion at
        // run time and not as a build error. A tick adds 1000 to the active time however far the
        // fake clock has moved, so time and tick count are set independently.
        ASSERT_TRUE(QMetaObject::invokeMethod(&jobs, "handleJobStatistics"));
        // The tick's save runs beside the GUI: the file is read once it is done.
        jobs.finishJobInfoSave();
    }

    // Reads the file afresh at every call, so the result is what reached the disk and not what the
    // manager holds in memory.
    static JobDataReader::SJobInfo saved()
    {
        return JobDataReader::readJobInfo(QString::fromStdString(infoPath()));
    }

    static SwathManager::SectionsStatus sections(std::uint32_t bits)
    {
        SwathManager::SectionsStatus s;
        s.setBits(0, 5, bits);
        return s;
    }
};

// ---- start and stop ----

TEST_F(JobRecording, StartTwiceStartsOnceAndKeepsAnEarlierStartTime)
{
    auto& jobs = makeWithJob("    <JobName>Oats</JobName>\n    <StartDateTime>Tue Jun 11 08:00:00 2024</StartDateTime>\n");
    // The whole text is kept, not just the start time, so a rewrite at the start that changed any
    // other byte would fail the test too.
    const std::string before = TestEnv::readFile(infoPath());
    QSignalSpy state(&jobs, &QMJobManager::JobManager::jobStateChanged);

    jobs.startJob();
    jobs.startJob();
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(state.first().at(0).toBool());
    EXPECT_TRUE(jobs.jobActive());
    EXPECT_EQ(TestEnv::readFile(infoPath()), before) << "a job started before keeps its file as it is";
}

TEST_F(JobRecording, FirstStartRecordsTheStartTimeAndNeedsACurrentJob)
{
    vWriteJob(jobFolder(0), fixedId(0));
    auto& jobs = make();
    jobs.startJob();
    EXPECT_FALSE(jobs.jobActive()) << "no current job";

    // The wall clock must be set before startJob, because the recorded start time is taken from
    // it.
    clock.setWall(timeval{1718182800, 0}); // 2024-06-12 09:00:00 UTC
    jobs.setCurrentJob(0);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    EXPECT_EQ(saved().values.value("StartDateTime"), "Wed Jun 12 09:00:00 2024");
}

TEST_F(JobRecording, StopSavesTheJobReloadsItAndAsksNothingWithoutADrive)
{
    fs::remove_all(TestEnv::usbRoot());
    auto& jobs = makeWithJob();
    jobs.startJob();
    // Attached after startJob, so the list holds the signals of the stop alone and the start's
    // jobStateChanged does not appear in it.
    ModelTest::SignalRecorder order(&jobs);
    clock.setWall(timeval{1718190000, 0}); // 2024-06-12 11:00:00 UTC
    jobs.stopJob();
    vPasses();

    // The sequence is compared as a whole: aboutToStopJob has to come before anything changes
    // hands and jobStateChanged has to come last. An extra or missing currentJobChanged fails as
    // well.
    EXPECT_EQ(order.names, (std::vector<std::string>{"aboutToStopJob", "currentJobChanged", "currentJobChanged",
                                                      "jobStateChanged"}));
    EXPECT_FALSE(jobs.jobActive());
    EXPECT_EQ(jobs.currentJobIndex(), 0) << "the stopped job stays current";
    EXPECT_EQ(overlay(), nullptr) << text();

    const JobDataReader::SJobInfo info = saved();
    EXPECT_EQ(info.values.value("StopDateTime"), "Wed Jun 12 11:00:00 2024");
    // No position was fed, so the area is zero, while the width comes from the boom that SetUp
    // built.
    EXPECT_EQ(info.values.value("AppliedArea"), "0.000000");
    EXPECT_EQ(info.values.value("SprayWidth"), "10.000000");
    EXPECT_EQ(info.values.value("AccumActiveTime"), "1000") << "the stop runs one last tick";
    // The key frames are on the disk.
    const JobDataReader::SApplied applied =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0));
    EXPECT_EQ(applied.error, "");
    EXPECT_EQ(applied.zone, 14);
    EXPECT_TRUE(applied.cleanTail);

    // The recorder is still attached, so a second stop that did any work would raise the count of
    // aboutToStopJob to 2.
    jobs.stopJob();
    EXPECT_EQ(order.count("aboutToStopJob"), 1) << "stopping an inactive job does nothing";
}

TEST_F(JobRecording, ARunningJobStaysCurrentAndAnotherJobsFileIsLeftAlone)
{
    // The old time of 74000 makes a mix-up visible: counted into the wrong job, two ticks would
    // give 76000 there, or the new job would end on 76000 instead of 2000.
    auto& jobs = makeWithJob("    <JobName>Barley</JobName>\n    <AccumActiveTime>74000</AccumActiveTime>\n");
    const std::string other = TestEnv::readFile(jobFolder(0) + "/Job.info");
    // The job of this run is the second one on the disk.
    ASSERT_TRUE(jobs.newJob("Oats today"));
    // The new job is looked up by name because its place in the list is not assumed. It must
    // differ from 0, or the test would compare a job with itself.
    const int running = jobs.jobNameIndex("Oats today");
    ASSERT_NE(running, 0);
    jobs.setCurrentJob(running);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());

    // A page choosing another job while this one runs (its list was refilled) changes nothing.
    QSignalSpy current(&jobs, &QMJobManager::JobManager::currentJobChanged);
    jobs.setCurrentJob(0);
    EXPECT_EQ(jobs.currentJobIndex(), running);
    EXPECT_EQ(current.count(), 0);

    vTick(jobs);
    jobs.stopJob();
    EXPECT_EQ(TestEnv::readFile(jobFolder(0) + "/Job.info"), other) << "the other job's file is untouched";
    const JobDataReader::SJobInfo info =
        JobDataReader::readJobInfo(QString::fromStdString(jobFolder(running) + "/Job.info"));
    EXPECT_EQ(info.values.value("JobName"), "Oats today");
    EXPECT_TRUE(info.values.contains("StopDateTime"));
    // One tick from vTick and one from the stop, 1000 each. Nothing of the other job's 74000 may
    // be included.
    EXPECT_EQ(info.values.value("AccumActiveTime"), "2000");

    // Once stopped, another job may be chosen again.
    jobs.setCurrentJob(0);
    EXPECT_EQ(jobs.currentJobIndex(), 0);
}

// ---- the statistics tick ----

TEST_F(JobRecording, TicksCountActiveAndAppliedTimeAndSaveAfterMoreThanAMinute)
{
    auto& jobs = makeWithJob();
    jobs.startJob();
    // Fetches the item again at every call, so the values read after a tick are the current ones
    // and not those of an earlier copy.
    const auto memory = [&] { return jobs.internalItemList().value(0); };

    vTick(jobs);
    EXPECT_EQ(saved().values.value("AccumActiveTime"), "1000") << "the first tick of the run saves";
    // With the first tick these make ten, so memory holds 10000. The last save is then 9 s old,
    // and the file stays at 1000.
    for (int i = 0; i < 9; ++i)
    {
        clock.advance(std::chrono::seconds(1));
        vTick(jobs);
    }
    EXPECT_EQ(memory().accumActiveTime(), 10000U);
    EXPECT_EQ(memory().accumAppliedTime(), 0U) << "all sections off";
    EXPECT_EQ(saved().values.value("AccumActiveTime"), "1000");

    // A single open section out of the five is enough for a tick to count as applied time.
    model().boomPart().setReportedSectionStatus(sections(0x4));
    clock.advance(std::chrono::seconds(51)); // 60 s since the save: not more
    vTick(jobs);
    EXPECT_EQ(memory().accumAppliedTime(), 1000U);
    EXPECT_EQ(saved().values.value("AccumActiveTime"), "1000");
    // The save was exactly 60.000 s old at the tick before, which did not write. One millisecond
    // more makes it 60.001 s and crosses the limit, so this pair of ticks pins the comparison as
    // strictly greater.
    clock.advance(std::chrono::milliseconds(1));
    vTick(jobs);
    // Twelve ticks have run by now: the first, nine in the loop, one at 60 s and this one. The
    // last two had a section open, hence 2000 applied.
    EXPECT_EQ(saved().values.value("AccumActiveTime"), "12000");
    EXPECT_EQ(saved().values.value("AccumAppliedTime"), "2000");
    EXPECT_EQ(jobs.currentAccumAppliedTime(), 2000U);
}

// ---- power-down and hang-up ----

TEST_F(JobRecording, PowerDownSavesTheRunningJobOnceAtStageFiveAndKeepsItRunning)
{
    auto& jobs = makeWithJob();
    jobs.startJob();
    // A start must not write a stop time, otherwise finding one after the power-down would prove
    // nothing.
    ASSERT_FALSE(saved().values.contains("StopDateTime"));
    // The file cannot tell how often it was written, so the saves are counted through the line
    // they print. The capture surrounds just the countdown, which keeps the output of the start
    // out of the count.
    testing::internal::CaptureStdout();
    // The whole countdown of eleven stages is sent, so that a save repeated at a later stage would
    // be counted too.
    for (int stage = 10; stage >= 0; --stage)
        emit LibPlatformHardware::powerNotifier()->powerDown(stage);
    const std::string log = testing::internal::GetCapturedStdout();

    std::size_t saves = 0;
    for (std::size_t at = log.find("Save boundary data"); at != std::string::npos;
         at = log.find("Save boundary data", at + 1))
        ++saves;
    EXPECT_EQ(saves, 1U) << log;
    EXPECT_TRUE(saved().values.contains("StopDateTime"));
    // The stop time is written as a precaution while the job goes on: a save at power-down is not
    // a stop.
    EXPECT_TRUE(jobs.jobActive());
}

TEST_F(JobRecording, HangUpSavesOnlyARunningJob)
{
    auto& jobs = makeWithJob();
    // The job is current but not started. That alone must not make a hang-up write its file.
    const std::string before = TestEnv::readFile(infoPath());
    emit LibPlatformHardware::hupNotifier()->hupCaught();
    EXPECT_EQ(TestEnv::readFile(infoPath()), before);

    jobs.startJob();
    emit LibPlatformHardware::hupNotifier()->hupCaught();
    EXPECT_TRUE(saved().values.contains("StopDateTime"));
    EXPECT_TRUE(jobs.jobActive());
}

TEST_F(JobRecording, ReturnPointGoesIntoTheCurrentJobOnly)
{
    // The manager is made before any job exists, so the first call has no current job to write to
    // and must not create a folder for one.
    auto& jobs = make();
    const CPosition point(CDefine::UTM, xyz(ModelTest::kE0, ModelTest::kN0, 0.0), timeval{}, CDefine::NOZONE,
                          CDefine::NOQUADRANT);
    ASSERT_TRUE(QMetaObject::invokeMethod(&jobs, "setReturnToPoint", Q_ARG(CPosition, point)));
    EXPECT_FALSE(fs::exists(jobFolder(0)));

    vWriteJob(jobFolder(0), fixedId(0));
    // The job was written after make(), so the list has to be reloaded before index 0 can be
    // chosen.
    QMetaObject::invokeMethod(&jobs, "loadInternalItems");
    jobs.setCurrentJob(0);
    jobs.setReturnToPoint(point);
    EXPECT_NEAR(jobs.currentJobReturnToPoint().dGetEasting(), ModelTest::kE0, 1e-3);
    EXPECT_TRUE(saved().values.contains("ReturnToPoint"));
}

// ---- a job whose coverage did not load ----

TEST_F(JobRecording, AJobWhoseAppliedFileDidNotLoadKeepsItsOldCoverage)
{
    // The old area is the witness here. After a failed load the model holds no coverage, and a
    // plain save would replace 1234.500000 with 0.000000.
    auto& jobs = makeWithJob("    <JobName>Oats</JobName>\n    <AppliedArea>1234.500000</AppliedArea>\n");
    // A header with a zone no file can have.
    const std::string applied = AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0);
    // The zero byte is added as a string of its own, because a literal passed to the std::string
    // constructor ends at its first zero and the rest of the header would be lost.
    const std::string damaged = std::string("APPLY_REGIONS_01_00\n") + std::string(1, '\0') + "c" + std::string(40, 'x');
    vWriteFile(applied, damaged);

    jobs.startJob();
    jobs.stopJob();
    EXPECT_EQ(saved().values.value("AppliedArea"), "1234.500000");
    // The damaged bytes must survive unchanged under the .bad name. With the file moved aside, the
    // second start finds nothing damaged to load.
    EXPECT_EQ(TestEnv::readFile(applied + ".bad"), damaged) << "the old file is kept";
    EXPECT_EQ(saved().values.value("JobName"), "Oats");

    // Once the job has loaded cleanly its area is the model's again.
    vClose();
    jobs.startJob();
    jobs.stopJob();
    EXPECT_EQ(saved().values.value("AppliedArea"), "0.000000");
}

// ---- the report after a stop ----

class JobReport : public JobRecording
{
public:
    void SetUp() override
    {
        JobRecording::SetUp();
        bin = AppPaths::strBinDir();
        fs::create_directories(bin);
        // Records its arguments, then waits on its gate until the test lets it finish.
        vWriteFile(bin + "/dravel", "#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n"
                                    "read line < \"$0.gate\"\n"
                                    "exit $line\n");
        // A freshly written file is not executable, and the script could not be started without
        // this.
        fs::permissions(bin + "/dravel", fs::perms::owner_all);
        ASSERT_EQ(::mkfifo((bin + "/dravel.gate").c_str(), 0600), 0);
    }

    // Lets the waiting stand-in end with the exit code.
    void vRelease(int code) const
    {
        const int fd = ::open((bin + "/dravel.gate").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // The newline ends the script's read. Code 3 is sent as "3" and a newline, and the script
        // runs "exit 3".
        const std::string line = std::to_string(code) + "\n";
        ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fd);
    }

    // The event loop has to turn while waiting, because the end of the program and the changes of
    // the overlays reach the GUI as events. Sleeping alone would not bring the condition about.
    static bool bPassUntil(const std::function<bool()>& done)
    {
        return TestEnv::bEventually([&] {
            QCoreApplication::processEvents();
            return done();
        });
    }

    // The script prints one argument per line, so the lines are the arguments in their order.
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> out;
        std::istringstream in(TestEnv::readFile(bin + "/dravel.args"));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // Leads from the start of a job to the chosen report kind: answer 0 is Yes, and button is the
    // position on the second form. The assertions leave just this helper when they fail, so the
    // caller goes on regardless.
    void vStopAndChoose(QMJobManager::JobManager& jobs, int button)
    {
        jobs.startJob();
        jobs.stopJob();
        vPasses();
        ASSERT_EQ(text(), "Do you want to create a report?");
        vAnswer(0);
        ASSERT_EQ(title(), "Select type of report to create:");
        vAnswer(button);
    }

    std::string bin;
};

TEST_F(JobReport, TheQueriesOfferTheFourKindsInTwoRows)
{
    auto& jobs = makeWithJob();
    jobs.startJob();
    jobs.stopJob();
    vPasses();
    ASSERT_EQ(text(), "Do you want to create a report?");
    vAnswer(0);
    // The cast gives null when the overlay is some other kind of window, and the check below stops
    // the test before the form is used.
    auto* query = qobject_cast<CPopupQuery*>(overlay());
    ASSERT_NE(query, nullptr);
    CFormWidget* form = query->pclGetForm();
    EXPECT_EQ(form->text(), "");
    EXPECT_EQ(form->iButtonRows(), 2);
    EXPECT_EQ(form->iButtonColumns(), 2);
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(form->pclGetButton(i)->text().toStdString());
    // These positions are the button numbers the other tests pass: 0 for PDF, 1 for SHP, 2 for KML
    // and 3 for ALL.
    EXPECT_EQ(texts, (std::vector<std::string>{"PDF", "SHP", "KML", "ALL"}));
}

TEST_F(JobReport, NoMeansNothingOnTheDrive)
{
    auto& jobs = makeWithJob();
    jobs.startJob();
    jobs.stopJob();
    vPasses();
    ASSERT_EQ(text(), "Do you want to create a report?");
    vAnswer(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(fs::exists(TestEnv::usbRoot() + "/Reports"));
    EXPECT_FALSE(fs::exists(bin + "/dravel.args"));
}

// One run of the report program: what is chosen, what the program must be given and what the
// operator must read afterwards. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct SReportCase
{
    const char* name;
    // The position on the form, which is not the id of the answer: KML is button 2 here but has
    // the id 1 in the port's question.
    int button;
    const char* kind;
    bool metric;
    int exitCode;
    const char* message;
};

class JobReportRuns : public JobReport, public ::testing::WithParamInterface<SReportCase>
{
};

TEST_P(JobReportRuns, TheProgramRunsWhileTheGuiGoesOn)
{
    const SReportCase& c = GetParam();
    // Set before the report is chosen, since the setting decides whether -m is passed.
    ConfigSettings::Culture::metric()->setValue(c.metric);
    auto& jobs = makeWithJob();
    vStopAndChoose(jobs, c.button);

    // The answer has returned while the program still waits on its gate.
    ASSERT_TRUE(bPassUntil([&] { return fs::exists(bin + "/dravel.args"); }));
    vPasses();
    EXPECT_EQ(text(), "Please wait, saving data to USB drive.\nDo not remove USB drive.");
    const std::vector<std::string> args = arguments();
    // The seven arguments without a condition must be there before args[3] is read.
    ASSERT_GE(args.size(), 7U);
    // The folder's name depends on the date, so the actual one is put into the expected list and
    // checked by its parent below. The optional -m comes before -qws, and the order counts in the
    // comparison.
    std::vector<std::string> expected{"-r", c.kind, "-o", args[3], jobFolder(0), "-p", "letter"};
    if (c.metric)
        expected.push_back("-m");
    if (LibPlatform::Board::isTarget())
        expected.push_back("-qws");
    EXPECT_EQ(args, expected);
    EXPECT_EQ(fs::path(args[3]).parent_path(), fs::path(TestEnv::usbRoot() + "/Reports"));
    EXPECT_TRUE(fs::is_directory(args[3]));

    vRelease(c.exitCode);
    EXPECT_TRUE(bPassUntil([&] { return text() == c.message; })) << text();
    // A failed run leaves no empty dated folder on the drive; a good one keeps its folder.
    EXPECT_EQ(fs::exists(args[3]), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JobReportRuns,
    ::testing::Values(SReportCase{"kmlImperial", 2, "kml", false, 0, "Saved data to USB drive."},
                      SReportCase{"pdfMetric", 0, "pdf", true, 0, "Saved data to USB drive."},
                      SReportCase{"shpFails", 1, "shp", false, 3, "Failed to save data to USB drive."},
                      SReportCase{"all", 3, "all", false, 0, "Saved data to USB drive."}),
    [](const ::testing::TestParamInfo<SReportCase>& info) { return std::string(info.param.name); });

TEST_F(JobReport, ADriveRemovedBeforeTheKindIsChosenIsTold)
{
    auto& jobs = makeWithJob();
    jobs.startJob();
    jobs.stopJob();
    vPasses();
    vAnswer(0);
    // The drive disappears between the two questions, so its presence has to be checked again once
    // the kind is chosen and not just when the report is offered.
    fs::remove_all(TestEnv::usbRoot());
    vAnswer(2);
    EXPECT_EQ(text(), "Failed to save data to USB drive.\nMust have USB drive to create report.");
    EXPECT_EQ(title(), "Error");
    EXPECT_FALSE(fs::exists(bin + "/dravel.args"));
}

// Without the overlays the same run goes through the port: no question without someone to see it,
// then the two questions, the wait notice while the program runs and the outcome.
TEST_F(JobReport, WithoutAScreenTheRunGoesThroughThePort)
{
    // With the overlay manager gone, the questions and notices go to the recorder instead of the
    // screen.
    COverlayManager::vDestroy();
    OperatorRecorder port;
    auto& jobs = makeWithJob();
    // A job is run with nobody present first. The empty list of questions proves that the stop
    // does not ask into the void, even though the drive is there.
    port.setPresent(false);
    jobs.startJob();
    jobs.stopJob();
    EXPECT_TRUE(port.asked().empty());

    port.setPresent(true);
    port.script({0, 0}); // Yes, then the first kind
    jobs.startJob();
    jobs.stopJob();
    ASSERT_TRUE(bPassUntil([&] { return fs::exists(bin + "/dravel.args"); }));
    // The count is asserted before the entries are indexed, and it also shows that the earlier,
    // unattended stop added no question.
    ASSERT_EQ(port.asked().size(), 2U);
    const Operator::Question& offer = port.asked()[0].question;
    EXPECT_EQ(offer.text, "Do you want to create a report?");
    ASSERT_EQ(offer.answers.size(), 2U);
    EXPECT_EQ(offer.answers[0].text, "Yes");
    EXPECT_EQ(offer.answers[1].text, "No");
    const Operator::Question& kinds = port.asked()[1].question;
    EXPECT_EQ(kinds.title, QString("Select type of report to create:"));
    EXPECT_EQ(kinds.rows, 2);
    std::vector<std::pair<std::string, int>> answers;
    for (const Operator::Answer& a : kinds.answers)
        answers.emplace_back(a.text.toStdString(), a.id);
    // Text and id are compared in pairs because the order shown and the ids differ: SHP stands
    // second with id 2, KML third with id 1. Code that took the position for the id would swap
    // these two kinds.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int>>{{"PDF", 0}, {"SHP", 2}, {"KML", 1}, {"ALL", 3}}));
    EXPECT_EQ(arguments().at(1), "pdf");

    // The saves of the stop had their notices too; only the run's is still up.
    ASSERT_FALSE(port.waits().empty());
    EXPECT_EQ(port.waits().back().text, "Please wait, saving data to USB drive.\nDo not remove USB drive.");
    EXPECT_EQ(port.waitsUp(), 1);
    EXPECT_TRUE(*port.waits().back().up);
    // The program still waits on its gate, so no outcome may have been told yet.
    EXPECT_TRUE(port.told().empty());

    vRelease(0);
    ASSERT_TRUE(bPassUntil([&] { return !port.told().empty(); }));
    EXPECT_EQ(port.waitsUp(), 0);
    const Operator::Message& told = port.told()[0];
    EXPECT_EQ(told.kind, Operator::Kind::Information);
    EXPECT_EQ(told.text, "Saved data to USB drive.");
    EXPECT_EQ(std::vector<float>({told.showFor, told.showForWhileOthersWait, told.giveUpAfter}),
              std::vector<float>({9.0F, 3.0F, 21.0F}));
}

TEST_F(JobReport, AProgramThatCannotStartIsAFailure)
{
    // The gate stays without a reader in this test, so vRelease must not be called.
    fs::remove(bin + "/dravel");
    auto& jobs = makeWithJob();
    vStopAndChoose(jobs, 0);
    EXPECT_TRUE(bPassUntil([&] { return text() == "Failed to save data to USB drive."; })) << text();
    // The Reports folder itself has to remain, since is_empty throws for a path that does not
    // exist.
    EXPECT_TRUE(fs::is_empty(TestEnv::usbRoot() + "/Reports")); // no empty dated folder left
}

} // namespace

// ---- a whole job on the simulated board ----

namespace
{

std::vector<std::string> driveSentences(const std::string& kind)
{
    std::ifstream in(TestEnv::strBesideSource(__FILE__, "../../../data/drives/field.nmea"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
    {
        // NMEA lines end in a carriage return and a line feed, and getline removes just the line
        // feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The type follows the dollar sign and the two letters of the talker: in $GPGGA the
        // characters at 3 to 5 are GGA. The length is tested first, so short or empty lines are
        // skipped.
        if (line.size() > 6 && line.compare(3, 3, kind) == 0)
            out.push_back(line);
    }
    return out;
}

// The GPS controller's road into the model.
class ModelSink : public IPositionSink
{
public:
    void updatePosition(const CGPSPosition& pos, int quality, int a, int b, bool noJobRunning) override
    {
        model().updatePosition(pos, quality, a, b, noJobRunning);
    }
    void handleLostPosition() override { model().handleLostPosition(); }
};

class JobDrive : public JobRecording
{
public:
    // One sentence into the GPS driver, then the event loop until the notifier has read it.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(board.bInjectNmea(line)) << line;
        // The poll asks, without waiting, whether the driver's descriptor still has data. A result
        // of 0 means the notifier has read the sentence. Without this wait several fixes could
        // pile up while the fake clock runs ahead of them.
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_TRUE(TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }));
    }
};

} // namespace

TEST_F(JobDrive, StartRecordPauseResumeStopGivesTheCoverageOfTheOpenSections)
{
    constexpr int kSections = 15;
    constexpr double kSpacing = 18.288;
    SimModules::CSimSectionModule module(board.folder(), 180);
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    // A spy counts what is emitted after its creation, so both are in place before the event loop
    // runs and can deliver the end of a probe.
    QSignalSpy sdm(VaxmorModules::sdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
    QSignalSpy dyn(VaxmorModules::dynamicSdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return sdm.count() >= 1 && dyn.count() >= 1;
    }));

    FieldApplicationModel::Model& m = model();
    // Fifteen equal sections of 1.2192 share the width of 18.288.
    ModelTest::vSetBoom(std::vector<double>(kSections, kSpacing / kSections));
    m.boomPart().setGuidanceWidth(kSpacing);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);

    fs::remove_all(TestEnv::usbRoot()); // no report question in the way
    auto& jobs = makeWithJob();
    LibPlatformHardware::RecordingClockSetter setter;
    LibPlatformHardware::GpsNotifier notifier(&setter);
    ModelSink sink;
    // The controller asks the manager through this function, so it follows every start and stop of
    // the drive without being told.
    GpsController gps(notifier, sink, [&] { return jobs.jobActive(); });
    // The boom-section loop: the wish to the module, its report back while the job runs.
    QObject::connect(&m, &FieldApplicationModel::Model::positionHandled,
                     [&] { pva->setBoomStatus(m.boomPart().desiredSectionStatus()); });
    // Reports that arrive while no job runs are replaced by an empty status, so the boom counts as
    // closed between the two halves of the job.
    QObject::connect(pva, &VaxmorModules::PvaProvider::boomStatusChanged,
                     [&](SwathManager::SectionsStatus s)
                     { m.boomPart().setReportedSectionStatus(jobs.jobActive() ? s : SwathManager::SectionsStatus()); });

    // What the open sections swept while the job ran.
    SweepUnion::Sweeps sweeps(ModelTest::kE0, ModelTest::kN0);
    std::vector<line> prev;
    QObject::connect(&m, &FieldApplicationModel::Model::positionHandled,
                     [&]
                     {
                         const std::vector<line> now = m.boomPart().sectionLines();
                         const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
                         // A sweep needs a line before and a line after with the same number of
                         // sections, and at least one of them open. The first fix of a run just
                         // provides the starting line.
                         if (jobs.jobActive() && !prev.empty() && prev.size() == now.size() && open != 0)
                             sweeps.vAddOpenRuns(prev, now, open, kSections);
                         // Clearing the lines while no job runs keeps the first fix after the
                         // restart from being joined to the last one before the stop, which would
                         // add the unrecorded stretch to the expected area.
                         prev = jobs.jobActive() ? now : std::vector<line>();
                     });

    vFeed(driveSentences("ZDA").front());
    ASSERT_TRUE(notifier.bSynchronised());
    const std::vector<std::string> ggas = driveSentences("GGA");
    // Both counters are shared by all calls of drive, so its argument is an absolute index into
    // the sentences and not a number of fixes: drive(1000) after drive(950) feeds fifty.
    int fix = 1;
    int ticks = 0;
    const auto drive = [&](int until) {
        for (; fix < until; ++fix)
        {
            // Fixes are 100 ms apart, and every tenth one brings a tick, so the job's statistics
            // run at one tick per second of fake time.
            clock.advance(std::chrono::milliseconds(100));
            vFeed(ggas[static_cast<size_t>(fix)]);
            if (fix % 10 == 0 && jobs.jobActive())
            {
                vTick(jobs);
                ++ticks;
            }
        }
    };

    jobs.startJob();
    drive(950); // pass 1
    // Into the headland with the sections held off, then the job closed and later continued.
    m.boomPart().setPvaMode(FieldApplicationModel::Manual);
    drive(1000);
    jobs.stopJob();
    // A hundred fixes go by with no job. They move the machine on but give no ticks and must leave
    // no coverage.
    drive(1100);
    jobs.startJob();
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    drive(2050); // pass 2
    jobs.stopJob();
    ASSERT_FALSE(jobs.jobActive());

    // The union counts ground covered twice once, which makes it comparable with the area inside
    // the recorded borders.
    const double oracle = sweeps.dUnionArea();
    const JobDataReader::SApplied applied =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0));
    ASSERT_EQ(applied.error, "");
    EXPECT_EQ(applied.zone, 14);
    EXPECT_EQ(applied.hemisphere, 2);
    EXPECT_TRUE(applied.cleanTail);
    const double area = applied.area(ModelTest::kE0, ModelTest::kN0);
    std::printf("file %.1f m2, union of sweeps %.1f m2, %zu border lines\n", area, oracle, applied.lines.size());
    // Two passes of about 327 m at 18.288 m.
    EXPECT_GT(oracle, 2 * 300.0 * kSpacing);
    // The bounds, about 10973 and 13899, keep the comparison below from passing on two areas that
    // are both near zero.
    EXPECT_LT(oracle, 2 * 380.0 * kSpacing);
    EXPECT_NEAR(area, oracle, 0.01 * oracle);

    const JobDataReader::SJobInfo info = saved();
    EXPECT_NEAR(info.values.value("AppliedArea").toDouble(), area, 0.005 * area);
    // The manager's own timer may add ticks of real time to the ones the drive gave.
    const unsigned activeTime = info.values.value("AccumActiveTime").toUInt();
    // The drive gives 99 ticks before the first stop and 95 after the restart, 194 together. With
    // one more from each stop, the time is at least 196000.
    EXPECT_GE(activeTime, 1000U * static_cast<unsigned>(ticks + 2)) << "each stop adds one";
    EXPECT_EQ(activeTime % 1000U, 0U);
    const unsigned appliedTime = info.values.value("AccumAppliedTime").toUInt();
    // At least 151 ticks must have found a section open. The ticks in the headland, driven with
    // the sections held off, keep the applied time below the active time.
    EXPECT_GT(appliedTime, 150000U) << "both passes sprayed";
    EXPECT_LT(appliedTime, activeTime) << "not in the headland";
    EXPECT_TRUE(info.values.contains("PointOfInterest"));
    EXPECT_EQ(info.values.value("GuidanceWidth"), "18.288000");
}

}  // namespace JobRecordingTestFile
