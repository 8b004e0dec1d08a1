/*
 * Checks plane geometry for guidance: headings, offsets, distances from positions to lines, window
 * sizes and the clipping of lines to a window. Points and lines are used directly; the test that
 * needs CPosition gets it from posAt, which sets up the shared working zone on first use. The
 * clipping cases run from a table, each with a fresh list, because vGetGuideSegments adds to the
 * list it is given.
 */
#include "Geodetic/GuideGeometry.h"
#include "Geometry/Guide/GuideSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace GuideGeometryTestFile {

using namespace Guidance;

namespace
{
constexpr double kPi = std::numbers::pi;

CPosition posAt(double x, double y)
{
    CPosition p;
    CPosition::SUTMPos u;
    u.dEasting = x;
    u.dNorthing = y;
    // A working zone must exist before UTM positions can be set.
    if (!CPosition::bUTMValid())
    {
        CPosition seed;
        // Latitude comes first. The seed is thrown away, but setting it fixes the static working
        // zone, here 14, for the rest of the process.
        seed.vSetLatLonPos(CPosition::SLatLonPos(38.4, -98.6, 0.0F, timeval{}));
    }
    p.vSetUTMPos(u);
    return p;
}
} // namespace

TEST(GuideGeometry, HeadingsOffsetsAndPerpendiculars)
{
    // Headings are counted from east, anticlockwise: north is pi / 2 and west is pi.
    EXPECT_DOUBLE_EQ(dHeadingBetween(0, 0, 0, 5), kPi / 2);
    EXPECT_DOUBLE_EQ(dHeadingBetween(line(1, 1, 0, 1)), kPi);

    // Mode 1 takes a mathematical angle, any other a compass bearing.
    const xy n = stParallelOffsetPoint(xy(0, 0), kPi / 2, 1, 1);
    EXPECT_NEAR(n.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(n.y, 1);
    const xy e = stParallelOffsetPoint(xy(0, 0), kPi / 2, 1, 0);
    EXPECT_DOUBLE_EQ(e.x, 1);
    EXPECT_NEAR(e.y, 0, 1e-15);

    // The result starts at the point, turns left of the line and is as long as the line: north for
    // 5 becomes west for 5.
    const line l = stPerpendicularSegment(xy(0, 0), line(0, 0, 0, 5));
    EXPECT_EQ(l.stP1, xy(0, 0));
    EXPECT_NEAR(l.stP2.x, -5, 1e-12);
    EXPECT_NEAR(l.stP2.y, 0, 1e-12);
    const line m = stPerpendicularSegment(xy(1, 1), line(0, 0, 3, 0)); // to the left of east is north
    EXPECT_NEAR(m.stP2.x, 1, 1e-12);
    EXPECT_NEAR(m.stP2.y, 4, 1e-12);
}

TEST(GuideGeometry, DistancesOverPositions)
{
    const CPosition a = posAt(500000, 4000000);
    const CPosition b = posAt(500010, 4000000);
    EXPECT_DOUBLE_EQ(dPositionDistance(a, b), 10);

    const SDistPrecomputes s = stMakePrecomputes(a, b);
    // The sign tells the side: from a to b is east, so 2 m north, on the left, is +2.
    EXPECT_DOUBLE_EQ(dLineValueAtPos(posAt(500005, 4000002), s), 2);
    EXPECT_DOUBLE_EQ(dLineValueAtPos(posAt(500005, 3999998), s), -2);

    struct Case
    {
        xy p;
        xy nearest;
        double d2;
    };
    // d2 is the squared distance. The second point is 3 west and 4 north of the start, so 9 + 16 =
    // 25; its foot on the endless line would lie outside the segment.
    const Case cases[] = {
        {xy(500004, 4000003), xy(500004, 4000000), 9},  // beside the segment
        {xy(499997, 4000004), xy(500000, 4000000), 25}, // before its start: clamped
        {xy(500013, 3999996), xy(500010, 4000000), 25}, // past its end: clamped
    };
    for (const Case& c : cases)
    {
        xy nearest;
        EXPECT_NEAR(dSegmentDistance2(a, b, c.p, nearest), c.d2, 1e-6);
        EXPECT_NEAR(nearest.x, c.nearest.x, 1e-9);
        EXPECT_NEAR(nearest.y, c.nearest.y, 1e-9);
    }
}

TEST(GuideGeometry, WindowSizes)
{
    // Length is the side from the first corner to the second, depth the side from the second to
    // the third: 30 and 40, and so 50 across.
    const CWindow w(xy(0, 0), xy(0, 30), xy(40, 30), xy(40, 0));
    EXPECT_DOUBLE_EQ(w.dLength(), 30);
    EXPECT_DOUBLE_EQ(w.dDepth(), 40);
    EXPECT_DOUBLE_EQ(w.dDiagonal(), 50);
    const auto box = w.stBoundingBox();
    EXPECT_EQ(box.minX, 0);
    EXPECT_EQ(box.maxX, 40);
    EXPECT_EQ(box.maxY, 30);
}

TEST(GuideGeometry, GuideSegmentsClippedToTheWindow)
{
    // Centred on the axis (0,0)-(0,10), 4 wide.
    const CWindow w(xy(-2, 0), xy(-2, 10), xy(2, 10), xy(2, 0));
    struct Case
    {
        const char* what;
        line l;
        bool bInfinite;
        bool bAny;
        line expect;
    };
    // Pieces keep the direction of the input line. The line (-4, -2) to (4, 6) follows y = x + 2
    // and meets the corner (-2, 0), which belongs to two edges but must count as one crossing, the
    // other being (2, 4).
    const Case cases[] = {
        {"across, left to right", line(-5, 5, 5, 5), false, true, line(-2, 5, 2, 5)},
        {"across, right to left", line(5, 5, -5, 5), false, true, line(2, 5, -2, 5)},
        {"wholly inside", line(-1, 1, 1, 9), false, true, line(-1, 1, 1, 9)},
        {"leaves through an edge", line(0, 5, 0, 20), false, true, line(0, 5, 0, 10)},
        {"enters through an edge", line(0, -5, 0, 5), false, true, line(0, 0, 0, 5)},
        {"short of the window", line(-9, 5, -4, 5), false, false, line()},
        {"short, as an infinite line", line(-9, 5, -4, 5), true, true, line(-2, 5, 2, 5)},
        {"outside, infinite", line(3, 0, 3, 1), true, false, line()},
        {"through a corner", line(-4, -2, 4, 6), true, true, line(-2, 0, 2, 4)},
        {"through the corner two edges share first", line(-4, 12, 4, 4), true, true, line(-2, 10, 2, 6)},
    };
    for (const Case& c : cases)
    {
        CSegmentList list;
        vGetGuideSegments(w, c.l, c.bInfinite, list);
        ASSERT_EQ(list.size(), c.bAny ? 1U : 0U) << c.what;
        if (!c.bAny)
            continue;
        EXPECT_NEAR(list[0].stP1.x, c.expect.stP1.x, 1e-9) << c.what;
        EXPECT_NEAR(list[0].stP1.y, c.expect.stP1.y, 1e-9) << c.what;
        EXPECT_NEAR(list[0].stP2.x, c.expect.stP2.x, 1e-9) << c.what;
        EXPECT_NEAR(list[0].stP2.y, c.expect.stP2.y, 1e-9) << c.what;
    }

    // The same piece twice is kept once.
    CSegmentList list;
    vGetGuideSegments(w, line(-5, 5, 5, 5), false, list);
    vGetGuideSegments(w, line(-5, 5, 5, 5), false, list);
    EXPECT_EQ(list.size(), 1U);
}

}  // namespace GuideGeometryTestFile
