/*
 * Checks the position list behind polygons and open paths: reading it through cursors and
 * iterators, measuring it, and changing it by appending, removing, copying and moving. One cursor
 * hands out positions and another hands out coordinates for drawing; in these tests both return a
 * number counted from 1, and 0 at the end. The distance tests include segments at UTM magnitudes,
 * where rounding matters.
 */
#include "AgData/CPolygon.h"
#include "AgDataTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GeoDataSetTestFile {

using namespace AgDataTest;

namespace
{
class GeoDataSet : public ZoneFixture
{
};

// A plain open path: a polygon that is never closed.
CPolygon path(std::initializer_list<std::pair<double, double>> pts)
{
    CPolygon p(0, 0);
    for (auto [x, y] : pts)
        p.vAddElement(at(x, y));
    return p;
}
} // namespace

TEST_F(GeoDataSet, CursorsHandOutEveryPositionOnce)
{
    CPolygon p = path({{0, 0}, {3, 4}, {3, 10}});
    CPosition* pos = nullptr;
    EXPECT_EQ(p.uiGetNextPosition(&pos), 1U);
    EXPECT_EQ(p.uiGetNextPosition(&pos), 2U);
    EXPECT_EQ(p.uiGetNextPosition(&pos), 3U);
    EXPECT_EQ(pos->stGetXY(), xy(3, 10));
    EXPECT_EQ(p.uiGetNextPosition(&pos), 0U);
    p.vRewindPosPtr();
    EXPECT_EQ(p.uiGetNextPosition(&pos), 1U);

    double e = 0, n = 0;
    EXPECT_EQ(p.uiGetNextPosToDraw(e, n), 1U);
    EXPECT_EQ(p.uiGetNextPosToDraw(e, n), 2U);
    // Stepping back makes the draw cursor hand out its latest point again, so number 2 at (3, 4)
    // comes twice.
    p.vStepBackDraw();
    EXPECT_EQ(p.uiGetNextPosToDraw(e, n), 2U);
    EXPECT_EQ(xy(e, n), xy(3, 4));
    EXPECT_EQ(p.uiGetNextPosToDraw(e, n), 3U);
    EXPECT_EQ(p.uiGetNextPosToDraw(e, n), 0U);

    // Iterators both ways, from the end to the last position.
    auto it = p.end();
    --it;
    EXPECT_EQ((*it).stGetXY(), xy(3, 10));
    // The two segments are 5 (a 3-4-5 triangle) and 6 long.
    EXPECT_DOUBLE_EQ(p.dGetLength(), 11.0);
}

TEST_F(GeoDataSet, DistancesAndExtents)
{
    CPolygon one = path({{5, 7}});
    CGeoData::SExtents x;
    one.vGetExtents(&x, 0);
    EXPECT_EQ(x.dNorth, 7.0);
    EXPECT_EQ(x.dSouth, 7.0);
    EXPECT_EQ(x.dWest, 5.0);
    EXPECT_EQ(x.dEast, 5.0);

    CPolygon seg = path({{0, 0}, {10, 10}});
    // The foot of the perpendicular lies past (10, 10), so the distance is taken to that end: 3
    // across and 4 up give 5.
    EXPECT_NEAR(seg.dGetDist(13, 14), 5.0, 1e-12); // beyond the end
    EXPECT_NEAR(seg.dGetDist(10, 0), std::sqrt(50.0), 1e-12);
    CPolygon three = path({{0, 0}, {5, 0}, {10, 0}});
    // Without flags every vertex counts, and (5, 0) is 1 away. The first flag admits the first
    // vertex and the second flag the last one: with both set, either end is sqrt(25 + 1) away.
    // With only the first set, (9, 0) is 9 from the start although the last vertex is just 1 away.
    EXPECT_DOUBLE_EQ(three.dGetVertexDist(5, 1, false, false), 1.0);
    EXPECT_DOUBLE_EQ(three.dGetVertexDist(5, 1, true, true), std::sqrt(26.0));
    EXPECT_DOUBLE_EQ(three.dGetVertexDist(9, 0, true, false), 9.0);
    three.vGetExtents(&x, 0);
    EXPECT_EQ(x.dEast, 10.0);
    EXPECT_EQ(x.dWest, 0.0);

    // A position without coordinates is counted, not measured.
    CPolygon gap = path({{0, 0}});
    gap.vAddElement(CPosition());
    gap.vAddElement(at(0, 5));
    EXPECT_EQ(gap.uiGetPosCount(), 3U);
    // The length joins the neighbours of the gap, from northing 0 straight to 5.
    EXPECT_DOUBLE_EQ(gap.dGetLength(), 5.0);
    gap.vGetExtents(&x, 0);
    EXPECT_EQ(x.dSouth, 0.0);
    EXPECT_EQ(x.dNorth, 5.0);
}

