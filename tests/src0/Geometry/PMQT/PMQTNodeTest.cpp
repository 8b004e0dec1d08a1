#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace PMQTNodeTestFile {

using namespace CompGeom::PMQT;
using CompGeom::Primitives::IntervalType;
using CompGeom::Primitives::SBoundingBox;

namespace
{

std::string addr(const void* p)
{
    std::ostringstream os;
    os << p;
    return os.str();
}

TEST(PMQTNode, CentreLinesBelongToTheSouthWest)
{
    GreyNode g(xy(0, 0), 8); // centre (4, 4)
    struct Case
    {
        xy p;
        int index;
    };
    const Case cases[] = {{xy(4, 4), 3},        {xy(5, 4), 2},        {xy(4, 5), 1},        {xy(5, 5), 0},
                          {xy(4 + 5e-7, 4), 3}, {xy(5, 4 + 5e-7), 2}, {xy(4 + 2e-6, 5), 0}, {xy(1, 1), 3}};
    for (const Case& c : cases)
        EXPECT_EQ(g.childIndexFor(c.p), c.index) << c.p.x << ", " << c.p.y;
}

TEST(PMQTNode, SquareOwnsItsEastAndNorthEdgesOnly)
{
    DarkNode d(xy(0, 0), 4);
    EXPECT_FALSE(d.containsPoint(xy(0, 2)));
    EXPECT_FALSE(d.containsPoint(xy(2, 0)));
    EXPECT_TRUE(d.containsPoint(xy(4, 2)));
    EXPECT_TRUE(d.containsPoint(xy(2, 4)));
    EXPECT_TRUE(d.containsPoint(xy(4 + 5e-7, 4 + 5e-7)));
    EXPECT_FALSE(d.containsPoint(xy(4 + 2e-6, 2)));
    // The comparer form is closed on every side.
    EXPECT_TRUE(d.containsPoint(sharedComparer(), xy(0, 2)));
}

// The square and quadrant tests decide points near a side without the general box test; they must
// agree with it (and with the comparer) at every distance around the tolerance, on every side.
TEST(PMQTNode, SideShortcutsAgreeWithTheBoxTest)
{
    const doubleComparer& cmp = sharedComparer();
    DarkNode d(xy(1000.25, -500.5), 8);
    GreyNode g(xy(1000.25, -500.5), 8);
    const SBoundingBox b = d.box();
    const double offsets[] = {-3e-6, -2e-6,  -1.5e-6, -1e-6,  -9.9e-7, -5e-7, 0.0,
                              5e-7,  9.9e-7, 1e-6,    1.5e-6, 2e-6,    3e-6};
    const double xs[] = {b.minX, b.maxX, 1004.25, 1001.0};
    const double ys[] = {b.minY, b.maxY, -496.5, -499.0};
    const auto quadrant = [&](const xy& p)
    {
        const bool south = p.y <= -496.5 || cmp.equal(p.y, -496.5);
        const bool west = p.x <= 1004.25 || cmp.equal(p.x, 1004.25);
        return south ? (west ? 3 : 2) : (west ? 1 : 0);
    };
    for (double bx : xs)
        for (double by : ys)
            for (double ox : offsets)
                for (double oy : offsets)
                {
                    const xy p(bx + ox, by + oy);
                    EXPECT_EQ(d.containsPoint(p), b.bContains(cmp, p, IntervalType::LowerOpen)) << p.x << ", " << p.y;
                    EXPECT_EQ(d.containsPoint(cmp, p), b.bContains(cmp, p, IntervalType::Closed)) << p.x << ", " << p.y;
                    EXPECT_EQ(g.childIndexFor(p), quadrant(p)) << p.x << ", " << p.y;
                }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const xy& p : {xy(nan, -499.0), xy(1001.0, nan)})
    {
        EXPECT_FALSE(d.containsPoint(p));
        EXPECT_FALSE(d.containsPoint(cmp, p));
    }
}

