// Small inputs built on a first leaf square must read as the usual tree reads: the same vertex and
// line order, before and after edits, and the same union and journal once added.
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "StoreLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

namespace PSOFirstLeafSquareTestFile {

using namespace CompGeom::PMQT;
using namespace CompGeom::PolygonSetOps;

namespace
{

using Quad = std::array<xy, 4>;

// A boom 36 m wide moved a short step: two close corner pairs 36 m apart, turned any way, far
// from the origin as the console's coordinates are.
Quad sweep(std::mt19937& rng, double shortest = 0.02)
{
    std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI), step(shortest, 1.5), turn(-0.05, 0.05),
        where(0.0, 1000.0), width(2.0, 36.0);
    const double h = angle(rng), d = step(rng), t = turn(rng), w = width(rng);
    const xy c(500000.0 + where(rng), 5500000.0 + where(rng));
    const xy across(std::cos(h + M_PI / 2), std::sin(h + M_PI / 2)), along(std::cos(h + t), std::sin(h + t));
    const xy a1(c.x - across.x * w / 2, c.y - across.y * w / 2), a2(c.x + across.x * w / 2, c.y + across.y * w / 2);
    const xy b1(a1.x + along.x * d, a1.y + along.y * d), b2(a2.x + along.x * d * 1.1, a2.y + along.y * d * 1.1);
    return {a1, b1, b2, a2};
}

std::vector<xy> pointsInWalkOrder(const Tree& t)
{
    std::vector<xy> out;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        out.push_back(*it);
    return out;
}

std::vector<xy> pointsListed(const Tree& t)
{
    std::vector<xy> out;
    for (const BlackNode* v : t.listedVertices())
        out.push_back(v->point());
    return out;
}

std::vector<line> linesInWalkOrder(const Tree& t)
{
    std::vector<line> out;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        out.push_back(*it);
    return out;
}

std::vector<line> linesListed(const Tree& t)
{
    std::vector<LineInfo*> infos;
    t.listLines(infos);
    std::vector<line> out;
    for (const LineInfo* l : infos)
        out.push_back(l->m_line);
    return out;
}

bool same(const std::vector<xy>& a, const std::vector<xy>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].x == b[i].x && a[i].y == b[i].y))
            return false;
    return true;
}

bool same(const std::vector<line>& a, const std::vector<line>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same({a[i].stP1, a[i].stP2}, {b[i].stP1, b[i].stP2}))
            return false;
    return true;
}

// The corners, then the edges, as each fix's input is built.
void build(Tree& t, const doubleComparer& cmp, const std::vector<xy>& pts)
{
    std::vector<BlackNode*> v;
    for (const xy& p : pts)
        v.push_back(t.tryInsertPoint(cmp, p, nullptr).first);
    for (std::size_t k = 0; k + 3 < v.size(); k += 4)
        for (std::size_t i = 0; i < 4; ++i)
            if (v[k + i] != nullptr && v[k + (i + 1) % 4] != nullptr)
                t.tryInsertLine(v[k + i], v[k + (i + 1) % 4]);
}

bool bSeed(Tree& t, const doubleComparer& cmp, const std::vector<xy>& pts)
{
    xy sw;
    double w = 0.0;
    if (!Tree::bFirstLeafSquareFor(cmp, pts.data(), pts.size(), sw, w))
        return false;
    t.setFirstLeafSquare(sw, w);
    return true;
}

} // namespace

