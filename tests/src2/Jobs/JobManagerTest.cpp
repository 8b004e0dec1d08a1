// The job manager's lists and whole-job operations: which folders are jobs in each store, load
// against reload, the current job and its signals, new, copied, deleted and moved jobs, the point
// of interest a job gets from its applied-region file, and the distance to the current job.
#include "JobDataFixture.h"

#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "Define/CKeyword.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelPosition.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace JobManagerTestFile {

using namespace JobTest;
using FieldApplicationModel::model;

namespace
{

// Adds nothing to the shared fixture. It gives the list tests their suite name.
class JobLists : public Fixture
{
};

// Returns the job numbers in the order the list iterates them. The expected vectors are written in
// ascending order, so the comparisons also check that order.
std::vector<int> keysOf(const QMJobManager::JobManager::ItemList& list)
{
    std::vector<int> out;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it)
        out.push_back(it.key());
    return out;
}

// A header-only applied-region file: the version block and the header, big-endian.
void vWriteAppliedHeader(const std::string& path, int zone, bool north, double cx, double cy,
                         const char* version = "01_00")
{
    // The mark is 14 characters, a five-character version and a line feed, 20 bytes in all. A
    // version of another length would move each field after it.
    std::string bytes = std::string("APPLY_REGIONS_") + version + "\n";
    // High byte first. The masks make the result independent of the sign of the value.
    const auto putShort = [&](int v) {
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(v & 0xFF));
    };
    // The bits are copied out with memcpy and then written from the most significant byte down, so
    // the output does not depend on the machine's byte order. For 10.0 the bytes are 40 24 in hex,
    // followed by six zeros.
    const auto putDouble = [&](double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof d);
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    };
    putShort(zone);
    // The hemisphere is stored as 2 for north and 1 for south.
    putShort(north ? 2 : 1);
    putDouble(cx);
    putDouble(cy);
    // Two more doubles bring the file to 20 + 4 + 32 = 56 bytes, the least readApplied accepts. No
    // journal records follow, so such a file holds no border lines.
    putDouble(10.0);
    putDouble(10.0);
    vWriteFile(path, bytes);
}

// The model learns the field's zone from its first fix.
void vFirstFix(double east = ModelTest::kE0, double north = ModelTest::kN0)
{
    // The first fix also makes the job manager load its lists again, which drops the current job.
    // A test that needs a current job must therefore select it after this call.
    model().updatePosition(ModelTest::fixAt(east, north, 36000000), 2, 138, 100, true);
}

} // namespace

// Each wrongly named folder gets a valid record, so only its name can keep it out. The other three
// cases have a good name but lack a usable record: an empty folder, a record with another root
// element, and a plain file where a folder should be.
TEST_F(JobLists, OnlyExactlyNamedFoldersWithAJobRecordAreInternalJobs)
{
    // The ID is made from the first run of digits in the name, so Job12 gets 12 and Job007 gets 7.
    // A name without digits, such as Jobs, leaves an empty string, which atoi turns into 0.
    for (const char* name : {"Job3", "Job12", "Job007", "JobJob5", "job4", "Jobs", "Vehicle0", "12"})
        vWriteJob(dataDir() + "/" + name, fixedId(std::atoi(name + std::strcspn(name, "0123456789"))));
    fs::create_directories(jobFolder(8)); // no record
    vWriteFile(jobFolder(9) + "/Job.info", jobInfoText(fixedId(9), "", "VehicleInfo"));
    vWriteFile(dataDir() + "/Job10", "a file, not a folder");

    auto& jobs = make();
    // The numbers are compared as numbers: 3 comes before 12, which an order by folder name would
    // reverse.
    EXPECT_EQ(keysOf(jobs.internalItemList()), (std::vector<int>{3, 12}));
    EXPECT_EQ(jobs.internalItemList().value(12).id().toStdString(), fixedId(12));
    // Loading the lists selects nothing. -1 stands for no current job.
    EXPECT_EQ(jobs.currentJobIndex(), -1);
}

