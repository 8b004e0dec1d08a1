// The lowest grey node over both ends of a segment decides where the segment is filed and unfiled:
// a node too high or too low would leave stale entries or miss leaves.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace PMQTAncestorTestFile {

using namespace CompGeom::PMQT;

namespace
{

// Every ancestor of a, then the first of b's that is among them.
const NonWhiteNode* lowestSharedByChains(const NonWhiteNode* a, const NonWhiteNode* b)
{
    std::vector<const NonWhiteNode*> upA;
    for (const NonWhiteNode* n = a; n != nullptr; n = n->parent())
        upA.push_back(n);
    for (const NonWhiteNode* n = b; n != nullptr; n = n->parent())
        for (const NonWhiteNode* m : upA)
            if (m == n)
                return n;
    return nullptr;
}

TEST(PMQTAncestor, LowestSharedNodeOfNearAndFarVerticesMatchesTheFullChains)
{
    // A dense cluster makes deep leaves; far vertices put the meeting node many levels up, beyond
    // the few steps a short segment needs.
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> near(0.0, 2.0);
    std::vector<BlackNode*> vertices;
    for (int i = 0; i < 400; ++i)
        vertices.push_back(t.tryInsertPoint(cmp, xy(500000.0 + near(rng), 5000000.0 + near(rng))));
    for (const xy& far : {xy(500000.0 + 3000.0, 5000000.0), xy(500000.0 - 50.0, 5000000.0 + 70.0),
                          xy(500000.0 + 1.0, 5000000.0 - 0.25)})
        vertices.push_back(t.tryInsertPoint(cmp, far));
    ASSERT_EQ(t.pointCount(), vertices.size());

    int deep = 0;
    int shallow = 0;
    std::uniform_int_distribution<std::size_t> pick(0, vertices.size() - 1);
    for (int k = 0; k < 3000; ++k)
    {
        const BlackNode* a = vertices[pick(rng)];
        const BlackNode* b = vertices[pick(rng)];
        if (a == b)
            continue;
        const NonWhiteNode* expected = lowestSharedByChains(a, b);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(a->commonAncestor(b), expected);
        EXPECT_EQ(b->commonAncestor(a), expected);
        // Count both kinds so the case stays meaningful if the tree's shape changes.
        const int stepsUp = std::max(a->depth(), b->depth()) - expected->depth();
        (stepsUp >= 8 ? deep : shallow) += 1;
    }
    EXPECT_GT(deep, 50);
    EXPECT_GT(shallow, 50);
}

TEST(PMQTAncestor, SegmentsFiledAndUnfiledThroughTheSharedNodeLeaveAValidTree)
{
    // Short and long segments among clustered vertices, removed again in a scattered order with
    // their end points: every leaf must lose its entries and every merge must hold.
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> near(0.0, 4.0);
    std::vector<line> lines;
    for (int i = 0; i < 300; ++i)
    {
        const xy a(600000.0 + near(rng), 5100000.0 + near(rng));
        const double reach = i % 10 == 0 ? 400.0 : 0.5;
        lines.emplace_back(a, xy(a.x + reach * std::cos(i * 0.7), a.y + reach * std::sin(i * 0.7)));
    }
    std::vector<LineInfo*> made;
    for (const line& l : lines)
        if (LineInfo* ln = t.tryInsertLine(cmp, l))
            made.push_back(ln);
    ASSERT_GT(made.size(), 250u);
    std::ostringstream os;
    ASSERT_TRUE(t.validate(os)) << os.str();
    std::shuffle(made.begin(), made.end(), rng);
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        t.removeLine(made[i], true);
        if (i % 25 == 0)
        {
            ASSERT_TRUE(t.validate(os)) << "after removal " << i << ":\n" << os.str();
        }
    }
    EXPECT_EQ(t.lineCount(), 0u);
    EXPECT_EQ(t.pointCount(), 0u);
    EXPECT_EQ(t.root()->nodeType(), WhiteNodeType);
}

TEST(PMQTAncestor, KeptSharedNodeOfEveryLineFollowsSplitsMergesAndRootGrowth)
{
    // A line keeps the lowest grey node over its two vertices from its filing to its removal.
    // The table puts ends on the splits of large squares (0, 256, 512 below, the root's corner
    // first), across them and a hair off them; the steps then split leaves below the lines with
    // new vertices, merge squares by removing neighbours and grow the root: after each, every
    // kept node must be the one the parent links give.
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    const xy o(700000.0, 5200000.0);
    const auto at = [&](double x, double y) { return xy(o.x + x, o.y + y); };
    struct Case
    {
        xy a, b;
    };
    const Case table[] = {
        {at(0.0, 0.0), at(1.0, 1.0)},          // the first vertex lies on every split round it
        {at(256.0, 10.0), at(257.0, 10.0)},    // starts on a large split, ends just east of it
        {at(255.9, 20.0), at(256.1, 20.0)},    // crosses it
        {at(256.0, 30.0), at(256.0, 31.0)},    // runs along it
        {at(100.0, 256.0), at(100.0, 255.5)},  // a horizontal split
        {at(511.9, 511.9), at(512.1, 512.1)},  // across a corner where four large squares meet
        {at(256.0 + 1e-7, 40.0), at(250.0, 40.0)}, // within the tolerance of the split
        {at(3.0, 3.0), at(3.0 + 1e-3, 3.0)},   // a deep pair
        {at(-40.0, 5.0), at(900.0, 700.0)},    // long, to beyond the first root
    };
    std::vector<LineInfo*> lines;
    const auto check = [&](const char* step)
    {
        for (const LineInfo* ln : lines)
        {
            ASSERT_NE(ln->m_ancestor, nullptr) << step;
            EXPECT_EQ(ln->m_ancestor, lowestSharedByChains(ln->node(true), ln->node(false))) << step;
        }
        std::ostringstream os;
        EXPECT_TRUE(t.validate(os)) << step << ":\n" << os.str();
    };
    for (const Case& c : table)
    {
        LineInfo* ln = t.tryInsertLine(cmp, line(c.a, c.b));
        ASSERT_NE(ln, nullptr);
        lines.push_back(ln);
    }
    check("filed");

    // Vertices close to the ends split their leaves, deeper than the kept nodes.
    std::vector<LineInfo*> extra;
    for (const Case& c : table)
        for (const xy& end : {c.a, c.b})
            if (LineInfo* ln = t.tryInsertLine(cmp, line(xy(end.x + 0.01, end.y + 0.02), xy(end.x + 0.03, end.y))))
                extra.push_back(ln);
    check("split below");

    // Their removal folds those squares again.
    for (LineInfo* ln : extra)
        t.removeLine(ln, true);
    check("merged");

    // A far vertex grows the root above every kept node.
    LineInfo* far = t.tryInsertLine(cmp, line(at(-90000.0, -70000.0), at(-89990.0, -70000.0)));
    ASSERT_NE(far, nullptr);
    check("root grown");

    // Removing the lines one by one from their kept nodes empties the tree.
    lines.push_back(far);
    while (!lines.empty())
    {
        t.removeLine(lines.back(), true);
        lines.pop_back();
        check("removed");
    }
    EXPECT_EQ(t.lineCount(), 0u);
    EXPECT_EQ(t.pointCount(), 0u);
}

} // namespace

}  // namespace PMQTAncestorTestFile
