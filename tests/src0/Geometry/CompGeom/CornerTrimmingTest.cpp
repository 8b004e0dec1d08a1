/*
 * Checks how vResolveSelfIntersections shortens the segments at a corner that turns towards the
 * given side, so that parallels at the given distance do not run past each other. Corners turning
 * the other way, straight joints and paths of fewer than two segments stay as they are.
 */
#include "Geometry/CompGeom/CompGeom_Intersections.h"

#include <gtest/gtest.h>

namespace CornerTrimmingTestFile {

using namespace CompGeom::Intersections;
using CompGeom::Primitives::Left;
using CompGeom::Primitives::Right;

namespace
{
// The path is taken by value because it is edited in place; the caller's list stays as the
// expected result.
std::vector<line> stTrim(std::list<line> path, double d, CompGeom::Primitives::ESide side)
{
    vResolveSelfIntersections(path, d, side);
    return {path.begin(), path.end()};
}
} // namespace

TEST(CornerTrimming, UnchangedPaths)
{
    EXPECT_TRUE(stTrim({}, 1, Left).empty());
    EXPECT_EQ(stTrim({line(0, 0, 10, 0)}, 1, Left), (std::vector<line>{line(0, 0, 10, 0)}));
    const std::list<line> turn{line(0, 0, 10, 0), line(10, 0, 10, 10)};
    EXPECT_EQ(stTrim(turn, 1, Right), (std::vector<line>(turn.begin(), turn.end())));
    const std::list<line> straight{line(0, 0, 1, 0), line(1, 0, 2, 0)};
    EXPECT_EQ(iClassifyCorner(line(0, 0, 1, 0), line(1, 0, 2, 0), 0.5, Left), 1);
    EXPECT_EQ(stTrim(straight, 0.5, Left), (std::vector<line>(straight.begin(), straight.end())));
}

TEST(CornerTrimming, InnerCornerIsCutBack)
{
    // Parallels 1 to the left cross at (9, 1), whose feet on the two segments are (9, 0) and (10,
    // 1). The gap between them is not bridged.
    EXPECT_EQ(stTrim({line(0, 0, 10, 0), line(10, 0, 10, 10)}, 1, Left),
              (std::vector<line>{line(0, 0, 9, 0), line(10, 1, 10, 10)}));
    // The same with the turn to the right.
    EXPECT_EQ(stTrim({line(0, 0, 10, 0), line(10, 0, 10, -10)}, 1, Right),
              (std::vector<line>{line(0, 0, 9, 0), line(10, -1, 10, -10)}));
}

TEST(CornerTrimming, ShortSegmentSwallowedByTheCorner)
{
    // A short jog inside a U-turn narrower than twice the distance: the corner widens over it.
    const std::list<line> path{line(0, 0, 10, 0), line(10, 0, 10, 0.5), line(10, 0.5, 0, 0.5)};
    const auto out = stTrim(path, 1, Left);
    ASSERT_FALSE(out.empty());
    EXPECT_LE(out.size(), path.size());
    EXPECT_EQ(out.front().stP1, xy(0, 0));
    EXPECT_EQ(out.back().stP2, xy(0, 0.5));
}

}  // namespace CornerTrimmingTestFile
