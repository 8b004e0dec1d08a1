// The two file operations of the job data controller that no job step uses: a headland's guide
// polygon set saved as a guideline keyword file (behind the same "~" copy as the other keyword
// saves), and an applied-records file read into a record object set.
#include "AgData/CAgPoint.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "Jobs/DataController.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace DataControllerFilesTestFile {

namespace fs = std::filesystem;

namespace
{

constexpr double kE = 500000.0;
constexpr double kN = 5000000.0;

// Zone 32 north, metres from the field's south-west corner.
CPosition field(double x, double y)
{
    return CPosition(CDefine::UTM, xyz(kE + x, kN + y, 0.0), timeval{1392467696, 0}, 32, CDefine::NORTH);
}

void vWrite(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string strGlnHeader()
{
    char name[64] = {};
    CKeyword::vGetFileType(CKeyword::I_FT_GLN, name, static_cast<int>(sizeof name));
    return std::string("$FH___,\"") + name + "\"";
}

std::vector<int> classesOf(const CGeoObjectSet& set)
{
    std::vector<int> out;
    for (auto it = set.begin(); it != set.end(); ++it)
        out.push_back(it->eClass());
    return out;
}

class DataControllerFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        folder = TestEnv::root() + "/job";
        fs::create_directories(folder);
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }

    // A headland marked as the guidance engine marks it: driven round a 200 m square every 5 m
    // until it closes itself, then built into one guide polygon 10 m inside.
    static std::unique_ptr<CGuidePolygonSet> markedHeadland(int fileType)
    {
        auto set = std::make_unique<CGuidePolygonSet>(0, 0);
        set->vSetFileType(fileType);
        set->vSetAutoClose(10.0, 10.0);
        std::vector<CPosition> walk;
        for (int i = 0; i < 40; ++i)
            walk.push_back(field(i * 5.0, 0));
        for (int i = 0; i < 40; ++i)
            walk.push_back(field(200, i * 5.0));
        for (int i = 0; i < 40; ++i)
            walk.push_back(field(200 - i * 5.0, 200));
        for (int i = 0; i < 40; ++i)
            walk.push_back(field(0, 200 - i * 5.0));
        for (std::size_t i = 0; i < walk.size() && !set->bReadyToBuild(); ++i)
            set->vAddSprayedPoint(walk[i]);
        EXPECT_TRUE(set->bReadyToBuild());
        set->vBuild();
        return set;
    }

    // Two applied records (6 m wide, 20 m long at rate 1; 6 m wide, 20 m long at rate 2.5),
    // written by the record set into a complete records file.
    std::string writtenRecordsFile(const std::string& name) const
    {
        const std::string path = file(name);
        CRecordObjectSet set(0, 0);
        set.vSetFileType(CKeyword::I_FT_RCD);
        for (unsigned id : {1U, 2U})
        {
            auto r = std::make_unique<CPolylineRecord>(0, 0);
            r->vSetID(id);
            r->m_fWidth = 6.0F;
            r->m_fRate = id == 1 ? 1.0F : 2.5F;
            for (int i = 0; i < 3; ++i)
                r->vAddElement(field(10.0 * i, 20.0 * id));
            r->vClose();
            set.vAppendElement(std::move(r));
        }
        CGMFile f(path.c_str(), CKeyword::I_FT_RCD);
        EXPECT_EQ(f.iCreate(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        EXPECT_EQ(set.iWriteToFile(&f, true), 0);
        f.vWriteEndData();
        EXPECT_EQ(f.iClose(), 0);
        return path;
    }

    std::string folder;
};

const CPolylineRecord* recordOf(const CGeoObjectSet& set, unsigned id)
{
    for (auto it = set.begin(CGeoData::I_CLASS_RECORD); it != set.end(); ++it)
        if (it->uiGetID() == id)
            return dynamic_cast<const CPolylineRecord*>(it.pclGet());
    return nullptr;
}

} // namespace

// The model's first guide polygon set has no file type, and a marking keeps the type of the set
// it replaces: such a set must save as well as one that was given the guideline type.
TEST_F(DataControllerFiles, AMarkedHeadlandSavesAsAGuidelineFileAndReadsBack)
{
    for (int fileType : {0, CKeyword::I_FT_GLN})
    {
        SCOPED_TRACE(fileType);
        std::unique_ptr<CGuidePolygonSet> set = markedHeadland(fileType);
        ASSERT_EQ(classesOf(*set), (std::vector<int>{CGeoData::I_CLASS_POINT, CGeoData::I_CLASS_GUIDEPOLYGON,
                                                     CGeoData::I_CLASS_BOUNDARY}));
        const std::string path = file("headland" + std::to_string(fileType) + ".gln");
        DataController controller;
        ASSERT_TRUE(controller.saveGuidePolygonFile(path, set.get()));
        EXPECT_FALSE(fs::exists(path + "~"));

        const std::string text = TestEnv::readFile(path);
        EXPECT_EQ(text.rfind(strGlnHeader(), 0), 0U) << text.substr(0, 80);
        EXPECT_NE(text.find("$SDATA\r\n"), std::string::npos);
        EXPECT_NE(text.find("$SPGG_,1,"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 8), "$EDATA\r\n");

        std::unique_ptr<CGeoObjectSet> back = DataController::readKeywordFileOrBackup(path, CKeyword::I_FT_GLN);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->bIncompleteFile());
        EXPECT_EQ(back->uiGetObjCount(), 3U);
        auto* guide = dynamic_cast<CGuidePolygon*>(back->begin(CGeoData::I_CLASS_GUIDEPOLYGON).pclGet());
        auto* saved = dynamic_cast<CGuidePolygon*>(set->begin(CGeoData::I_CLASS_GUIDEPOLYGON).pclGet());
        ASSERT_TRUE(guide && saved);
        EXPECT_EQ(guide->uiGetID(), saved->uiGetID());
        EXPECT_EQ(guide->eGetState(), CGeoData::I_DATA_CLOSED);
        EXPECT_EQ(guide->uiGetPosCount(), saved->uiGetPosCount());
        EXPECT_NEAR(guide->dGetArea(), saved->dGetArea(), 1.0);
        const auto* headland = dynamic_cast<const CGeoDataSet*>(back->begin(CGeoData::I_CLASS_BOUNDARY).pclGet());
        ASSERT_NE(headland, nullptr);
        EXPECT_EQ(headland->uiGetPosCount(), set->pclGetHeadland()->uiGetPosCount());
        const auto* mark = dynamic_cast<const CAgPoint*>(back->begin(CGeoData::I_CLASS_POINT).pclGet());
        ASSERT_NE(mark, nullptr);
        char attribute[64] = {};
        mark->vGetAttribute(attribute, sizeof attribute);
        EXPECT_STREQ(attribute, "HEADLAND START");
    }
}

