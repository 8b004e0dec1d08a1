#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_ChangeDecider.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace PSONearLinesTestFile {

using namespace CompGeom::PMQT;
using CompGeom::PolygonSetOps::bMayMeetAlong;
using CompGeom::PolygonSetOps::bOtherLineMeets;
using CompGeom::PolygonSetOps::bEqualWithinMargin;
using CompGeom::PolygonSetOps::bSquareWithinReach;
using CompGeom::PolygonSetOps::gatherLinesNear;

namespace
{

// Exact equality: no clear margin, so no shortcut may settle anything.
class PlainComparer : public doubleComparer
{
public:
    bool equal(double a, double b) const override { return a == b; }
    bool equal(const xy& a, const xy& b) const override { return a == b; }
};

} // namespace

// The walks pass a square by its extreme corners worked out from two products a side; they must
// pass exactly the squares the test of all four corners passes, also where a corner lies exactly at
// the reach and along the axes.
TEST(PSONearLines, SquareWithinReachAnswersAsItsFourCorners)
{
    const auto byCorners = [](const xy& sw, double w, const xy& o, double dx, double dy, double reach)
    {
        int above = 0, below = 0;
        const xy corners[] = {sw, xy(sw.x + w, sw.y), xy(sw.x, sw.y + w), xy(sw.x + w, sw.y + w)};
        for (const xy& c : corners)
        {
            const double cross = dx * (c.y - o.y) - dy * (c.x - o.x);
            above += cross > reach ? 1 : 0;
            below += cross < -reach ? 1 : 0;
        }
        return above < 4 && below < 4;
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    int within = 0, beyond = 0, atReach = 0;
    for (int i = 0; i < 200000; ++i)
    {
        const double w = std::ldexp(1.0, static_cast<int>(unit(rng) * 16.0) - 8);
        const xy sw(origin.x + unit(rng) * 100.0, origin.y + unit(rng) * 100.0);
        const xy o(origin.x + unit(rng) * 100.0, origin.y + unit(rng) * 100.0);
        double dx = (unit(rng) - 0.5) * 60.0, dy = (unit(rng) - 0.5) * 60.0;
        if (i % 7 == 0)
            dx = 0.0;
        else if (i % 11 == 0)
            dy = 0.0;
        double reach = unit(rng) * 40.0 * std::sqrt(dx * dx + dy * dy);
        if (i % 3 == 0)
        {
            // A corner exactly at the reach, on either side.
            const xy c = i % 2 == 0 ? sw : xy(sw.x + w, sw.y + w);
            reach = std::fabs(dx * (c.y - o.y) - dy * (c.x - o.x));
            ++atReach;
        }
        const bool expected = byCorners(sw, w, o, dx, dy, reach);
        ASSERT_EQ(bSquareWithinReach(sw, w, o, dx, dy, reach), expected) << i;
        (expected ? within : beyond) += 1;
    }
    EXPECT_GT(within, 20000);
    EXPECT_GT(beyond, 20000);
    EXPECT_GT(atReach, 60000);
}

// The shared-end and vertex scans ask the comparer only about points within its clear margin of
// each other: the answer must be the comparer's, at the margin and the tolerance too.
TEST(PSONearLines, EqualWithinMarginAnswersAsTheComparer)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int equal = 0, apart = 0;
    for (const double eps : {0.001, 0.1})
    {
        const epsilonDoubleComparer cmp(eps);
        const double margin = cmp.clearMargin();
        const xy origin(512000.0, 5412000.0);
        // Offsets at and round the tolerance and the margin, and random ones.
        const double steps[] = {0.0, eps, -eps, margin, -margin, std::nextafter(eps, 1.0), std::nextafter(margin, 1.0)};
        for (int i = 0; i < 20000; ++i)
        {
            const xy a = origin + xy(unit(rng), unit(rng)) * 50.0;
            const double dx = i % 3 == 0 ? steps[i % 7] : unit(rng) * 3.0 * margin;
            const double dy = i % 5 == 0 ? steps[(i / 7) % 7] : unit(rng) * 3.0 * margin;
            const xy b = a + xy(dx, dy);
            const bool expected = cmp.equal(a, b);
            ASSERT_EQ(bEqualWithinMargin(cmp, margin, a, b), expected) << i;
            ASSERT_EQ(bEqualWithinMargin(cmp, margin, b, a), cmp.equal(b, a)) << i;
            (expected ? equal : apart) += 1;
        }
    }
    EXPECT_GT(equal, 2000);
    EXPECT_GT(apart, 2000);
}

