#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PSORingOrderTestFile {

using namespace CompGeom::PMQT;

namespace
{

std::string describe(const std::vector<xy>& ring)
{
    std::ostringstream out;
    out.precision(17);
    for (const xy& p : ring)
        out << '(' << p.x << ", " << p.y << ") ";
    return out.str();
}

// The order a tree gives the points when they go in one by one; empty when it refuses one or
// calls two equal.
std::vector<std::size_t> treeOrder(const doubleComparer& cmp, const std::vector<xy>& ring)
{
    Tree t;
    std::vector<const BlackNode*> nodes;
    for (const xy& p : ring)
    {
        const auto pnt = t.tryInsertPoint(cmp, p, nullptr);
        if (pnt.first == nullptr || !pnt.second)
            return {};
        nodes.push_back(pnt.first);
    }
    std::vector<std::size_t> order;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == it.node())
                order.push_back(i);
    return order;
}

// The worked-out order, or empty when it could not be told.
std::vector<std::size_t> computedOrder(const doubleComparer& cmp, const std::vector<xy>& ring)
{
    std::vector<std::size_t> order(ring.size() + 1, 99);
    if (!Tree::bInsertionOrder(cmp, ring.data(), ring.size(), order.data()))
        return {};
    order.resize(ring.size());
    return order;
}

} // namespace

// Rings whose order can be told give the tree's own order: first point at the root leaf's
// centre, squares grown in every direction, points exactly on split lines and square edges.
TEST(PSORingOrder, EqualsTheTreesOrder)
{
    const epsilonDoubleComparer cmp(1e-6);
    const std::vector<std::vector<xy>> rings = {
        {xy(0, 0), xy(4, 0.5), xy(4.2, 18), xy(-0.3, 17)},
        {xy(0, 0), xy(-30, -1), xy(-29, -40), xy(5, -38)},
        {xy(0, 0), xy(1, 0), xy(1, 1)},
        {xy(1, 1), xy(0, 0), xy(1, 0)},
        {xy(0, 0), xy(5, 5)},
        {xy(7, 3), xy(7, 3.5)},
        // On the first split lines round the first point, and on the root's upper edges.
        {xy(0, 0), xy(0, 1), xy(-1, 0), xy(0, -1)},
        {xy(0, 0), xy(2, 0), xy(2, 2), xy(0, 2)},
        {xy(0, 0), xy(-2, 0), xy(-2, -2), xy(0, -2)},
        {xy(0, 0), xy(6, 0), xy(6, 6), xy(-10, 6), xy(-10, -10), xy(0, -10)},
        // Grown away from points that sit on the old root's lower edge.
        {xy(0, 0), xy(0, -2 + 1e-9), xy(1, 1), xy(50, 50)},
        {xy(535000.25, 4250300.5), xy(535003.75, 4250301.0), xy(535002.5, 4250318.25)},
        {xy(535000.25, 4250300.5), xy(535036.0, 4250300.6), xy(535036.2, 4250303.1), xy(535000.1, 4250303.0)},
        {xy(-1e8, 3e7), xy(1e8, 3e7), xy(1e8, 3.00001e7)},
        {xy(0, 0), xy(3e-6, 0), xy(3e-6, 3e-6)},
        {xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(3, 1), xy(2, 1), xy(1, 1), xy(0, 1)},
    };
    for (const auto& ring : rings)
    {
        const std::vector<std::size_t> computed = computedOrder(cmp, ring);
        ASSERT_FALSE(computed.empty()) << describe(ring);
        EXPECT_EQ(computed, treeOrder(cmp, ring)) << describe(ring);
    }
}

// Where the order cannot be told for sure the answer is no, and the caller builds the tree.
TEST(PSORingOrder, DeclinesWhatItCannotTell)
{
    const epsilonDoubleComparer cmp(1e-6);
    const double nan = std::nan("");
    const struct
    {
        const char* name;
        std::vector<xy> ring;
    } cases[] = {
        {"no points", {}},
        {"too many points",
         {xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(4, 0), xy(4, 1), xy(3, 1), xy(2, 1), xy(0, 1)}},
        {"not a number", {xy(0, 0), xy(nan, 1), xy(1, 1)}},
        {"out of range", {xy(0, 0), xy(2e9, 1), xy(1, 1)}},
        {"two points the comparer calls equal", {xy(0, 0), xy(5, 5), xy(5 + 5e-7, 5)}},
        {"two points within twice the tolerance", {xy(0, 0), xy(5, 5), xy(5 + 1.5e-6, 5 - 1.5e-6)}},
        {"beyond the root's upper edge within the tolerance", {xy(0, 0), xy(2 + 5e-7, 1), xy(1, 1.5)}},
        {"beyond a grown root's upper edge within the tolerance", {xy(0, 0), xy(5, 5), xy(6 + 1e-6, 1)}},
        {"a placed point routed away from the old root", {xy(0, 0), xy(1, -2 + 1e-9), xy(-9, -9)}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::size_t> order(c.ring.size() + 1);
        EXPECT_FALSE(Tree::bInsertionOrder(cmp, c.ring.data(), c.ring.size(), order.data())) << c.name;
    }
}

// Random small rings on a coarse grid (many points on split lines and square edges) and with
// offsets near the tolerance: every order told is the tree's.
TEST(PSORingOrder, RandomRingsOnAGridEqualTheTreesOrder)
{
    const epsilonDoubleComparer cmp(1e-6);
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> cell(-24, 24);
    std::uniform_int_distribution<int> size(2, static_cast<int>(Tree::kInsertionOrderMaxPoints));
    const double offsets[] = {0.0, 0.0, 0.0, 1e-9, -1e-9, 4e-7, -4e-7, 1.1e-6, -1.1e-6, 3e-6};
    std::uniform_int_distribution<std::size_t> offset(0, std::size(offsets) - 1);
    const double scales[] = {0.25, 1.0, 16.0};
    int told = 0;
    const int rounds = 20000;
    for (int round = 0; round < rounds; ++round)
    {
        const double scale = scales[round % 3];
        const xy origin = round % 2 == 0 ? xy(0, 0) : xy(535000.0, 4250300.0);
        std::vector<xy> ring;
        const int n = size(rng);
        for (int i = 0; i < n; ++i)
            ring.emplace_back(origin.x + cell(rng) * scale + offsets[offset(rng)],
                              origin.y + cell(rng) * scale + offsets[offset(rng)]);
        const std::vector<std::size_t> computed = computedOrder(cmp, ring);
        if (computed.empty())
            continue;
        ++told;
        ASSERT_EQ(computed, treeOrder(cmp, ring)) << describe(ring);
    }
    // Most rings are told; the rest meet the tolerance somewhere.
    EXPECT_GT(told, rounds / 2);
}

}  // namespace PSORingOrderTestFile
