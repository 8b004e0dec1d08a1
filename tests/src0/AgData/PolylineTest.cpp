/*
 * Checks polylines and application intervals on their way through an object set into a file and
 * back. Objects are built and handed to a set, which writes them as start, vertex and end records;
 * a second set reads the file, and its objects are compared with the first ones. Hand-written
 * files cover what the writer would not produce, such as missing ends, bad IDs and unknown types.
 * The intervals take amount, area and distance from counter readings at start and end, and give
 * them out in a named unit, so the unit table is loaded before each test.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolyline.h"
#include "AgData/CPolylineInterval.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Define/CUOM.h"
#include "RecordChecker.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace PolylineTestFile {

using namespace AgDataTest;

namespace
{
class Polyline : public ZoneFixture
{
protected:
    // The unit table is reached through static functions and so is shared by the tests: it is
    // loaded here after the base set-up and cleared in TearDown, so that no test depends on the
    // one before.
    void SetUp() override
    {
        ZoneFixture::SetUp();
        ASSERT_EQ(CUOM::iLoadDefault(), 0);
    }
    void TearDown() override { CUOM::vClear(); }
};

// The reader's result goes out through piResult and is not checked here, because several tests
// expect an error. The set is returned even then, so that a caller can see what was kept.
std::unique_ptr<CGeoObjectSet> readSet(const std::string& path, int type, int* piResult)
{
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(type);
    CGMFile f(path.c_str(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
    *piResult = set->iReadFromFile(&f, 0, nullptr);
    f.iClose();
    return set;
}

// ASSERT works here because the function returns void, but it leaves just this function: the
// calling test goes on after a failure. The file is closed before return, so the caller can read
// it back at once.
void writeSet(const std::string& path, CGeoObjectSet& set)
{
    CGMFile f(path.c_str(), 0);
    ASSERT_EQ(f.iCreate(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    f.vWriteStartData();
    ASSERT_EQ(set.iWriteToFile(&f, true), 0);
    f.vWriteEndData();
    ASSERT_EQ(f.iClose(), 0);
}

// The polyline is returned open, so that callers can add vertices or change the version before
// they call vClose.
std::unique_ptr<CPolyline> polyline(unsigned id, std::initializer_list<std::pair<double, double>> pts)
{
    auto p = std::make_unique<CPolyline>(0, 0);
    p->vSetID(id);
    for (auto [lat, lon] : pts)
        p->vAddElement(atLatLon(lat, lon, 301.5F));
    return p;
}

// Wraps the records in a complete file: a header whose title names the type, then the section
// markers. Each record must bring its own line end.
std::string data(const char* type, const std::string& records)
{
    return header((std::string("Quarrowden ") + type + " File").c_str()) + "$SDATA\r\n" + records + "$EDATA\r\n";
}
} // namespace

TEST_F(Polyline, RoundTripThroughTheObjectSet)
{
    const std::string p = pathOf("lines.gmf");
    CGeoObjectSet set(0, 0);
    set.vSetFileType(CKeyword::I_FT_GMF);
    std::unique_ptr<CPolyline> aOwned = polyline(1, {{47.1, 6.1}, {47.1005, 6.1005}, {47.101, 6.1}});
    // Ownership moves to the set below, but the polyline is needed later for the comparison and
    // the paste, so a plain pointer is kept. It is valid as long as the set holds the object.
    CPolyline* a = aOwned.get();
    a->vSetAttribute("ditch");
    a->vSetMethod(CGeoData::I_METHOD_MARK);
    a->vClose();
    set.vAppendElement(std::move(aOwned));
    std::unique_ptr<CPolyline> bOwned = polyline(2, {{47.2, 6.2}, {47.2003, 6.2001}});
    CPolyline* b = bOwned.get();
    b->vSetVersion(2);
    b->vClose();
    set.vAppendElement(std::move(bOwned));
    // A vertex recorded without a position keeps its place by its time.
    std::unique_ptr<CPolyline> c = polyline(3, {{47.3, 6.3}});
    CPosition timeOnly;
    timeOnly.vSetTime(timeval{kTime + 5, 0});
    c->vAddElement(&timeOnly);
    c->vAddElement(atLatLon(47.3002, 6.3));
    c->vClose();
    set.vAppendElement(std::move(c));
    writeSet(p, set);
    EXPECT_RECORDS_VALID(p);
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find("$SPL__,1,mrk,\"ditch\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("$SPL_U,2,str,\"\"\r\n"), std::string::npos);
    // The vertex with a time alone: latitude, longitude and height are empty, and the polyline ID
    // 3 follows.
    EXPECT_NE(text.find(",,,,3\r\n"), std::string::npos);

    int result = -1;
    auto back = readSet(p, CKeyword::I_FT_GMF, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(back->uiGetObjCount(CGeoData::I_CLASS_POLYLINE), 3U);
    auto it = back->begin();
    const auto* ra = dynamic_cast<const CPolyline*>(&*it);
    const auto* rb = dynamic_cast<const CPolyline*>(&*++it);
    const auto* rc = dynamic_cast<const CPolyline*>(&*++it);
    ASSERT_TRUE(ra && rb && rc);
    char attr[128];
    ra->vGetAttribute(attr, sizeof attr);
    EXPECT_STREQ(attr, "ditch");
    EXPECT_EQ(ra->iGetMethod(), CGeoData::I_METHOD_MARK);
    EXPECT_EQ(ra->eGetState(), CGeoData::I_DATA_CLOSED);
    // Degrees with seven decimals hold a position to about a centimetre.
    ASSERT_EQ(ra->uiGetPosCount(), a->uiGetPosCount());
    auto j = a->begin();
    for (auto i = ra->begin(); i != ra->end(); ++i, ++j)
    {
        // Rounding to seven decimals shifts a coordinate by at most half of 0.0000001 degrees,
        // about 6 mm on the ground, so 0.02 leaves some room.
        EXPECT_NEAR((*i).dGetEasting(), (*j).dGetEasting(), 0.02);
        EXPECT_NEAR((*i).dGetNorthing(), (*j).dGetNorthing(), 0.02);
    }
    EXPECT_EQ(rb->iGetVersion(), 2);
    EXPECT_FALSE(rb->bHasAttribute());
    ASSERT_EQ(rc->uiGetPosCount(), 3U);
    auto v = rc->begin();
    ++v;
    // The middle vertex comes back as a place holder: it has its time but is not marked as having
    // a position.
    EXPECT_FALSE((*v).bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_EQ((*v).stGetTime().tv_sec, kTime + 5);

    // A paste gets the next polyline ID and the same geometry; identity is by geometry.
    CGeoData* pasted = set.pclPaste(a);
    // IDs 1 to 3 are taken, so the copy gets 4.
    EXPECT_EQ(pasted->uiGetID(), 4U);
    EXPECT_TRUE(static_cast<CPolyline*>(pasted)->bSameGeometry(*a));
    CPolyline moved(*a);
    // Shifts the copy by the way from the first vertex of a to the first of b, so that it matches
    // no member of the set.
    moved.bMoveBy(&*a->begin(), &*b->begin());
    EXPECT_TRUE(set.bIsAnIdenticalMember(&moved) == false);
    // A copy of b under another ID, 9, still counts as identical.
    CPolyline same(*b, 9);
    EXPECT_TRUE(set.bIsAnIdenticalMember(&same));
}

TEST_F(Polyline, ReaderResults)
{
    const std::string v1 = "$PL___,14046123456.00,47.1000000,6.1000000,300.00,1\r\n";
    const std::string v1h = "$PL__H,14046123457.00,47.1001000,6.1000000,300.00,1\r\n";
    // A vertex with ID 9 placed among those of polyline 1, to show that records are matched by ID.
    const std::string other = "$PL___,14046123456.00,47.5000000,6.5000000,300.00,9\r\n";
    struct SCase
    {
        const char* name;
        std::string records;
        int result;
        unsigned count;
        int state;
    };
    // In "whole" the vertex and the end record with ID 9 are passed over, so polyline 1 has 2
    // vertices and is ended by its own record. Running out of records is no error but leaves state
    // 1. A bad vertex or a bad end gives an error and still keeps the vertex read before it, in
    // state 2. With a refused start, or no vertex at all, no polyline is left.
    const SCase cases[] = {
        {"whole", "$SPL__,1,str,\"\"\r\n" + v1 + other + v1h + "$EPL__,9\r\n$EPL__,1\r\n", 0, 2, 2},
        {"cut short", "$SPL__,1,str,\"\"\r\n" + v1 + v1h, 0, 2, 1},
        {"bad vertex", "$SPL__,1,str,\"\"\r\n" + v1 + "$PL___,14046123456.00,47.1,x,300.00,1\r\n", 5002, 1, 2},
        {"bad end", "$SPL__,1,str,\"\"\r\n" + v1 + "$EPL__,0\r\n", 5004, 1, 2},
        {"no vertex", "$SPL__,1,str,\"\"\r\n$EPL__,1\r\n", 5000, 0, 0},
        {"id 0", "$SPL__,0,str,\"\"\r\n" + v1, 5001, 0, 0},
        {"no comma after id", "$SPL__,1str,\"\"\r\n" + v1, 5001, 0, 0},
        {"unknown method", "$SPL__,1,abc,\"\"\r\n" + v1, 5001, 0, 0},
    };
    for (const SCase& c : cases)
    {
        // Resets the static zone so that a case does not inherit it from the file read before.
        CPosition::iUTMZONE = 0;
        const std::string p = writeRaw("r.gmf", data("GMF", c.records));
        int result = -1;
        auto set = readSet(p, CKeyword::I_FT_GMF, &result);
        EXPECT_EQ(result, c.result) << c.name;
        const CGeoData* pl = set->begin(CGeoData::I_CLASS_POLYLINE).pclGet();
        // Without a polyline the pointer is null, which the table writes as count 0 and state 0.
        EXPECT_EQ(pl ? pl->uiGetPosCount() : 0U, c.count) << c.name;
        EXPECT_EQ(pl ? pl->eGetState() : 0, c.state) << c.name;
    }
    // "$PL__H" marks the position.
    const std::string p = writeRaw("h.gmf", data("GMF", cases[0].records));
    int result = -1;
    auto set = readSet(p, CKeyword::I_FT_GMF, &result);
    const auto* pl = dynamic_cast<const CPolyline*>(set->begin().pclGet());
    ASSERT_NE(pl, nullptr);
    auto it = pl->begin();
    EXPECT_FALSE((*it).bTestFlag(128));
    // The same bit, 128, that makes a point's keyword end in H when it is written.
    EXPECT_TRUE((*++it).bTestFlag(128));
}

TEST_F(Polyline, AttributeLimits)
{
    CPolyline p(0, 0);
    p.vSetAttribute(std::string(127, 'a').c_str());
    char out[200];
    p.vGetAttribute(out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(127, 'a'));
    p.vGetAttribute(out, 4);
    EXPECT_STREQ(out, "aaa");
    // Emptied first, so that the check after the quoted text shows that nothing was stored.
    p.vSetAttribute("");
    EXPECT_FALSE(p.bHasAttribute());
    // A quote would end the field early and let the rest read as a record.
    p.vSetAttribute("a\"b");
    EXPECT_FALSE(p.bHasAttribute());
    EXPECT_DEATH(p.vSetAttribute(std::string(128, 'a').c_str()), "128 > iSize");

    // A long attribute in a file is cut, not a reason to stop.
    const std::string f = writeRaw("long.gmf", data("GMF", "$SPL__,1,str,\"" + std::string(200, 'b') +
                                                               "\"\r\n$PL___,14046123456.00,47.1000000,6.1000000,"
                                                               "300.00,1\r\n$EPL__,1\r\n"));
    int result = -1;
    auto set = readSet(f, CKeyword::I_FT_GMF, &result);
    ASSERT_EQ(result, 0);
    // The setter aborts at 128 characters, while the reader shortens 200 to the 127 that fit.
    set->begin()->vGetAttribute(out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(127, 'b'));
}

TEST_F(Polyline, IntervalRecordsAndAmounts)
{
    const std::string p = pathOf("applied.rcd");
    CGeoObjectSet set(0, 0);
    set.vSetFileType(CKeyword::I_FT_RCD);
    auto iv = std::make_unique<CPolylineInterval>(0, 0);
    iv->vSetID(4);
    iv->vSetType(CPolylineInterval::I_TYPE_SESSION);
    CPosition a = atLatLon(47.1, 6.1), b = atLatLon(47.11, 6.1);
    // The members are amount, distance and area, in that order. The written records use another
    // order: amount, area, distance.
    const CPolylineInterval::SApplicationState start{12.5, 30.0, 100.0}, end{40.25, 830.0, 350.0};
    iv->vSetApplicationState(&start, &a);
    // With a start but no end there is no difference to report yet, so the area is 0.
    EXPECT_EQ(iv->dGetArea("sq meters"), 0.0);
    iv->vSetApplicationState(&end, &b);
    // The end state closes the interval; no vClose is needed.
    EXPECT_EQ(iv->eGetState(), CGeoData::I_DATA_CLOSED);
    // The values are end minus start: 350 - 100 = 250 for the area, 830 - 30 = 800 for the
    // distance and 40.25 - 12.5 = 27.75 for the amount. The distance comes from the counters: the
    // two positions are about 1.1 km apart.
    EXPECT_DOUBLE_EQ(iv->dGetArea("sq meters"), 250.0);
    EXPECT_DOUBLE_EQ(iv->dGetDistance("meters"), 800.0);
    EXPECT_DOUBLE_EQ(iv->dGetAmount("liters"), 27.75);
    set.vAppendElement(std::move(iv));
    writeSet(p, set);
    EXPECT_RECORDS_VALID(p);
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find("$SPLI_,4,mrk,12.5000,100.00,30.0,\"SESSION\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("$EPLI_,4,40.2500,350.00,830.0\r\n"), std::string::npos);

    int result = -1;
    auto back = readSet(p, CKeyword::I_FT_RCD, &result);
    ASSERT_EQ(result, 0);
    const auto* r = dynamic_cast<const CPolylineInterval*>(back->begin(CGeoData::I_CLASS_INTERVAL).pclGet());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->iGetType(), CPolylineInterval::I_TYPE_SESSION);
    EXPECT_EQ(r->uiGetPosCount(), 2U);
    EXPECT_DOUBLE_EQ(r->dGetArea("sq meters"), 250.0);
    EXPECT_DOUBLE_EQ(r->dGetAmount("liters"), 27.75);
}

TEST_F(Polyline, IntervalWithoutGps)
{
    const std::string f = writeRaw("nogps.rcd", data("RCD", "$SPLI_,2,mrk,0.0000,0.00,0.0,\"NO GPS\"\r\n"
                                                            "$PL___,14046123456.00,,,,2\r\n"
                                                            "$PL___,14046123556.00,,,,2\r\n"
                                                            "$EPLI_,2,10.0000,500.00,0.0\r\n"));
    int result = -1;
    auto set = readSet(f, CKeyword::I_FT_RCD, &result);
    ASSERT_EQ(result, 0);
    auto* r = dynamic_cast<CPolylineInterval*>(set->begin().pclGet());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->bNoGps());
    // Both vertex records lack coordinates and are not kept as positions. The area still works,
    // since it rests on the counters: 500 - 0.
    EXPECT_EQ(r->uiGetPosCount(), 0U);
    CPosition* pos = nullptr;
    EXPECT_EQ(r->uiGetNextPosition(&pos), 0U);
    EXPECT_EQ(r->iGetType(), CPolylineInterval::I_TYPE_NO_GPS);
    EXPECT_DOUBLE_EQ(r->dGetArea("sq meters"), 500.0);

    // An unknown interval type has nothing to count against.
    const std::string g = writeRaw("bad.rcd", data("RCD", "$SPLI_,2,mrk,0.0000,0.00,0.0,\"OTHER\"\r\n"));
    // The first set is destroyed here, so r, which points into it, must not be used from here on.
    set = readSet(g, CKeyword::I_FT_RCD, &result);
    EXPECT_EQ(result, 5001);
}

TEST_F(Polyline, IntervalAmountsAndMisuse)
{
    CPolylineInterval iv(0, 0);
    CPosition a = atLatLon(47.1, 6.1);
    iv.vSetAmount(-1.0, &a); // no state recorded below 0
    EXPECT_FALSE(iv.bStartSet());
    CPolylineInterval jv(0, 0);
    const CPolylineInterval::SApplicationState start{5.0, 0.0, 0.0};
    jv.vSetApplicationState(&start, &a);
    EXPECT_TRUE(jv.bStartSet());
    // 5.0 equals the start amount. An end must lie above it, so none is recorded and the amount
    // stays 0.
    jv.vSetAmount(5.0, nullptr); // not larger than the start amount
    EXPECT_FALSE(jv.bEndSet());
    EXPECT_EQ(jv.dGetAmount("liters"), 0.0);

    EXPECT_DEATH(iv.vSetType(4), "0");
    // The abort above happened in a child process, so iv has no type yet and accepts one. A second
    // type is refused, because the attribute is then already set.
    iv.vSetType(CPolylineInterval::I_TYPE_HANDGUN);
    EXPECT_DEATH(iv.vSetType(1), "nullptr == pcAttribute");
    // An area cannot be given in a unit of length.
    EXPECT_DEATH((void)iv.dGetArea("meters"), "CUOM::iCompatible");
}

}  // namespace PolylineTestFile
