// The job data controller against the field application model and a job folder in the sandbox:
// the files of an empty job, the appends while driving, the key frames of a save and a load, the
// resume after a power cut at any length of the applied file (checked with the independent reader
// of those files), and the keyword files' backups, unreadable files and failed saves.
#include "../../src0/AgData/ArdDecoder.h"
#include "../../src0/Guidance/DriveReplay.h"
#include "../../src1/Model/ModelTestSupport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "AgFile/CGMFile.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Define/CKeyword.h"
#include "Jobs/DataController.h"
#include "Jobs/QMDataController.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace QMDataControllerTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using QuenmarkDataController::dataController;
using QuenmarkDataController::QMDataController;

namespace fs = std::filesystem;

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kNorth = 0.0;

// The file is read in binary, so line ends and zero bytes arrive unchanged. A file that is missing
// or cannot be opened gives an empty vector, which is why callers check the size or compare the
// content before they index into the result.
std::vector<std::uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the first length bytes and drops any earlier content of the file. The length must not
// exceed bytes.size(). A shorter length makes a cut file out of a whole one, and 0 leaves an empty
// file.
void vWrite(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t length)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
}

void vWrite(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The error_code form keeps a missing file from throwing. Such a file counts as size 0, the same
// as an empty one, so a test that must tell the two apart uses fs::exists.
std::size_t sizeOf(const std::string& path)
{
    std::error_code e;
    const auto n = fs::file_size(path, e);
    return e ? 0 : static_cast<std::size_t>(n);
}

// Fixture for one job folder in the sandbox. The controller and the model are reached through
// global accessors, so tests rely on startJob() to clear what an earlier test left. Standard
// output is captured for the whole test because the controller's log lines are part of what is
// checked.
class JobData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        // Fifteen sections of 1.2 make a boom of 18.0. With the sections all on, plain driving
        // lays down coverage and the tests need no section control of their own.
        ModelTest::vSetBoom(std::vector<double>(15, 1.2));
        model().boomPart().setPvaMode(FieldApplicationModel::AllOn);
        folder = newFolder("job1");
        dataController()->setDataDirectory(QString::fromStdString(folder));
        // The capture starts last, so the first log() of a test holds nothing from the setup
        // above.
        testing::internal::CaptureStdout();
        m_capturing = true;
    }
    // m_stopped must be set before log() is called, otherwise log() would start a new capture.
    // GoogleTest allows one stdout capture at a time, so one left open here would stop the next
    // test in its SetUp.
    void TearDown() override
    {
        m_stopped = true;
        if (m_capturing)
            log();
    }

    static std::string newFolder(const std::string& name)
    {
        const std::string f = TestEnv::root() + "/" + name;
        fs::create_directories(f);
        return f;
    }

    // What the controller logged since the last call.
    std::string log()
    {
        std::string text = testing::internal::GetCapturedStdout();
        // Failures reported while capturing are in the text too.
        std::cerr << text;
        m_capturing = false;
        // Fetching the text ended the capture. It is started again so that the next call returns
        // only what was printed in between; tests use this to drop the text of a preparation
        // before the step they check.
        if (!m_stopped)
        {
            testing::internal::CaptureStdout();
            m_capturing = true;
        }
        return text;
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::string applied(unsigned i) const { return AppliedRegions::AppliedRegionsFile::fileName(folder, i); }

    // The job manager's start.
    bool startJob()
    {
        // Clearing first means that what the model holds afterwards came from the files. Nothing
        // is saved here, so model data that a test did not save itself is lost. In an empty folder
        // the load also creates the applied and guidance files.
        dataController()->clearAllData();
        return dataController()->loadDataFiles();
    }

    // A square field boundary of the given side, south-west corner at (e, n), handed to the model.
    static void vSetFieldBoundary(double e, double n, double side)
    {
        auto set = std::make_unique<CGeoObjectSet>(0, 0);
        set->vSetFileType(CKeyword::I_FT_BND);
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(1);
        p->vSetSide(CPolygon::I_SIDE_EXTERIOR);
        // The corners run south-west, south-east, north-east, north-west, and vClose() then
        // completes the ring before the polygon goes into the set. A side of 100 gives an area of
        // 10000, the figure the backup test checks after a reload.
        for (const xy& q : {xy(e, n), xy(e + side, n), xy(e + side, n + side), xy(e, n + side)})
            p->vAddElement(CPosition(CDefine::UTM, xyz(q.x, q.y, 0.0), timeval{}, CDefine::NOZONE,
                                     CDefine::NOQUADRANT));
        p->vClose();
        set->vAppendElement(std::move(p));
        model().boundariesPart().switchBoundedRegionData(std::move(set), nullptr);
    }

    // A straight AB line marked by driving north 30 m.
    void vMarkStraightAB()
    {
        // The pattern is chosen before the line is started. The first 20 fixes give the model a
        // position and heading to start from. The line itself spans the next 100 fixes: at 3 m/s
        // and 0.3 m a fix that is the 30 m.
        Model& m = model();
        m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
        ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
        drive.vDrive(20);
        m.guidancePart().startStraightAB();
        drive.vDrive(100);
        m.guidancePart().finishStraightAB();
    }

    static unsigned guidelineCount()
    {
        // The model may hold no guideline set at all; that counts as zero guidelines, not as an
        // error.
        CGeoObjectSet* set = model().guidancePart().guidelines();
        return set ? set->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE) : 0;
    }

    // The drives advance this fake clock, so no test waits for real time. As a member of the
    // fixture it is made anew for each test.
    SvClock::ScopedFakeClock clock;
    std::string folder;
    // True while a capture is open. TearDown asks it before fetching the text, since there must be
    // a capture to fetch from.
    bool m_capturing = false;
    bool m_stopped = false;
};

} // namespace