namespace
{
// The job list's lines of a log, sorted.
std::vector<std::string> jobListLines(const std::string& log)
{
    // Keeps only lines that begin with the list's own prefix, since other parts log to the same
    // output. The prefix is cut off so that the expected texts can start with the path or the
    // reason.
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("$DUDO,ERR,Job list: ", 0) == 0)
            out.push_back(line.substr(std::strlen("$DUDO,ERR,Job list: ")));
    // Folders are not read in a guaranteed order, so the lines are sorted to be comparable one by
    // one. The expected list has to be written in the same sorted order.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Sets up one folder for each reason to be left out, over all three stores, and compares the whole
// log. Job3 is sound and must give no line. Job12 is damaged but still listed, so a line in the
// log does not always mean a job is missing.
TEST_F(JobLists, FoldersTheListsLeaveOutAreLoggedWithTheirReason)
{
    const std::string data = dataDir() + "/";
    vWriteJob(jobFolder(3), fixedId(3));
    fs::create_directories(jobFolder(8));
    vWriteJob(data + "Job007", fixedId(7));
    vWriteFile(jobFolder(9) + "/Job.info", jobInfoText(fixedId(9), "", "VehicleInfo"));
    vWriteFile(jobFolder(11) + "/Job.info", "");
    // 150 nested elements pass the limit of 100 levels. They are all closed again, so the depth is
    // the only thing wrong with the document, and the ID can still be read.
    std::string deep;
    for (int i = 0; i < 150; ++i)
        deep += "<a>";
    for (int i = 0; i < 150; ++i)
        deep += "</a>";
    vWriteJob(jobFolder(12), fixedId(12), deep);
    // The machine profiles share the data folder: no word about them.
    vWriteFile(data + "Vehicle0/Vehicle.info", "<VehicleInfo formatVersion=\"1.0\"/>");

    const std::string usb = TestEnv::usbRoot() + "/VaxmorData/qmj/";
    vWriteJob(usb + "0", fixedId(20));
    vWriteJob(usb + "x", fixedId(21));
    fs::create_directories(usb + "5");
    const std::string wifi = AppPaths::strWifiDir() + "/VaxmorData/qmj/";
    vWriteFile(wifi + "2/Job.info", "<JobInfo formatVersion=\"2.0\"/>");

    // Capture has to start before make, because building the manager loads the lists and writes
    // the lines.
    testing::internal::CaptureStdout();
    auto& jobs = make();
    const std::vector<std::string> lines = jobListLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(keysOf(jobs.internalItemList()), (std::vector<int>{3, 12}));
    EXPECT_EQ(keysOf(jobs.externalItemList()), (std::vector<int>{0}));
    EXPECT_TRUE(jobs.wifiItemList().isEmpty());

    // Written in plain character order: the line that begins with a path stands before those that
    // begin with skipped, and Job11 stands before Job8. The order of the stores relies on how the
    // sandbox paths for data, WiFi and USB sort, so a change to those paths can call for a new
    // order here.
    const std::vector<std::string> expected = {
        data + "Job12/Job.info is damaged (line 6, column 455: elements nested more than 100 levels deep): listed "
               "with what could be read",
        "skipped " + data + "Job007: its name is not Job followed by a number",
        "skipped " + data + "Job11: Job.info cannot be read: Premature end of document.",
        "skipped " + data + "Job8: it holds no Job.info",
        "skipped " + data + "Job9: Job.info cannot be read: root element VehicleInfo, not JobInfo",
        "skipped " + AppPaths::strWifiDir() + "/VaxmorData/qmj/2: Job.info cannot be read: format version \"2.0\", "
                                             "not \"1.0\"",
        "skipped " + usb + "5: it holds no Job.info",
        "skipped " + usb + "x: its name is not a number",
    };
    // Must stop the test on a mismatch, because the loop below uses one index for both vectors.
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // The reader's own wording follows the position; the test pins what this code says.
        const std::string& want = expected[i];
        // Finds the entry that quotes a position in the file. Only the text before the position
        // and the text about the depth are compared, so the line and column in the expected string
        // are not checked.
        const std::size_t cut = want.find("line 6");
        if (cut != std::string::npos)
        {
            EXPECT_EQ(lines[i].substr(0, cut), want.substr(0, cut));
            EXPECT_NE(lines[i].find("nested more than 100 levels deep): listed with what could be read"),
                      std::string::npos)
                << lines[i];
        }
        else if (want.find("Premature") != std::string::npos)
        {
            // Only the part up to the colon is compared. What follows is the XML reader's own
            // message for an empty document and may be worded differently.
            EXPECT_EQ(lines[i].rfind("skipped " + data + "Job11: Job.info cannot be read: ", 0), 0U) << lines[i];
        }
        else
        {
            EXPECT_EQ(lines[i], want);
        }
    }
}

