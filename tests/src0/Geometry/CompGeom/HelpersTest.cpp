/*
 * Checks geometry, time and ordering helpers against small figures whose answers can be worked out
 * by hand, mostly unit circles, axis-parallel lines and simple boxes. The helpers write through
 * output parameters, so several tests seed an output or reuse one from an earlier call to see
 * whether it is replaced, emptied or left alone. Computed points are compared through a shared
 * near check, while points that must be passed on unchanged are compared exactly.
 */
#include "Geometry/CompGeom/CompGeom_Helpers.h"

#include "Geometry/Guide/CWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace HelpersTestFile {

using namespace CompGeom::Helpers;

namespace
{
constexpr double kPi = std::numbers::pi;

// Bounds x and y separately, so the accepted area is a square and not a disc. The checks are
// non-fatal, so a caller goes on after a mismatch.
void vExpectNear(const xy& a, const xy& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
} // namespace

TEST(CircleHelpers, SegmentCircleContactCodes)
{
    // The code tells how a segment lies to the unit circle, not just how often it meets it. Codes
    // 1, 3, 6, 7 and 8 all come with no points: a miss, a tangent point off the segment, a segment
    // beyond, before or wholly inside the circle. A zero-length segment at (1, 1) gives code 1.
    struct Case
    {
        xy p1;
        xy p2;
        int code;
        int count;
        xy first;
        xy second;
    } cases[] = {
        {{-2, 2}, {2, 2}, 1, 0, {}, {}},        {{-2, 1}, {2, 1}, 2, 1, {0, 1}, {}},
        {{2, 1}, {3, 1}, 3, 0, {}, {}},         {{0, 0}, {2, 0}, 4, 1, {1, 0}, {}},
        {{-2, 0}, {0, 0}, 5, 1, {-1, 0}, {}},   {{2, 0}, {3, 0}, 6, 0, {}, {}},
        {{-3, 0}, {-2, 0}, 7, 0, {}, {}},       {{-0.5, 0}, {0.5, 0}, 8, 0, {}, {}},
        {{-2, 0}, {2, 0}, 9, 2, {-1, 0}, {1, 0}}, {{1, 1}, {1, 1}, 1, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Neither start value occurs in the table, so a helper that left the code or the count
        // unwritten would fail.
        int code = 0, count = -1;
        xy pts[2];
        vIntersectSegmentCircle(xy(0, 0), 1, c.p1, c.p2, code, count, pts);
        EXPECT_EQ(code, c.code) << c.p1.x << "," << c.p1.y;
        EXPECT_EQ(count, c.count) << c.p1.x << "," << c.p1.y;
        if (count >= 1)
            vExpectNear(pts[0], c.first);
        if (count == 2)
            vExpectNear(pts[1], c.second);
    }
    int count = -1;
    xy pts[2];
    // The segment from x = 2 to x = 3 does not reach the circle; two points come back because the
    // whole line through it is tested.
    vIntersectLineCircle(xy(0, 0), 1, xy(2, 0), xy(3, 0), count, pts);
    EXPECT_EQ(count, 2);
    vExpectNear(pts[0], xy(-1, 0)); // nearer the direction's start first
    vExpectNear(pts[1], xy(1, 0));
    // Two equal points give no direction, and the count must then be 0 and not the 2 left from the
    // call before.
    vIntersectLineCircle(xy(0, 0), 1, xy(2, 0), xy(2, 0), count, pts);
    EXPECT_EQ(count, 0);
}

TEST(CircleHelpers, CirclePointsAndArcs)
{
    struct Case
    {
        double a;
        xy p;
    } cases[] = {{0, {2, 0}}, {kPi / 2, {0, 2}}, {3 * kPi / 4, {-std::sqrt(2.0), std::sqrt(2.0)}},
                 {-kPi / 2, {0, -2}}, {5 * kPi / 2, {0, 2}}};
    for (const Case& c : cases)
    {
        xy p;
        vCirclePoint(0, 0, 2, c.a, p.x, p.y);
        vExpectNear(p, c.p);
    }
    xy off;
    vCirclePoint(0, 0, 1, 0.3, off.x, off.y);
    EXPECT_NEAR(std::hypot(off.x, off.y), 1.0, 1e-12); // on the circle, though not at the true angle

    std::vector<xy> pts;
    vArcPoints(0, xy(), 1, pts);
    EXPECT_TRUE(pts.empty());
    vArcPoints(1, xy(5, 5), 2, pts);
    // With centre x = 5 and radius 2 the extremes are 5 + 2 = 7 and 5 - 2 = 3. The point (3, 5)
    // appears twice, which makes the middle one of the three joined segments zero-length.
    EXPECT_EQ(pts, (std::vector<xy>{{7, 5}, {3, 5}, {3, 5}, {7, 5}}));
    std::vector<line> segs;
    vCircleSegments(1, xy(5, 5), 2, segs);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[1].stP1, segs[1].stP2);
    vCircleSegments(3, xy(0, 0), 1, segs);
    // Both sizes fit 4n - 1: 4 * 1 - 1 = 3 and 4 * 3 - 1 = 11, so the segments of the previous
    // call are not counted.
    EXPECT_EQ(segs.size(), 11u);

    segs.clear();
    vArcSegments(4, 0, kPi / 2, xy(0, 0), 1, segs, false);
    ASSERT_EQ(segs.size(), 4u);
    vExpectNear(segs.front().stP1, xy(1, 0));
    vExpectNear(segs.back().stP2, xy(0, 1));
    // Compared exactly: neighbours must share the same point, or the chain would have tiny gaps.
    EXPECT_EQ(segs[1].stP1, segs[0].stP2);
    std::vector<line> ext;
    vArcSegments(4, 0, kPi / 2, xy(0, 0), 1, ext, true);
    EXPECT_LT(ext.front().stP1.y, 0); // started before angle 0
    // A count of 0 adds nothing and keeps the four segments already there.
    vArcSegments(0, 0, 1, xy(), 1, ext, true);
    EXPECT_EQ(ext.size(), 4u);

    // The array needs one slot beyond the four values in use, because inserting shifts the tail:
    // 1, 2, 2, 4 becomes 1, 2, 2, 2, 4.
    double values[5] = {1, 2, 2, 4};
    vInsertSorted(values, 4, 2);
    EXPECT_EQ(values[3], 2);
    EXPECT_EQ(values[4], 4);
    EXPECT_DOUBLE_EQ(dPositiveModulo(-1, 4), 3);
    EXPECT_DOUBLE_EQ(dPositiveModulo(9, 4), 1);
}

TEST(CircleHelpers, ClipCircleToWindow)
{
    const Guidance::CWindow big(xy(-10, -10), xy(10, -10), xy(10, 10), xy(-10, 10));
    std::vector<line> out{line()};
    vClipCircleToWindow(2, xy(0, 0), 1, big, out);
    EXPECT_EQ(out.size(), 1u); // fewer than 3 segments: unchanged
    vClipCircleToWindow(80, xy(0, 0), 1, big, out);
    // For 80 this is 4 * (20 + 1) - 1 = 83, so the seeded line is gone.
    EXPECT_EQ(out.size(), 4u * (80 / 4 + 1) - 1);
    EXPECT_EQ(out.front().stP1, out.back().stP2);

    const Guidance::CWindow small(xy(-0.1, -0.1), xy(0.1, -0.1), xy(0.1, 0.1), xy(-0.1, 0.1));
    // The window's corners are about 0.14 from the centre, so the circle of radius 1 runs entirely
    // outside it. The 83 old segments must be cleared.
    vClipCircleToWindow(80, xy(0, 0), 1, small, out);
    EXPECT_TRUE(out.empty());

    // The circle crosses the window's right edge x = 0.5 twice: the arc left of it is inside.
    const Guidance::CWindow left(xy(-5, -5), xy(0.5, -5), xy(0.5, 5), xy(-5, 5));
    vClipCircleToWindow(80, xy(0, 0), 1, left, out);
    ASSERT_FALSE(out.empty());
    // At x = 0.5 the circle has y = sqrt(1 - 0.25), an angle of 60 degrees. The part inside the
    // window sweeps 360 - 120 = 240 degrees, so the expected size is trunc(80 * 2 / 3) + 1 = 54.
    const double a0 = std::atan2(std::sqrt(0.75), 0.5);
    const double sweep = 2 * kPi - 2 * a0;
    EXPECT_EQ(out.size(), static_cast<size_t>(std::trunc(80 * sweep / (2 * kPi))) + 1);
    xy first;
    // The output starts a little before the crossing angle and ends the same amount after the
    // other one, so the arc slightly overlaps the window's edge.
    vCirclePoint(0, 0, 1, a0 - 0.002552, first.x, first.y);
    vExpectNear(out.front().stP1, first);
    xy last;
    vCirclePoint(0, 0, 1, a0 + sweep + 0.002552, last.x, last.y);
    vExpectNear(out.back().stP2, last, 1e-9);

    std::vector<double> angles;
    vCircleWindowAngles(xy(0, 0), 1, {xy(1, -5), xy(1, 5)}, angles, false);
    EXPECT_EQ(angles.size(), 2u); // the tangent point, once for each direction of the edge
    vCircleWindowAngles(xy(0, 0), 1, {xy(1, -5), xy(1, 5)}, angles, true);
    EXPECT_TRUE(angles.empty());
}

TEST(SlopeHelpers, LinesSlopesAndBisectors)
{
    xy p;
    EXPECT_TRUE(bIntersectLines(line(1, -1, 1, 1), line(0, 0, 2, 0), &p, true, false, false));
    EXPECT_EQ(p, xy(1, 0));
    EXPECT_TRUE(bIntersectLines(line(0, 0, 1, 0), line(1, -1, 1, 1), &p, true, false, false));
    // The first flag decides whether a vertical line is accepted; without it the same crossing is
    // refused, whichever argument is the vertical one.
    EXPECT_FALSE(bIntersectLines(line(1, -1, 1, 1), line(0, 0, 2, 0), &p, false, false, false));
    EXPECT_FALSE(bIntersectLines(line(0, 0, 1, 0), line(1, -1, 1, 1), &p, false, false, false));
    // The slopes are 1000 and about 1000.0005, close enough to be treated as parallel although the
    // lines would cross far away, near x = -2000.
    EXPECT_FALSE(bIntersectLines(line(0, 0, 1, 1000), line(0, 1, 1, 1000.0005 + 1), &p, true, true, true));
    EXPECT_FALSE(bIntersectLines(line(0, 0, 0, 1), line(1, 0, 1, 1), &p, true, true, true));
    EXPECT_TRUE(bIntersectLines(line(0, 0, 1, 0), line(5, -1, 5, 1), &p, true, true, false));
    EXPECT_EQ(p, xy(5, 0));

    xy mid;
    double m = 0, b = 0;
    // The return value tells which outputs can be used: 1 is a horizontal bisector, 2 a vertical
    // one that has no slope, 0 a slanted one. For (0, 0) and (2, 2) the midpoint is (1, 1) and the
    // slope -1, so b = 1 + 1 = 2.
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(0, 2), mid, m, b), 1);
    EXPECT_EQ(mid, xy(0, 1));
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(2, 0), mid, m, b), 2);
    EXPECT_EQ(iPerpendicularBisector(xy(0, 0), xy(2, 2), mid, m, b), 0);
    EXPECT_DOUBLE_EQ(m, -1);
    EXPECT_DOUBLE_EQ(b, 2);
    EXPECT_TRUE(bIntersectSlopeLines(1, 0, -1, 2, p));
    EXPECT_EQ(p, xy(1, 1));
    EXPECT_FALSE(bIntersectSlopeLines(1, 0, 1.0005, 2, p));

    // At x = 4 the segment has y = 2, so the offset of 0.0005 is accepted and 0.01 is not.
    EXPECT_TRUE(bOnSegment(xy(0, 0), xy(10, 5), xy(4, 2.0005)));
    EXPECT_FALSE(bOnSegment(xy(0, 0), xy(10, 5), xy(4, 2.01)));
    EXPECT_TRUE(bOnSegment(xy(3, 0), xy(3, 5), xy(3, 4)));

    // Bearings run clockwise from the positive y axis and stay non-negative: west is 3 * pi / 2,
    // not -pi / 2.
    EXPECT_DOUBLE_EQ(dBearing(xy(0, 0), xy(0, 1)), 0);
    EXPECT_DOUBLE_EQ(dBearing(xy(0, 0), xy(1, 0)), kPi / 2);
    EXPECT_DOUBLE_EQ(dBearing(xy(0, 0), xy(-1, 0)), 3 * kPi / 2);
    EXPECT_EQ(dDistance(xy(0, 0), xy(3, 4)), 5);
}

