/*
 * Checks CGeoObjectSet both as a container and as the reader and writer of boundary files. The
 * container tests cover the order by class, the IDs and the handing over of objects. The round
 * trip builds a set in memory, writes it, looks at the raw records, reads them into a second set,
 * compares the two and writes again to compare the bytes. The remaining tests put hand-written
 * records behind a header and look at the result code, the error details and what stayed in the
 * set. The UTM zone is static state shared by all of this, so it is reset before coordinates are
 * placed in a new area.
 */
#include "AgData/CAgPointSample.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygonBoundary.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "RecordChecker.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ObjectSetFileTestFile {

using namespace AgDataTest;

namespace
{
// A bare object whose class number can be chosen freely, so that ordering and counting can be
// tested without real geometry. It has no positions and refuses both reading and writing.
class CKind : public CGeoData
{
public:
    explicit CKind(int iClass) : CGeoData(0, 0) { m_iClass = iClass; }
    void vGetExtents(SExtents*, int) const override {}
    unsigned uiGetPosCount() const override { return 0; }
    int iWriteToFile(CAgFile*) override { return I_RES_NO_DATA; }
    int iGetFromFile(CAgFile*) override { return I_RES_NOT_SUPPORTED; }
    std::size_t size() const override { return 0; }
};

class ObjectSet : public ZoneFixture
{
};

std::unique_ptr<CPolygon> polygonWithId(unsigned id)
{
    auto p = std::make_unique<CPolygon>(0, 0);
    p->vSetID(id);
    return p;
}

// Splits at CR LF. Text behind the last line end is dropped, so "a\r\nb" gives only "a".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(text.substr(start, i - start));
    return out;
}

