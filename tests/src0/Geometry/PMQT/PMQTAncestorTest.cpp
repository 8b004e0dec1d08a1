// The lowest grey node over both ends of a segment decides where the segment is filed and unfiled:
// a node too high or too low would leave stale entries or miss leaves.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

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

} // namespace
