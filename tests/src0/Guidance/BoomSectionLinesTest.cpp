#include "Guidance/BoomSectionLines.h"
#include "Geodetic/CPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace BoomSectionLinesTestFile {

using namespace Guidance;

namespace
{
// The layout is kept in float.
void expectLine(const line& l, const line& expected)
{
    EXPECT_NEAR(l.stP1.x, expected.stP1.x, 1e-5);
    EXPECT_NEAR(l.stP1.y, expected.stP1.y, 1e-5);
    EXPECT_NEAR(l.stP2.x, expected.stP2.x, 1e-5);
    EXPECT_NEAR(l.stP2.y, expected.stP2.y, 1e-5);
}
const CPosition origin(CDefine::UTM, xyz(0, 0, 0), timeval{}, 14, CDefine::NORTH);
} // namespace

TEST(BoomSectionLines, BoomRunsLeftToRightBehindThePoint)
{
    expectLine(stBoomLine(xy(0, 0), 0.0, 12.0, 2.0), line(-2, 6, -2, -6));
    // Heading north: left is west.
    expectLine(stBoomLine(xy(10, 20), std::numbers::pi / 2, 4.0, 1.0), line(8, 19, 12, 19));
}

TEST(BoomSectionLines, SectionsFromWidthsAndStaggeredBacksets)
{
    const std::vector<line> straight = stSectionLinesFromWidths(origin, 0.0, 2.0, {4.0F, 8.0F}, {0.0, 0.0});
    ASSERT_EQ(straight.size(), 2U);
    expectLine(straight[0], line(-2, 6, -2, 2));
    expectLine(straight[1], line(-2, 2, -2, -6));

    const std::vector<line> staggered = stSectionLinesFromWidths(origin, 0.0, 2.0, {4.0F, 8.0F}, {0.0, 1.0});
    expectLine(staggered[0], line(-2, 6, -2, 2));
    expectLine(staggered[1], line(-3, 2, -3, -6));
}

TEST(BoomSectionLines, LayoutEdges)
{
    // One section spans the whole boom whatever its fraction says.
    expectLine(stSectionLines(origin, 0.0, 0.0, 10.0, {0.3F}, {0.0})[0], line(0, 5, 0, -5));
    // Fractions that stop short still let the last section reach the right end.
    const std::vector<line> shortLayout = stSectionLines(origin, 0.0, 0.0, 10.0, {0.5F, 0.8F}, {0.0, 0.0});
    expectLine(shortLayout[1], line(0, 0, 0, -5));
    EXPECT_TRUE(stSectionLines(origin, 0.0, 0.0, 10.0, {}, {}).empty());
    // A boom of no width gives points, not NaN.
    for (const line& l : stSectionLinesFromWidths(origin, 0.0, 1.0, {0.0F, 0.0F}, {0.0, 0.0}))
        expectLine(l, line(-1, 0, -1, 0));
}

}  // namespace BoomSectionLinesTestFile