TEST_F(JobData, AnEmptyJobGetsEveryFileAndLogsEachStep)
{
    ASSERT_TRUE(startJob());
    const unsigned count = dataController()->appliedCount();
    // At least one region is required, or the loop below would pass without checking anything. The
    // count must equal the model's because file i is compared with region i of the store.
    ASSERT_GE(count, 1U);
    ASSERT_EQ(count, model().coveragePart().appliedRegions().count());
    for (unsigned i = 0; i < count; ++i)
    {
        const std::vector<std::uint8_t> b = bytesOf(applied(i));
        // The version line is 19 characters and a line feed, 20 bytes in all. The size is asserted
        // first because begin() + 20 on a shorter vector would run past its end.
        ASSERT_GE(b.size(), 20U) << i;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "APPLY_REGIONS_01_00\n") << i;
        ArdDecoder::expectDecodedMatches(applied(i), model().coveragePart().appliedRegions(), i);
    }
    for (const char* name : {"guidelines.gln", "guidecircles.gln"})
    {
        const std::string text = TestEnv::readFile(file(name));
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the header. The next check wants the end marker directly after the start marker,
        // which means a data section without objects.
        EXPECT_EQ(text.rfind("$FH___,", 0), 0U) << text;
        EXPECT_NE(text.find("\r\n$SDATA\r\n$EDATA\r\n"), std::string::npos) << text;
    }
    // Loading writes no boundary files, yet the log below must say that the boundaries loaded: a
    // missing boundary file is a job without boundaries, not a failure.
    EXPECT_FALSE(fs::exists(file("boundaries.bnd")));
    EXPECT_FALSE(fs::exists(file("virtualboundary.bnd")));

    const std::string text = log();
    for (const char* line :
         {"$DUDO,DBG,Load applied regions data 0 succeeded\n", "$DUDO,DBG,Save guidelines succeeded\n",
          "$DUDO,DBG,Load guidelines succeeded\n", "$DUDO,DBG,Save guidecircles succeeded\n",
          "$DUDO,DBG,Load guidecircles succeeded\n", "$DUDO,DBG,Load boundaries succeeded\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("failed"), std::string::npos) << text;
}

TEST_F(JobData, DrivingAppendsEveryFifthFixAndSaveAndLoadCompactToOneKeyFrame)
{
    ASSERT_TRUE(startJob());
    // A second load in one run: still one call a fix.
    ASSERT_TRUE(startJob());
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(40);
    ASSERT_GT(model().coveragePart().totalAppliedArea(), 20.0);
    // Forty fixes is a multiple of five, so an append has just been made. Fixes 41 to 44 must
    // leave the size alone, 45 must add to it, 46 to 49 must not, and 50 must again. Had the
    // second load hooked the controller up twice, the count would run double and the file would
    // grow already at fix 43.
    const std::size_t before = sizeOf(applied(0));
    drive.vDrive(4);
    EXPECT_EQ(sizeOf(applied(0)), before);
    drive.vDrive(1);
    const std::size_t grown = sizeOf(applied(0));
    EXPECT_GT(grown, before);
    drive.vDrive(4);
    EXPECT_EQ(sizeOf(applied(0)), grown);
    drive.vDrive(1);
    EXPECT_GT(sizeOf(applied(0)), grown);

    // The job save: boundaries, then the key frames; appends stop until the next load.
    EXPECT_TRUE(dataController()->saveBoundaryData());
    // Closing replaces the journal by one key frame and ends the appends. The area is read right
    // after it, before the next ten fixes, because those reach the model but not the file: the
    // reload further down must give back this area.
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    const double area = model().coveragePart().totalAppliedArea();
    ArdDecoder::expectDecodedMatches(applied(0), model().coveragePart().appliedRegions(), 0);
    const ArdDecoder::SDecoded saved = ArdDecoder::decode(applied(0));
    const std::size_t keyFrame = sizeOf(applied(0));
    drive.vDrive(10);
    EXPECT_EQ(sizeOf(applied(0)), keyFrame);

    // Stop and start again: the coverage comes back and the file is one key frame again.
    dataController()->clearAllData();
    // Clearing empties the model only. If it also wrote the empty state to the file, the size
    // would change and the load that follows would find no coverage.
    EXPECT_EQ(model().coveragePart().totalAppliedArea(), 0.0);
    EXPECT_EQ(sizeOf(applied(0)), keyFrame);
    ASSERT_TRUE(dataController()->loadDataFiles());
    // The area must come back to within rounding in the last places, and the line set must equal
    // the one decoded before the restart. Together they show that the reload loses nothing and
    // adds nothing.
    EXPECT_DOUBLE_EQ(model().coveragePart().totalAppliedArea(), area);
    EXPECT_EQ(ArdDecoder::linesOf(model().coveragePart().appliedRegions(), 0), saved.lineSet);
    ArdDecoder::expectDecodedMatches(applied(0), model().coveragePart().appliedRegions(), 0);
    const std::string text = log();
    // The 1 is the result of the save. The text is matched only up to "took " because the time
    // after it differs from run to run.
    EXPECT_NE(text.find("$DUDO,DBG,Save boundary data succeeded 1, took "), std::string::npos) << text;
    EXPECT_NE(text.find("$DUDO,DBG,Load applied regions data 0 succeeded\n"), std::string::npos);
}

// A job recorded over part of the field drive, its applied file then cut at 200 lengths spread
// over the whole file, as a power cut may leave it. Each resume must hold exactly what the
// independent reader finds in the cut file: the complete steps of the journal, or, for a cut in
// the version block or header, nothing, with the file kept aside whole and the load "failed".
TEST_F(JobData, AResumeAfterAPowerCutAtAnyLengthLoadsWhatTheFileHolds)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    // The drive below indexes 1800 fixes, so the file must hold more than that.
    ASSERT_GT(fixes.size(), 2000U);
    Model& m = model();
    // The sections are made to fill the guidance width: 18.288 / 15 is 1.2192 for each. This
    // replaces the boom from SetUp and is done before the job starts.
    m.boomPart().setGuidanceWidth(18.288);
    ModelTest::vSetBoom(std::vector<double>(15, 18.288 / 15));
    ASSERT_TRUE(startJob());
    // Compaction at a small bound, so the cut file holds key frame and journal both.
    dataController()->appliedFile(0)->vSetCompactionBound(64U << 10, 1);
    for (std::size_t i = 0; i < 1800; ++i)
    {
        // One fix for each 100 ms, so 1800 fixes cover 180 s. The reported section status is set
        // to the desired one after each fix, which takes the part of the sections answering the
        // command.
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(fixes[i], 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    }
    // A compaction on the last append would leave an empty journal, and the cuts would then test
    // the key frame alone. The file is read without closeAppliedRegions() for the same reason:
    // closing would fold the journal into a key frame.
    ASSERT_GT(dataController()->appliedFile(0)->journalBytes(), 0U);
    const std::vector<std::uint8_t> whole = bytesOf(applied(0));
    ASSERT_GT(whole.size(), 10000U);
    // The files of the other regions stay whole, so only region 0 is damaged. They are stored
    // without region 0: others[i - 1] is the content of file i.
    std::vector<std::vector<std::uint8_t>> others;
    for (unsigned i = 1; i < dataController()->appliedCount(); ++i)
        others.push_back(bytesOf(applied(i)));

    constexpr int kCuts = 200;
    std::vector<std::string> cutCopies;
    std::vector<std::string> rewritten;
    std::vector<std::size_t> lengths;
    const std::string copies = newFolder("cuts");
    for (int k = 0; k < kCuts; ++k)
    {
        // Dividing by kCuts - 1 includes both ends: k = 0 gives an empty file and k = 199 the
        // whole one. For a file of 19900 bytes the cuts would lie 100 bytes apart. Multiplying
        // before dividing keeps the integer division from losing the spread.
        const std::size_t length = whole.size() * static_cast<std::size_t>(k) / (kCuts - 1);
        lengths.push_back(length);
        cutCopies.push_back(copies + "/cut" + std::to_string(k) + ".ard");
        vWrite(cutCopies.back(), whole, length);
    }
    // The copies are decoded in one call, and result k belongs to cut k. They lie in a folder of
    // their own, since the loads below rewrite the files they read.
    const std::vector<ArdDecoder::SDecoded> expected = ArdDecoder::decode(cutCopies);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCuts));

    // Drops what the drive logged, so that each turn of the loop sees only the lines of its own
    // load.
    log();
    for (int k = 0; k < kCuts; ++k)
    {
        const std::string what = "cut at " + std::to_string(lengths[k]) + " of " + std::to_string(whole.size());
        const std::string job = newFolder("resume" + std::to_string(k));
        vWrite(job + "/applied0.ard", whole, lengths[k]);
        for (unsigned i = 1; i < dataController()->appliedCount(); ++i)
            vWrite(AppliedRegions::AppliedRegionsFile::fileName(job, i), others[i - 1], others[i - 1].size());
        // The controller is pointed at the new folder before it clears and loads. The result of
        // the load is not looked at here, as it differs between the cuts; the log line for region
        // 0 tells which way it went.
        dataController()->setDataDirectory(QString::fromStdString(job));
        dataController()->clearAllData();
        dataController()->loadDataFiles();
        const std::string text = log();
        const ArdDecoder::SDecoded& d = expected[static_cast<std::size_t>(k)];
        const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
        // The independent reader decides what is expected. An error from it means that not even
        // the header could be used: the load must report failure, leave the region empty and keep
        // the cut bytes under the ".bad" name.
        if (!d.error.empty())
        {
            EXPECT_NE(text.find("$DUDO,DBG,Load applied regions data 0 failed\n"), std::string::npos) << what;
            // Nothing lost: the cut file is kept aside as it was.
            EXPECT_EQ(bytesOf(job + "/applied0.ard.bad"), std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(lengths[k]))) << what;
            EXPECT_TRUE(store.empty(0)) << what;
        }
        else
        {
            // A cut inside the journal is not a failure. The complete steps before the cut count
            // and the torn rest is dropped, so lines, area and total must match the reader, and no
            // ".bad" file may appear.
            EXPECT_NE(text.find("$DUDO,DBG,Load applied regions data 0 succeeded\n"), std::string::npos) << what;
            EXPECT_EQ(ArdDecoder::linesOf(store, 0), d.lineSet) << what;
            EXPECT_DOUBLE_EQ(store.appliedArea(0), d.area) << what;
            EXPECT_DOUBLE_EQ(store.appliedAreaTotal(0), d.total) << what;
            // Only the files that loaded are collected. They are decoded together after the loop,
            // when each has been rewritten by its load.
            rewritten.push_back(job + "/applied0.ard");
            EXPECT_FALSE(fs::exists(job + "/applied0.ard.bad")) << what;
        }
    }
    // Every load left one clean key frame of what it read.
    for (const ArdDecoder::SDecoded& d : ArdDecoder::decode(rewritten))
    {
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.tail, "clean");
    }
    // Shows that the test reached what it is about: at least 151 of the 200 cuts must load, so at
    // most 49 may fall into the version block or header.
    EXPECT_GT(rewritten.size(), 150U);
}

