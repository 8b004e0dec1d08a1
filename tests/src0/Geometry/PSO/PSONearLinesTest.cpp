#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace CompGeom::PMQT;
using CompGeom::PolygonSetOps::gatherLinesNear;

// The noder filters what this gathers and trusts it to hold every line that reaches the box: a
// line missing here would be a crossing never split.
TEST(PSONearLines, HoldsEveryLineMeetingTheBoxOnce)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.0, 200.0), step(-30.0, 30.0);
    Tree tree;
    // Long and short lines at UTM scale, many through the same leaves.
    const xy origin(512000.0, 5412000.0);
    for (int i = 0; i < 400; ++i)
    {
        const xy a(origin.x + at(rng), origin.y + at(rng));
        const xy b(a.x + step(rng) * (i % 5 == 0 ? 4.0 : 0.2), a.y + step(rng) * (i % 7 == 0 ? 4.0 : 0.2));
        tree.tryInsertLine(cmp, line(a, b));
    }
    ASSERT_GT(tree.lineCount(), 300u);

    std::vector<LineInfo*> near;
    int nonEmpty = 0;
    for (int k = 0; k < 200; ++k)
    {
        const double x = origin.x + at(rng), y = origin.y + at(rng);
        const double w = k % 4 == 0 ? 0.05 : 0.05 + at(rng) / 10.0, h = 0.05 + at(rng) / (k % 3 == 0 ? 4.0 : 40.0);
        gatherLinesNear(tree, x, y, x + w, y + h, near);
        std::vector<LineInfo*> sorted = near;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a line gathered twice";

        LineInfoSet meeting;
        tree.collectLines(meeting, Region(x, y, x + w, y + h), false);
        nonEmpty += meeting.empty() ? 0 : 1;
        for (LineInfo* l : meeting)
            EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), l)) << "box " << k;
    }
    EXPECT_GT(nonEmpty, 50);

    // Nowhere near anything, and an empty tree.
    gatherLinesNear(tree, origin.x - 500.0, origin.y - 500.0, origin.x - 400.0, origin.y - 400.0, near);
    EXPECT_TRUE(near.empty());
    Tree empty;
    gatherLinesNear(empty, 0.0, 0.0, 1.0, 1.0, near);
    EXPECT_TRUE(near.empty());
}