// The square tests settle most segments by clear-margin shortcuts; every answer must be the tolerant
// box test's: segments through the square, along and just off its sides, through and past its
// corners, and ending on or near its sides.
TEST(PMQTNode, SquareCrossingShortcutsAgreeWithTheBoxTest)
{
    const doubleComparer& cmp = sharedComparer();
    const xy sw(1000.25, -500.5);
    const double w = 0.5;
    DarkNode d(sw, w);
    const SBoundingBox b = d.box();
    const double near[] = {-3e-6, -1e-6, -5e-7, 0.0, 5e-7, 1e-6, 3e-6};
    const double xs[] = {b.minX - 0.3, b.minX, b.minX + 0.1, b.maxX, b.maxX + 0.3};
    const double ys[] = {b.minY - 0.3, b.minY, b.minY + 0.2, b.maxY, b.maxY + 0.3};
    std::vector<xy> ends;
    for (double x : xs)
        for (double y : ys)
            for (double o : near)
            {
                ends.emplace_back(x + o, y);
                ends.emplace_back(x, y + o);
            }
    int crossed = 0, missed = 0;
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (std::size_t j = 0; j < ends.size(); ++j)
        {
            const line s(ends[i], ends[j]);
            const bool lowerOpen = CompGeom::Intersections::bBoxCrossesLine(
                b, cmp, s, CompGeom::Intersections::SegmentOnly, IntervalType::LowerOpen);
            ASSERT_EQ(NonWhiteNode::bSquareCrossesLine(sw, w, s), lowerOpen)
                << s.stP1.x << ", " << s.stP1.y << " - " << s.stP2.x << ", " << s.stP2.y;
            ASSERT_EQ(d.crossesLine(cmp, s), CompGeom::Intersections::bBoxCrossesLine(
                                                 b, cmp, s, CompGeom::Intersections::SegmentOnly, IntervalType::Closed))
                << s.stP1.x << ", " << s.stP1.y << " - " << s.stP2.x << ", " << s.stP2.y;
            (lowerOpen ? crossed : missed)++;
        }
    // Both answers came up many times.
    EXPECT_GT(crossed, 100);
    EXPECT_GT(missed, 100);
}