// readAppliedArea and haveDataFiles on folders of different contents.
TEST_F(JobData, ProbesTellAJobWithAppliedAreaFromEmptyAndBrokenOnes)
{
    ASSERT_TRUE(startJob());
    // The empty key frame of a job that never sprayed.
    EXPECT_FALSE(dataController()->readAppliedArea(QString::fromStdString(folder)));
    EXPECT_TRUE(dataController()->haveDataFiles(QString::fromStdString(folder))); // its guideline files
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(40);
    // Closing writes the coverage as a key frame. Its bytes serve as the sprayed file in the cases
    // below.
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    const std::vector<std::uint8_t> sprayed = bytesOf(applied(0));

    // One folder: the suffix of its name, the function that fills it, and the expected answers of
    // readAppliedArea and haveDataFiles, in that order.
    struct SCase
    {
        const char* name;
        std::function<void(const std::string&)> make;
        bool applied;
        bool data;
    };
    // The two probes differ. An applied file counts as data only if it can be read and holds area,
    // so a broken header or a newer version gives false for both. Guide and virtual boundary files
    // count by being there: a single "x" is enough for haveDataFiles.
    const std::vector<SCase> cases = {
        {"missing", [](const std::string&) {}, false, false},
        {"sprayed", [&](const std::string& f) { vWrite(f + "/applied0.ard", sprayed, sprayed.size()); }, true, true},
        {"badheader", [&](const std::string& f) { vWrite(f + "/applied0.ard", "APPLY_REGIONS_01_00\n\x7f\x7f"); }, false, false},
        {"newer", [&](const std::string& f)
         {
             // Index 15 is the second digit of the first version number: "APPLY_REGIONS_" fills 0
             // to 13, then '0' is at 14 and '1' at 15. The rest stays a valid file, so only the
             // version can be the cause of a refusal.
             std::vector<std::uint8_t> b = sprayed;
             b[15] = '2';
             vWrite(f + "/applied0.ard", b, b.size());
         },
         false, false},
        {"guidesonly", [](const std::string& f) { vWrite(f + "/guidecircles.gln", "x"); }, false, true},
        {"virtualonly", [](const std::string& f) { vWrite(f + "/virtualboundary.bnd", "x"); }, false, true},
    };
    for (const SCase& c : cases)
    {
        // The folder is created for each case, so "missing" means a folder without files, not a
        // missing folder.
        const std::string f = newFolder(std::string("probe-") + c.name);
        c.make(f);
        EXPECT_EQ(dataController()->readAppliedArea(QString::fromStdString(f)), c.applied) << c.name;
        EXPECT_EQ(dataController()->haveDataFiles(QString::fromStdString(f)), c.data) << c.name;
    }
}

