#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/GuideSegments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GuidanceWindowTestFile {

using namespace Guidance;

namespace
{
void expectNear(const xy& got, const xy& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}
} // namespace

TEST(GuidanceWindow, CornersAlongTheSegment)
{
    struct Case
    {
        const char* what;
        line l;
        double dWidth;
        bool bCentred;
        xy corners[4];
    };
    const double r = 2.0 / std::sqrt(2.0); // 2 m across a diagonal
    const Case cases[] = {
        {"east, centred", line(0, 0, 10, 0), 4, true, {xy(0, 2), xy(10, 2), xy(10, -2), xy(0, -2)}},
        {"east, to the right", line(0, 0, 10, 0), 4, false, {xy(0, 0), xy(10, 0), xy(10, -4), xy(0, -4)}},
        {"west, to the right", line(10, 0, 0, 0), 4, false, {xy(10, 0), xy(0, 0), xy(0, 4), xy(10, 4)}},
        {"north, centred", line(0, 0, 0, 10), 4, true, {xy(-2, 0), xy(-2, 10), xy(2, 10), xy(2, 0)}},
        {"south, centred", line(0, 10, 0, 0), 4, true, {xy(2, 10), xy(2, 0), xy(-2, 0), xy(-2, 10)}},
        {"north-east, centred",
         line(0, 0, 10, 10),
         4,
         true,
         {xy(-r, r), xy(10 - r, 10 + r), xy(10 + r, 10 - r), xy(r, -r)}},
        {"south-west, to the right",
         line(10, 10, 0, 0),
         2,
         false,
         {xy(10, 10), xy(0, 0), xy(-r, r), xy(10 - r, 10 + r)}},
    };
    for (const Case& c : cases)
    {
        const CWindow w(c.l, c.dWidth, c.bCentred);
        for (int i = 0; i < 4; ++i)
            expectNear(w.stCorner(i), c.corners[i], c.what);
        EXPECT_NEAR(w.dLength(), std::hypot(c.l.stP2.x - c.l.stP1.x, c.l.stP2.y - c.l.stP1.y), 1e-9) << c.what;
        EXPECT_NEAR(w.dDepth(), c.dWidth, 1e-9) << c.what;
    }
}

TEST(GuidanceWindow, InsideIsStrictlyInside)
{
    const CWindow w(line(0, 0, 0, 10), 4, true);
    EXPECT_EQ(iInsideWindow(w, xy(0, 5)), 1);
    EXPECT_EQ(iInsideWindow(w, xy(1.999, 9.999)), 1);
    EXPECT_EQ(iInsideWindow(w, xy(2, 5)), 0);  // on an edge
    EXPECT_EQ(iInsideWindow(w, xy(-2, 0)), 0); // on a corner
    EXPECT_EQ(iInsideWindow(w, xy(0, 11)), 0);
    // The winding of the corners does not matter.
    const CWindow back(line(0, 10, 0, 0), 4, true);
    EXPECT_EQ(iInsideWindow(back, xy(0, 5)), 1);
}