// The noder passes over a union line whose box lies farther than the clear margin (and a millionth
// for rounding) from an input line's, and keeps an input line clean while the union changes only
// that far off: such a line must never meet the input line nor have a vertex on it, right at the
// limit too.
TEST(PSONearLines, LinesJustBeyondTheMarginOfABoxNeverMeetIt)
{
    namespace CGI = CompGeom::Intersections;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    int cases = 0;
    for (const double eps : {0.001, 0.01, 0.1})
    {
        const epsilonDoubleComparer cmp(eps);
        const double pad = cmp.clearMargin() + 1e-6;
        for (int i = 0; i < 4000; ++i)
        {
            const double length = std::ldexp(1.0, static_cast<int>(unit(rng) * 14.0) - 8);
            const xy a1(origin.x + unit(rng) * 50.0, origin.y + unit(rng) * 50.0);
            const double turn = unit(rng) * 2.0 * M_PI;
            const xy a2 = i % 5 == 0 ? xy(a1.x + length, a1.y) : a1 + xy(std::cos(turn), std::sin(turn)) * length;
            const line a(a1, a2);
            // b's near side at the first value the noder's box test passes, or a little beyond it.
            const int axis = i % 2, side = (i / 2) % 2;
            const double lo = axis == 0 ? std::min(a1.x, a2.x) : std::min(a1.y, a2.y);
            const double hi = axis == 0 ? std::max(a1.x, a2.x) : std::max(a1.y, a2.y);
            const double gap = i % 3 == 0 ? 0.0 : unit(rng) * eps;
            double at = side == 0 ? hi + pad : lo - pad;
            while (!(side == 0 ? hi + pad < at : at + pad < lo))
                at = std::nextafter(at, side == 0 ? HUGE_VAL : -HUGE_VAL);
            at += side == 0 ? gap : -gap;
            const double away = (side == 0 ? 1.0 : -1.0) * unit(rng) * length;
            const double across1 = (axis == 0 ? a1.y : a1.x) + (unit(rng) - 0.5) * length;
            const double across2 = (axis == 0 ? a2.y : a2.x) + (unit(rng) - 0.5) * eps;
            const xy b1 = axis == 0 ? xy(at, across1) : xy(across1, at);
            const xy b2 = axis == 0 ? xy(at + away, across2) : xy(across2, at + away);
            const line b(i % 7 == 0 ? b2 : b1, i % 7 == 0 ? b1 : b2);
            ASSERT_TRUE(side == 0 ? hi + pad < std::min(at, at + away) : std::max(at, at + away) + pad < lo) << i;

            xy point;
            CGI::EIntersectionLocation la = CGI::NoLocation, lb = CGI::NoLocation;
            const CGI::ELineIntersection kind = CGI::eSegmentIntersection(cmp, a, b, &point, &la, &lb);
            ASSERT_TRUE(kind != CGI::Point && kind != CGI::Coincident) << eps << " " << i;
            ASSERT_FALSE(CGI::bProjectOnSegment(cmp, a, b.stP1, nullptr, nullptr)) << eps << " " << i;
            ASSERT_FALSE(CGI::bProjectOnSegment(cmp, a, b.stP2, nullptr, nullptr)) << eps << " " << i;
            Tree tree;
            if (const LineInfo* l = tree.tryInsertLine(cmp, b); l != nullptr)
            {
                ASSERT_FALSE(DarkNode::isMeetingHit(cmp, a, l, true, true, true)) << eps << " " << i;
            }
            ++cases;
        }
    }
    EXPECT_EQ(cases, 12000);
}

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
        std::vector<BlackNode*> vertices;
        gatherLinesNear(tree, x, y, x + w, y + h, near, &vertices);
        std::vector<LineInfo*> sorted = near;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a line gathered twice";
        // The vertices of exactly the leaves whose squares meet the box, and their lines.
        std::vector<BlackNode*> expected;
        for (auto it = tree.firstPoint(); it != tree.pointsEnd(); ++it)
        {
            BlackNode* v = it.node();
            const xy& sw = v->southWest();
            if (!(sw.x > x + w || sw.x + v->width() < x || sw.y > y + h || sw.y + v->width() < y))
                expected.push_back(v);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(vertices.begin(), vertices.end());
        EXPECT_EQ(vertices, expected) << "box " << k;
        for (const BlackNode* v : expected)
            for (const LineInfoSet* set : {&v->startingLines(), &v->endingLines()})
                for (LineInfo* l : *set)
                    EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), l)) << "box " << k;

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