// Whether a job's folder holds anything the operator made. A started job writes its keyword files
// empty, so only what is in them counts; a file that cannot be read may be the only copy of some
// work and counts too. The probe changes nothing in the folder.
TEST_F(JobData, OperatorWorkIsToldByWhatTheFilesHoldNotByTheirBeingThere)
{
    ASSERT_TRUE(startJob());
    // Starting a job writes no boundary files, so this save is needed to get empty ones. With them
    // the folder has a file of every kind used below, and the probe must still answer that it
    // holds no work.
    ASSERT_TRUE(dataController()->saveBoundaryData());
    const std::string emptyLines = TestEnv::readFile(file("guidelines.gln"));
    const std::string emptyCircles = TestEnv::readFile(file("guidecircles.gln"));
    const std::string emptyField = TestEnv::readFile(file("boundaries.bnd"));
    const std::string emptyVirtual = TestEnv::readFile(file("virtualboundary.bnd"));
    const std::vector<std::uint8_t> emptyApplied = bytesOf(applied(0));
    ASSERT_FALSE(emptyApplied.empty());
    EXPECT_FALSE(dataController()->holdsOperatorWork(QString::fromStdString(folder)));

    vMarkStraightAB(); // sprays on its way
    ASSERT_TRUE(dataController()->saveGuidelines());
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    vSetFieldBoundary(ModelTest::kE0, ModelTest::kN0, 100.0);
    ASSERT_TRUE(dataController()->saveBoundaryData());
    const std::string line = TestEnv::readFile(file("guidelines.gln"));
    const std::string field = TestEnv::readFile(file("boundaries.bnd"));
    const std::vector<std::uint8_t> sprayed = bytesOf(applied(0));
    // If both texts were equal, the boundary cases below would write an empty file and prove
    // nothing.
    ASSERT_NE(field, emptyField);

    // The common base of the cases. Each case then changes one file, so that file alone decides
    // the answer.
    const auto emptyJob = [&](const std::string& f)
    {
        vWrite(f + "/guidelines.gln", emptyLines);
        vWrite(f + "/guidecircles.gln", emptyCircles);
        vWrite(f + "/boundaries.bnd", emptyField);
        vWrite(f + "/virtualboundary.bnd", emptyVirtual);
        vWrite(AppliedRegions::AppliedRegionsFile::fileName(f, 0), emptyApplied, emptyApplied.size());
    };
    struct SCase
    {
        const char* name;
        std::function<void(const std::string&)> make;
        bool work;
    };
    const std::vector<SCase> cases = {
        {"no files", [](const std::string&) {}, false},
        {"a started job's empty files", emptyJob, false},
        {"coverage", [&](const std::string& f)
         {
             emptyJob(f);
             vWrite(AppliedRegions::AppliedRegionsFile::fileName(f, 0), sprayed, sprayed.size());
         },
         true},
        {"a guideline", [&](const std::string& f)
         {
             emptyJob(f);
             vWrite(f + "/guidelines.gln", line);
         },
         true},
        {"a guideline only in the copy of a save cut short", [&](const std::string& f)
         {
             emptyJob(f);
             // This is the state between the two steps of a save: the old file has been moved to
             // its "~" name and the new one is not written yet. The line exists only in the copy,
             // so the probe has to look there too.
             fs::remove(f + "/guidelines.gln");
             vWrite(f + "/guidelines.gln~", line);
         },
         true},
        {"guide circles", [&](const std::string& f)
         {
             emptyJob(f);
             // The text is that of the guideline file, so it holds a line and no circle. The
             // answer must still be true, as the file is not empty.
             vWrite(f + "/guidecircles.gln", line);
         },
         true},
        {"a field boundary", [&](const std::string& f)
         {
             emptyJob(f);
             vWrite(f + "/boundaries.bnd", field);
         },
         true},
        {"a virtual boundary", [&](const std::string& f)
         {
             emptyJob(f);
             vWrite(f + "/virtualboundary.bnd", field);
         },
         true},
        {"an unreadable boundary file", [&](const std::string& f)
         {
             emptyJob(f);
             vWrite(f + "/boundaries.bnd", "not a keyword file\r\n");
         },
         true},
    };
    for (const SCase& c : cases)
    {
        const std::string f = newFolder(std::string("work-") + c.name);
        c.make(f);
        // Snapshot of names and contents before the probe, compared with a second one after it. It
        // shows a file that was added, removed, renamed or rewritten. Both lists are sorted
        // because the order of a directory iteration is not specified.
        std::vector<std::string> before;
        for (const auto& e : fs::directory_iterator(f))
            before.push_back(e.path().filename().string() + ":" + TestEnv::readFile(e.path().string()));
        std::sort(before.begin(), before.end());
        EXPECT_EQ(dataController()->holdsOperatorWork(QString::fromStdString(f)), c.work) << c.name;
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(f))
            after.push_back(e.path().filename().string() + ":" + TestEnv::readFile(e.path().string()));
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.name << ": the probe changed the folder";
    }
}