TEST(GuidanceWindow, ClippedEndsAsPoints)
{
    const CWindow w(line(0, 0, 0, 10), 4, true);
    struct Case
    {
        const char* what;
        line l;
        bool bInfinite;
        CPointList want;
    };
    const Case cases[] = {
        {"across, left to right", line(-5, 5, 5, 5), false, {xy(-2, 5), xy(2, 5)}},
        {"across, right to left", line(5, 5, -5, 5), false, {xy(2, 5), xy(-2, 5)}},
        {"wholly inside", line(-1, 1, 1, 9), false, {xy(-1, 1), xy(1, 9)}},
        {"leaves", line(0, 5, 0, 20), false, {xy(0, 5), xy(0, 10)}},
        {"enters", line(0, -5, 0, 5), false, {xy(0, 0), xy(0, 5)}},
        {"enters through a corner", line(-4, -2, 1, 3), false, {xy(-2, 0), xy(1, 3)}},
        {"outside", line(3, 0, 3, 10), false, {}},
        {"short of it, infinite", line(-9, 5, -4, 5), true, {xy(-2, 5), xy(2, 5)}},
        {"outside, infinite", line(3, 0, 3, 1), true, {}},
    };
    for (const Case& c : cases)
    {
        CPointList list;
        w.vClipAndAppend(c.l, c.bInfinite, list);
        ASSERT_EQ(list.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < list.size(); ++i)
            expectNear(list[i], c.want[i], c.what);
    }

    // Pieces that join share their point, and a repeat is stored once.
    CPointList list;
    w.vClipAndAppend(line(-5, 5, 0, 5), false, list);
    w.vClipAndAppend(line(0, 5, 5, 5), false, list);
    ASSERT_EQ(list.size(), 3U);
    expectNear(list[2], xy(2, 5), "joined");
    w.vClipAndAppend(line(0, 5, 5, 5), false, list);
    EXPECT_EQ(list.size(), 5U); // points repeat only against the last one; segments as a whole
    CSegmentList segments;
    vGetGuideSegments(w, line(0, 5, 5, 5), false, segments);
    vGetGuideSegments(w, line(0, 5, 5, 5), false, segments);
    EXPECT_EQ(segments.size(), 1U);

    // The corner form finds the same crossings.
    const xy corners[4] = {w.A, w.B, w.C, w.D};
    xy out[2];
    ASSERT_EQ(iWindowIntersections(line(-5, 5, 5, 5), false, corners, out), 2);
    expectNear(out[0], xy(-2, 5), "first crossing on the left edge");
}

TEST(GuidanceWindow, MappingBetweenFrames)
{
    const CWindow north(line(0, 0, 0, 10), 4, true);
    // Into itself: nothing moves.
    CPointList corners = {north.A, north.B, north.C, north.D, xy(1, 7)};
    const CPointList before = corners;
    vMapBetweenWindows(corners, north, north);
    for (std::size_t i = 0; i < corners.size(); ++i)
        expectNear(corners[i], before[i], "identity");

    // Into a window twice the size lying east: corners go to corners, the axis to the axis.
    const CWindow east(line(100, 50, 120, 50), 8, true);
    CPointList points = {north.A, north.C, xy(0, 5)};
    vMapBetweenWindows(points, north, east);
    expectNear(points[0], east.A, "near left corner");
    expectNear(points[1], east.C, "far right corner");
    expectNear(points[2], xy(110, 50), "middle of the axis");

    // Segments keep their order and direction.
    std::vector<line> segments = {line(north.A, north.B), line(xy(0, 5), xy(0, 0))};
    vMapBetweenWindows(segments, north, east);
    expectNear(segments[0].stP1, east.A, "segment start");
    expectNear(segments[0].stP2, east.B, "segment end");
    expectNear(segments[1].stP1, xy(110, 50), "second segment start");
    expectNear(segments[1].stP2, xy(100, 50), "second segment end");

    // A window without width has no frame: the points stay.
    const CWindow flat(line(0, 0, 0, 10), 0, true);
    CPointList p = {xy(3, 4)};
    vMapBetweenWindows(p, flat, east);
    EXPECT_EQ(p[0], xy(3, 4));
}

// Two long windows whose headings differ by less than a ten-thousandth of a radian: the second
// mapping must use its own angle, not one left behind by the first (5 cm off at 1 km).
TEST(GuidanceWindow, MappingDoesNotLeanOnAnEarlierCall)
{
    const CWindow north(line(0, 0, 0, 10), 4, true);
    const double t = 0.7;
    const double dt = 0.00005;
    const CWindow first(line(xy(0, 0), xy(2000 * std::cos(t), 2000 * std::sin(t))), 4, true);
    const CWindow second(line(xy(0, 0), xy(2000 * std::cos(t + dt), 2000 * std::sin(t + dt))), 4, true);

    CPointList warmUp = {xy(1, 1)};
    vMapBetweenWindows(warmUp, first, north);
    CPointList mid = {xy(1000 * std::cos(t + dt), 1000 * std::sin(t + dt))};
    vMapBetweenWindows(mid, second, north);
    EXPECT_NEAR(mid[0].x, 0.0, 1e-9);
    EXPECT_NEAR(mid[0].y, 5.0, 1e-9);
}

}  // namespace GuidanceWindowTestFile
