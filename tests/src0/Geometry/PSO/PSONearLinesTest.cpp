#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace CompGeom::PMQT;
using CompGeom::PolygonSetOps::bMayMeetAlong;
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

// The repair skips both searches along a line when this says nothing is there: it must never say so
// while either search finds something, at the tolerance's edge above all.
TEST(PSONearLines, NothingAlongALineOnlyWhenBothSearchesFindNothing)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    Tree tree;
    // A jagged border: a chain of short lines, with lone vertices and stray lines near it.
    std::vector<xy> chain;
    xy p = origin;
    for (int i = 0; i < 300; ++i)
    {
        chain.push_back(p);
        p = p + xy(0.3 + unit(rng), (unit(rng) - 0.5) * 0.6);
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        tree.tryInsertLine(cmp, line(chain[i], chain[i + 1]));
    for (int i = 0; i < 60; ++i)
    {
        const xy a(origin.x + unit(rng) * 300.0, origin.y + (unit(rng) - 0.5) * 4.0);
        if (i % 3 == 0)
            tree.tryInsertPoint(cmp, a);
        else
            tree.tryInsertLine(cmp, line(a, a + xy((unit(rng) - 0.5) * 3.0, (unit(rng) - 0.5) * 3.0)));
    }

    int quiet = 0, found = 0;
    for (int k = 0; k < 3000; ++k)
    {
        // From a vertex of the border, towards somewhere near it: along it, across it, grazing it.
        const xy& a = chain[static_cast<std::size_t>(unit(rng) * (chain.size() - 1))];
        const double len = 0.2 + unit(rng) * (k % 4 == 0 ? 40.0 : 2.0);
        const double angle = (unit(rng) - 0.5) * (k % 2 == 0 ? 0.3 : 6.3);
        const line s(a, a + xy(std::cos(angle), std::sin(angle)) * len + xy(0.0, (unit(rng) - 0.5) * 0.25));
        LineInfo* l = nullptr;
        BlackNode* v = nullptr;
        const bool hit = tree.findLine(cmp, s, l, true, false, true) || tree.findPoint(cmp, s, v, true, true, false);
        const bool may = bMayMeetAlong(tree, cmp, s);
        EXPECT_TRUE(may || !hit) << "case " << k;
        // Started from the square above the line's first vertex, the walk answers the same.
        EXPECT_EQ(bMayMeetAlong(tree, cmp, s, tree.findPoint(cmp, a)), may) << "case " << k;
        quiet += may ? 0 : 1;
        found += hit ? 1 : 0;
    }
    EXPECT_GT(quiet, 300);
    EXPECT_GT(found, 300);

    // Without a clear margin nothing is ever settled.
    class Plain : public doubleComparer
    {
    public:
        bool equal(double a, double b) const override { return a == b; }
        bool equal(const xy& a, const xy& b) const override { return a == b; }
    };
    EXPECT_TRUE(bMayMeetAlong(tree, Plain(), line(origin.x - 50, origin.y - 50, origin.x - 40, origin.y - 50)));
}
