/*
 * Checks how a polyline is shifted sideways by a fixed distance and how the resulting lines turn
 * back into points. Each test builds its lines through the chain helper, directly or by way of
 * offset, which hands them to vOffsetPass and returns the list it fills. Corners are tried on both
 * sides, since one side opens a gap and the other makes the shifted lines cross.
 */
#include "AgData/CGuideAdaptiveCurve_Passes.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace OffsetPassesTestFile {

using namespace CompGeom::Primitives;

namespace
{
// Joins neighbouring points, so n points give n - 1 lines; none or one gives an empty vector.
std::vector<line> chain(const std::vector<xy>& pts)
{
    std::vector<line> out;
    for (size_t i = 1; i < pts.size(); ++i)
        out.emplace_back(pts[i - 1], pts[i]);
    return out;
}

std::list<line> offset(const std::vector<xy>& pts, double d, ESide side)
{
    const std::vector<line> in = chain(pts);
    std::list<line> out;
    vOffsetPass(in.data(), in.data() + in.size(), d, side, out, 0.001);
    return out;
}

// Compares shared ends with xy's own equality, not the 1e-9 margin of expectNear.
void expectConnected(const std::list<line>& out)
{
    for (auto it = out.begin(); std::next(it) != out.end(); ++it)
        EXPECT_EQ(it->stP2, std::next(it)->stP1);
}

void expectNear(const xy& a, const xy& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}
} // namespace

TEST(OffsetPasses, StraightPassMovesEverySegmentSideways)
{
    const std::vector<xy> pts{{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}};
    const std::list<line> left = offset(pts, 5.0, Left);
    ASSERT_EQ(left.size(), 4U);
    expectConnected(left);
    int i = 0;
    for (const line& l : left)
    {
        // Heading north, left is negative x: segment 2 runs from (-5, 50) to (-5, 75).
        expectNear(l.stP1, xy(-5, 25.0 * i));
        expectNear(l.stP2, xy(-5, 25.0 * (i + 1)));
        ++i;
    }
    // Any side other than Left is the right.
    const std::list<line> right = offset(pts, 10.0, Same);
    ASSERT_EQ(right.size(), 4U);
    expectNear(right.front().stP1, xy(10, 0));
    expectNear(right.back().stP2, xy(10, 100));

    std::vector<xy> points;
    vLinesToPoints(right.cbegin(), right.cend(), points);
    // Four joined lines give five points because each shared end is stored once.
    ASSERT_EQ(points.size(), 5U);
    expectNear(points[2], xy(10, 50));
}

TEST(OffsetPasses, BendAwayFromTheSideIsBridged)
{
    // Heading east, then turning left (north): the right offsets leave a gap at the corner.
    const std::list<line> right = offset({{0, 0}, {10, 0}, {10, 10}}, 2.0, Right);
    ASSERT_EQ(right.size(), 3U);
    expectConnected(right);
    auto it = right.begin();
    expectNear(it->stP1, xy(0, -2));
    expectNear(it->stP2, xy(10, -2));
    ++it;
    expectNear(it->stP1, xy(10, -2)); // the bridge
    // The northbound leg, shifted 2 to the right, starts here, so the bridge spans (10, -2) to
    // (12, 0).
    expectNear(it->stP2, xy(12, 0));
    ++it;
    expectNear(it->stP2, xy(12, 10));
}

TEST(OffsetPasses, BendTowardsTheSideLosesItsLoop)
{
    // The same corner offset to the left (inside): no segment may cross back over the corner.
    const std::list<line> left = offset({{0, 0}, {10, 0}, {10, 10}}, 2.0, Left);
    expectConnected(left);
    std::vector<xy> pts;
    vLinesToPoints(left.cbegin(), left.cend(), pts);
    ASSERT_GE(pts.size(), 2U);
    // The shifted legs cross at (8, 2). Untrimmed, the first would run on to (10, 2) and the
    // second start at (8, 0), each breaking one bound.
    for (const xy& p : pts)
    {
        EXPECT_LE(p.x, 8.0 + 1e-9);
        EXPECT_GE(p.y, 2.0 - 1e-9);
    }
    expectNear(pts.front(), xy(0, 2));
    expectNear(pts.back(), xy(8, 10));
}

TEST(OffsetPasses, PointsOfAChain)
{
    std::list<line> none;
    std::vector<xy> pts{{1, 1}};
    // An empty range must leave the point already in the vector alone.
    vLinesToPoints(none.cbegin(), none.cend(), pts);
    EXPECT_EQ(pts.size(), 1U);

    const std::vector<line> c = chain({{0, 0}, {1, 0}, {2, 1}, {3, 3}});
    const std::list<line> l(c.begin(), c.end());
    pts.clear();
    vLinesToPoints(l.cbegin(), l.cend(), pts);
    EXPECT_EQ(pts, (std::vector<xy>{{0, 0}, {1, 0}, {2, 1}, {3, 3}}));
}

}  // namespace OffsetPassesTestFile