TEST_F(JobData, AnAppliedFileOfANewerVersionIsKeptAsideAndTheLoadFails)
{
    ASSERT_TRUE(startJob());
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(40);
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    std::vector<std::uint8_t> b = bytesOf(applied(0));
    b[15] = '2'; // "02_00"
    vWrite(applied(0), b, b.size());
    log();
    dataController()->clearAllData();
    // The load reports failure although the job can go on: the file was moved aside whole and a
    // new, empty key frame took its place, as the checks below show.
    EXPECT_FALSE(dataController()->loadDataFiles());
    EXPECT_NE(log().find("$DUDO,DBG,Load applied regions data 0 failed\n"), std::string::npos);
    EXPECT_EQ(bytesOf(applied(0) + ".bad"), b);
    EXPECT_TRUE(model().coveragePart().appliedRegions().empty(0));
    ArdDecoder::expectDecodedMatches(applied(0), model().coveragePart().appliedRegions(), 0);
    // The job saves and loads on from the empty key frame; the kept file stays as it was.
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    dataController()->clearAllData();
    // The new file loads without error, so the earlier failure does not stay with the job, and the
    // ".bad" file is not replaced.
    EXPECT_TRUE(dataController()->loadDataFiles());
    EXPECT_EQ(bytesOf(applied(0) + ".bad"), b);
}