// The same over many drawn squares and segments: tree-like squares (power-of-two widths on their
// own grid, so that vertices sit exactly on sides and corners), and segments of every kind the
// shortcuts treat apart: ends on a side or a corner, ends and passes within the tolerance of one,
// axis-parallel ones along and beside the sides, degenerate and very short ones, and plain ones.
TEST(PMQTNode, SquareCrossingAgreesWithTheBoxTestOnDrawnSegments)
{
    const doubleComparer& cmp = sharedComparer();
    std::mt19937_64 rng(20261215);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const double tiny[] = {-3e-6, -2e-6, -1.5e-6, -1e-6, -5e-7, -1e-9, 0.0, 1e-9, 5e-7, 1e-6, 1.5e-6, 2e-6, 3e-6};
    const auto nudge = [&] { return tiny[pick(13)]; };
    enum Kind
    {
        Plain,
        EndOnSide,
        EndNearSide,
        EndOnCorner,
        PassNearCorner,
        CutCorner,
        AxisParallel,
        Short,
        Degenerate,
        Kinds
    };
    std::array<int, Kinds> crossedByKind{}, missedByKind{};
    std::array<int, Kinds> probeCrossed{}, probeMissed{}, probeOpen{};
    for (int square = 0; square < 400; ++square)
    {
        const double w = std::ldexp(1.0, pick(24) - 18); // 2^-18 (about 4 um) to 32 m
        const xy sw(std::floor(uniform(-4e5, 4e5) / w) * w, std::floor(uniform(-4e5, 4e5) / w) * w);
        const SBoundingBox b(sw.x, sw.y, sw.x + w, sw.y + w);
        DarkNode d(sw, w);
        // A point of the square's outline: side 0 west, 1 south, 2 east, 3 north; u along it.
        const auto onSide = [&](int side, double u)
        {
            switch (side)
            {
            case 0:
                return xy(sw.x, sw.y + u * w);
            case 1:
                return xy(sw.x + u * w, sw.y);
            case 2:
                return xy(sw.x + w, sw.y + u * w);
            default:
                return xy(sw.x + u * w, sw.y + w);
            }
        };
        const auto corner = [&](int c) { return xy(c & 1 ? sw.x + w : sw.x, c & 2 ? sw.y + w : sw.y); };
        const auto around = [&] { return xy(sw.x + uniform(-1.5, 2.5) * w, sw.y + uniform(-1.5, 2.5) * w); };
        for (int n = 0; n < 250; ++n)
        {
            const Kind kind = static_cast<Kind>(n % Kinds);
            xy p, q;
            switch (kind)
            {
            case Plain:
                p = around();
                q = around();
                break;
            case EndOnSide:
                p = onSide(pick(4), pick(3) == 0 ? 0.5 : uniform(0.0, 1.0));
                q = pick(4) == 0 ? onSide(pick(4), uniform(0.0, 1.0)) : around();
                break;
            case EndNearSide:
                p = onSide(pick(4), uniform(0.0, 1.0));
                p = xy(p.x + nudge(), p.y + nudge());
                q = around();
                break;
            case EndOnCorner:
            {
                p = corner(pick(4));
                // Out along a side, back along it, or anywhere.
                const xy c = corner(pick(4));
                q = pick(3) == 0 ? xy(p.x + (c.x - p.x) * uniform(-1.0, 2.0), p.y + (c.y - p.y) * uniform(-1.0, 2.0))
                                 : around();
                break;
            }
            case PassNearCorner:
            {
                // A line through a corner, moved off it by up to a few tolerances.
                const xy c = corner(pick(4));
                const double a = uniform(0.0, 6.283185307179586), len = w * uniform(0.1, 3.0);
                const double t = uniform(0.0, 1.0);
                const xy off(nudge(), nudge());
                p = xy(c.x + off.x - std::cos(a) * len * t, c.y + off.y - std::sin(a) * len * t);
                q = xy(c.x + off.x + std::cos(a) * len * (1 - t), c.y + off.y + std::sin(a) * len * (1 - t));
                break;
            }
            case CutCorner:
            {
                // From one side to the next round a corner, a few tolerances or less from it.
                const double cut[] = {1e-9, 5e-7, 1e-6, 1.5e-6, 2e-6, 3e-6, 1e-5};
                const int c = pick(4);
                const xy k = corner(c);
                const double sx = c & 1 ? -1.0 : 1.0, sy = c & 2 ? -1.0 : 1.0;
                p = xy(k.x + sx * cut[pick(7)], k.y + (pick(4) == 0 ? sy * nudge() : 0.0));
                q = xy(k.x + (pick(4) == 0 ? sx * nudge() : 0.0), k.y + sy * cut[pick(7)]);
                break;
            }
            case AxisParallel:
            {
                // Along a side, beside it within the tolerance, or across the square.
                const int side = pick(4);
                const xy a = onSide(side, uniform(-1.0, 2.0)), e = onSide(side, uniform(-1.0, 2.0));
                const double off = pick(3) == 0 ? uniform(-1.0, 1.0) * w : nudge();
                const bool vertical = side == 0 || side == 2;
                p = vertical ? xy(a.x + off, a.y) : xy(a.x, a.y + off);
                q = vertical ? xy(a.x + off, e.y) : xy(e.x, a.y + off);
                break;
            }
            case Short:
                p = pick(2) == 0 ? onSide(pick(4), uniform(0.0, 1.0)) : around();
                q = xy(p.x + nudge(), p.y + nudge());
                break;
            default:
                p = pick(2) == 0 ? onSide(pick(4), uniform(0.0, 1.0)) : around();
                q = p;
                break;
            }
            if (pick(2) == 0)
                std::swap(p, q);
            const line s(p, q);
            const bool expected = CompGeom::Intersections::bBoxCrossesLine(
                b, cmp, s, CompGeom::Intersections::SegmentOnly, IntervalType::LowerOpen);
            ASSERT_EQ(NonWhiteNode::bSquareCrossesLine(sw, w, s), expected)
                << std::setprecision(17) << "square " << sw.x << ", " << sw.y << " width " << w << "; segment " << p.x
                << ", " << p.y << " - " << q.x << ", " << q.y << " (kind " << kind << ")";
            ASSERT_EQ(d.crossesLine(s), expected);
            // The walks' form, which leaves out a test that only a square far off passes.
            ASSERT_EQ(d.crossesNearLine(s), expected);
            // A line's walk: what its probe calls clear must be the box test's answer.
            const LineProbe probe(s);
            const int clear = probe.iClear(sw, w);
            if (clear != 0)
            {
                ASSERT_EQ(clear > 0, expected) << std::setprecision(17) << "square " << sw.x << ", " << sw.y
                                               << " width " << w << "; segment " << p.x << ", " << p.y << " - "
                                               << q.x << ", " << q.y << " (kind " << kind << ")";
            }
            if (probe.apartFrom(sw, w))
            {
                ASSERT_FALSE(expected);
            }
            if (probe.holdsEnd(sw, w))
            {
                ASSERT_TRUE(expected);
            }
            ASSERT_EQ(probe.crosses(sw, w), expected);
            (clear > 0 ? probeCrossed : clear < 0 ? probeMissed : probeOpen)[kind]++;
            (expected ? crossedByKind : missedByKind)[kind]++;
        }
    }
    // Every kind came out both ways.
    for (int k = 0; k < Kinds; ++k)
    {
        EXPECT_GT(crossedByKind[k], 100) << "kind " << k;
        EXPECT_GT(missedByKind[k], 100) << "kind " << k;
    }
    // The probe settles most segments, each way where they can go either way; the degenerate
    // ones and those within a few tolerances of a corner go on to the tolerant test.
    for (int k = 0; k < Degenerate; ++k)
        EXPECT_GT(probeCrossed[k], 100) << "kind " << k;
    for (const Kind k : {Plain, PassNearCorner, AxisParallel, Short})
        EXPECT_GT(probeMissed[k], 100) << "kind " << k;
    EXPECT_GT(probeOpen[PassNearCorner] + probeOpen[CutCorner], 1000);
    EXPECT_EQ(probeCrossed[Degenerate] + probeMissed[Degenerate], 0);
}