// Here a job's folder is named by the bare number. 007 fails because of its leading zeros, and
// Job3 because that form belongs to the internal store.
TEST_F(JobLists, UsbAndWifiStoresListBareNumbersAndFollowTheDrive)
{
    const std::string usb = TestEnv::usbRoot() + "/VaxmorData/qmj/";
    // All four folders get the same ID, and 0 and 4 are still both listed, so the lists go by
    // folder number and not by identity.
    for (const char* name : {"0", "007", "Job3", "4"})
        vWriteJob(usb + name, fixedId(1));
    const std::string wifi = AppPaths::strWifiDir() + "/VaxmorData/qmj/";
    vWriteJob(wifi + "2", fixedId(2));

    auto& jobs = make();
    EXPECT_EQ(keysOf(jobs.externalItemList()), (std::vector<int>{0, 4}));
    EXPECT_EQ(keysOf(jobs.wifiItemList()), (std::vector<int>{2}));

    // A new folder comes in by reload; the drive's removal empties the list at the next load.
    vWriteJob(usb + "5", fixedId(5));
    vWriteJob(wifi + "6", fixedId(6));
    // Created after make, so the count leaves out whatever was signalled while the manager was
    // built.
    QSignalSpy external(&jobs, &QMJobManager::JobManager::externalItemListChanged);
    // The call goes by the method's name and runs at once, since object and caller share a thread.
    // The list can be checked on the next line.
    QMetaObject::invokeMethod(&jobs, "reloadExternalItems");
    QMetaObject::invokeMethod(&jobs, "reloadWifiItems");
    EXPECT_EQ(keysOf(jobs.externalItemList()), (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(keysOf(jobs.wifiItemList()), (std::vector<int>{2, 6}));
    EXPECT_EQ(external.count(), 1);

    // Takes the whole drive away, not just the jobs on it. A reload then neither changes the list
    // nor signals, while a load empties the list and signals once, which brings the count to 2.
    fs::remove_all(TestEnv::usbRoot());
    QMetaObject::invokeMethod(&jobs, "reloadExternalItems");
    EXPECT_EQ(external.count(), 1) << "no drive: a reload does nothing";
    QMetaObject::invokeMethod(&jobs, "loadExternalItems");
    EXPECT_TRUE(jobs.externalItemList().isEmpty());
    EXPECT_EQ(external.count(), 2);
}

// Number 1 is rewritten on disk while it is already listed, and number 2 is new. A reload picks up
// 2 but keeps the old North for 1 and the selection. A load reads both from disk, so 1 becomes
// Renamed and the selection is lost.
TEST_F(JobLists, ReloadAddsNewFoldersOnlyWhileLoadRereadsEverything)
{
    vWriteJob(jobFolder(1), fixedId(1), "    <JobName>North</JobName>\n");
    auto& jobs = make();
    jobs.setCurrentJob(1);

    vWriteJob(jobFolder(1), fixedId(1), "    <JobName>Renamed</JobName>\n");
    vWriteJob(jobFolder(2), fixedId(2), "    <JobName>South</JobName>\n");
    QSignalSpy changed(&jobs, &QMJobManager::JobManager::internalItemListChanged);
    QMetaObject::invokeMethod(&jobs, "reloadInternalItems");
    EXPECT_EQ(keysOf(jobs.internalItemList()), (std::vector<int>{1, 2}));
    EXPECT_EQ(jobs.internalItemList().value(1).jobName(), "North");
    EXPECT_EQ(jobs.currentJobIndex(), 1) << "a reload keeps the current job";
    EXPECT_EQ(changed.count(), 1);

    QMetaObject::invokeMethod(&jobs, "loadInternalItems");
    EXPECT_EQ(jobs.internalItemList().value(1).jobName(), "Renamed");
    EXPECT_EQ(jobs.currentJobIndex(), -1) << "a load drops the current job";
}

TEST_F(JobLists, CurrentJobSignalsAndPointsTheDataControllerAtItsFolder)
{
    vWriteJob(jobFolder(5), fixedId(5),
              "    <ClientName>Ann</ClientName>\n    <FarmName>Hill</FarmName>\n    <FieldName>East</FieldName>\n"
              "    <JobName>Oats</JobName>\n    <AccumAppliedTime>7000</AccumAppliedTime>\n");
    auto& jobs = make();
    // The two calls with -1 each signal, giving 2. Of the two calls with 5 only the first does,
    // giving 3. Selecting a number twice is therefore free of signals, but clearing the selection
    // twice is not.
    QSignalSpy current(&jobs, &QMJobManager::JobManager::currentJobChanged);

    jobs.setCurrentJob(-1);
    jobs.setCurrentJob(-1);
    EXPECT_EQ(current.count(), 2) << "no current job is announced every time";
    EXPECT_EQ(jobs.currentJobName(), "");
    EXPECT_EQ(jobs.currentAccumAppliedTime(), 0U);

    jobs.setCurrentJob(5);
    jobs.setCurrentJob(5);
    ASSERT_EQ(current.count(), 3);
    EXPECT_EQ(current.last().at(0).toInt(), 5);
    // Selecting a job also moves the data controller to its folder, so anything that loads or
    // saves field data afterwards works on that job.
    EXPECT_EQ(QuenmarkDataController::dataController()->dataDirectory(), jobFolder(5));
    EXPECT_EQ(jobs.currentClientName(), "Ann");
    EXPECT_EQ(jobs.currentFarmName(), "Hill");
    EXPECT_EQ(jobs.currentFieldName(), "East");
    EXPECT_EQ(jobs.currentJobName(), "Oats");
    EXPECT_EQ(jobs.currentAccumAppliedTime(), 7000U);

    // The number asked for is not kept: the signal carries -1 and the getters fall back to their
    // empty values.
    jobs.setCurrentJob(6);
    EXPECT_EQ(current.last().at(0).toInt(), -1) << "a number not in the list means none";
    EXPECT_EQ(jobs.currentJobName(), "");
}

TEST_F(JobLists, NewJobWritesARecordOfItsOwnAndJoinsTheList)
{
    // Number 0 is taken, so the new job has to go to number 1.
    vWriteJob(jobFolder(0), fixedId(0), "    <JobName>First</JobName>\n");
    auto& jobs = make();
    QSignalSpy changed(&jobs, &QMJobManager::JobManager::internalItemListChanged);
    QSignalSpy current(&jobs, &QMJobManager::JobManager::currentJobChanged);

    ASSERT_TRUE(jobs.newJob("North field"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(current.count(), 0) << "the caller makes it current";
    // The index is the job's folder number. The search distinguishes upper and lower case and
    // gives -1 when no job has the name.
    EXPECT_EQ(jobs.jobNameIndex("North field"), 1);
    EXPECT_TRUE(jobs.jobNameExists("North field"));
    EXPECT_EQ(jobs.jobNameIndex("north field"), -1);

    const std::string text = TestEnv::readFile(jobFolder(1) + "/Job.info");
    EXPECT_NE(text.find("<!DOCTYPE JobInfo>"), std::string::npos) << text;
    const JobDataReader::SJobInfo info = JobDataReader::readJobInfo(QString::fromStdString(jobFolder(1) + "/Job.info"));
    ASSERT_TRUE(info.ok) << text;
    EXPECT_EQ(info.root, "JobInfo");
    EXPECT_EQ(info.formatVersion, "1.0");
    // The record holds the ID and the name and nothing else. The keys come sorted because the
    // reader keeps them in a QMap.
    EXPECT_EQ(info.values.keys(), (QStringList{"ID", "JobName"}));
    EXPECT_EQ(info.values.value("JobName"), "North field");
    // The pattern is anchored so that the whole text must match. An ID in braces or with
    // upper-case digits would fail.
    const QRegularExpression uuid(QRegularExpression::anchoredPattern("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    EXPECT_TRUE(uuid.match(info.values.value("ID")).hasMatch()) << info.values.value("ID").toStdString();
    EXPECT_NE(info.values.value("ID").toStdString(), fixedId(0));
}

// A missing half and a missing whole are treated differently. A boundary file without its partner
// makes the copy fail, while a part with no files at all is skipped and the copy succeeds.
TEST_F(JobLists, CopyJobGivesANewIdentityAndFailsWhenAnyWantedPartIsMissing)
{
    vWriteJob(jobFolder(0), fixedId(0),
              "    <FieldName>East</FieldName>\n    <JobName>Oats</JobName>\n    <AppliedArea>12.500000</AppliedArea>\n");
    vWriteFile(jobFolder(0) + "/guidelines.gln", "lines");
    vWriteFile(jobFolder(0) + "/guidecircles.gln", "circles");
    // The field boundary without its virtual partner: that copy cannot be whole.
    vWriteFile(jobFolder(0) + "/boundaries.bnd", "boundary");
    auto& jobs = make();

    // Guidelines copy, the boundary fails: a later success must not hide it.
    EXPECT_FALSE(jobs.copyJob(QString::fromStdString(fixedId(0)), "Copy", true, true, true, false));
    // A false result does not undo the copy: the guideline files are in place and the job is in
    // the list. The caller has to deal with the incomplete job.
    EXPECT_EQ(TestEnv::readFile(jobFolder(1) + "/guidelines.gln"), "lines");
    EXPECT_EQ(TestEnv::readFile(jobFolder(1) + "/guidecircles.gln"), "circles");
    ASSERT_TRUE(jobs.internalItemList().contains(1));
    // The list hands out a copy of the item, and binding it to a const reference keeps that copy
    // alive to the end of the test.
    const JobInfoXml& copy = jobs.internalItemList().value(1);
    EXPECT_EQ(copy.jobName(), "Copy");
    EXPECT_EQ(copy.fieldName(), "East");
    // The applied area goes along with the other record values. Only the name and the ID differ
    // from the source.
    EXPECT_DOUBLE_EQ(copy.appliedArea(), 12.5);
    EXPECT_NE(copy.id().toStdString(), fixedId(0));
    EXPECT_EQ(copy.id().size(), 36);

    // Nothing asked for: only the record.
    EXPECT_TRUE(jobs.copyJob(QString::fromStdString(fixedId(0)), "Bare", false, false, false, false));
    // The two checks belong together: with exactly one entry in the folder, the first one the
    // iterator gives is the only one.
    EXPECT_EQ(fs::directory_iterator(jobFolder(2))->path().filename(), "Job.info");
    EXPECT_EQ(std::distance(fs::directory_iterator(jobFolder(2)), fs::directory_iterator()), 1);

    // Parts the source does not hold are nothing to copy.
    fs::remove(jobFolder(0) + "/boundaries.bnd");
    EXPECT_TRUE(jobs.copyJob(QString::fromStdString(fixedId(0)), "Lines", true, true, true, true));

    // The source is looked up by ID, and an unknown one makes the copy fail whatever parts are
    // asked for.
    EXPECT_FALSE(jobs.copyJob("no-such-job", "X", true, true, true, true));
}

// Goes through an empty store, a refusal while a job runs, and the deletion after it has stopped.
// The refusal must leave the folders alone, and the deletion must leave other files in the data
// folder alone.
TEST_F(JobLists, DeleteAllRemovesEveryInternalJobButNotWhileOneRuns)
{
    auto& jobs = make();
    EXPECT_TRUE(jobs.deleteAllInternalJobs()) << "nothing to remove";
    for (int n : {0, 1, 4})
        vWriteJob(jobFolder(n), fixedId(n));
    vWriteFile(dataDir() + "/settings.conf", "kept");
    // The folders were made after the manager was built, so the list has to be loaded before a job
    // in it can be selected.
    QMetaObject::invokeMethod(&jobs, "loadInternalItems");
    // Comes before the selection because the first fix loads the lists again and would drop it.
    vFirstFix();
    jobs.setCurrentJob(1);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    EXPECT_FALSE(jobs.deleteAllInternalJobs());
    EXPECT_TRUE(fs::exists(jobFolder(0)));
    jobs.stopJob();

    QSignalSpy current(&jobs, &QMJobManager::JobManager::currentJobChanged);
    EXPECT_TRUE(jobs.deleteAllInternalJobs());
    EXPECT_TRUE(jobs.internalItemList().isEmpty());
    for (int n : {0, 1, 4})
        EXPECT_FALSE(fs::exists(jobFolder(n))) << n;
    EXPECT_EQ(TestEnv::readFile(dataDir() + "/settings.conf"), "kept");
    // The number of signals is left open. What counts is that the last one says no job is current.
    ASSERT_GE(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), -1);
}

// Jobs are moved by ID, not by number. The first move succeeds and clears the selection with one
// signal. The second has no drive to go to, must return false and must leave the selection as it
// was.
TEST_F(JobLists, MovingTheCurrentJobOutLeavesNoCurrentJob)
{
    vWriteJob(jobFolder(0), fixedId(0), "    <JobName>Oats</JobName>\n");
    vWriteJob(jobFolder(1), fixedId(1), "    <JobName>Rye</JobName>\n");
    auto& jobs = make();
    jobs.setCurrentJob(0);
    QSignalSpy current(&jobs, &QMJobManager::JobManager::currentJobChanged);

    ASSERT_TRUE(jobs.moveJobToWifi(QString::fromStdString(fixedId(0))));
    EXPECT_EQ(jobs.currentJobName(), "");
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), -1);
    // The move starts from a store without jobs and is expected to leave this file beside the job
    // folder as well as the job itself.
    EXPECT_TRUE(fs::exists(AppPaths::strWifiDir() + "/VaxmorData/qm.vx2"));
    EXPECT_TRUE(fs::exists(AppPaths::strWifiDir() + "/VaxmorData/qmj/0/Job.info"));
    EXPECT_EQ(keysOf(jobs.wifiItemList()), (std::vector<int>{0}));

    // A failed move keeps the current job.
    jobs.setCurrentJob(1);
    fs::remove_all(TestEnv::usbRoot());
    EXPECT_FALSE(jobs.moveJobToExternal(QString::fromStdString(fixedId(1))));
    EXPECT_EQ(jobs.currentJobIndex(), 1);
}

TEST_F(JobLists, DistanceNeedsTheFieldZoneAndAPointInOrBesideIt)
{
    // A point of interest 300 m east and 400 m north of where the first fix will be.
    CPosition point(CDefine::UTM, xyz(ModelTest::kE0 + 300.0, ModelTest::kN0 + 400.0, 0.0), timeval{},
                    CDefine::NOZONE, CDefine::NOQUADRANT);
    char text[96];
    // The record stores latitude and longitude, so the planned offset is converted here. Ten
    // significant digits leave at least seven decimals of a degree, which rounds by less than 6 mm
    // and stays within the 0.01 m allowed below.
    std::snprintf(text, sizeof text, "    <PointOfInterest>%.10g,%.10g,0</PointOfInterest>\n", point.dGetLat(),
                  point.dGetLong());
    vWriteJob(jobFolder(0), fixedId(0), text);
    // Far away in zone 20.
    vWriteJob(jobFolder(1), fixedId(1), "    <PointOfInterest>38.4,-62.5,0</PointOfInterest>\n");
    vWriteJob(jobFolder(2), fixedId(2));
    auto& jobs = make();
    jobs.setCurrentJob(0);
    // Starts at a value no distance can have, so a call that returned true without setting it
    // would fail the comparison.
    double metres = -1.0;
    EXPECT_FALSE(jobs.distanceToCurrentJob(metres)) << "no fix yet";

    // The first fix loads the lists again, which leaves no job current.
    vFirstFix();
    jobs.setCurrentJob(0);
    ASSERT_TRUE(jobs.distanceToCurrentJob(metres));
    // Offsets of 300 m and 400 m make a right triangle with a side of 500 m.
    EXPECT_NEAR(metres, 500.0, 0.01);
    // Longitude -62.5 lies in zone 20, which is neither the field's zone nor next to it, so no
    // distance is given although the job has a point.
    jobs.setCurrentJob(1);
    EXPECT_FALSE(jobs.distanceToCurrentJob(metres));
    jobs.setCurrentJob(2);
    EXPECT_FALSE(jobs.distanceToCurrentJob(metres)) << "no point of interest";
}

// One applied-region header together with the zone the field is worked in. The expected outcome is
// whether the job gets its point from that header.
struct SPointCase
{
    const char* name;
    int workingZone;
    int fileZone;
    double cx;
    double cy;
    const char* version;
    bool derived;
};

// The shared fixture already is a GoogleTest test class, so only the parameter interface is added.
// TestWithParam would bring in a second test base.
class JobPointOfInterest : public Fixture, public ::testing::WithParamInterface<SPointCase>
{
};

// Two steps: building the manager must leave the job without a point, and the first fix must then
// make it read the header. When the header can't be used, the record on disk has to stay byte for
// byte the same.
TEST_P(JobPointOfInterest, ComesFromTheAppliedFileHeaderOnceTheFieldZoneIsKnown)
{
    const SPointCase& c = GetParam();
    // Set before anything else, so that the fix further down, given only as easting and northing,
    // is taken in the zone of this case. The assertion after the fix confirms it.
    CPosition::iUTMZONE = c.workingZone;
    const std::string info = jobFolder(0) + "/Job.info";
    vWriteJob(jobFolder(0), fixedId(0), "    <JobName>Oats</JobName>\n");
    // An empty boundary file is present but gives no point, so the applied-region file is the one
    // left to supply it.
    vWriteFile(jobFolder(0) + "/boundaries.bnd", "");
    vWriteAppliedHeader(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0), c.fileZone, true, c.cx, c.cy,
                        c.version);
    const std::string before = TestEnv::readFile(info);

    auto& jobs = make();
    EXPECT_FALSE(jobs.internalItemList().value(0).pointOfInterest().bTestFlag(CPosition::BIT_HAVE_DATA))
        << "not before the field's zone is known";
    // The first position of the run loads the lists again.
    model().updatePosition(ModelTest::fixAt(500000.0, 4250000.0, 36000000), 2, 138, 100, true);
    ASSERT_EQ(FieldModelPosition::workingZone(), c.workingZone);

    const CPosition poi = jobs.internalItemList().value(0).pointOfInterest();
    EXPECT_EQ(poi.bTestFlag(CPosition::BIT_HAVE_DATA), c.derived);
    if (c.derived)
    {
        // Built with the zone from the file and not the working zone, since the two differ in the
        // rows for neighbouring zones.
        const CPosition expected(CDefine::UTM, xyz(c.cx, c.cy, 0.0), timeval{}, c.fileZone, CDefine::NORTH);
        // A millionth of a degree is about 0.1 m on the ground.
        EXPECT_NEAR(poi.dGetLat(), expected.dGetLat(), 1e-6);
        EXPECT_NEAR(poi.dGetLong(), expected.dGetLong(), 1e-6);
        const JobDataReader::SJobInfo saved = JobDataReader::readJobInfo(QString::fromStdString(info));
        EXPECT_TRUE(saved.values.contains("PointOfInterest")) << "written back";
    }
    else
    {
        EXPECT_EQ(TestEnv::readFile(info), before) << "not rewritten";
    }
}

// Zones are neighbours when their numbers differ by one, and 60 and 1 are neighbours across the
// antimeridian, while 58 and 60 are not. In zone 60 easting 758000 lies near 179.95 degrees east,
// a few kilometres from the antimeridian, and 700000 near 179.3 degrees, about 60 km from it. That
// is why the first can be used from zone 1 and the second can't. A centre of 0,0 gives no point.
INSTANTIATE_TEST_SUITE_P(
    Headers, JobPointOfInterest,
    ::testing::Values(SPointCase{"sameZone", 14, 14, 534900.0, 4250000.0, "01_00", true},
                      SPointCase{"zeroCentre", 14, 14, 0.0, 0.0, "01_00", false},
                      SPointCase{"zone60BesideZone1", 1, 60, 758000.0, 4250000.0, "01_00", true},
                      // Further from the antimeridian its longitude cannot be stored from zone 1.
                      SPointCase{"zone60BeyondStorable", 1, 60, 700000.0, 4250000.0, "01_00", false},
                      SPointCase{"zone13BesideZone14", 14, 13, 700000.0, 4250000.0, "01_00", true},
                      SPointCase{"zone58NotBeside60", 60, 58, 500000.0, 4250000.0, "01_00", false},
                      SPointCase{"otherVersion", 14, 14, 534900.0, 4250000.0, "01_01", false}),
    [](const ::testing::TestParamInfo<SPointCase>& info) { return std::string(info.param.name); });

TEST_F(JobLists, ANewSingleJobReplacesTheOldOneAndItsCoverage)
{
    // The single-job page's new job: the unnamed job goes, a fresh one takes its place.
    vWriteJob(jobFolder(0), fixedId(0), "    <JobName></JobName>\n    <AppliedArea>99.000000</AppliedArea>\n");
    vWriteAppliedHeader(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0), 14, true, 534900.0, 4250000.0);
    auto& jobs = make();
    // The single job has an empty name, so searching for the empty name finds it.
    jobs.setCurrentJob(jobs.jobNameIndex(""));
    ASSERT_EQ(jobs.currentJobIndex(), 0);

    ASSERT_TRUE(jobs.deleteInternalItem(jobs.jobNameIndex("")));
    // The old folder is gone, so number 0 is free again. The new job gets the same folder path but
    // an ID and an area of its own.
    ASSERT_TRUE(jobs.newJob(""));
    jobs.setCurrentJob(jobs.jobNameIndex(""));
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    EXPECT_EQ(jobs.currentJobIndex(), 0) << "the freed number is taken again";
    EXPECT_NE(jobs.internalItemList().value(0).id().toStdString(), fixedId(0));
    EXPECT_DOUBLE_EQ(jobs.internalItemList().value(0).appliedArea(), 0.0);
    EXPECT_DOUBLE_EQ(model().coveragePart().totalAppliedArea(), 0.0);
    // An empty error means the file has at least a full header with the expected mark, so starting
    // the job has left a readable file at the old path.
    const JobDataReader::SApplied applied =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0));
    EXPECT_EQ(applied.error, "");
    EXPECT_TRUE(applied.lines.empty());
}

