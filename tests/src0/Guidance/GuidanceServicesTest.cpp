/*
 * Checks small building blocks of guidance on hand-computed cases: signed distance from a
 * precomputed line, containment in a four-cornered window, the numeric values of the steering
 * directions, the serialization exceptions and the velocity interface. The tests share no state
 * and can run in any order.
 */
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/Guide/SDistPrecomputes.h"
#include "Hardware/CVelocityProvider.h"
#include "Tools/SerializationErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GuidanceServicesTestFile {

using namespace Guidance;

TEST(GuidanceServices, SignedDistanceFromPrecomputedLine)
{
    // For the direction (3, 4), a is minus the y difference, b the x difference and d the length
    // 5. At (-4, 3) the value is (-4 * -4 + 3 * 3 + 0) / 5 = 5.
    const SDistPrecomputes s = stMakePrecomputes(line(0, 0, 3, 4));
    EXPECT_EQ(s.a, -4);
    EXPECT_EQ(s.b, 3);
    EXPECT_EQ(s.c, 0);
    EXPECT_EQ(s.d, 5);
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(-4, 3), s), 5);  // left of the direction
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(4, -3), s), -5); // right
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(6, 8), s), 0);
    // A line off the origin brings c into play: a = -2, b = 0, c = 2 and d = 2 give 2 / 2 = 1 at
    // (0, 2).
    const SDistPrecomputes t(line(1, 1, 1, 3));
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(0, 2), t), 1);
}

TEST(GuidanceServicesDeath, PrecomputesNeedTwoDistinctPoints)
{
    // The function and the constructor each stop on a zero-length line with their own message, so
    // both are tried.
    EXPECT_DEATH(stMakePrecomputes(line(1, 1, 1, 1)), "x0==x1 && y0==y1");
    EXPECT_DEATH(SDistPrecomputes(line(1, 1, 1, 1)), "l.stP1 != l.stP2");
}

TEST(GuidanceServices, WindowContainsStrictlyForEitherWinding)
{
    const CWindow ccw(xy(0, 0), xy(4, 0), xy(4, 2), xy(0, 2));
    const CWindow cw(xy(0, 0), xy(0, 2), xy(4, 2), xy(4, 0));
    // Reversing the corner order flips the sign of every edge distance, yet the answers must stay
    // the same. The point (8, 0) has distance zero from the bottom edge's line but lies beyond its
    // end at x = 4.
    for (const CWindow& w : {ccw, cw})
    {
        EXPECT_TRUE(w.bContains(xy(1, 1)));
        EXPECT_FALSE(w.bContains(xy(5, 1)));
        EXPECT_FALSE(w.bContains(xy(0, 1))); // on an edge
        EXPECT_FALSE(w.bContains(xy(8, 0))); // on an edge's line
    }
    EXPECT_EQ(ccw.stCorner(2), xy(4, 2));
}

TEST(GuidanceServices, EnumerationsAndErrors)
{
    EXPECT_EQ(MoveToLeft, 0);
    EXPECT_EQ(MoveAhead, 1);
    EXPECT_EQ(MoveToRight, 2);
    EXPECT_EQ(OnLine, 3);
    try
    {
        // Caught through the common base, whose text must equal that of a plain std::exception.
        throw SerializationErrors::UnexpectedEOF();
    }
    catch (const SerializationErrors::Error& e)
    {
        EXPECT_STREQ(e.what(), std::exception().what());
    }
    EXPECT_THROW(throw SerializationErrors::BadData(), std::exception);

    struct SStill : CVelocityProvider
    {
        double dGetBearing() const override { return 0; }
        double dGetHeading() const override { return M_PI / 2; }
        double dGetSpeed() const override { return 0; }
        bool bKnowVelocity() const override { return false; }
    } still;
    const CVelocityProvider& v = still;
    EXPECT_FALSE(v.bKnowVelocity());
}

}  // namespace GuidanceServicesTestFile