TEST(PMQTNode, CoalesceByChildWeights)
{
    BlackNode* v = new BlackNode(xy(0, 0), 1, xy(0.5, 0.5));
    BlackNode* w = new BlackNode(xy(0, 0), 1, xy(1.5, 0.5));
    LineInfo* through = new LineInfo(v, w);
    LineInfo* ending = new LineInfo(w, v);
    {
        // black + dark: the black takes the square and the dark's segments, except its own.
        GreyNode g(xy(0, 0), 2);
        g.setChild(3, v);
        DarkNode* d = new DarkNode(xy(1, 1), 1);
        d->passingLines().insert(through);
        d->passingLines().insert(ending);
        g.setChild(0, d);
        EXPECT_EQ(g.coalesce(), v);
        EXPECT_EQ(v->parent(), nullptr);
        EXPECT_EQ(v->width(), 2.0);
        EXPECT_EQ(v->passingLines().size(), 0u);
    }
    {
        // two darks: the first takes the square and both sets.
        GreyNode g(xy(0, 0), 2);
        DarkNode* d1 = new DarkNode(xy(1, 1), 1);
        DarkNode* d2 = new DarkNode(xy(0, 1), 1);
        d1->passingLines().insert(through);
        d2->passingLines().insert(ending);
        g.setChild(0, d1);
        g.setChild(1, d2);
        Node* r = g.coalesce();
        EXPECT_EQ(r, d1);
        EXPECT_EQ(d1->passingLines().size(), 2u);
        delete r;
    }
    {
        GreyNode g(xy(0, 0), 2);
        EXPECT_EQ(g.coalesce(), WhiteNode::instance());
        BlackNode* other = new BlackNode(xy(1, 0), 1, xy(1.5, 0.5));
        g.setChild(3, v);
        g.setChild(2, other);
        EXPECT_EQ(g.coalesce(), &g);
        EXPECT_FALSE(g.setChild(2, other));
        v->setParent(nullptr); // detached, so g does not delete it
        g.setChild(3, WhiteNode::instance());
    }
    v->startingLines().insert(through);
    w->startingLines().insert(ending);
    delete v;
    delete w;
}

TEST(PMQTNode, NextLineTakesTheSharpestTurnOnThePreferredSide)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    LineInfo* in = t.tryInsertLine(cmp, line(0, 0, 10, 0));
    LineInfo* back = t.tryInsertLine(cmp, line(10, 0, 0, 0));
    EXPECT_EQ(in->nextLine(true, false), back); // a dead end turns back
    LineInfo* straight = t.tryInsertLine(cmp, line(10, 0, 20, 0));
    LineInfo* right = t.tryInsertLine(cmp, line(10, 0, 15, -5));
    EXPECT_EQ(in->nextLine(true, false), straight);
    LineInfo* gentleLeft = t.tryInsertLine(cmp, line(10, 0, 20, 2));
    LineInfo* sharpLeft = t.tryInsertLine(cmp, line(10, 0, 5, 5));
    EXPECT_EQ(in->nextLine(true, false), sharpLeft);
    EXPECT_EQ(in->nextLine(true, true), right);
    LineInfo* sharpRight = t.tryInsertLine(cmp, line(10, 0, 9, -5));
    EXPECT_EQ(in->nextLine(true, true), sharpRight);
    (void)gentleLeft;
    LineIgnoreMatcher none(nullptr);
    struct RejectAll : LineInfoMatcher
    {
        bool isMatch(const LineInfo*) const override { return false; }
    } reject;
    EXPECT_EQ(in->nextLine(true, &reject, false), nullptr);
    EXPECT_EQ(in->nextLine(true, &none, false), sharpLeft);
}