// A load normally drops the current job, as the reload test shows. While a job is running the
// selection has to survive, or the job could no longer be stopped properly.
TEST_F(JobLists, TheRunningJobStaysCurrentWhenTheListIsLoadedAgain)
{
    vWriteJob(jobFolder(0), fixedId(0));
    vWriteJob(jobFolder(1), fixedId(1));
    auto& jobs = make();
    jobs.setCurrentJob(1);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());

    // Deleting another job loads the list again.
    ASSERT_TRUE(jobs.deleteInternalItem(0));
    EXPECT_EQ(keysOf(jobs.internalItemList()), (std::vector<int>{1}));
    EXPECT_EQ(jobs.currentJobIndex(), 1);
    EXPECT_FALSE(jobs.deleteInternalItem(1)) << "the running job is in use";
    // Removes the USB root before the job is stopped, so stopping has to work without the drive.
    fs::remove_all(TestEnv::usbRoot());
    QSignalSpy state(&jobs, &QMJobManager::JobManager::jobStateChanged);
    jobs.stopJob();
    EXPECT_EQ(state.count(), 1) << "and can still be stopped";
}

TEST_F(JobLists, TheBoundaryGivesThePointOfInterestBeforeTheAppliedFile)
{
    // Comes before make so that the field's zone is already known when the lists are loaded, and
    // the point can be worked out at once.
    vFirstFix();
    // A 100 m square field boundary saved by the data controller into the job's folder.
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_BND);
    auto polygon = std::make_unique<CPolygon>(0, 0);
    // The polygon is marked as an outer border, given its corners from the south-west round by the
    // east, and closed before it is handed over.
    polygon->vSetID(1);
    polygon->vSetSide(CPolygon::I_SIDE_EXTERIOR);
    const double e = ModelTest::kE0;
    const double n = ModelTest::kN0;
    for (const xy& q : {xy(e, n), xy(e + 100.0, n), xy(e + 100.0, n + 100.0), xy(e, n + 100.0)})
        polygon->vAddElement(
            CPosition(CDefine::UTM, xyz(q.x, q.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT));
    polygon->vClose();
    // Ownership of the polygon passes to the set here, and the set passes to the model in the next
    // step. Neither pointer may be used afterwards.
    set->vAppendElement(std::move(polygon));
    model().boundariesPart().switchBoundedRegionData(std::move(set), nullptr);
    vWriteJob(jobFolder(0), fixedId(0));
    // The save goes to the controller's current directory, so it must point at the job's folder
    // first.
    QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(jobFolder(0)));
    ASSERT_TRUE(QuenmarkDataController::dataController()->saveBoundaryData());
    // Empties the model again, so the boundary is left only in the saved file when the manager is
    // built.
    model().boundariesPart().clearBoundedRegionData();
    // An applied area elsewhere, which must not win.
    vWriteAppliedHeader(AppliedRegions::AppliedRegionsFile::fileName(jobFolder(0), 0), 14, true, e + 5000.0, n);

    auto& jobs = make();
    const CPosition poi = jobs.internalItemList().value(0).pointOfInterest();
    ASSERT_TRUE(poi.bTestFlag(CPosition::BIT_HAVE_DATA));
    // The expected point is the middle of the square, 50 m from each side. The applied area's
    // centre is 5000 m further east, so the 1 m tolerance separates the two sources clearly.
    EXPECT_NEAR(poi.dGetEasting(), e + 50.0, 1.0);
    EXPECT_NEAR(poi.dGetNorthing(), n + 50.0, 1.0);
}

}  // namespace JobManagerTestFile