namespace
{

// A jagged border from origin into tree: a chain of 300 short lines, with lone vertices and stray
// lines near it. Returns the chain's vertices.
std::vector<xy> jaggedBorder(const doubleComparer& cmp, std::mt19937& rng, const xy& origin, Tree& tree)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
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
    return chain;
}

} // namespace

// The repair skips both searches along a line when this says nothing is there: it must never say so
// while either search finds something, at the tolerance's edge above all.
TEST(PSONearLines, NothingAlongALineOnlyWhenBothSearchesFindNothing)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    Tree tree;
    const std::vector<xy> chain = jaggedBorder(cmp, rng, origin, tree);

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
    EXPECT_TRUE(bMayMeetAlong(tree, PlainComparer(), line(origin.x - 50, origin.y - 50, origin.x - 40, origin.y - 50)));
}

// The repair at a point asks once for all the lines there before asking line by line: the one walk
// must never say nothing is there while the walk along any of them would find something.
TEST(PSONearLines, NothingAlongAnyOnlyWhenNothingAlongEach)
{
    using CompGeom::PolygonSetOps::bMayMeetAlongAny;
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    Tree tree;
    const std::vector<xy> chain = jaggedBorder(cmp, rng, origin, tree);

    int quiet = 0, some = 0;
    for (int k = 0; k < 3000; ++k)
    {
        // Two to four segments from one point near the border: a line split there, a star, strays.
        const xy& base = chain[static_cast<std::size_t>(unit(rng) * (chain.size() - 1))];
        const xy at = base + xy(unit(rng) - 0.5, unit(rng) - 0.5) * (k % 3 == 0 ? 0.0 : 3.0);
        const std::size_t n = 2 + static_cast<std::size_t>(unit(rng) * 3.0);
        std::vector<line> segments;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double angle = unit(rng) * 6.283;
            const double len = 0.2 + unit(rng) * (k % 4 == 0 ? 20.0 : 2.0);
            const xy far = at + xy(std::cos(angle), std::sin(angle)) * len;
            segments.push_back(i % 2 == 0 ? line(at, far) : line(far, at));
        }
        bool each = false;
        for (const line& s : segments)
            each = bMayMeetAlong(tree, cmp, s) || each;
        const bool any = bMayMeetAlongAny(tree, cmp, segments.data(), segments.size(), tree.findPoint(cmp, base));
        EXPECT_TRUE(any || !each) << "case " << k;
        quiet += any ? 0 : 1;
        some += each ? 1 : 0;
    }
    EXPECT_GT(quiet, 300);
    EXPECT_GT(some, 300);
    // Too many segments for the one walk: nothing is settled.
    std::vector<line> many(CompGeom::PolygonSetOps::kMaxSegmentsAlong + 1,
                           line(origin.x - 50, origin.y - 50, origin.x - 40, origin.y - 50));
    EXPECT_TRUE(bMayMeetAlongAny(tree, cmp, many.data(), many.size()));
    EXPECT_FALSE(bMayMeetAlongAny(tree, cmp, many.data(), 2));
}