TEST(SlopeHelpers, SegmentBox)
{
    const SSegmentBox box(xy(0, 0), xy(10, 5), false);
    EXPECT_TRUE(box.bContains(xy(10.000005, 5), true));
    EXPECT_FALSE(box.bContains(xy(10.000005, 5), false));
    EXPECT_EQ(box.top, 5);
    // With the last argument true the y axis points down, so the smaller y becomes the top.
    EXPECT_EQ(SSegmentBox(xy(0, 0), xy(10, 5), true).top, 0);
    EXPECT_EQ(box.iEdgesCrossed(line(-1, 2, 11, 2), true), 2);
    EXPECT_EQ(box.iEdgesCrossed(line(1, 2, 2, 2), true), 0);
    xy p;
    EXPECT_TRUE(box.bEdgeCrossing(line(-1, 2, 11, 2), p, true));
    EXPECT_EQ(p, xy(0, 2)); // the west edge comes first
    EXPECT_TRUE(box.bContains(line(1, 1, 2, 2), false));
}

TEST(TimeHelpers, SecondsOfDay)
{
    // The float packs hours, minutes and seconds as decimal digits: 130 is 1 minute 30, hence 90
    // seconds, and 235950 is 23 * 3600 + 59 * 60 + 50 = 86390.
    EXPECT_EQ(dSecondsOfDay(130.0f, 0), 90);
    EXPECT_EQ(dSecondsOfDay(130.0f, 20), 100);
    EXPECT_EQ(dSecondsOfDay(235950.0f, 0), 86390);
    // The result is first minus second, wrapped over midnight: 10 - 86390 + 86400 = 20.
    EXPECT_EQ(fSecondsBetween(10.0f, 235950.0f), 20.0f);
    EXPECT_EQ(fSecondsBetween(235950.0f, 10.0f), 86380.0f);
}

TEST(OrderHelpers, RangesBoxesAndSweepOrder)
{
    EXPECT_TRUE(bInClosedRange(2, 3, 1));
    EXPECT_FALSE(bInClosedRange(0, 3, 1));
    EXPECT_TRUE(bInClosedBox(xy(1, 1), line(2, 0, 0, 2)));
    EXPECT_FALSE(bInClosedBox(xy(3, 1), xy(2, 0), xy(0, 2)));
    // The sweep goes from high y to low y, and from low x to high x at equal y. Equal points are
    // not less than each other, as a strict ordering requires.
    EXPECT_TRUE(bSweepPointLess(xy(5, 2), xy(0, 1)));
    EXPECT_TRUE(bSweepPointLess(xy(0, 1), xy(5, 1)));
    EXPECT_FALSE(bSweepPointLess(xy(5, 1), xy(5, 1)));
}

}  // namespace HelpersTestFile