TEST(PMQTNode, LineTowardsPicksTheLineFacingTheQuery)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    BlackNode* v = t.tryInsertPoint(cmp, xy(0, 0));
    EXPECT_EQ(v->lineTowards(xy(1, 1)), nullptr);
    LineInfo* east = t.tryInsertLine(cmp, line(0, 0, 10, 0));
    LineInfo* north = t.tryInsertLine(cmp, line(0, 10, 0, 0));
    // Seen from outside the corner, the line pointing closer to the query's direction.
    EXPECT_EQ(v->lineTowards(xy(-5, -1)), north);
    EXPECT_EQ(v->lineTowards(xy(-1, -5)), east);
    // An even split goes to the line on the right.
    EXPECT_EQ(v->lineTowards(xy(5, 5)), north);
}

TEST(PMQTNode, SetsFollowCreationOrderWhateverTheInsertionOrder)
{
    BlackNode* a = new BlackNode(xy(0, 0), 1, xy(0.5, 0.5));
    BlackNode* b = new BlackNode(xy(0, 0), 1, xy(0.6, 0.5));
    BlackNode* c = new BlackNode(xy(0, 0), 1, xy(0.7, 0.5));
    BlackNodeSet s1, s2;
    for (BlackNode* n : {c, a, b})
        s1.insert(n);
    for (BlackNode* n : {b, c, a})
        s2.insert(n);
    EXPECT_EQ(std::vector<BlackNode*>(s1.begin(), s1.end()), (std::vector<BlackNode*>{a, b, c}));
    EXPECT_EQ(std::vector<BlackNode*>(s2.begin(), s2.end()), (std::vector<BlackNode*>{a, b, c}));
    s1.erase(s1.end());
    EXPECT_EQ(s1.size(), 3u);
    BlackNodeSet diff;
    s2.erase(b);
    BlackNodeSet::difference(s1, s2, diff, false);
    EXPECT_EQ(diff.size(), 1u);
    EXPECT_TRUE(diff.contains(b));
    delete a;
    delete b;
    delete c;
}

TEST(PMQTNode, ValidateReportsInTheFixedWording)
{
    BlackNode outside(xy(0, 0), 1, xy(5, 5));
    std::ostringstream os;
    EXPECT_FALSE(outside.validate(os));
    EXPECT_EQ(os.str(),
              "Error in Black Node " + addr(&outside) + ": The point is not contained by the node's region.\n");

    GreyNode g(xy(0, 0), 2);
    DarkNode* d = new DarkNode(xy(1, 1), 1);
    BlackNode* v = new BlackNode(xy(0, 0), 1, xy(0.5, 0.5));
    BlackNode* w = new BlackNode(xy(1, 0), 1, xy(1.5, 0.5));
    g.setChild(3, v);
    g.setChild(2, w);
    LineInfo* ln = new LineInfo(v, w);
    v->startingLines().insert(ln);
    w->endingLines().insert(ln);
    d->passingLines().insert(ln);
    g.setChild(0, d);
    d->setParent(nullptr);
    std::ostringstream grey;
    EXPECT_FALSE(g.validate(grey));
    EXPECT_EQ(grey.str(), "Error in Grey Node " + addr(&g) + ": The NE child, " + addr(d) +
                              ", parent wasn't this node, it was " + addr(nullptr) + ".\n" + "Error in Dark Node " +
                              addr(d) + ": A line in the passing list, " + addr(ln) +
                              ", doesn't pass through this node.\n");
    d->setParent(&g);

    w->endingLines().erase(ln);
    std::ostringstream line;
    EXPECT_FALSE(ln->validate(line));
    EXPECT_EQ(line.str(), "Error in Line " + addr(ln) + ": The end node, " + addr(w) +
                              ", doesn't have this line in it's ending list.\n");
}

TEST(PMQTNode, PrintedLineCarriesItsValue)
{
    BlackNode v(xy(0, 0), 1, xy(0.5, 0.5));
    BlackNode w(xy(0, 0), 1, xy(0.75, 0.5));
    LineInfoWithData<bool> marked(&v, &w, true);
    LineInfo plain(&v, &w);
    std::ostringstream a, b;
    marked.print(a, "", 2, nullptr);
    plain.print(b, "", 2, nullptr);
    EXPECT_NE(a.str().find("{0.50, 0.50, 0.75, 0.50} [True]\n"), std::string::npos) << a.str();
    EXPECT_NE(b.str().find("{0.50, 0.50, 0.75, 0.50}\n"), std::string::npos) << b.str();
}

} // namespace

}  // namespace PMQTNodeTestFile