// Reads a file of the type into a new set; the read's result in *piResult.
std::unique_ptr<CGeoObjectSet> readSet(const std::string& path, int type, int* piResult,
                                       CGeoObjectSet::SFileErrorInfo* pstError = nullptr)
{
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(type);
    CGMFile f(path.c_str(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
    *piResult = set->iReadFromFile(&f, 0, pstError);
    // The file is closed and gone before the set is returned, so the set must hold everything it
    // read by itself.
    f.iClose();
    return set;
}
} // namespace

TEST_F(ObjectSet, OrderCountsAndIds)
{
    CGeoObjectSet set(0, 0);
    // Added as 3, 41, 15, 41 and walked as 41, 41, 15, 3: the set sorts by descending class, not
    // by the order of adding.
    for (int c : {3, 41, 15, 41})
        set.vAddElement(std::make_unique<CKind>(c));
    std::vector<int> order;
    for (auto it = set.begin(); it != set.end(); ++it)
        order.push_back(it->eClass());
    EXPECT_EQ(order, (std::vector<int>{41, 41, 15, 3}));
    EXPECT_EQ(set.uiGetObjCount(), 4U);
    EXPECT_EQ(set.uiGetObjCount(41), 2U);
    // The end iterator may be dereferenced; it yields an object of class 0, which lets a caller
    // test the class instead of the iterator.
    EXPECT_EQ(set.end()->eClass(), 0);

    CGeoObjectSet polys(0, 0);
    EXPECT_EQ(polys.uiGetNextID(CGeoData::I_CLASS_POLYGON), 1U);
    polys.vAppendElement(polygonWithId(2));
    polys.vAppendElement(polygonWithId(7));
    // The next ID is the highest one in the class plus 1. With 2 and 7 present it is 8, so gaps
    // are not filled, and the boundaries still start at 1 because each class counts for itself.
    EXPECT_EQ(polys.uiGetNextID(CGeoData::I_CLASS_POLYGON), 8U);
    EXPECT_EQ(polys.uiGetNextID(CGeoData::I_CLASS_BOUNDARY), 1U);

    // Removal hands the object back; the old-style cursor walks by class.
    CGeoData* first = polys.pclGetNextObject(CGeoData::I_CLASS_POLYGON);
    ASSERT_NE(first, nullptr);
    // pclTakeObject passes ownership to the caller, hence the unique_ptr. It also keeps the
    // pointer valid for the second call, which finds nothing in the set and returns null.
    const std::unique_ptr<CGeoData> taken = polys.pclTakeObject(first);
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(polys.pclTakeObject(first), nullptr);
    EXPECT_EQ(polys.uiGetObjCount(CGeoData::I_CLASS_POLYGON), 1U);

    // Two sets treated as one for a while.
    CGeoObjectSet more(0, 0);
    more.vAppendElement(polygonWithId(9));
    // While joined, the other set's polygon 9 counts here too, so the next ID becomes 10. After -=
    // each set is back to one object of its own.
    polys += &more;
    EXPECT_EQ(polys.uiGetObjCount(CGeoData::I_CLASS_POLYGON), 2U);
    EXPECT_EQ(polys.uiGetNextID(CGeoData::I_CLASS_POLYGON), 10U);
    polys -= &more;
    EXPECT_EQ(polys.uiGetObjCount(), 1U);
    EXPECT_EQ(more.uiGetObjCount(), 1U);
}

TEST_F(ObjectSet, EmptySetWritesNothing)
{
    const std::string p = pathOf("empty.bnd");
    CGMFile f(p.c_str(), 0);
    ASSERT_EQ(f.iCreate(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    CGeoObjectSet set(0, 0);
    set.vSetFileType(CKeyword::I_FT_BND);
    // The set is not empty in the sense of its count: it holds a polygon, but one without
    // vertices. That leaves nothing to write, and the result is 400 instead of 0.
    set.vAppendElement(std::make_unique<CPolygon>(0, 0));
    EXPECT_EQ(set.iWriteToFile(&f, true), 400);
}

// Every record kind the set reads and writes, round trip in the hemisphere of the parameter.
class ObjectSetRoundTrip : public ::testing::TestWithParam<std::pair<double, double>>
{
protected:
    void SetUp() override
    {
        // Runs before each parameter, so the southern run does not inherit the zone and hemisphere
        // that the northern one settled on.
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }
};

TEST_P(ObjectSetRoundTrip, EveryRecordKindComesBack)
{
    const auto [lat0, lon0] = GetParam();
    // Places a point by its offset in degrees from the parameter's base point, so the same shapes
    // are laid out in both hemispheres.
    auto near = [&](double dn, double de, float alt = 101.25F) { return atLatLon(lat0 + dn, lon0 + de, alt); };

    CGeoObjectSet set(0, 0);
    set.vSetFileType(CKeyword::I_FT_BND);

    auto plainOwned = std::make_unique<CPolygon>(0, 0);
    // The set takes ownership below. The raw pointer stays valid as long as the set lives and is
    // used at the end to compare the polygon read back with this one.
    auto* plain = plainOwned.get();
    plain->vSetID(set.uiGetNextID(CGeoData::I_CLASS_POLYGON));
    plain->vSetMethod(CGeoData::I_METHOD_MARK);
    plain->vSetSide(CPolygon::I_SIDE_INTERIOR);
    plain->vSetAttribute("pond");
    for (auto [dn, de] : {std::pair{0.0, 0.0}, {0.0, 0.001}, {0.001, 0.001}})
        plain->vAddElement(near(dn, de));
    plain->vClose();
    set.vAddElement(std::move(plainOwned));

    auto boundary = std::make_unique<CPolygonBoundary>(0, 0);
    boundary->vSetID(1);
    boundary->vSetSide(CPolygon::I_SIDE_EXTERIOR);
    for (auto [dn, de] : {std::pair{-0.002, -0.002}, {-0.002, 0.003}, {0.003, 0.003}, {0.003, -0.002}})
    {
        CPosition v = near(dn, de);
        // Of the four corners only (0.003, 0.003) has both offsets above 0, so exactly one vertex
        // carries the flag; the count after reading relies on that.
        if (de > 0.0 && dn > 0.0)
            v.iFlagState(128, CDefine::I_BIT_SET_ON); // "H" vertex
        boundary->vAddElement(v);
    }
    boundary->vClose();
    set.vAddElement(std::move(boundary));

    // Three points for the three forms of the point record: a plain one, one with flag 128 that is
    // written as "$PT__H", and one of version 2 that is written as "$PT__U". The negative altitude
    // of the first checks that the sign survives.
    auto mark = std::make_unique<CAgPoint>(0, 0);
    mark->vSetID(1);
    mark->vSetMethod(CGeoData::I_METHOD_MARK);
    mark->vSetAttribute("HEADLAND START");
    mark->vSetPosition(near(0.0005, 0.0005, -3.5F));
    set.vAddElement(std::move(mark));
    auto flagged = std::make_unique<CAgPoint>(0, 0);
    flagged->vSetID(2);
    CPosition h = near(0.0006, 0.0005);
    h.iFlagState(128, CDefine::I_BIT_SET_ON);
    flagged->vSetPosition(h);
    set.vAddElement(std::move(flagged));
    auto old = std::make_unique<CAgPoint>(0, 0);
    old->vSetID(3);
    old->vSetVersion(2);
    old->vSetPosition(near(0.0007, 0.0005));
    set.vAddElement(std::move(old));

    const std::string p = pathOf("all.bnd");
    {
        CGMFile f(p.c_str(), 0);
        // Both parameter runs use the name all.bnd, so the second may find the file of the first;
        // overwriting has to be switched on before iCreate.
        f.vSetOverwrite(1);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        // The caller frames the data section: start before the set is written, end behind it, and
        // only then is the file closed.
        f.vWriteStartData();
        int progress = 0;
        ASSERT_EQ(set.iWriteToFile(
                      &f, true, [](void* c) { ++*static_cast<int*>(c); }, &progress),
                  0);
        // The callback gets &progress back as its void* and adds 1 for each object written: two
        // polygons and three points make 5.
        EXPECT_EQ(progress, 5);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    EXPECT_RECORDS_VALID(p);

    // Class by class in the order the file type registers them.
    std::vector<std::string> kinds;
    for (const std::string& l : lines(TestEnv::readFile(p)))
        if (l.rfind("$S", 0) == 0 || l.rfind("$PT", 0) == 0)
            kinds.push_back(l.substr(0, 6));
    // The polygon was added first but comes last in the file, so the order of adding plays no part
    // between classes.
    EXPECT_EQ(kinds, (std::vector<std::string>{"$SDATA", "$SPGB_", "$PT___", "$PT__H", "$PT__U", "$SPG__"}));

    int result = -1;
    auto back = readSet(p, CKeyword::I_FT_BND, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(back->uiGetObjCount(), 5U);
    EXPECT_EQ(back->uiGetObjCount(CGeoData::I_CLASS_POINT), 3U);
    // Points by position; polygons compare their areas exactly, which a trip through degrees need
    // not keep to the last bit.
    for (auto it = set.begin(); it != set.end(); ++it)
    {
        if (it->eClass() == CGeoData::I_CLASS_POLYGON)
            continue;
        EXPECT_TRUE(back->bIsAnIdenticalMember(&*it)) << "class " << it->eClass() << " id " << it->uiGetID();
    }

    // The cast gives null if the reader built a plain polygon or something else, so the pointer is
    // checked before use.
    const auto* b = dynamic_cast<const CPolygonBoundary*>(&*back->begin(CGeoData::I_CLASS_BOUNDARY));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(b->iGetSide(), CPolygon::I_SIDE_EXTERIOR);
    int flags = 0;
    for (auto it = b->begin(); it != b->end(); ++it)
        flags += (*it).bTestFlag(128) ? 1 : 0;
    EXPECT_EQ(flags, 1);
    const auto* pg = dynamic_cast<const CPolygon*>(&*back->begin(CGeoData::I_CLASS_POLYGON));
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(pg->uiGetPosCount(), plain->uiGetPosCount());
    // dGetArea is not a const method, hence the const_cast. The tolerance allows for the rounding
    // of the coordinates in the file.
    EXPECT_NEAR(const_cast<CPolygon*>(pg)->dGetArea(), plain->dGetArea(), 1e-3);
    char attr[64];
    pg->vGetAttribute(attr, sizeof attr);
    EXPECT_STREQ(attr, "pond");
    EXPECT_EQ(pg->iGetMethod(), CGeoData::I_METHOD_MARK);
    EXPECT_EQ(pg->iGetSide(), CPolygon::I_SIDE_INTERIOR);
    std::vector<int> versions;
    // An iterator started with a class stays within it and then equals end(), so only the three
    // points are visited although polygons are in the set too.
    for (auto it = back->begin(CGeoData::I_CLASS_POINT); it != back->end(); ++it)
        versions.push_back(it->iGetVersion());
    EXPECT_EQ(versions, (std::vector<int>{3, 3, 2}));
    const auto* m = dynamic_cast<const CAgPoint*>(&*back->begin(CGeoData::I_CLASS_POINT));
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->pcGetAttribute(), "HEADLAND START");
    EXPECT_NEAR(m->clGetPosition().fGetAltitude(), -3.5F, 1e-6);
    // The tolerance is one unit of the seventh decimal of a degree.
    EXPECT_NEAR(m->clGetPosition().dGetLat(), lat0 + 0.0005, 1e-7);

    // Written again, the file is the same.
    const std::string p2 = pathOf("again.bnd");
    CGMFile f2(p2.c_str(), 0);
    f2.vSetOverwrite(1);
    ASSERT_EQ(f2.iCreate(), 0);
    ASSERT_EQ(f2.iOpen(CFileBase::Write), 0);
    f2.vWriteStartData();
    ASSERT_EQ(back->iWriteToFile(&f2, true), 0);
    f2.vWriteEndData();
    f2.iClose();
    // The first trip may round the coordinates, but the second must not change them any further,
    // so the two files have to match byte for byte.
    EXPECT_EQ(TestEnv::readFile(p2), TestEnv::readFile(p));
}

INSTANTIATE_TEST_SUITE_P(Hemispheres, ObjectSetRoundTrip,
                         ::testing::Values(std::pair{52.1234567, 5.7654321}, std::pair{-33.8765432, 151.2345678}));

TEST_F(ObjectSet, FileCutShortReadsEverything)
{
    // A recording stopped by a power loss: no end record, no $EDATA; a point lies inside the
    // cut polygon's lines.
    const std::string p = writeRaw("cut.bnd", header("Quarrowden BND File") +
                                                  "$SDATA\r\n"
                                                  "$SPG__,1,str,unk,\"\"\r\n"
                                                  "$PG___,14046123456.00,45.0000000,7.0000000,0.00,1\r\n"
                                                  "$PG___,14046123456.00,45.0010000,7.0000000,0.00,1\r\n"
                                                  "$EPG__,1\r\n"
                                                  "$SPG__,2,str,unk,\"\"\r\n"
                                                  "$PG___,14046123456.00,45.0000000,7.0010000,0.00,2\r\n"
                                                  "$PT___,14046123456.00,45.0005000,7.0005000,0.00,4,mrk,\"\"\r\n"
                                                  "$PG___,14046123456.00,45.0010000,7.0010000,0.00,2\r\n");
    int result = -1;
    auto set = readSet(p, CKeyword::I_FT_BND, &result);
    // A cut file is not an error: the result is 0, and bIncompleteFile is the only sign that the
    // end is missing.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(set->bIncompleteFile());
    EXPECT_EQ(set->uiGetObjCount(CGeoData::I_CLASS_POLYGON), 2U);
    // The point between the vertices of polygon 2 becomes an object of its own and does not end
    // the polygon around it.
    EXPECT_EQ(set->uiGetObjCount(CGeoData::I_CLASS_POINT), 1U);
    std::vector<int> states;
    for (auto it = set->begin(CGeoData::I_CLASS_POLYGON); it != set->end(); ++it)
        states.push_back(it->eGetState());
    // Polygon 1 has its end record and is closed. Polygon 2 ran into the end of the file and stays
    // partial, so it can be told from a finished one.
    EXPECT_EQ(states, (std::vector<int>{CGeoData::I_DATA_CLOSED, CGeoData::I_DATA_PARTIAL}));
}

TEST_F(ObjectSet, ReadErrors)
{
    struct Case
    {
        const char* records;
        int result;
        int polygons; // left in the set
        int state;    // of the last polygon
        // Counts the position that closing adds: one vertex read and then closed gives 2. State
        // and positions are looked at only where a polygon is left.
        unsigned positions;
    };
    // A refused start (5001) leaves nothing in the set. Once a start was accepted the polygon
    // stays, closed with the vertices read before the fault, or in state NONE when there were none
    // (5000). 5002 is a vertex that cannot be read, 5004 one with another polygon's ID.
    const Case cases[] = {
        // Start record with ID 0: refused, nothing kept.
        {"$SPG__,0,str,unk,\"\"\r\n$PG___,14046123456.00,45.0,7.0,0.00,0\r\n", 5001, 0, 0, 0},
        // Malformed start records: no comma behind the ID, an unknown method.
        {"$SPG__,3;str,unk,\"\"\r\n", 5001, 0, 0, 0},
        {"$SPG__,3,mark,unk,\"\"\r\n", 5001, 0, 0, 0},
        // A vertex of another polygon closes this one with what it has.
        {"$SPG__,3,str,unk,\"\"\r\n$PG___,14046123456.00,45.0000000,7.0000000,0.00,3\r\n"
         "$PG___,14046123456.00,45.0010000,7.0000000,0.00,4\r\n",
         5004, 1, CGeoData::I_DATA_CLOSED, 2},
        // An unreadable vertex, and one too short to be one.
        {"$SPG__,3,str,unk,\"\"\r\n$PG___,14046123456.00,45.0000000,7.0000000,0.00,3\r\n"
         "$PG___,14046123456.00,,,,3\r\n",
         5002, 1, CGeoData::I_DATA_CLOSED, 2},
        {"$SPG__,3,str,unk,\"\"\r\n$PG___,14046123456.00,45.0000000,7.0000000,0.00,3\r\n$PG___,1\r\n", 5002, 1,
         CGeoData::I_DATA_CLOSED, 2},
        // No vertex at all.
        {"$SPG__,3,str,unk,\"\"\r\n$EPG__,3\r\n", 5000, 1, CGeoData::I_DATA_NONE, 0},
    };
    for (const Case& c : cases)
    {
        // The fixture's set-up runs once per test, not once per row, so the zone is reset here.
        CPosition::iUTMZONE = 0;
        const std::string p =
            writeRaw("err.bnd", header("Quarrowden BND File") + "$SDATA\r\n" + c.records + "$EDATA\r\n");
        int result = -1;
        CGeoObjectSet::SFileErrorInfo info;
        auto set = readSet(p, CKeyword::I_FT_BND, &result, &info);
        EXPECT_EQ(result, c.result) << c.records;
        EXPECT_EQ(info.iResult, c.result);
        // The class is reported even for the rows whose start was refused and left no object to
        // ask.
        EXPECT_EQ(info.iClass, CGeoData::I_CLASS_POLYGON);
        EXPECT_EQ(info.uiCount, 1U);
        EXPECT_EQ(set->uiGetObjCount(), static_cast<unsigned>(c.polygons)) << c.records;
        if (c.polygons)
        {
            EXPECT_EQ(set->begin()->eGetState(), c.state) << c.records;
            EXPECT_EQ(set->begin()->uiGetPosCount(), c.positions) << c.records;
        }
    }
}

TEST_F(ObjectSet, NoDataSectionReadsEmpty)
{
    int result = -1;
    auto set = readSet(writeRaw("none.bnd", header("Quarrowden BND File")), CKeyword::I_FT_BND, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(set->uiGetObjCount(), 0U);
    // The version comes from the header as a hundredfold number, "1.4" giving 140, and is known
    // even without a data section.
    EXPECT_EQ(set->iGetFileVersion(), 140);
}

TEST_F(ObjectSet, OldFilesDatesAreCorrected)
{
    int result = -1;
    std::string old = header("Quarrowden BND File");
    // Swaps the version in the header text; the header must contain "1.4", or replace() throws.
    // "1.25" is then read as 125.
    old.replace(old.find("1.4"), 3, "1.25");
    auto oldSet = readSet(writeRaw("old.bnd", old), CKeyword::I_FT_BND, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(oldSet->iGetFileVersion(), 125);
    // 2004 is a leap year: +2 in early February; 1999 is not: +3; +1 in the later bands.
    EXPECT_EQ(oldSet->iFixDate(4040), 4042);
    // A date is the year times 1000 plus the day of the year, so 99040 is day 40 of 1999 and
    // becomes day 43.
    EXPECT_EQ(oldSet->iFixDate(99040), 99043);
    EXPECT_EQ(oldSet->iFixDate(5100), 5101);
    // Days outside the corrected bands stay as they are: day 120, and day 31, the last of January.
    EXPECT_EQ(oldSet->iFixDate(5120), 5120);
    EXPECT_EQ(oldSet->iFixDate(5031), 5031);

    // The correction depends on the version taken from the file that was read: with 1.4 the same
    // date 4040 is left alone.
    auto newSet = readSet(writeRaw("new.bnd", header("Quarrowden BND File")), CKeyword::I_FT_BND, &result);
    EXPECT_EQ(newSet->iFixDate(4040), 4040);
}

}  // namespace ObjectSetFileTestFile