// No set, or one with nothing marked yet: a valid guideline file with an empty data section, so a
// later read finds an empty set rather than a broken file.
TEST_F(DataControllerFiles, NoOrAnEmptyGuidePolygonSetSavesAnEmptyDataSection)
{
    CGuidePolygonSet empty(0, 0);
    DataController controller;
    for (CGuidePolygonSet* set : {static_cast<CGuidePolygonSet*>(nullptr), &empty})
    {
        const std::string path = file(set ? "empty.gln" : "none.gln");
        ASSERT_TRUE(controller.saveGuidePolygonFile(path, set)) << path;
        const std::string text = TestEnv::readFile(path);
        EXPECT_EQ(text.rfind(strGlnHeader(), 0), 0U) << path;
        EXPECT_EQ(text.substr(text.size() - 16), "$SDATA\r\n$EDATA\r\n") << path;
        std::unique_ptr<CGeoObjectSet> back = DataController::readKeywordFileOrBackup(path, CKeyword::I_FT_GLN);
        ASSERT_NE(back, nullptr) << path;
        EXPECT_EQ(back->uiGetObjCount(), 0U) << path;
    }
}

TEST_F(DataControllerFiles, AGuidePolygonSaveThatCannotWriteKeepsThePreviousFile)
{
    DataController controller;
    std::unique_ptr<CGuidePolygonSet> set = markedHeadland(CKeyword::I_FT_GLN);

    // A folder that does not exist: false, and nothing is left behind.
    const std::string nowhere = folder + "/missing/headland.gln";
    EXPECT_FALSE(controller.saveGuidePolygonFile(nowhere, set.get()));
    EXPECT_FALSE(fs::exists(folder + "/missing"));

    // The previous file cannot be moved to its "~" name: false, the file as it was.
    const std::string path = file("headland.gln");
    CGuidePolygonSet empty(0, 0);
    ASSERT_TRUE(controller.saveGuidePolygonFile(path, &empty));
    const std::string before = TestEnv::readFile(path);
    fs::create_directories(path + "~/x");
    EXPECT_FALSE(controller.saveGuidePolygonFile(path, set.get()));
    EXPECT_EQ(TestEnv::readFile(path), before);
    fs::remove_all(path + "~");

    // A save that replaces the file leaves no "~" copy.
    ASSERT_TRUE(controller.saveGuidePolygonFile(path, set.get()));
    EXPECT_NE(TestEnv::readFile(path), before);
    EXPECT_FALSE(fs::exists(path + "~"));
}

// The disk fills half way through the new file: the new file goes and the previous one is back.
TEST_F(DataControllerFiles, AGuidePolygonSaveCutShortByAFullDiskPutsThePreviousFileBack)
{
    DataController controller;
    const std::string path = file("headland.gln");
    CGuidePolygonSet empty(0, 0);
    ASSERT_TRUE(controller.saveGuidePolygonFile(path, &empty));
    const std::string before = TestEnv::readFile(path);
    std::unique_ptr<CGuidePolygonSet> set = markedHeadland(CKeyword::I_FT_GLN);

    // This test's process alone: writes past the limit fail with EFBIG instead of a signal.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = before.size() + 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = controller.saveGuidePolygonFile(path, set.get());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(TestEnv::readFile(path), before);
    EXPECT_FALSE(fs::exists(path + "~"));
}