// Drawn sweeps (one or two per input, some with corners the comparer merges): the listing order
// equals the usual tree's walk order, and stays so while vertices come and go, the listing square
// growing towards new far points, until the tree is emptied.
TEST(PSOFirstLeafSquare, ListsAsTheUsualTreeWalks)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> off(-60.0, 60.0);
    int seeded = 0;
    const int kCases = 400;
    for (int c = 0; c < kCases; ++c)
    {
        std::vector<xy> pts;
        for (int q = 0; q < 1 + c % 2; ++q)
            for (const xy& p : sweep(rng))
                pts.push_back(p);
        if (c % 2 == 1)
            for (std::size_t i = 4; i < 8; ++i)
                pts[i] = xy(pts[i].x - pts[4].x + pts[0].x + 40.0, pts[i].y - pts[4].y + pts[0].y + 3.0);
        Tree usual, shaped;
        build(usual, cmp, pts);
        if (!bSeed(shaped, cmp, pts))
            continue;
        seeded += pts.size() == 4 ? 1 : 0;
        build(shaped, cmp, pts);
        ASSERT_TRUE(shaped.bListsOffShape());
        ASSERT_EQ(usual.pointCount(), shaped.pointCount());
        ASSERT_TRUE(same(pointsInWalkOrder(usual), pointsListed(shaped))) << "case " << c;
        ASSERT_TRUE(same(linesInWalkOrder(usual), linesListed(shaped))) << "case " << c;

        // Edits as a merge makes them: a line and its lone vertex go, new points come (near and far).
        const line gone = linesInWalkOrder(usual).front();
        for (Tree* t : {&usual, &shaped})
        {
            LineInfo* l = t->findLine(cmp, gone, false);
            ASSERT_NE(l, nullptr);
            t->removeLine(l, true);
            t->tryInsertPoint(cmp, xy(pts[0].x + 0.5, pts[0].y - 0.3), nullptr);
            t->tryInsertPoint(cmp, xy(pts[2].x + 0.7, pts[2].y + 0.2), nullptr);
        }
        const xy far(pts[0].x + off(rng), pts[0].y + off(rng));
        usual.tryInsertPoint(cmp, far, nullptr);
        shaped.tryInsertPoint(cmp, far, nullptr);
        ASSERT_TRUE(same(pointsInWalkOrder(usual), pointsListed(shaped))) << "case " << c << " after edits";
        ASSERT_TRUE(same(linesInWalkOrder(usual), linesListed(shaped))) << "case " << c << " after edits";
    }
    // Nearly every lone sweep takes a first leaf square, or the comparison above proves little.
    EXPECT_GT(seeded, kCases / 2 * 9 / 10);
}

TEST(PSOFirstLeafSquare, AnEmptiedTreeListsAsItWalks)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(3);
    const Quad q = sweep(rng);
    const std::vector<xy> pts(q.begin(), q.end());
    Tree t;
    ASSERT_TRUE(bSeed(t, cmp, pts));
    build(t, cmp, pts);
    ASSERT_TRUE(t.bListsOffShape());
    while (LineInfo* l = t.findAnyLine())
        t.removeLine(l, true);
    EXPECT_EQ(t.pointCount(), 0u);
    EXPECT_FALSE(t.bListsOffShape());
    // The square was for one first vertex only: the next tree grows as usual.
    build(t, cmp, pts);
    EXPECT_FALSE(t.bListsOffShape());
    EXPECT_TRUE(same(pointsInWalkOrder(t), pointsListed(t)));
}

// Points the square could not be told for: too few, or two the comparer might call equal to one.
TEST(PSOFirstLeafSquare, RefusesWhatItCannotTell)
{
    const epsilonDoubleComparer cmp(0.1);
    xy sw;
    double w = 0.0;
    const std::vector<std::vector<xy>> cases = {
        {xy(500000, 5500000)},
        // The third lies within reach of both others.
        {xy(500000, 5500000), xy(500000.15, 5500000), xy(500000.08, 5500000)},
        // Apart for the comparer, too close for any split to part.
        {xy(500000, 5500000), xy(500000 + 4e-6, 5500000 + 4e-6), xy(500030, 5500020)},
        {xy(0, 0), xy(std::nan(""), 1.0), xy(30, 2)},
    };
    for (const auto& pts : cases)
        EXPECT_FALSE(Tree::bFirstLeafSquareFor(cmp, pts.data(), pts.size(), sw, w));
}