TEST_F(GeoDataSet, RemoveLastThenAppend)
{
    CPolygon p = path({{0, 0}, {0, 3}, {0, 10}});
    CPosition* pos = nullptr;
    // Runs the cursor to the end, so that it stands behind the position removed next.
    while (p.uiGetNextPosition(&pos))
    {
    }
    p.vRemoveLast();
    EXPECT_EQ(p.uiGetPosCount(), 2U);
    EXPECT_DOUBLE_EQ(p.dGetLength(), 3.0);
    p.vAddElement(at(4, 3));
    std::vector<xy> got;
    for (auto it = p.begin(); it != p.end(); ++it)
        got.push_back((*it).stGetXY());
    EXPECT_EQ(got, (std::vector<xy>{{0, 0}, {0, 3}, {4, 3}}));
    EXPECT_DOUBLE_EQ(p.dGetLength(), 7.0);
    // Losing its position sends the cursor back to the start, so the next one handed out is number
    // 1.
    EXPECT_EQ(p.uiGetNextPosition(&pos), 1U); // the cursor stood behind the removed one
    p.vRemoveLast();
    p.vRemoveLast();
    p.vRemoveLast();
    EXPECT_EQ(p.uiGetPosCount(), 0U);
    // Removing from an empty list does nothing, and the list can be filled again afterwards.
    p.vRemoveLast();
    p.vAddElement(at(1, 1));
    EXPECT_EQ(p.pclFirstPosition()->stGetXY(), xy(1, 1));
}

TEST_F(GeoDataSet, ThinnedAppend)
{
    CPolygon p(0, 0);
    for (int i = 0; i < 6; ++i)
    {
        const CPosition c = at(i, 0);
        // Points 0 and 1 are taken; points 2 to 5 continue the same straight line and are refused.
        EXPECT_EQ(p.bAddIfTurned(&c, 0.5F), i < 2) << i;
    }
    // Leaves the line y = 0 by 0.6, with 0.5 passed as the limit, so it becomes the third stored
    // position.
    const CPosition off = at(6, 0.6);
    EXPECT_TRUE(p.bAddIfTurned(&off, 0.5F));
    EXPECT_FALSE(p.bAddIfTurned(&off, 0.5F)); // a repeat
    EXPECT_EQ(p.uiGetPosCount(), 3U);
}

TEST_F(GeoDataSet, CopyKeepsCursorsAndMovesMoveEverything)
{
    CPolygon p = path({{0, 0}, {3, 4}, {3, 10}});
    p.vSetID(5);
    CPosition* pos = nullptr;
    p.uiGetNextPosition(&pos);
    const CGeoDataSet& base = p;
    CPolygon copy(p, 5);
    EXPECT_EQ(copy.uiGetPosCount(), 3U);
    EXPECT_EQ(copy.eGetState(), CGeoData::I_DATA_CLOSED);

    // A shift of 1 east and 2 south: the north edge goes from 10 to 8 and the west edge from 0 to
    // 1. A shift of zero returns false.
    const CPosition from = at(0, 0), to = at(1, -2);
    EXPECT_TRUE(p.bMoveBy(&from, &to));
    EXPECT_FALSE(p.bMoveBy(&from, &from));
    CGeoData::SExtents x;
    p.vGetExtents(&x, 0);
    EXPECT_EQ(x.dNorth, 8.0);
    EXPECT_EQ(x.dWest, 1.0);
    EXPECT_TRUE(p.bMoveAlong(0.0, 2.0)); // north
    p.vGetExtents(&x, 0);
    EXPECT_NEAR(x.dNorth, 10.0, 1e-9);
    (void)base;

    CPolygon empty(0, 0);
    EXPECT_FALSE(empty.bMoveAlong(0.0, 2.0));
    EXPECT_EQ(empty.iGetAltitudeRange(nullptr), CGeoData::I_RES_NOT_SUPPORTED);
    // Measuring to an empty list stops the program, whereas moving one merely returns false.
    EXPECT_DEATH(empty.dGetDist(0, 0), "uiCount");
}

// At UTM magnitudes a nearly north-south segment has eastings a few units in the last place
// apart: its slope is huge and an intercept from it loses every digit.
TEST_F(GeoDataSet, DistanceToANearlyVerticalSegmentAtUtmMagnitudes)
{
    const double e = 500000.0;
    // Two representable steps above e, about 1.2e-10 m, which gives the 100 m segment a slope near
    // 9e11.
    const double e2 = std::nextafter(std::nextafter(e, 1e9), 1e9);
    struct Case
    {
        double x1, x2; // eastings of the two ends, northings 5000000 and 5000100
        double px, py;
        double expected;
    };
    const Case cases[] = {
        {e, e2, e + 10.0, 5000050.0, 10.0}, // beside the middle
        {e2, e, e - 3.5, 5000001.0, 3.5},   // the other way round, other side
        {e, e2, e + 4.0, 5000103.0, 5.0},   // beyond the north end: to the end
        {e, e2, e, 5000040.0, 0.0},         // on it
    };
    for (const Case& c : cases)
    {
        CPolygon p(0, 0);
        const CPosition a = at(c.x1, 5000000.0), b = at(c.x2, 5000100.0);
        // Exact equality is needed: if the position rounded the easting, the two ends could
        // coincide in x and the case would no longer test a steep slope.
        ASSERT_EQ(a.dGetEasting(), c.x1);
        ASSERT_EQ(b.dGetEasting(), c.x2);
        p.vAddElement(&a);
        p.vAddElement(&b);
        EXPECT_NEAR(p.dGetDist(c.px, c.py), c.expected, 1e-6) << c.px << " " << c.py;
    }
}

}  // namespace GeoDataSetTestFile