// A file written by the record set, and one cut off while a job was still recording (no end of
// data, the last vertex half written), both load; the totals come from the records read.
TEST_F(DataControllerFiles, AppliedRecordsLoadFromACompleteAndFromAStreamingFile)
{
    const std::string complete = writtenRecordsFile("applied.rcd");
    const std::string whole = TestEnv::readFile(complete);
    const std::size_t end = whole.rfind("$EDATA");
    ASSERT_NE(end, std::string::npos);
    const std::string recording = file("recording.rcd");
    // The file as a power loss leaves it: the second record's end and the end of data missing,
    // and half of a further vertex line.
    const std::size_t secondEnd = whole.rfind("$EPLR_,2");
    ASSERT_NE(secondEnd, std::string::npos);
    vWrite(recording, whole.substr(0, secondEnd) + "$PL___,14046123458.00,47.10");

    struct Case
    {
        std::string path;
        int secondState;
    };
    for (const Case& c : {Case{complete, CGeoData::I_DATA_CLOSED}, Case{recording, CGeoData::I_DATA_PARTIAL}})
    {
        SCOPED_TRACE(c.path);
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        CRecordObjectSet set(0, 0);
        DataController controller;
        ASSERT_TRUE(controller.loadAppliedRecordsFile(c.path, &set));
        EXPECT_EQ(set.uiGetObjCount(CGeoData::I_CLASS_RECORD), 2U);
        const CPolylineRecord* first = recordOf(set, 1);
        const CPolylineRecord* second = recordOf(set, 2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->uiGetPosCount(), 3U);
        EXPECT_EQ(second->uiGetPosCount(), 3U);
        EXPECT_EQ(first->eGetState(), CGeoData::I_DATA_CLOSED);
        EXPECT_EQ(second->eGetState(), c.secondState);
        EXPECT_FLOAT_EQ(first->m_fWidth, 6.0F);
        EXPECT_FLOAT_EQ(second->m_fRate, 2.5F);
        // Width times length per record, positions stored to about a millimetre.
        EXPECT_NEAR(set.dGetTotalArea(), 2 * 6.0 * 20.0, 0.5);
    }
    // Reading never rewrites the file.
    EXPECT_EQ(TestEnv::readFile(complete), whole);
}

// Missing, foreign and malformed files: false, the file left where it was and as it was, and a set
// that held nothing before holds no record of a file that was refused at its header.
TEST_F(DataControllerFiles, AnAppliedRecordsFileThatCannotBeReadIsRefused)
{
    const std::string good = TestEnv::readFile(writtenRecordsFile("good.rcd"));
    const std::string header = good.substr(0, good.find("$SDATA"));
    ASSERT_NE(header.size(), good.size());
    const std::string guidelines = file("guidelines.gln");
    DataController controller;
    ASSERT_TRUE(controller.writeEmptyKeywordFile(guidelines, CKeyword::I_FT_GLN));

    struct Case
    {
        const char* what;
        std::string path;
        std::string content; // empty: left as it is
        bool recordsRefused; // refused before any record was read
    };
    const Case cases[] = {
        {"missing", file("missing.rcd"), "", true},
        {"not a keyword file", file("text.rcd"), "not a keyword file\r\n", true},
        {"a guideline file", guidelines, "", true},
        {"bad start record", file("badstart.rcd"),
         header + "$SDATA\r\n$SPLR_,1,str,6.00000,x,0.00,\"\"\r\n$PL___,14046123456.00,47.1,6.1,300.00,1\r\n$EDATA\r\n",
         true},
        {"bad vertex", file("badvertex.rcd"),
         header + "$SDATA\r\n$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n$PL___,14046123456.00,47.1,6.1,300.00,1\r\n" +
             "$PL___,1404612x\r\n$EPLR_,1\r\n$EDATA\r\n",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        if (!c.content.empty())
            vWrite(c.path, c.content);
        const bool existed = fs::exists(c.path);
        const std::string before = TestEnv::readFile(c.path);
        CRecordObjectSet set(0, 0);
        EXPECT_FALSE(controller.loadAppliedRecordsFile(c.path, &set));
        if (c.recordsRefused)
        {
            EXPECT_EQ(set.uiGetObjCount(), 0U);
        }
        EXPECT_EQ(fs::exists(c.path), existed);
        EXPECT_EQ(TestEnv::readFile(c.path), before);
    }
    EXPECT_FALSE(controller.loadAppliedRecordsFile(file("good.rcd"), nullptr));
}

}  // namespace DataControllerFilesTestFile