// The straight merge of two border lines goes ahead only when no other line meets the merged one.
// The walk must answer exactly as the search along the line: a false no would merge a line across
// a neighbour, a false yes would leave runs unmerged and change the union.
// A small tree whose lines all hang together with the given vertex is scanned instead of walked:
// the one walk and the single ones still answer "nothing" only where the tree's searches along each
// segment find nothing; a second ring, a lone vertex or a bigger tree take the walk.
TEST(PSONearLines, NothingAlongInASmallTreeOnlyWhenTheSearchesFindNothing)
{
    using CompGeom::PolygonSetOps::bMayMeetAlongAny;
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    int quiet = 0, found = 0;
    for (int k = 0; k < 1500; ++k)
    {
        Tree tree;
        // A ring of 3 to 20 vertices round a centre; some trees get a second ring or a lone vertex.
        const std::size_t n = 3 + static_cast<std::size_t>(unit(rng) * 18.0);
        const xy centre = origin + xy(unit(rng) * 100.0, unit(rng) * 100.0);
        std::vector<xy> ring;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double angle = 6.283 * static_cast<double>(i) / static_cast<double>(n);
            const double radius = 2.0 + unit(rng) * (k % 2 == 0 ? 0.5 : 3.0);
            ring.push_back(centre + xy(std::cos(angle), std::sin(angle)) * radius);
        }
        for (std::size_t i = 0; i < n; ++i)
            tree.tryInsertLine(cmp, line(ring[i], ring[(i + 1) % n]));
        if (k % 5 == 0)
            tree.tryInsertLine(cmp, line(centre + xy(0.3, 0.0), centre + xy(0.3 + unit(rng) * 4.0, 0.5)));
        else if (k % 7 == 0)
            tree.tryInsertPoint(cmp, centre + xy(unit(rng) - 0.5, unit(rng) - 0.5) * 6.0);

        // The lines at one vertex, its end moved a little or far, and strays from it.
        const std::size_t at = static_cast<std::size_t>(unit(rng) * static_cast<double>(n));
        const BlackNode* vertex = tree.findPoint(cmp, ring[at]);
        ASSERT_NE(vertex, nullptr);
        const double reach = k % 3 == 0 ? 0.3 : 4.0;
        std::vector<line> segments{line(ring[at], ring[(at + 1) % n] + xy(unit(rng) - 0.5, unit(rng) - 0.5) * reach),
                                   line(ring[(at + n - 1) % n], ring[at])};
        if (k % 4 == 0)
            segments.emplace_back(ring[at], ring[at] + xy(unit(rng) - 0.5, unit(rng) - 0.5) * 8.0);
        bool searched = false;
        for (const line& s : segments)
        {
            LineInfo* line = nullptr;
            BlackNode* v = nullptr;
            const bool hit = tree.findLine(cmp, s, line, true, false, true) || tree.findPoint(cmp, s, v, true, true, false);
            EXPECT_TRUE(bMayMeetAlong(tree, cmp, s, vertex) || !hit) << "case " << k;
            searched = searched || hit;
        }
        const bool any = bMayMeetAlongAny(tree, cmp, segments.data(), segments.size(), vertex);
        EXPECT_TRUE(any || !searched) << "case " << k;
        quiet += any ? 0 : 1;
        found += searched ? 1 : 0;
    }
    EXPECT_GT(quiet, 200);
    EXPECT_GT(found, 200);
}