TEST_F(JobData, CopiesNeverOverwriteAndNeedTheSourceFile)
{
    ASSERT_TRUE(startJob());
    ASSERT_TRUE(dataController()->closeAppliedRegions());
    const QString from = QString::fromStdString(folder);
    const std::string to = newFolder("copy");
    // The target already has an applied file with other content. The copy must report false and
    // leave that content alone.
    vWrite(to + "/applied0.ard", "mine");
    EXPECT_FALSE(dataController()->copyAppliedFiles(from, QString::fromStdString(to)));
    EXPECT_EQ(TestEnv::readFile(to + "/applied0.ard"), "mine");
    // The target has no guideline file yet, so this copy succeeds. The same call again fails,
    // because the first one has put the file there.
    EXPECT_TRUE(dataController()->copyGuidelines(from, QString::fromStdString(to)));
    EXPECT_EQ(TestEnv::readFile(to + "/guidelines.gln"), TestEnv::readFile(file("guidelines.gln")));
    EXPECT_FALSE(dataController()->copyGuidelines(from, QString::fromStdString(to)));
    // No boundary file in the source.
    EXPECT_FALSE(dataController()->copyBoundaryFiles(from, QString::fromStdString(to)));
    EXPECT_FALSE(fs::exists(to + "/boundaries.bnd"));
}

