// A saved job read from its folder: every part the reports use, the folder left exactly as it was
// (even a damaged file or a save cut short stays where it is), and the place the job lies at, in the
// order the console's field model finds it.
#include "../../src1/Model/ModelTestSupport.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygon.h"
#include "Define/CKeyword.h"
#include "Jobs/DataController.h"
#include "Jobs/JobInfo.h"
#include "Jobs/SavedJob.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>

namespace SavedJobTestFile {

namespace
{

namespace fs = std::filesystem;
using FieldApplicationModel::model;
using ModelTest::kE0;
using ModelTest::kN0;

// Zone and quadrant are passed as unset, so a position made here is told apart only by its metres;
// the fixture calls vUseDriveZone() before any test body runs.
CPosition utm(double east, double north)
{
    return CPosition(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// A w x h ring with its south-west corner at (e, n); holes run the other way round.
std::unique_ptr<CPolygon> ring(unsigned id, int side, double e, double n, double w, double h)
{
    auto p = std::make_unique<CPolygon>(0, 0);
    p->vSetID(id);
    p->vSetSide(side);
    // Both lists hold the same four corners. With w = 200 and h = 100 the outer ring goes (0,0),
    // (200,0), (200,100), (0,100), counter-clockwise, while a hole turns north first and runs
    // clockwise. The first corner is not repeated at the end; vClose() ends the ring.
    const std::vector<xy> corners = side == CPolygon::I_SIDE_EXTERIOR ? std::vector<xy>{{0, 0}, {w, 0}, {w, h}, {0, h}}
                                                                      : std::vector<xy>{{0, 0}, {0, h}, {w, h}, {w, 0}};
    for (const xy& q : corners)
        p->vAddElement(utm(e + q.x, n + q.y));
    p->vClose();
    return p;
}

// Gives an empty set that carries only its file type, boundary or guideline; the caller appends
// the objects and then hands the ownership on.
std::unique_ptr<CGeoObjectSet> set(int fileType)
{
    auto s = std::make_unique<CGeoObjectSet>(0, 0);
    s->vSetFileType(fileType);
    return s;
}

// 200 x 100 m with a 10 x 10 m hole; the virtual boundary 5 m inside.
std::unique_ptr<CGeoObjectSet> fieldSet(double e, double n)
{
    // The sizes give round numbers to check against: 200 x 100 = 20000 m² outside, 10 x 10 = 100
    // m² for the hole, and a centre 100 m east and 50 m north of (e, n).
    auto s = set(CKeyword::I_FT_BND);
    s->vAppendElement(ring(1, CPolygon::I_SIDE_EXTERIOR, e, n, 200, 100));
    s->vAppendElement(ring(2, CPolygon::I_SIDE_INTERIOR, e + 50, n + 50, 10, 10));
    return s;
}

std::unique_ptr<CGeoObjectSet> virtualSet(double e, double n)
{
    // The inset is the same on all four sides: 5 + 190 = 195 leaves 5 m of the 200 m width, and 5
    // + 90 = 95 leaves 5 m of the 100 m height.
    auto s = set(CKeyword::I_FT_BND);
    s->vAppendElement(ring(1, CPolygon::I_SIDE_EXTERIOR, e + 5, n + 5, 190, 90));
    return s;
}

template <class T> std::unique_ptr<T> line(unsigned id, double e, double n, bool active = false)
{
    auto g = std::make_unique<T>(0, 0);
    g->vSetID(id);
    g->vSetBoomWidth(10.0);
    g->vSetName(("line " + std::to_string(id)).c_str());
    // The A point is (e, n) itself and the second point lies 300 m due north, so a test can tell
    // lines apart by the easting of their A point.
    g->vAddElement(utm(e, n));
    g->vAddElement(utm(e, n + 300));
    // A curve is ended only after its points are in. With if constexpr the call is dropped for
    // other line types, which therefore need no such method.
    if constexpr (std::is_same_v<T, CGuideCurvedAB>)
        g->vEndCurve();
    g->vSetActive(active);
    return g;
}

// Radius 100 m, marked by driving a quarter of it.
std::unique_ptr<CGuideCircle> circle(double e, double n)
{
    auto c = std::make_unique<CGuideCircle>(0, 0);
    c->vSetID(1);
    c->vSetName("Pivot 1");
    c->vSetCircle(e, n, 100.0);
    // Start and end both lie 100 m from the centre, due east and due north of it, so they agree
    // with the radius set above. The flag is true for the last point alone.
    const CPosition start = utm(e + 100, n);
    const CPosition end = utm(e, n + 100);
    c->vAddCollectedPoint(&start, false);
    c->vAddCollectedPoint(&end, true);
    return c;
}

using TestEnv::folderState;

// Gives each test an emptied job folder, a fake clock and a QApplication. The helpers fill the
// shared model and save from it, so the tests can hold a SavedJob against data whose source they
// know.
class SavedJobRead : public ::testing::Test
{
public:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        // Removing the folder first keeps files of an earlier test out of the folder comparisons
        // and out of the empty-job checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    // One pass north with a 10 m boom, in the model's store; its area.
    double spray()
    {
        // Five widths of 2.0 m make the 10 m that the guidance width below also uses. The
        // parentheses matter: braces would make a list of the two numbers 5 and 2.
        ModelTest::vSetBoom(std::vector<double>(5, 2.0));
        model().boomPart().setGuidanceWidth(10.0);
        model().boomPart().setPvaMode(FieldApplicationModel::AllOn);
        ModelTest::StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
        drive.vDrive(60);
        return model().coveragePart().appliedRegions().appliedArea(0);
    }

    // The job's data as the console saves them, through the model.
    void saveThroughTheModel()
    {
        DataController files;
        // The field's corner lies 50 m west and 20 m south of the point where the guideline
        // starts. The data must be in the model before the save calls below, which are given paths
        // and no data.
        model().boundariesPart().switchBoundedRegionData(fieldSet(kE0 - 50, kN0 - 20), virtualSet(kE0 - 50, kN0 - 20));
        auto lines = set(CKeyword::I_FT_GLN);
        lines->vAppendElement(line<CGuideline>(1, kE0, kN0));
        model().guidancePart().switchGuidelineData(std::move(lines), false);
        auto circles = set(CKeyword::I_FT_GLN);
        circles->vAppendElement(circle(kE0 + 300, kN0));
        model().guidancePart().switchGuideCircleData(std::move(circles), false);
        // The ASSERT macros need a function returning void, which is why this helper gives no
        // result. A failure ends the helper and marks the test as failed, but its caller runs on.
        ASSERT_TRUE(files.saveBoundaryFiles(folder + "/boundaries.bnd", folder + "/virtualboundary.bnd"));
        ASSERT_TRUE(files.saveGuidelineFile(folder + "/guidelines.gln"));
        ASSERT_TRUE(files.saveGuideCircleFile(folder + "/guidecircles.gln"));
    }

    QString dir() const { return QString::fromStdString(folder); }

    const std::string folder = TestEnv::root() + "/Job4";
    SvClock::ScopedFakeClock clock;
    // QApplication keeps a reference to the argument count and uses the argument array for as long
    // as it lives, so these members must be declared before app: they are then built first and
    // destroyed last.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

TEST_F(SavedJobRead, EveryPartIsReadAndTheFolderLeftAsItWas)
{
    const double area = spray();
    // Without this guard an unsprayed area of 0 would equal a loaded area of 0, and the comparison
    // further down would prove nothing.
    ASSERT_GT(area, 50.0);
    // The writer is a temporary that is gone at the end of this statement, before the state of the
    // folder is noted.
    ASSERT_TRUE(AppliedRegions::AppliedRegionsFile(model().coveragePart().appliedRegions(), 0, folder + "/applied0.ard")
                    .bWriteKeyFrame());
    saveThroughTheModel();
    JobInfoXml record;
    record.setJobName("Oats");
    {
        QFile file(dir() + "/Job.info");
        ASSERT_TRUE(record.write(&file));
    }
    // Has to be taken after the last write and before the first load, so that a difference at the
    // end can only come from the loading.
    const auto before = folderState(folder);

    SavedJob job;
    // The result alone does not show that there is a record, since a folder without one also
    // returns true; hence the separate pointer check.
    ASSERT_TRUE(job.loadRecord(dir()));
    ASSERT_NE(job.record(), nullptr);
    EXPECT_EQ(job.record()->jobName(), "Oats");
    EXPECT_TRUE(job.loadData(dir()));
    EXPECT_NEAR(job.appliedRegions().appliedArea(0), area, 1e-6);

    ASSERT_TRUE(job.haveValidBoundedRegion());
    EXPECT_TRUE(job.haveValidVirtualBoundedRegion());
    // The file keeps positions as latitude and longitude: the rings come back to millimetres.
    EXPECT_NEAR(job.fieldArea(), 20000.0, 1.0);
    EXPECT_NEAR(job.internalArea(), 100.0, 0.1);
    // About 20000 - 100 = 19900 m². The bound is tight because all three figures come from the
    // same loaded rings, so the rounding of the positions cancels out.
    EXPECT_NEAR(job.boundedArea(), job.fieldArea() - job.internalArea(), 1e-6);
    // With true the real boundary is asked for, outer ring and hole; with false the virtual one, a
    // single ring whose four corners come without a repeated closing point.
    EXPECT_EQ(job.boundaryOutlines(true).size(), 2U);
    ASSERT_EQ(job.boundaryOutlines(false).size(), 1U);
    EXPECT_EQ(job.boundaryOutlines(false)[0].size(), 4U);
    CGeoObjectSet polygons(0, 0);
    EXPECT_TRUE(job.addBoundaryPolygonsTo(true, &polygons));
    EXPECT_EQ(polygons.uiGetObjCount(CGeoData::I_CLASS_POLYGON), 2U);

    ASSERT_NE(job.guidelines(), nullptr);
    EXPECT_EQ(job.guidelines()->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE), 1U);
    ASSERT_NE(job.guideCircles(), nullptr);
    EXPECT_EQ(job.guideCircles()->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE), 1U);

    EXPECT_EQ(folderState(folder), before) << "no file added, rewritten or touched";
}

TEST_F(SavedJobRead, MissingPartsAreEmptyAndDamagedOnesLeftOutWhereTheyLie)
{
    // An empty folder is an empty job, without a record.
    SavedJob empty;
    // A missing record is no failure: the result is true and the record null. The damaged record
    // at the end of this test gives false instead.
    EXPECT_TRUE(empty.loadRecord(dir()));
    EXPECT_EQ(empty.record(), nullptr);
    EXPECT_TRUE(empty.loadData(dir()));
    EXPECT_TRUE(empty.appliedRegions().empty(0));
    EXPECT_FALSE(empty.haveValidBoundedRegion());
    EXPECT_TRUE(empty.boundaryOutlines(true).empty());
    EXPECT_EQ(empty.guidelines(), nullptr);
    EXPECT_FALSE(empty.pointOfInterest().bTestFlag(CPosition::BIT_HAVE_DATA));

    saveThroughTheModel();
    // The first flag is the result expected from loadData(), the other two say which parts are
    // there afterwards. They are independent: the unreadable boundary makes the load fail, yet the
    // guidelines are still delivered.
    struct SCase
    {
        const char* what;
        std::function<void()> change;
        bool loads;
        bool boundary;
        bool guidelines;
    };
    const std::string bnd = folder + "/boundaries.bnd";
    const std::string gln = folder + "/guidelines.gln";
    const SCase cases[] = {
        {"a boundary file that is no keyword file", [&] { std::ofstream(bnd, std::ios::trunc) << "\x01\x02 not data"; },
         false, false, true},
        {"a guideline save cut short: its \"~\" copy is read in place", [&] { fs::rename(gln, gln + "~"); }, true, true,
         true},
        {"a guideline file that is a folder", [&] { fs::remove(gln), fs::create_directory(gln); }, true, true, false},
    };
    for (const SCase& c : cases)
    {
        // A case leaves a renamed file or a folder in a file's place, so each one starts from a
        // newly written set of files.
        fs::remove_all(folder);
        fs::create_directories(folder);
        saveThroughTheModel();
        c.change();
        // Noted after the damage is done: the damaged state itself is what loading must leave
        // alone.
        const auto before = folderState(folder);
        SavedJob job;
        EXPECT_EQ(job.loadData(dir()), c.loads) << c.what;
        EXPECT_EQ(job.haveValidBoundedRegion(), c.boundary) << c.what;
        EXPECT_EQ(job.guidelines() != nullptr, c.guidelines) << c.what;
        EXPECT_EQ(folderState(folder), before) << c.what << ": nothing moved, kept aside or put back";
    }

    // A Job.info that is no complete record gives no record, and says so.
    std::ofstream(folder + "/Job.info") << "<?xml version=\"1.0\"?>\n<JobInfo formatVersion=\"1.0\">\n<ID>x</I";
    SavedJob damaged;
    EXPECT_FALSE(damaged.loadRecord(dir()));
    EXPECT_EQ(damaged.record(), nullptr);
}

// The console's field model, given the same data, is the oracle for where the job lies.
TEST_F(SavedJobRead, ThePlaceOfTheJobIsFoundAsTheFieldModelFindsIt)
{
    using Sets = std::function<std::unique_ptr<CGeoObjectSet>()>;
    // These are factories rather than ready sets because the ownership of a set moves away on use.
    // Each case calls them once for the model and once for the saved job.
    const Sets none = [] { return nullptr; };
    const Sets field = [] { return fieldSet(kE0 + 500, kN0 + 500); };
    const Sets tiny = []
    {
        // 5 x 10 m: no boundary for the console.
        auto s = set(CKeyword::I_FT_BND);
        s->vAppendElement(ring(1, CPolygon::I_SIDE_EXTERIOR, kE0 + 900, kN0, 5, 10));
        return s;
    };
    // The active line is neither the first nor the last, so an expected easting of kE0 + 200 shows
    // that the active flag decides and not the order.
    const Sets lines = []
    {
        auto s = set(CKeyword::I_FT_GLN);
        s->vAppendElement(line<CGuideline>(1, kE0 + 100, kN0 + 10));
        s->vAppendElement(line<CGuideline>(2, kE0 + 200, kN0 + 20, true));
        s->vAppendElement(line<CGuideCurvedAB>(3, kE0 + 300, kN0 + 30));
        return s;
    };
    const Sets curved = []
    {
        auto s = set(CKeyword::I_FT_GLN);
        s->vAppendElement(line<CGuideCurvedAB>(3, kE0 + 300, kN0 + 30));
        return s;
    };
    const Sets circles = []
    {
        auto s = set(CKeyword::I_FT_GLN);
        s->vAppendElement(circle(kE0 + 700, kN0 + 70));
        return s;
    };
    struct SCase
    {
        const char* what;
        Sets boundary, guidelines, guideCircles;
        bool coverage;
        // A negative value means that no position is expected, a positive one is checked to the
        // metre, and 0 means that there must be a position but only the field model says where.
        double east; // expected, to the metre
    };
    const double coverageCentre = 0.0; // from the oracle alone
    // Going down the rows, a stronger source joins or replaces the weaker ones and must win. The
    // field's centre is 500 + 200 / 2 = 600 m east of kE0. Rows with coverage stand last because
    // the loop sprays into the shared model and has no step that removes it.
    const SCase cases[] = {
        {"nothing at all", none, none, none, false, -1},
        {"a guide circle's centre", none, none, circles, false, kE0 + 700},
        {"a curved line's A point before a circle", none, curved, circles, false, kE0 + 300},
        {"the active AB line's A point before a curved line", tiny, lines, circles, false, kE0 + 200},
        {"the field boundary's centre before any line", field, lines, circles, false, kE0 + 600},
        {"the applied area's centre before any line", tiny, lines, circles, true, coverageCentre},
        {"the field boundary before the applied area", field, lines, circles, true, kE0 + 600},
    };
    std::vector<std::uint8_t> coverage;
    for (const SCase& c : cases)
    {
        // The empty vector doubles as the sign that nothing was sprayed yet, so the second
        // coverage row reuses the bytes of the first.
        if (c.coverage && coverage.empty())
        {
            spray();
            model().coveragePart().appliedRegions().serializeKeyFrame(0, std::back_inserter(coverage));
        }
        // All three parts are switched in every round, with null for an absent one, so that no set
        // of the row before stays in the model.
        model().boundariesPart().switchBoundedRegionData(c.boundary(), nullptr);
        model().guidancePart().switchGuidelineData(c.guidelines(), false);
        model().guidancePart().switchGuideCircleData(c.guideCircles(), false);
        // Comes after the switches and before the question, so that the answer rests on this row's
        // data.
        model().clearPointOfInterest();
        const CPosition expected = model().pointOfInterest();

        SavedJob job;
        job.setBoundaries(c.boundary(), nullptr);
        job.setGuidelines(c.guidelines());
        job.setGuideCircles(c.guideCircles());
        if (c.coverage)
            job.appliedRegions().unserialize(0, coverage.begin(), coverage.end(), false, false);
        const CPosition found = job.pointOfInterest();

        // Fatal, because comparing coordinates makes no sense when only one side found a position.
        ASSERT_EQ(found.bTestFlag(CPosition::BIT_HAVE_DATA), expected.bTestFlag(CPosition::BIT_HAVE_DATA)) << c.what;
        EXPECT_EQ(found.bTestFlag(CPosition::BIT_HAVE_DATA), c.east >= 0) << c.what;
        if (!found.bTestFlag(CPosition::BIT_HAVE_DATA))
            continue;
        // Model and saved job work from equal data and must agree almost exactly; the figure in
        // the table is held only to 1 m.
        EXPECT_NEAR(found.dGetEasting(), expected.dGetEasting(), 1e-6) << c.what;
        EXPECT_NEAR(found.dGetNorthing(), expected.dGetNorthing(), 1e-6) << c.what;
        if (c.east > 0)
        {
            EXPECT_NEAR(found.dGetEasting(), c.east, 1.0) << c.what;
        }
    }
}

} // namespace

}  // namespace SavedJobTestFile
