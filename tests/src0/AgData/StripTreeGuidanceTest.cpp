/*
 * Feeds positions and headings to a guidance object built over a short pass and checks the
 * distances, side, steering direction and heading error it reports. Tests build an SPass, call
 * vUpdate where needed and read the public members. Headings and bearings are radians clockwise
 * from north, with x east and y north. The travel direction carries over between updates, so a
 * case that needs it undecided starts from a new SPass.
 */
#include "AgData/CStripTreeGuidance.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace StripTreeGuidanceTestFile {

using namespace CompGeom::Primitives;
using Guidance::MoveAhead;
using Guidance::MoveToLeft;
using Guidance::MoveToRight;
using Guidance::OnLine;

namespace
{
constexpr double kPi = std::numbers::pi;

struct SPass
{
    explicit SPass(std::vector<xy> pts, double tol = 0.0)
        : points(std::move(pts)), g(points.data(), points.data() + points.size(), tol)
    {
    }
    // Must stay declared before g: members are initialised in declaration order, and g's
    // initialiser takes pointers into this vector.
    std::vector<xy> points;
    CStripTreeGuidance g;
};

SPass eastPass()
{
    return SPass({{0, 0}, {10, 0}});
}
} // namespace

TEST(StripTreeGuidance, NewObjectHoldsConstructionValues)
{
    SPass s = eastPass();
    EXPECT_EQ(s.g.m_dDistance, -200.0);
    EXPECT_EQ(s.g.m_dCrossTrack, -100.0);
    // 2 means undecided, here and for the travel direction; updates below give 0 or 1.
    EXPECT_EQ(s.g.m_iSide, 2);
    EXPECT_EQ(s.g.m_eDirection, OnLine);
    EXPECT_EQ(s.g.m_iTravelDirection, 2);
    EXPECT_FALSE(s.g.m_bAtEnd);
    // Answered from the stored flag near (-1, -1), though that point lies beyond the first end.
    EXPECT_TRUE(s.g.bInProperArea(xy(-1, -1)));
    // Off by 0.02 in both coordinates still counts as the stored place; off by 0.1 does not, and a
    // search puts the point beyond the first end.
    EXPECT_TRUE(s.g.bInProperArea(xy(-1.02, -1.02)));
    EXPECT_FALSE(s.g.bInProperArea(xy(-1.1, -1)));
}