// A boom walk (passes back and forth overlapping each other) added fix by fix to two unions, one
// fed the usual trees and one trees on a first leaf square: the same journal bytes after every
// addition and the same union.
TEST(PSOFirstLeafSquare, UnionsAndJournalsAgree)
{
    const epsilonDoubleComparer cmp(0.1);
    UnionCollector usualUnion(cmp, 0, false), shapedUnion(cmp, 0, false);
    for (UnionCollector* u : {&usualUnion, &shapedUnion})
        TestStoreLevel::vSetUp(*u);
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    const double kBoom = 36.0, kHeading = 0.4;
    const xy origin(500000.0, 5500000.0);
    const auto at = [&](double across, double along)
    {
        return xy(origin.x + across * std::cos(kHeading) - along * std::sin(kHeading) + noise(rng),
                  origin.y + across * std::sin(kHeading) + along * std::cos(kHeading) + noise(rng));
    };
    int seeded = 0, additions = 0;
    for (int pass = 0; pass < 4; ++pass)
    {
        const double centre = pass * 30.0; // 6 m overlap
        const double dir = pass % 2 == 0 ? 1.0 : -1.0;
        double y = pass % 2 == 0 ? 0.0 : 120.0;
        xy prevL = at(centre - kBoom / 2, y), prevR = at(centre + kBoom / 2, y);
        for (int fix = 0; fix < 150; ++fix)
        {
            y += dir * 0.8;
            const xy l = at(centre - kBoom / 2, y), r = at(centre + kBoom / 2, y);
            std::vector<xy> pts = dir > 0 ? std::vector<xy>{prevL, prevR, r, l} : std::vector<xy>{prevR, prevL, l, r};
            prevL = l;
            prevR = r;
            Tree usual, shaped;
            build(usual, cmp, pts);
            seeded += bSeed(shaped, cmp, pts) ? 1 : 0;
            build(shaped, cmp, pts);
            usualUnion.addPolygons(&usual);
            shapedUnion.addPolygons(&shaped);
            ++additions;
            std::vector<unsigned char> a, b;
            usualUnion.journal()->serializeAppend(a);
            shapedUnion.journal()->serializeAppend(b);
            ASSERT_EQ(a, b) << "pass " << pass << " fix " << fix;
            ASSERT_EQ(usualUnion.totalArea(), shapedUnion.totalArea());
            usualUnion.journal()->clear();
            shapedUnion.journal()->clear();
        }
    }
    EXPECT_GT(seeded, additions * 9 / 10);
    EXPECT_EQ(usualUnion.area(), shapedUnion.area());
    EXPECT_TRUE(same(linesInWalkOrder(*usualUnion.tree()), linesInWalkOrder(*shapedUnion.tree())));
}

// The epoch builder shapes each epoch's first ring; a second ring of the same fix is added to that
// union. Its epochs list as those of a union that shapes nothing walk, vertices, lines and their
// serial order alike.
TEST(PSOFirstLeafSquare, EpochsListAsUnshapedOnesWalk)
{
    const epsilonDoubleComparer cmp(0.1);
    EpochBuilder builder(cmp, nullptr);
    UnionCollector plain(cmp, 101, false);
    plain.setTrackOverlaps(false);
    std::mt19937 rng(5);
    int shaped = 0;
    for (int c = 0; c < 300; ++c)
    {
        for (int q = 0; q < 1 + c % 3 / 2; ++q)
        {
            // Corners apart under the comparer, as the builder asks.
            Quad quad = sweep(rng, 0.3);
            if (q == 1)
                for (xy& p : quad)
                    p = xy(p.x - 5.0, p.y + 3.0); // overlapping the first
            AreaCalculator area;
            for (std::size_t i = 0; i < 4; ++i)
                area.add(quad[i], quad[(i + 1) % 4]);
            if (area.m_area < 0.0)
                std::swap(quad[1], quad[3]);
            builder.appendQuad(quad[0], quad[1], quad[2], quad[3]);
            plain.addRing(std::vector<xy>(quad.begin(), quad.end()), false);
        }
        const std::unique_ptr<Tree> a = builder.takeTree(nullptr);
        const std::unique_ptr<Tree> b = plain.takeTree(nullptr);
        shaped += a->bListsOffShape() ? 1 : 0;
        ASSERT_TRUE(same(pointsListed(*a), pointsInWalkOrder(*b))) << "epoch " << c;
        ASSERT_TRUE(same(linesListed(*a), linesInWalkOrder(*b))) << "epoch " << c;
    }
    EXPECT_GT(shaped, 150);
}

}  // namespace PSOFirstLeafSquareTestFile
