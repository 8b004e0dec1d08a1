/*
 * Checks the polygon's measures, its inside tests, its attribute rules, the boundary that closes
 * itself, and the rate region decision built on a polygon. Most shapes are small squares in plane
 * coordinates, so areas and edges can be worked out by hand. Positions are added in order and the
 * shape is then closed, which repeats the first position at the end; counts and the rate region
 * depend on that extra position. A boundary also carries a shadow, a simplified outline, and which
 * of the two answers an inside test depends on how the boundary was recorded.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygonARM.h"
#include "AgData/CPolygonBoundary.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"

#include <cmath>
#include <gtest/gtest.h>

namespace PolygonTestFile {

using namespace AgDataTest;

namespace
{
class Polygon : public ZoneFixture
{
};

// Adds the corners in the order given, which sets the orientation. The shape stays open until the
// caller closes it.
void addAll(CPolygon& p, std::initializer_list<std::pair<double, double>> pts)
{
    for (auto [x, y] : pts)
        p.vAddElement(at(x, y));
}
} // namespace

TEST_F(Polygon, SquareMeasures)
{
    CPolygon sq(0, 0);
    EXPECT_EQ(sq.eGetState(), CGeoData::I_DATA_NONE);
    EXPECT_EQ(sq.iGetMethod(), 1);
    EXPECT_EQ(sq.iGetVersion(), 3);
    EXPECT_EQ(sq.eClass(), CGeoData::I_CLASS_POLYGON);
    addAll(sq, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_DOUBLE_EQ(sq.dGetArea(), 100.0); // open: with the closing edge
    sq.vClose();
    // Four corners and the repeated first one make 5.
    EXPECT_EQ(sq.uiGetPosCount(), 5U);
    EXPECT_DOUBLE_EQ(sq.dGetArea(), 100.0);
    EXPECT_EQ(sq.iGetOrientation(), CPolygon::I_COUNTER_CLOCKWISE);
    EXPECT_DOUBLE_EQ(sq.dGetPerimeter(), 40.0);
    EXPECT_EQ(sq.pstGetLowestVertex()->clPosition.stGetXY(), xy(0, 0));
    EXPECT_EQ(sq.pstGetBeforeLowest()->clPosition.stGetXY(), xy(0, 0)); // the repeated first position
    // A buffer of width 1 adds a strip along the perimeter, 40 * 1, and four quarter circles at
    // the corners, together pi * 1 * 1.
    EXPECT_NEAR(sq.dGetAreaWithBuffer(1.0), 100.0 + 40.0 + 3.141592653589793, 1e-12);

    CPolygon cw(0, 0);
    addAll(cw, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    cw.vClose();
    EXPECT_EQ(cw.iGetOrientation(), CPolygon::I_CLOCKWISE);
    // The area is positive for either orientation; the direction is told by iGetOrientation alone.
    EXPECT_DOUBLE_EQ(cw.dGetArea(), 100.0);
    // Both squares have the same corners in opposite order, so the comparison must not depend on
    // order.
    EXPECT_TRUE(sq.bSameVertexSet(&cw));
}

TEST_F(Polygon, InsideTestsOnEdgesAndVertices)
{
    CPolygon sq(0, 0);
    addAll(sq, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    sq.vClose();
    struct Case
    {
        double x, y;
        int inside;
    };
    // East and north edges count as inside, west and south edges as outside. Of two squares side
    // by side, a point on the shared edge thus belongs to exactly one: (10, 5) is in this square
    // and on the excluded west edge of its eastern neighbour. At a corner the excluded edge wins,
    // so (10, 0) is outside.
    const Case cases[] = {
        {5, 5, 1},         {15, 5, 0},        {5, 15, 0}, {-1, 5, 0}, {5, -1, 0}, // inside, and outside by the extents
        {10, 5, 1},        {5, 10, 1},                                            // east and north edges
        {0, 5, 0},         {5, 0, 0},                                             // west and south edges
        {10, 10, 1},       {0, 0, 0},         {10, 0, 0}, {0, 10, 0},             // vertices
        {9.999, 9.999, 1}, {0.001, 0.001, 1},
    };
    for (const Case& c : cases)
    {
        const CPosition p = at(c.x, c.y);
        EXPECT_EQ(sq.iInsideWN(&p), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(sq.iInsideLineCrossing(&p), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(sq.iInside(&p), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(Polygon, WindingAndEvenOddDifferOnASquareTracedTwice)
{
    CPolygon twice(0, 0);
    addAll(twice, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
    twice.vClose();
    const CPosition centre = at(5, 5);
    // The outline runs round the centre twice, so the winding number is not zero and the point is
    // inside. A ray from the centre crosses the outline twice, an even count, which the crossing
    // test takes as outside.
    EXPECT_EQ(twice.iInsideWN(&centre), 1);
    EXPECT_EQ(twice.iInsideLineCrossing(&centre), 0);
}

TEST_F(Polygon, AttributesAreBoundedAndQuotable)
{
    CPolygon p(0, 0);
    char out[200];
    p.vSetAttribute("Field 7");
    // The size includes the terminating zero, so 4 leaves room for three characters.
    p.vGetAttribute(out, 4);
    EXPECT_STREQ(out, "Fie");
    // Characters that would end the field or the record are refused; the old text stays.
    p.vSetAttribute("x\",\"y");
    p.vSetAttribute("x\r\n$EDATA");
    p.vGetAttribute(out, sizeof out);
    EXPECT_STREQ(out, "Field 7");
    // This text is not refused like the two above: the read gives an empty string, not the old
    // "Field 7".
    p.vSetAttribute("0 hidden");
    p.vGetAttribute(out, sizeof out);
    EXPECT_STREQ(out, "");
    p.vSetAttribute("");
    EXPECT_DEATH(p.vSetAttribute(std::string(128, 'a').c_str()), "128 > iSize");
}

TEST_F(Polygon, BoundaryClosesItselfBackAtTheStart)
{
    CPolygonBoundary b(0, 0);
    b.vSetAutoClose(1, 15.0, 10.0);
    // Round a square of 100 m sides, one position a metre.
    std::vector<xy> path;
    for (int i = 0; i < 100; ++i)
        path.emplace_back(i, 0);
    for (int i = 0; i < 100; ++i)
        path.emplace_back(100, i);
    for (int i = 0; i < 100; ++i)
        path.emplace_back(100 - i, 100);
    for (int i = 0; i < 100; ++i)
        path.emplace_back(0, 100 - i);
    std::size_t closedAt = 0;
    // The state is tested before each position is added, so nothing follows the one that closed
    // the boundary and closedAt is its index. (0, 9) has index 300 + 91 = 391. The position before
    // it, (0, 10), is exactly 10 m from the start and does not close it yet.
    for (std::size_t i = 0; i < path.size() && b.eGetState() != CGeoData::I_DATA_CLOSED; ++i)
    {
        b.vAddElement(at(path[i].x, path[i].y));
        closedAt = i;
    }
    ASSERT_EQ(b.eGetState(), CGeoData::I_DATA_CLOSED);
    // (0, 9) is the first position within 10 m of the start on the way back.
    EXPECT_EQ(path[closedAt], xy(0, 9));
    // Closing switches the automatic close off.
    EXPECT_FALSE(b.bAutoCloseOn());
    ASSERT_NE(b.pclGetShadow(), nullptr);
    EXPECT_EQ(b.pclGetShadow()->eGetState(), CGeoData::I_DATA_CLOSED);
    // The shadow keeps only the corners of the straight sides.
    EXPECT_LT(b.pclGetShadow()->uiGetPosCount(), 12U);
    EXPECT_NEAR(b.dGetArea(), const_cast<CPolygon*>(b.pclGetShadow())->dGetArea(), 200.0);
}

TEST_F(Polygon, ReadBoundaryAnswersWithShadowOnlyWhenStreamed)
{
    // An east edge in steps of about 3 m with a bump of 0.3 m that the 0.5 m shadow smooths away.
    std::vector<std::string> vertices = {"45.0000000,7.0000000"};
    for (int i = 0; i <= 33; ++i)
    {
        char v[64];
        // At latitude 45 the extra 0.000004 degrees of longitude are about 0.3 m, and 0.00003
        // degrees of latitude are about 3.3 m.
        std::snprintf(v, sizeof v, "%.7f,%.7f", 45.0 + 0.00003 * i, i == 15 ? 7.001004 : 7.001);
        vertices.push_back(v);
    }
    vertices.push_back("45.0010000,7.0010000");
    vertices.push_back("45.0010000,7.0000000");
    for (const char* method : {"str", "mrk"})
    {
        // The zone is static and outlives a pass, so it is reset to let both files be read from
        // the same starting state.
        CPosition::iUTMZONE = 0;
        std::string body = header("Quarrowden BND File") + "$SDATA\r\n$SPGB_,1," + method + ",ext,\"\"\r\n";
        for (const std::string& v : vertices)
            body += "$PG___,14046123456.00," + v + ",0.00,1\r\n";
        body += "$EPGB_,1\r\n$EDATA\r\n";
        CGMFile f(writeRaw("notch.bnd", body).c_str(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
        CGeoObjectSet set(0, 0);
        set.vSetFileType(CKeyword::I_FT_BND);
        ASSERT_EQ(set.iReadFromFile(&f, 0, nullptr), 0);
        auto* b = const_cast<CPolygonBoundary*>(dynamic_cast<const CPolygonBoundary*>(&*set.begin()));
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->pclGetShadow(), nullptr);
        EXPECT_EQ(b->iGetSide(), CPolygon::I_SIDE_EXTERIOR);
        // In the bump: inside the outline, outside the shadow.
        const CPosition tip = atLatLon(45.00045, 7.0010015);
        const int outline = b->iInsideWN(&tip);
        const int shadow = const_cast<CPolygon*>(b->pclGetShadow())->iInside(&tip);
        // If both outlines gave the same answer, the check below could not tell which of them
        // iInside had used.
        ASSERT_NE(outline, shadow);
        EXPECT_EQ(b->iInside(&tip), std::string(method) == "str" ? shadow : outline) << method;
    }
}

TEST_F(Polygon, RateRegionDecision)
{
    CPolygon sq(0, 0);
    addAll(sq, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    sq.vClose();
    CPolygonARM arm(&sq);
    EXPECT_EQ(arm.eClass(), CGeoData::I_CLASS_POLYGON_ARM);
    // From the edge point (10, 5), a step of 1 in x either way gives 9 and 11, on both sides of
    // the east edge. From (5, 5) and (20, 5) both steps stay on one side.
    const CPolygonARM::SPointDouble offset{1.0, 0.0};
    int straddle = 0;
    const CPosition inside = at(5, 5), edge = at(10, 5), outside = at(20, 5);
    EXPECT_EQ(arm.iDecideInOut(&outside, 1, offset, &straddle), 1);
    EXPECT_EQ(arm.iDecideInOut(&inside, 1, offset, &straddle), 2);
    EXPECT_EQ(straddle, 0);
    // Test points on both sides: the state stays, straddling is told.
    EXPECT_EQ(arm.iDecideInOut(&edge, 1, offset, &straddle), 2);
    EXPECT_EQ(straddle, 1);
    // Cleared so that the next check shows the flag being set by the next call and not left over.
    straddle = 0;
    EXPECT_EQ(arm.iDecideInOut(&edge, 2, offset, &straddle), 1);
    EXPECT_EQ(straddle, 1);
    EXPECT_EQ(arm.iDecideInOut(&outside, 1, offset, nullptr), 1);
    // The same point and second argument gave 2 above; without a place to report straddling the
    // answer is 1.
    EXPECT_EQ(arm.iDecideInOut(&edge, 1, offset, nullptr), 1);

    // Two corners and the closing repeat make 3 positions, one short of the more than 3 that are
    // required. A real triangle would have 4.
    CPolygon tri(0, 0);
    addAll(tri, {{0, 0}, {10, 0}});
    tri.vClose();
    // Braces are needed: as a statement, CPolygonARM(&tri) would declare a reference named tri.
    EXPECT_DEATH(CPolygonARM{&tri}, "uiGetPosCount\\(\\) > 3");
}

}  // namespace PolygonTestFile