TEST(StripTreeGuidance, AlongsideAndBeyondTheEnd)
{
    SPass s = eastPass();
    // East is pi / 2 and the line lies south, so the turn is to the right. The first point is
    // nearer, 3.6 against 7.3, which latches travel direction 1, along the pass.
    s.g.vUpdate(xy(3, 2), kPi / 2, true);
    EXPECT_DOUBLE_EQ(s.g.m_dDistance, 2.0);
    EXPECT_DOUBLE_EQ(s.g.m_dCrossTrack, 2.0);
    EXPECT_EQ(s.g.m_iSide, 1);
    EXPECT_DOUBLE_EQ(s.g.m_dBearingToLine, kPi);
    EXPECT_EQ(s.g.m_eDirection, MoveToRight);
    EXPECT_EQ(s.g.m_iTravelDirection, 1);
    EXPECT_NEAR(s.g.m_dHeadingError, 0.0, 1e-12);
    EXPECT_FALSE(s.g.m_bAtEnd);
    EXPECT_TRUE(s.g.bInProperArea(xy(3, 2)));

    // The distance goes to the last point, sqrt(4 + 1), while the cross track is measured to the
    // extended line, 1.
    s.g.vUpdate(xy(12, 1), kPi / 2, true);
    EXPECT_DOUBLE_EQ(s.g.m_dDistance, std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(s.g.m_dCrossTrack, 1.0);
    EXPECT_TRUE(s.g.m_bAtEnd);
    EXPECT_FALSE(s.g.bInProperArea(xy(12, 1)));
    // Searched afresh away from the last update.
    EXPECT_TRUE(s.g.bInProperArea(xy(5, -3)));
    EXPECT_FALSE(s.g.bInProperArea(xy(-2, 0.5)));

    // Beyond the end on the perpendicular through the last point: both distances agree.
    s.g.vUpdate(xy(10, -4), 0.0, true);
    EXPECT_TRUE(s.g.m_bAtEnd);
    EXPECT_DOUBLE_EQ(s.g.m_dCrossTrack, s.g.m_dDistance);
    EXPECT_EQ(s.g.m_iSide, 0);
}

TEST(StripTreeGuidance, EndOfABentPassUsesTheEndSegmentsLine)
{
    SPass s({{0, 0}, {10, 0}, {20, 10}});
    // The last point is 5 away, but the end segment's line y = x - 10 passes at 5 / sqrt(2), about
    // 3.54.
    s.g.vUpdate(xy(25, 10), 0.0, false);
    EXPECT_TRUE(s.g.m_bAtEnd);
    EXPECT_DOUBLE_EQ(s.g.m_dDistance, 5.0);
    EXPECT_NEAR(s.g.m_dCrossTrack, 5.0 / std::sqrt(2.0), 1e-12);
    EXPECT_LT(s.g.m_dCrossTrack, s.g.m_dDistance);
    EXPECT_EQ(s.g.stFrontPoint(), xy(0, 0));
    EXPECT_EQ(s.g.stBackPoint(), xy(20, 10));
}

TEST(StripTreeGuidance, SteeringDirection)
{
    // From (3,2) the nearest point (3,0) lies due south: bearing pi.
    struct Case
    {
        const char* name;
        xy p;
        double heading;
        Guidance::CrossTrackDirection dir;
    };
    // Heading clockwise of the bearing calls for a left turn, anticlockwise for a right one; 0.026
    // off still counts as straight ahead.
    const Case cases[] = {
        {"on the segment", {4, 0}, 1.0, OnLine},
        {"straight at it", {3, 2}, kPi, MoveAhead},
        {"0.026 clockwise", {3, 2}, kPi + 0.026, MoveAhead},
        {"0.026 anticlockwise", {3, 2}, kPi - 0.026, MoveAhead},
        {"0.5 clockwise", {3, 2}, kPi + 0.5, MoveToLeft},
        {"0.5 anticlockwise", {3, 2}, kPi - 0.5, MoveToRight},
    };
    for (const Case& c : cases)
    {
        SPass s = eastPass();
        s.g.vUpdate(c.p, c.heading, false);
        EXPECT_EQ(s.g.m_eDirection, c.dir) << c.name;
    }
    SPass s = eastPass();
    s.g.vUpdate(xy(4, 0), 0.0, false);
    EXPECT_EQ(s.g.m_dDistance, 0.0);
    EXPECT_EQ(s.g.m_iSide, 1);
    EXPECT_DOUBLE_EQ(s.g.m_dBearingToLine, kPi / 2);
}

TEST(StripTreeGuidance, HeadingErrorAndTravelDirection)
{
    {
        // Not allowed to latch: no heading error, whatever the heading.
        SPass s = eastPass();
        s.g.vUpdate(xy(2, 1), kPi / 2 + 0.3, false);
        EXPECT_EQ(s.g.m_iTravelDirection, 2);
        EXPECT_EQ(s.g.m_dHeadingError, 0.0);
        s.g.vUpdate(xy(3, 1), kPi / 2 + 0.3, true);
        EXPECT_EQ(s.g.m_iTravelDirection, 1);
        // Heading 0.3 rad clockwise of east is -0.3 mathematically.
        EXPECT_NEAR(s.g.m_dHeadingError, -0.3, 1e-12);
        // Latched for good: a later update near the far end changes nothing.
        s.g.vUpdate(xy(9, 1), kPi / 2, true);
        EXPECT_EQ(s.g.m_iTravelDirection, 1);
    }
    {
        // Nearer the last point: against the pass; heading west gives no error.
        SPass s = eastPass();
        s.g.vUpdate(xy(8, 1), 3 * kPi / 2, true);
        EXPECT_EQ(s.g.m_iTravelDirection, 0);
        EXPECT_NEAR(s.g.m_dHeadingError, 0.0, 1e-12);
        s.g.vUpdate(xy(6, 1), 3 * kPi / 2 - 0.2, true);
        EXPECT_NEAR(s.g.m_dHeadingError, 0.2, 1e-12);
    }
    {
        // Equal distances to both ends: against.
        SPass s = eastPass();
        // Against the pass means west, so heading east is off by half a turn; the range keeps pi
        // and leaves out -pi.
        s.g.vUpdate(xy(5, 3), kPi / 2, true);
        EXPECT_EQ(s.g.m_iTravelDirection, 0);
        EXPECT_NEAR(std::fabs(s.g.m_dHeadingError), kPi, 1e-12);
        EXPECT_GT(s.g.m_dHeadingError, 0.0); // (-pi, pi]
    }
}

TEST(StripTreeGuidance, EndExtensions)
{
    SPass s({{0, 0}, {10, 0}, {20, 10}});
    // A length of zero or less returns the end segment itself: the last one for true, the first
    // for false.
    EXPECT_EQ(s.g.stEndExtension(true, 0.0), line(10, 0, 20, 10));
    EXPECT_EQ(s.g.stEndExtension(true, -1.0), line(10, 0, 20, 10));
    EXPECT_EQ(s.g.stEndExtension(false, 0.0), line(0, 0, 10, 0));
    const line back = s.g.stEndExtension(true, 10.0);
    EXPECT_EQ(back.stP1, xy(20, 10));
    EXPECT_NEAR(back.stP2.x, 20 + 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(back.stP2.y, 10 + 10 / std::sqrt(2.0), 1e-9);
    // The front extension keeps the pass's direction, so the new outer point is stP1 and the
    // pass's first point is stP2.
    const line front = s.g.stEndExtension(false, 4.0);
    EXPECT_NEAR(front.stP1.x, -4.0, 1e-12);
    EXPECT_NEAR(front.stP1.y, 0.0, 1e-12);
    EXPECT_EQ(front.stP2, xy(0, 0));
}

}  // namespace StripTreeGuidanceTestFile
