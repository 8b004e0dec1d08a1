// The grid of where point descents start: kept exact through insertions, removals, coalescing,
// root growth, clears and the tree's own regrowth, and never changing an answer. Each case runs the
// same random edits on a tree with the grid and one without, validating the first (which checks
// every cell against the tree) and comparing what both answer.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PMQTDirectoryTestFile {

using namespace CompGeom::PMQT;

namespace
{

struct Shape
{
    const char* name;
    unsigned seed;
    double span;        // side of the square the segments start in
    double step;        // longest segment along an axis
    int lines;          // segments put in before the edits
    double removeShare; // share of edits that take a segment out
    bool farPoints;     // now and then a segment far outside, which grows the root
    bool clears;        // now and then the tree is cleared and refilled
};

class PointDirectory : public ::testing::TestWithParam<Shape>
{
protected:
    void SetUp() override
    {
        withGrid.setPointDirectoryMinimum(16);
        plain.setPointDirectoryMinimum(UINT_MAX);
    }

    void add(const line& s)
    {
        LineInfo* a = withGrid.tryInsertLine(sharedComparer(), s);
        LineInfo* b = plain.tryInsertLine(sharedComparer(), s);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a != nullptr && std::find(lines.begin(), lines.end(), a->m_line) == lines.end())
            lines.push_back(a->m_line);
    }

    void removeAt(std::size_t k, bool orphans)
    {
        const line s = lines[k];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
        LineInfo* a = withGrid.findLine(sharedComparer(), s, false);
        LineInfo* b = plain.findLine(sharedComparer(), s, false);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        withGrid.removeLine(a, orphans);
        plain.removeLine(b, orphans);
    }

    // Both trees answer alike at points all over the field, on its edges and outside it.
    void compare(std::mt19937& rng, double span)
    {
        std::ostringstream os;
        ASSERT_TRUE(withGrid.validate(os)) << os.str();
        ASSERT_EQ(withGrid.pointCount(), plain.pointCount());
        ASSERT_EQ(withGrid.lineCount(), plain.lineCount());
        std::uniform_real_distribution<double> coord(-0.2 * span, 1.2 * span);
        for (int q = 0; q < 40; ++q)
        {
            const xy p(kBase.x + coord(rng), kBase.y + coord(rng));
            const LineInfo* a = withGrid.nearestLineTo(p);
            const LineInfo* b = plain.nearestLineTo(p);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a != nullptr)
            {
                ASSERT_EQ(a->m_line, b->m_line);
            }
            const BlackNode* va = withGrid.nearestPointTo(p);
            const BlackNode* vb = plain.nearestPointTo(p);
            ASSERT_EQ(va == nullptr, vb == nullptr);
            if (va != nullptr)
            {
                ASSERT_EQ(va->point(), vb->point());
                // An existing vertex is found through the grid as through the root.
                ASSERT_EQ(withGrid.findPoint(sharedComparer(), va->point()), va);
            }
        }
        for (std::size_t k = 0; k < lines.size(); k += 7)
        {
            const LineInfo* a = withGrid.findLine(sharedComparer(), lines[k], false);
            ASSERT_NE(a, nullptr);
            LineInfoSet sa, sb;
            withGrid.collectLines(sharedComparer(), lines[k].stP1, sa, true);
            plain.collectLines(sharedComparer(), lines[k].stP1, sb, true);
            ASSERT_EQ(sa.size(), sb.size());
        }
    }

    const xy kBase = xy(500000.0, 5000000.0);
    Tree withGrid;
    Tree plain;
    std::vector<line> lines;
};

TEST_P(PointDirectory, StaysExactThroughRandomEdits)
{
    const Shape& shape = GetParam();
    std::mt19937 rng(shape.seed);
    std::uniform_real_distribution<double> pos(0.0, shape.span);
    std::uniform_real_distribution<double> step(-shape.step, shape.step);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto segment = [&]
    {
        const xy a(kBase.x + pos(rng), kBase.y + pos(rng));
        return line(a, xy(a.x + step(rng), a.y + step(rng)));
    };
    for (int i = 0; i < shape.lines; ++i)
        ASSERT_NO_FATAL_FAILURE(add(segment()));
    ASSERT_NO_FATAL_FAILURE(compare(rng, shape.span));
    int deepest = withGrid.pointDirectoryDepth();
    for (int round = 0; round < 12; ++round)
    {
        for (int e = 0; e < shape.lines / 4; ++e)
        {
            const double u = unit(rng);
            if (u < shape.removeShare && !lines.empty())
            {
                const auto k = static_cast<std::size_t>(unit(rng) * static_cast<double>(lines.size())) % lines.size();
                ASSERT_NO_FATAL_FAILURE(removeAt(k, unit(rng) < 0.8));
            }
            else if (shape.farPoints && u > 0.995)
            {
                const double far = shape.span * (4.0 + 40.0 * unit(rng));
                const xy a(kBase.x - far * unit(rng), kBase.y + far * unit(rng));
                ASSERT_NO_FATAL_FAILURE(add(line(a, xy(a.x + 1.0, a.y - 1.0))));
            }
            else
                ASSERT_NO_FATAL_FAILURE(add(segment()));
        }
        // Vertices left without segments go, coalescing what they leave.
        ASSERT_EQ(withGrid.removeOrphans(), plain.removeOrphans());
        if (shape.clears && round % 5 == 4)
        {
            withGrid.clear();
            plain.clear();
            lines.clear();
            for (int i = 0; i < shape.lines / 2; ++i)
                ASSERT_NO_FATAL_FAILURE(add(segment()));
        }
        ASSERT_NO_FATAL_FAILURE(compare(rng, shape.span));
        deepest = std::max(deepest, withGrid.pointDirectoryDepth());
    }
    // Empty the tree: every grey node goes, and the grid with them.
    while (!lines.empty())
        ASSERT_NO_FATAL_FAILURE(removeAt(lines.size() - 1, true));
    ASSERT_NO_FATAL_FAILURE(compare(rng, shape.span));
    EXPECT_EQ(withGrid.pointCount(), 0U);
    EXPECT_GT(deepest, 0) << "the grid was never made";
}