TEST(PSONearLines, OtherLineMeetsAnswersAsTheSearchAlongTheLine)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    Tree tree;
    // A nearly straight border with a neighbour border close beside it, lone vertices and strays.
    std::vector<xy> chain;
    std::vector<LineInfo*> links;
    xy p = origin;
    for (int i = 0; i < 200; ++i)
    {
        chain.push_back(p);
        p = p + xy(0.3 + unit(rng) * 2.0, (unit(rng) - 0.5) * (i % 3 == 0 ? 0.3 : 0.05));
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        links.push_back(tree.tryInsertLine(cmp, line(chain[i], chain[i + 1])));
    for (int i = 0; i < 120; ++i)
    {
        const xy a(origin.x + unit(rng) * 250.0, origin.y + 0.15 + unit(rng) * 0.6);
        if (i % 4 == 0)
            tree.tryInsertPoint(cmp, a);
        else
            tree.tryInsertLine(cmp, line(a, a + xy(0.5 + unit(rng) * 2.0, (unit(rng) - 0.5) * 0.4)));
    }
    // The same line as a border line, both ways.
    tree.tryInsertLine(cmp, line(chain[50], chain[51]));
    tree.tryInsertLine(cmp, line(chain[81], chain[80]));

    struct Case
    {
        line s;
        const LineInfo* skip1;
        const LineInfo* skip2;
        const BlackNode* end;
    };
    std::vector<Case> cases;
    for (std::size_t i = 0; i + 2 < chain.size(); ++i)
    {
        // Two neighbouring links merged, as the straight merge asks, either way round.
        const line merged(chain[i], chain[i + 2]);
        const BlackNode* start = links[i] != nullptr ? links[i]->m_node1 : nullptr;
        cases.push_back({merged, links[i], links[i + 1], start});
        cases.push_back({line(chain[i + 2], chain[i]), links[i], links[i + 1], nullptr});
        // A link on its own, skipping nothing: it meets itself.
        cases.push_back({links[i] != nullptr ? links[i]->m_line : merged, nullptr, nullptr, nullptr});
    }
    for (int k = 0; k < 1500; ++k)
    {
        const xy& a = chain[static_cast<std::size_t>(unit(rng) * (chain.size() - 1))];
        const double len = 0.2 + unit(rng) * (k % 5 == 0 ? 12.0 : 3.0);
        const double angle = (unit(rng) - 0.5) * (k % 2 == 0 ? 0.2 : 6.3);
        cases.push_back({line(a, a + xy(std::cos(angle), std::sin(angle)) * len + xy(0.0, (unit(rng) - 0.5) * 0.3)),
                         links[static_cast<std::size_t>(unit(rng) * (links.size() - 1))], nullptr,
                         tree.findPoint(cmp, a)});
    }

    int others = 0, none = 0;
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const Case& c = cases[k];
        LineInfoSet meeting;
        tree.collectLines(cmp, c.s, meeting, false, false, true);
        bool expected = false;
        for (const LineInfo* m : meeting)
            expected = expected || (m != c.skip1 && m != c.skip2);
        EXPECT_EQ(bOtherLineMeets(tree, cmp, c.s, c.skip1, c.skip2, c.end), expected) << "case " << k;
        others += expected ? 1 : 0;
        none += expected ? 0 : 1;
    }
    EXPECT_GT(others, 300);
    EXPECT_GT(none, 300);

    // Without a clear margin the search itself answers.
    EXPECT_TRUE(bOtherLineMeets(tree, PlainComparer(), line(chain[10], chain[11]), nullptr, nullptr));
    EXPECT_FALSE(bOtherLineMeets(tree, PlainComparer(), line(chain[10], chain[11]), links[10], nullptr));
}