TEST_F(JobData, GuidelinesTakeTheGuidanceWidthAndSurviveASaveCutShort)
{
    ASSERT_TRUE(startJob());
    vMarkStraightAB();
    ASSERT_EQ(guidelineCount(), 1U);
    ASSERT_TRUE(dataController()->saveGuidelines());
    const std::string good = TestEnv::readFile(file("guidelines.gln"));
    ASSERT_NE(good.find("$EDATA"), std::string::npos);

    // Cut short: the previous file is the "~" copy, the new one ends half way.
    fs::rename(file("guidelines.gln"), file("guidelines.gln~"));
    // Half a file cannot be read as a keyword file, so the load has to fall back to the "~" copy.
    // The width is changed after the save, so 12.5 can only come from the setting and not from the
    // file.
    vWrite(file("guidelines.gln"), good.substr(0, good.size() / 2));
    ASSERT_TRUE(ConfigSettings::GenericGuidance::guidanceWidth()->setValue(12.5));
    ASSERT_TRUE(startJob());
    // One line, neither none nor two: the copy is used in place of the damaged file, not in
    // addition to it.
    ASSERT_EQ(guidelineCount(), 1U);
    EXPECT_DOUBLE_EQ(model().guidancePart().straightABGuidance()->dGetBoomWidth(), 12.5);
    EXPECT_EQ(TestEnv::readFile(file("guidelines.gln.bad")), good.substr(0, good.size() / 2));
    // The load has saved the line under the proper name again, so the copy is gone. This also
    // leaves the "~" name free for the rename below.
    EXPECT_FALSE(fs::exists(file("guidelines.gln~")));
    EXPECT_NE(TestEnv::readFile(file("guidelines.gln")).find("$EDATA"), std::string::npos);

    // Cut before the new file existed: only the "~" copy.
    fs::rename(file("guidelines.gln"), file("guidelines.gln~"));
    ASSERT_TRUE(startJob());
    EXPECT_EQ(guidelineCount(), 1U);
    EXPECT_TRUE(fs::exists(file("guidelines.gln")));
}