const Shape kShapes[] = {
    {"Scattered", 3, 2000.0, 10.0, 1500, 0.3, false, false},
    {"Dense", 5, 200.0, 4.0, 1500, 0.4, false, false},
    {"Long", 7, 1000.0, 300.0, 600, 0.3, false, false},
    {"Shrinking", 11, 1500.0, 10.0, 2000, 0.75, false, false},
    {"GrowingRoot", 13, 800.0, 10.0, 1000, 0.3, true, false},
    {"Cleared", 17, 1000.0, 10.0, 1200, 0.3, true, true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, PointDirectory, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// A nearest search seeded by the last answer climbs from it when the query lies within a grid cell's
// width of it and starts at the grid otherwise: queries just inside and just beyond that reach, and
// far off, answer as a tree without a grid does.
TEST(PointDirectoryEdges, NearestSearchesAnswerAlikeNearAndFarFromTheirSeed)
{
    const xy base(500000.0, 5000000.0);
    Tree withGrid;
    Tree plain;
    withGrid.setPointDirectoryMinimum(16);
    plain.setPointDirectoryMinimum(UINT_MAX);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> pos(0.0, 1500.0);
    std::uniform_real_distribution<double> step(-8.0, 8.0);
    for (int i = 0; i < 3000; ++i)
    {
        const xy a(base.x + pos(rng), base.y + pos(rng));
        const line s(a, xy(a.x + step(rng), a.y + step(rng)));
        ASSERT_EQ(withGrid.tryInsertLine(sharedComparer(), s) == nullptr,
                  plain.tryInsertLine(sharedComparer(), s) == nullptr);
    }
    ASSERT_NE(withGrid.nearestLineTo(base), nullptr);
    const int depth = withGrid.pointDirectoryDepth();
    ASSERT_GT(depth, 0);
    const double cell = static_cast<const NonWhiteNode*>(withGrid.root())->width() / std::ldexp(1.0, depth);
    const double reach[] = {0.0, 0.3, 0.5 * cell, cell - 1e-7, cell, cell + 1e-7, 1.5 * cell, 40.0 * cell};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    xy p = base;
    for (int q = 0; q < 400; ++q)
    {
        const LineInfo* seed = withGrid.nearestLineTo(p);
        ASSERT_NE(seed, nullptr);
        const LineInfo* other = plain.nearestLineTo(p);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(seed->m_line, other->m_line) << "query " << q;
        // The next query, measured from the seed's start along one or both axes.
        const double r = reach[static_cast<std::size_t>(q) % std::size(reach)];
        const xy& from = seed->m_line.stP1;
        p = q % 3 == 0 ? xy(from.x + r, from.y + unit(rng) * r)
                       : (q % 3 == 1 ? xy(from.x + unit(rng) * r, from.y - r) : xy(from.x - r, from.y - r));
    }
}

// A point on a cell's edge, within the split tolerance of it or outside the root is routed from the
// root, as before: the same vertex is found either way.
TEST(PointDirectoryEdges, PointsOnCellEdgesAndOutside)
{
    Tree t;
    t.setPointDirectoryMinimum(16);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
            ASSERT_NE(t.tryInsertPoint(sharedComparer(), xy(1000.0 + 16.0 * i, 2000.0 + 16.0 * j)), nullptr);
    ASSERT_NE(t.findPoint(sharedComparer(), xy(1000.0, 2000.0)), nullptr);
    ASSERT_GT(t.pointDirectoryDepth(), 0);
    std::ostringstream os;
    ASSERT_TRUE(t.validate(os)) << os.str();
    // The points sit on the lines between squares at every scale.
    for (int i = 0; i < 64; i += 3)
        for (int j = 0; j < 64; j += 5)
        {
            const xy p(1000.0 + 16.0 * i, 2000.0 + 16.0 * j);
            const BlackNode* v = t.findPoint(sharedComparer(), p);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->point(), p);
            EXPECT_EQ(t.findPoint(sharedComparer(), xy(p.x + 1e-7, p.y - 1e-7)), v);
        }
    EXPECT_EQ(t.findPoint(sharedComparer(), xy(-1e7, 2000.0)), nullptr);
    EXPECT_EQ(t.findPoint(sharedComparer(), xy(NAN, 2000.0)), nullptr);
    EXPECT_EQ(t.findPoint(sharedComparer(), xy(1000.0, INFINITY)), nullptr);
}

} // namespace

}  // namespace PMQTDirectoryTestFile