// The straight merge asks whether anything but the two lines it joins meets the joined line. Drawn
// merges of every heading, each in a tree of its own with one neighbour drawn round the join: lines
// beside it at about the tolerance, lines touching it or crossing it, lines on from its ends straight,
// bent or turned back over it, the pair's own lines again the other way, vertices just off it, and
// a crowd of short lines that makes the walk go deep. The answer must be the search's, from either
// end vertex or none.
TEST(PSONearLines, OtherLineMeetsAnswersAsTheSearchForDrawnMerges)
{
    const double eps = 0.05;
    const epsilonDoubleComparer cmp(eps);
    std::mt19937 rng(57);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto signedUnit = [&] { return 2.0 * unit(rng) - 1.0; };
    const xy origin(512000.0, 5412000.0);
    constexpr int kKinds = 8;
    int others[kKinds] = {}, none[kKinds] = {};
    for (int k = 0; k < 4000; ++k)
    {
        const int kind = k % kKinds;
        const double heading = unit(rng) * 6.283;
        const xy u(std::cos(heading), std::sin(heading));
        const xy across(-u.y, u.x);
        const xy p = origin + xy(unit(rng) * 200.0, unit(rng) * 200.0);
        const double len1 = 0.2 + unit(rng) * 6.0, len2 = 0.2 + unit(rng) * 5.0;
        // The joint lies off the straight line by up to about the tolerance.
        const xy v = p + u * len1 + across * (signedUnit() * eps * 0.9);
        const xy q = p + u * (len1 + len2) + across * (signedUnit() * eps * 0.3);
        Tree tree;
        // The border the pair belongs to: a line into p and one on from q.
        const xy before = p - u * (0.5 + unit(rng) * 3.0) + across * (signedUnit() * 2.0);
        const xy after = q + u * (0.5 + unit(rng) * 3.0) + across * (signedUnit() * 0.02);
        tree.tryInsertLine(cmp, line(before, p));
        LineInfo* lic1 = tree.tryInsertLine(cmp, line(p, v));
        LineInfo* lic2 = tree.tryInsertLine(cmp, line(v, q));
        tree.tryInsertLine(cmp, line(q, after));
        ASSERT_NE(lic1, nullptr);
        ASSERT_NE(lic2, nullptr);
        const xy along = p + u * (unit(rng) * (len1 + len2));
        const double offset = eps * (k % 3 == 0 ? unit(rng) * 6.0 : 1.5 + signedUnit() * 1.0);
        const double side = unit(rng) < 0.5 ? -1.0 : 1.0;
        switch (kind)
        {
        case 0: // beside it
        {
            const xy a = along + across * (side * offset) - u * (unit(rng) * 3.0);
            tree.tryInsertLine(cmp, line(a, a + u * (0.3 + unit(rng) * 4.0) + across * (signedUnit() * eps * 0.5)));
            break;
        }
        case 1: // touching it, or ending just short of it
        {
            const xy a = along + across * (side * (unit(rng) < 0.7 ? offset : 0.0));
            const double turn = signedUnit() * 1.5;
            const xy away = u * std::cos(turn) * side + across * std::sin(turn) * side;
            tree.tryInsertLine(cmp, line(a, a + across * (side * (0.5 + unit(rng) * 2.0)) + away * 0.3));
            break;
        }
        case 2: // crossing it, or stopping short of it on either side
        {
            const double angle = signedUnit() * 1.5;
            const xy d = u * std::cos(angle) + across * std::sin(angle);
            const xy centre = along + across * (unit(rng) < 0.5 ? 0.0 : side * offset);
            const double reachOut = unit(rng) < 0.5 ? 0.02 + unit(rng) * 0.2 : 1.0;
            tree.tryInsertLine(cmp, line(centre - d * reachOut, centre + d * reachOut));
            break;
        }
        case 3: // another line at an end: straight on, bent, or back over the pair
        {
            const xy& at = unit(rng) < 0.5 ? p : q;
            const double outward = at == p ? -1.0 : 1.0;
            const int how = static_cast<int>(unit(rng) * 3.0);
            const double bend = signedUnit() * 0.05;
            const double turn = how == 0 ? bend : (how == 1 ? signedUnit() * 1.5 : 3.1416 + bend);
            const xy d = (u * std::cos(turn) + across * std::sin(turn)) * outward;
            const xy far = at + d * (0.05 + unit(rng) * 3.0);
            tree.tryInsertLine(cmp, unit(rng) < 0.5 ? line(at, far) : line(far, at));
            break;
        }
        case 4: // the pair's own lines again, the other way
            tree.tryInsertLine(cmp, unit(rng) < 0.5 ? line(v, p) : line(q, v));
            break;
        case 5: // a vertex just off the joined line, lone or with a line away from it
        {
            const xy a = along + across * (side * offset);
            if (unit(rng) < 0.5)
                tree.tryInsertPoint(cmp, a);
            else
                tree.tryInsertLine(cmp, line(a, a + across * (side * (0.5 + unit(rng) * 2.0))));
            break;
        }
        case 6: // the merged line itself, either way
            tree.tryInsertLine(cmp, unit(rng) < 0.5 ? line(p, q) : line(q, p));
            break;
        default: // a crowd of short lines round the pair
            for (int i = 0; i < 40; ++i)
            {
                const xy a = p + u * (signedUnit() * 2.0 + unit(rng) * (len1 + len2)) +
                             across * (side * (2.5 * eps + unit(rng) * 3.0));
                const double angle = unit(rng) * 6.283;
                tree.tryInsertLine(cmp, line(a, a + xy(std::cos(angle), std::sin(angle)) * (0.05 + unit(rng) * 0.5)));
            }
            if (k % 16 == 7)
            {
                const xy a = along + across * (side * eps * unit(rng) * 2.0);
                tree.tryInsertLine(cmp, line(a, a + across * (side * 0.3)));
            }
            break;
        }
        for (const bool forward : {true, false})
        {
            const line s = forward ? line(p, q) : line(q, p);
            LineInfoSet meeting;
            tree.collectLines(cmp, s, meeting, false, false, true);
            bool expected = false;
            for (const LineInfo* m : meeting)
                expected = expected || (m != lic1 && m != lic2);
            for (const BlackNode* end : {static_cast<const BlackNode*>(lic1->m_node1), static_cast<const BlackNode*>(lic2->m_node2), static_cast<const BlackNode*>(nullptr)})
                ASSERT_EQ(bOtherLineMeets(tree, cmp, s, lic1, lic2, end), expected)
                    << "case " << k << " kind " << kind << (forward ? " forward" : " backward");
            (expected ? others : none)[kind] += 1;
        }
    }
    // Every kind of neighbour is drawn both meeting the joined line and missing it, but for the
    // line on the pair's own ends, which always meets it.
    for (int kind = 0; kind < kKinds; ++kind)
    {
        EXPECT_GT(others[kind], 40) << "kind " << kind;
        if (kind != 4 && kind != 6)
        {
            EXPECT_GT(none[kind], 40) << "kind " << kind;
        }
    }
}