TEST_F(JobData, AnUnreadableKeywordFileIsKeptAsideNotOverwritten)
{
    ASSERT_TRUE(startJob());
    vWrite(file("guidelines.gln"), "not a keyword file\r\n");
    // An empty boundary file counts as unreadable, unlike a missing one, which loads as a job
    // without boundaries.
    vWrite(file("boundaries.bnd"), "");
    log();
    dataController()->clearAllData();
    // The false comes from the boundaries. The guidelines are reported as loaded even though their
    // file was moved aside, so for them only the "kept as" line in the log tells of the loss.
    EXPECT_FALSE(dataController()->loadDataFiles());
    const std::string text = log();
    EXPECT_NE(text.find("$DUDO,DBG,Load guidelines succeeded\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$DUDO,DBG,Load boundaries failed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("guidelines.gln cannot be read: kept as "), std::string::npos) << text;
    EXPECT_EQ(TestEnv::readFile(file("guidelines.gln.bad")), "not a keyword file\r\n");
    EXPECT_TRUE(fs::exists(file("boundaries.bnd.bad")));
    // The next boundary save writes a fresh file; the kept one stays.
    vSetFieldBoundary(ModelTest::kE0, ModelTest::kN0, 100.0);
    EXPECT_TRUE(dataController()->saveBoundaryData());
    EXPECT_TRUE(fs::exists(file("boundaries.bnd.bad")));
}

TEST_F(JobData, BoundariesLoadFromTheirBackupAndAFailedSaveKeepsThePreviousFile)
{
    ASSERT_TRUE(startJob());
    vSetFieldBoundary(ModelTest::kE0, ModelTest::kN0, 100.0);
    ASSERT_TRUE(dataController()->saveBoundaryData());
    const std::string saved = TestEnv::readFile(file("boundaries.bnd"));
    ASSERT_TRUE(fs::exists(file("virtualboundary.bnd")));

    // A save that cannot move the old file to its "~" name fails and leaves everything as it was.
    fs::create_directory(file("boundaries.bnd~"));
    fs::create_directory(file("boundaries.bnd~") + "/x");
    // Removed so that a save which went on after the failed rename would show itself: the file
    // would be back. The model also gets a side of 200 instead of 100, so an overwritten field
    // file would differ from the saved text.
    fs::remove(file("virtualboundary.bnd"));
    vSetFieldBoundary(ModelTest::kE0, ModelTest::kN0, 200.0);
    log();
    EXPECT_FALSE(dataController()->saveBoundaryData());
    EXPECT_NE(log().find("$DUDO,DBG,Save boundary data succeeded 0, took "), std::string::npos);
    EXPECT_EQ(TestEnv::readFile(file("boundaries.bnd")), saved);
    EXPECT_FALSE(fs::exists(file("virtualboundary.bnd")));
    // The blocking directory must go, or the rename below would fail as well.
    fs::remove_all(file("boundaries.bnd~"));

    // Only the "~" copy left by a save cut short: the boundary comes back from it.
    fs::rename(file("boundaries.bnd"), file("boundaries.bnd~"));
    // The start drops the unsaved boundary of side 200 from the model. The area must therefore be
    // 100 x 100 = 10000, not 40000, and the file must be back under its own name with the same
    // text.
    ASSERT_TRUE(startJob());
    ASSERT_NE(model().boundariesPart().boundedRegion(), nullptr);
    EXPECT_EQ(model().boundariesPart().boundedRegion()->fieldBoundaryCount(), 1U);
    EXPECT_NEAR(model().boundariesPart().boundedArea(), 10000.0, 1.0);
    EXPECT_EQ(TestEnv::readFile(file("boundaries.bnd")), saved);

    // An unreadable virtual file leaves the virtual region empty; the load still succeeds.
    vWrite(file("virtualboundary.bnd"), "garbage");
    // The virtual file is treated more mildly than the field boundary file, whose damage makes the
    // whole load fail.
    ASSERT_TRUE(startJob());
    EXPECT_EQ(model().boundariesPart().boundedRegion()->fieldBoundaryCount(), 1U);
    EXPECT_TRUE(model().boundariesPart().virtualBoundedRegion()->boundaries().empty());
}

TEST_F(JobData, GuideCirclesTakeTheGuidanceWidthAsTheirSpacing)
{
    ASSERT_TRUE(startJob());
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    // Round a circle of 40 m radius at 4 m/s.
    int ms = 36000000;
    const double r = 40.0;
    for (int i = 0; i < 700; ++i)
    {
        // 0.01 rad a fix on a radius of 40 m is 0.4 m in 0.1 s, the 4 m/s. The clock and the time
        // of the fix move on together by 100 ms.
        const double a = 0.01 * i;
        clock.advance(std::chrono::milliseconds(100));
        ms += 100;
        m.updatePosition(ModelTest::fixAt(ModelTest::kE0 + r * std::cos(a), ModelTest::kN0 + r * std::sin(a), ms), 2,
                         138, 100, false);
        // The circle starts at a = 0.20 and the drive ends at 6.99. The 6.79 rad in between are
        // more than a full turn of about 6.28, enough to define the circle.
        if (i == 20)
            m.guidancePart().startCircle();
    }
    ASSERT_TRUE(m.guidancePart().haveEnoughToDefineCircle());
    m.guidancePart().finishCircle();
    ASSERT_NE(m.guidancePart().guideCircles(), nullptr);
    ASSERT_EQ(m.guidancePart().guideCircles()->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1U);
    ASSERT_TRUE(dataController()->saveGuideCircles());

    // Changed after the save, so the file on disk still has the old spacing until the load saves
    // it again with 7.5.
    ASSERT_TRUE(ConfigSettings::GenericGuidance::guidanceWidth()->setValue(7.5));
    ASSERT_TRUE(startJob());
    ASSERT_EQ(m.guidancePart().guideCircles()->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1U);
    // The file the load saved holds the setting's width (the guidance engine gives an active
    // circle its own width, which the setting controller keeps equal to the setting).
    CGeoObjectSet back(0, 0);
    back.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile f(file("guidecircles.gln").c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(DataController::readKeywordFile(f, back));
    // Asserted before begin() is dereferenced. Iterating over the guide circle class is also what
    // makes the cast to CGuideCircle valid.
    ASSERT_EQ(back.uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1U);
    EXPECT_DOUBLE_EQ(static_cast<const CGuideCircle&>(*back.begin(CGeoData::I_CLASS_GUIDECIRCLE)).dGetSpacing(), 7.5);
    EXPECT_NE(log().find("$DUDO,DBG,Load guidecircles succeeded\n"), std::string::npos);
}

}  // namespace QMDataControllerTestFile