// The change decider picks the union line nearest to a point inside the input's box from the lines
// gathered round that box (grown by four clear margins and a little), and trusts an answer nearer
// than four margins: every line that near must have been gathered, so the tree answers the same.
TEST(PSONearLines, GatheredLinesGiveTheTreesNearestLineWithinFourMargins)
{
    using CompGeom::PolygonSetOps::ChangeDecider;
    const epsilonDoubleComparer cmp(0.1);
    const double margin = dClearMargin(cmp);
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);
    Tree tree;
    // Pass edges a boom width apart with short lines where sections switched, and strays.
    for (int pass = 0; pass < 6; ++pass)
    {
        xy p(origin.x, origin.y + pass * 35.0 + (unit(rng) - 0.5) * 0.2);
        for (int i = 0; i < 60; ++i)
        {
            const xy q = p + xy(0.3 + unit(rng) * 3.0, (unit(rng) - 0.5) * 0.3);
            tree.tryInsertLine(cmp, line(p, q));
            p = q;
        }
    }
    for (int i = 0; i < 80; ++i)
    {
        const xy a(origin.x + unit(rng) * 120.0, origin.y + unit(rng) * 180.0);
        tree.tryInsertLine(cmp, line(a, a + xy((unit(rng) - 0.5) * 2.0, (unit(rng) - 0.5) * 2.0)));
    }

    const auto distance = [](const xy& p, const line& s)
    {
        const double dx = s.stP2.x - s.stP1.x, dy = s.stP2.y - s.stP1.y;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? std::clamp(((p.x - s.stP1.x) * dx + (p.y - s.stP1.y) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - s.stP1.x - t * dx, p.y - s.stP1.y - t * dy);
    };
    std::vector<LineInfo*> near;
    int trusted = 0;
    for (int k = 0; k < 300; ++k)
    {
        // An input's box: a boom's sweep turned off the axes, from thin to square.
        const double x = origin.x + unit(rng) * 110.0, y = origin.y + unit(rng) * 170.0;
        const double w = 0.3 + unit(rng) * (k % 3 == 0 ? 36.0 : 4.0), h = 0.3 + unit(rng) * (k % 2 == 0 ? 18.0 : 1.0);
        const double pad = 4.0 * margin + 1e-3;
        gatherLinesNear(tree, x - pad, y - pad, x + w + pad, y + h + pad, near);
        const std::vector<const LineInfo*> scanned(near.begin(), near.end());
        for (int j = 0; j < 40; ++j)
        {
            const xy p(x + unit(rng) * w, y + unit(rng) * h);
            const LineInfo* l = ChangeDecider::scanNearestLine(cmp, scanned, p);
            if (l == nullptr || !(distance(p, l->m_line) < 4.0 * margin))
                continue;
            ++trusted;
            EXPECT_EQ(l, tree.nearestLineTo(cmp, p)) << "box " << k << " point " << j;
        }
    }
    EXPECT_GT(trusted, 500);
}

// The noder's filters pass over a line carrying straight on from another's end without the full
// meeting test: wherever the shortcut says so, the full test must find no hit, under every skip
// flag the searches use; and it must say so for the plain continuations it is there for.
TEST(PSONearLines, StraightOnFromASharedEndIsNeverAMeetingHit)
{
    using CompGeom::PolygonSetOps::bStraightOnFromSharedEnd;
    const double eps = 0.01;
    const epsilonDoubleComparer cmp(eps);
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const xy origin(512000.0, 5412000.0);

    struct Case
    {
        line a;
        line b;
        bool straightOn; // the answer expected, where the case fixes it
        bool fixed;
    };
    std::vector<Case> cases;
    const xy t = origin + xy(3.0, 2.0);
    const xy p = origin;
    // Hand cases: a runs p -> t; b starts at t.
    const xy dir = (t - p) * (1.0 / std::hypot(3.0, 2.0));
    const xy across(-dir.y, dir.x);
    cases.push_back({line(p, t), line(t, t + dir * 2.0), true, true});                  // on along
    cases.push_back({line(p, t), line(t, t + dir * 2.0 + across * 0.005), true, true}); // within the tolerance
    cases.push_back({line(p, t), line(t, t - dir * 1.0), false, true});                 // back over a
    cases.push_back({line(p, t), line(t, t + across * 2.0), false, true});              // square off
    cases.push_back({line(p, t), line(t, t + dir * 0.005), false, true});               // shorter than the tolerance
    cases.push_back({line(p, t), line(t, p), false, true});                             // the reverse
    cases.push_back({line(p, t), line(t + xy(1e-9, 0.0), t + dir * 2.0), false, true}); // ends not exactly shared
    cases.push_back({line(p, t), line(t, t + dir * 0.015), true, true});                // just beyond the reach
    // Drawn cases round the straight continuation and round the turn straight back, in every
    // orientation of the two lines: lengths from under the tolerance to metres, and offsets
    // of the far end across the line near the tolerance.
    for (int k = 0; k < 20000; ++k)
    {
        const double lenA = (k % 7 == 0 ? 0.02 : 0.5) * (0.2 + unit(rng) * 10.0);
        const double lenB = (k % 5 == 0 ? 0.003 : 0.5) * (0.2 + unit(rng) * 10.0);
        const double heading = unit(rng) * 6.283;
        const double bend = (unit(rng) - 0.5) * 0.02;
        const double turn = k % 3 == 0 ? (unit(rng) - 0.5) * 6.283 : (k % 3 == 1 ? bend : 3.1416 + bend);
        const xy u(std::cos(heading), std::sin(heading));
        const xy v(std::cos(heading + turn), std::sin(heading + turn));
        const xy shared = origin + xy(unit(rng) * 100.0, unit(rng) * 100.0);
        const xy farA = shared - u * lenA;
        const xy farB = shared + v * lenB + xy(-v.y, v.x) * ((unit(rng) - 0.5) * 4.0 * eps);
        line a(farA, shared), b(shared, farB);
        if (k & 1)
            a = line(a.stP2, a.stP1);
        if (k & 2)
            b = line(b.stP2, b.stP1);
        cases.push_back({a, b, false, false});
    }

    int straight = 0, hits = 0;
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const Case& c = cases[k];
        const bool shortcut = bStraightOnFromSharedEnd(cmp, c.a, c.b);
        if (c.fixed)
        {
            EXPECT_EQ(shortcut, c.straightOn) << "hand case " << k;
        }
        // Symmetric in the two lines.
        EXPECT_EQ(bStraightOnFromSharedEnd(cmp, c.b, c.a), shortcut) << "case " << k;
        Tree tree;
        const LineInfo* l = tree.tryInsertLine(cmp, c.b);
        if (l == nullptr)
            continue;
        bool anyHit = false;
        for (const bool skipSame : {false, true})
            for (const bool skipReversed : {false, true})
            {
                const bool hit = DarkNode::isMeetingHit(cmp, c.a, l, skipSame, skipReversed, true);
                anyHit = anyHit || hit;
                if (shortcut)
                {
                    EXPECT_FALSE(hit) << "case " << k << " skipSame " << skipSame << " skipReversed " << skipReversed;
                }
            }
        straight += shortcut ? 1 : 0;
        hits += anyHit ? 1 : 0;
    }
    EXPECT_GT(straight, 5000);
    EXPECT_GT(hits, 1000);

    // Without a clear margin there is no shortcut.
    EXPECT_FALSE(bStraightOnFromSharedEnd(PlainComparer(), line(p, t), line(t, t + dir * 2.0)));
}

}  // namespace PSONearLinesTestFile
