#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace PSOEpochBuilderTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;
namespace bg = boost::geometry;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

struct Rings
{
    std::vector<double> areas; // one per ring, in no particular order
    double total = 0.0;
};

// Walks every ring of the tree with the right-hand preference and sums each one's signed area.
Rings ringsOf(const Tree* t)
{
    Rings out;
    std::set<const LineInfo*> seen;
    for (LineIterator it = t->linesBegin(); it != t->linesEnd(); ++it)
    {
        const LineInfo* start = it.lineInfo();
        if (seen.count(start) != 0)
            continue;
        AreaCalculator a;
        const LineInfo* ln = start;
        do
        {
            seen.insert(ln);
            a.add(ln->m_line.stP1, ln->m_line.stP2);
            ln = ln->nextLine(true, true);
        } while (ln != nullptr && ln != start);
        EXPECT_EQ(ln, start) << "open ring";
        out.areas.push_back(a.m_area);
        out.total += a.m_area;
    }
    return out;
}

struct SweepCase
{
    const char* name;
    line a;
    line b;
    double area;
    std::size_t rings;
};

TEST(PSOEpochBuilder, SweepsGiveTheSweptArea)
{
    const epsilonDoubleComparer cmp(1e-6);
    const SweepCase cases[] = {
        {"same direction side by side", line(0, 0, 1, 0), line(0, 1, 1, 1), 1.0, 1},
        {"straight ahead, new line end to start", line(0, 0, 1, 0), line(1, 1, 0, 1), 1.0, 1},
        {"backwards", line(0, 1, 1, 1), line(1, 0, 0, 0), 1.0, 1},
        {"stationary", line(0, 0, 1, 0), line(1, 0, 0, 0), 0.0, 0},
        {"both of zero length", line(0, 0, 0, 0), line(1, 1, 1, 1), 0.0, 0},
        {"one of zero length", line(0, 0, 1, 0), line(3, 3, 3, 3), 0.0, 0},
        {"pivot about the start", line(0, 0, 1, 0), line(0, 1, 0, 0), 0.5, 1},
        {"pivot about the end", line(0, 0, 1, 0), line(1, 0, 1, 1), 0.5, 1},
        // The right-hand walk runs from one triangle into the other through the crossing.
        {"bow-tie", line(0, 0, 2, 2), line(0, 2, 2, 0), 2.0, 1},
        {"inner end moving back (concave)", line(0, 0, 10, 0), line(20, 5, 9, -1), 7.5, 1},
        {"new start on the old line", line(0, 0, 2, 0), line(1, 0, 1, 1), 0.5, 1},
        {"sliding along the line", line(0, 0, 1, 0), line(2, 0, 3, 0), 0.0, 0},
    };
    for (const SweepCase& c : cases)
    {
        EpochBuilder epoch(cmp, nullptr);
        epoch.appendSweep(c.a, c.b);
        std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
        const Rings r = ringsOf(t.get());
        EXPECT_NEAR(r.total, c.area, 1e-9) << c.name;
        EXPECT_EQ(r.areas.size(), c.rings) << c.name;
        for (double a : r.areas)
            EXPECT_GT(a, 0.0) << c.name << ": every ring counter-clockwise";
        EXPECT_EQ(epoch.collector().tree()->lineCount(), 0u) << c.name;
    }
}

TEST(PSOEpochBuilder, BowTieTrianglesMeetAtTheCrossing)
{
    const epsilonDoubleComparer cmp(1e-6);
    EpochBuilder epoch(cmp, nullptr);
    epoch.appendSweep(line(0, 0, 2, 2), line(0, 2, 2, 0));
    std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
    const BlackNode* x = t->findPoint(cmp, xy(1, 1));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->startingLines().size(), 2u);
    EXPECT_EQ(x->endingLines().size(), 2u);
    EXPECT_EQ(t->lineCount(), 6u);
}

TEST(PSOEpochBuilder, TrianglesOnALineFollowTheLocation)
{
    const epsilonDoubleComparer cmp(1e-6);
    struct
    {
        CGI::EIntersectionLocation loc;
        xy p3;
        double area;
    } cases[] = {
        {CGI::BeforeStart, xy(-2, 0), 6.0}, // p3, p2, p4
        {CGI::AtStart, xy(0, 0), 4.0},
        {CGI::InSegment, xy(1, 0), 4.0},    // p1, p2, p4
        {CGI::PastEnd, xy(6, 0), 6.0},      // p1, p3, p4
        {CGI::AtEnd, xy(4, 0), 8.0},
    };
    for (const auto& c : cases)
    {
        EpochBuilder epoch(cmp, nullptr);
        const xy p1(0, 0), p2(4, 0), p4(2, -2);
        // Degenerate triangles are not asked for: AtStart and AtEnd hand p3 at a different point.
        if (c.loc == CGI::AtStart)
            epoch.appendTri(xy(1, 0), p2, p1, c.loc, xy(2, -2));
        else if (c.loc == CGI::AtEnd)
            epoch.appendTri(p1, xy(3, 0), xy(4, 0), c.loc, xy(2, -4));
        else
            epoch.appendTri(p1, p2, c.p3, c.loc, p4);
        std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
        EXPECT_NEAR(ringsOf(t.get()).total, c.area, 1e-9) << c.loc;
    }
}

TEST(PSOEpochBuilder, RingsAreCleanedAndClockwisePiecesReversed)
{
    const epsilonDoubleComparer cmp(1e-6);
    EpochBuilder epoch(cmp, nullptr);
    // A figure-eight: one lobe runs clockwise and is turned round before the merge.
    epoch.appendRing({xy(0, 0), xy(20, 20), xy(20, 0), xy(0, 10)});
    std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
    const Rings r = ringsOf(t.get());
    EXPECT_NEAR(r.total, 400.0 / 3.0 + 100.0 / 3.0, 1e-6);
    for (double a : r.areas)
        EXPECT_GT(a, 0.0);

    // A clockwise ring alone is added counter-clockwise.
    epoch.appendRing({xy(0, 0), xy(0, 5), xy(5, 5), xy(5, 0)});
    std::unique_ptr<Tree> u(epoch.takeTree(nullptr));
    EXPECT_NEAR(ringsOf(u.get()).total, 25.0, 1e-9);
}

// A 12 m boom driven 2 m per fix round a curve of 30 m radius and then straight: the epoch equals
// Boost's union of the same swept quadrilaterals.
TEST(PSOEpochBuilder, ManySweepsMatchTheBoostUnion)
{
    const epsilonDoubleComparer cmp(1e-6);
    EpochBuilder epoch(cmp, nullptr);
    BMulti expected;
    auto addBoost = [&](std::vector<xy> pts)
    {
        AreaCalculator a;
        for (std::size_t i = 0; i < pts.size(); ++i)
            a.add(pts[i], pts[(i + 1) % pts.size()]);
        if (a.m_area < 0)
            std::reverse(pts.begin(), pts.end());
        BPolygon p;
        for (const xy& q : pts)
            bg::append(p.outer(), BPoint(q.x, q.y));
        BMulti next;
        bg::union_(expected, p, next);
        expected = next;
    };
    auto boomAt = [](int i)
    {
        // Left end first; the boom lies across the direction of travel.
        const double r = 30.0, step = 2.0;
        xy centre, dir;
        if (i <= 30)
        {
            const double a = step * i / r;
            centre = xy(r * std::sin(a), r - r * std::cos(a));
            dir = xy(std::cos(a), std::sin(a));
        }
        else
        {
            const double a = step * 30 / r;
            centre = xy(r * std::sin(a) + (i - 30) * step * std::cos(a),
                        r - r * std::cos(a) + (i - 30) * step * std::sin(a));
            dir = xy(std::cos(a), std::sin(a));
        }
        const xy left(-dir.y * 6.0, dir.x * 6.0);
        return line(centre.x + left.x, centre.y + left.y, centre.x - left.x, centre.y - left.y);
    };
    line previous = boomAt(0);
    for (int i = 1; i <= 45; ++i)
    {
        const line now = boomAt(i);
        const line reversed(now.stP2, now.stP1);
        epoch.appendSweep(previous, reversed);
        addBoost({previous.stP1, previous.stP2, reversed.stP1, reversed.stP2});
        previous = now;
    }
    std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
    std::ostringstream os;
    ASSERT_TRUE(t->validate(os)) << os.str();
    EXPECT_NEAR(ringsOf(t.get()).total, bg::area(expected), 1e-6);
    for (int i = 0; i < 400; ++i)
    {
        const xy p(-10.0 + 0.2 * i, 40.0 - 0.13 * i);
        const bool inBoost = bg::within(BPoint(p.x, p.y), expected);
        if (bg::distance(BPoint(p.x, p.y), expected) > 1e-6 || inBoost)
        {
            EXPECT_EQ(t->containsPoint(p, CompGeom::Primitives::ESide::Right), inBoost) << p.x << ", " << p.y;
        }
    }
}

} // namespace

namespace
{

// What a tree holds and in what order: its footprint, each vertex in the tree's order with the
// rank of its creation among the vertices, then each line likewise. Two trees that agree here
// hand the same input to any later addition.
std::string treeLayout(const Tree& t)
{
    std::ostringstream out;
    out.precision(17);
    if (t.pointCount() == 0)
        return "empty";
    const auto* root = static_cast<const NonWhiteNode*>(t.root());
    out << "root " << root->southWest().x << ' ' << root->southWest().y << ' ' << root->width() << '\n';
    std::vector<std::uint64_t> pointSerials;
    std::vector<std::uint64_t> lineSerials;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        pointSerials.push_back(it.node()->serial());
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        lineSerials.push_back(it.lineInfo()->serial());
    auto rank = [](const std::vector<std::uint64_t>& all, std::uint64_t s)
    { return std::count_if(all.begin(), all.end(), [&](std::uint64_t o) { return o < s; }); };
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        out << "p " << (*it).x << ' ' << (*it).y << " #" << rank(pointSerials, it.node()->serial()) << '\n';
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line l = *it;
        out << "l " << l.stP1.x << ' ' << l.stP1.y << ' ' << l.stP2.x << ' ' << l.stP2.y << " #"
            << rank(lineSerials, it.lineInfo()->serial()) << '\n';
    }
    return out.str();
}

// A ring added the long way: built in a tree of its own, then added as a whole.
void addRingAsTree(UnionCollector& c, const std::vector<xy>& ring, bool closingFirst)
{
    const doubleComparer& cmp = c.comparer();
    Tree local;
    std::vector<BlackNode*> v;
    for (const xy& p : ring)
    {
        const auto pnt = local.tryInsertPoint(cmp, p, nullptr);
        if (pnt.first == nullptr)
            return;
        v.push_back(pnt.first);
    }
    const std::size_t n = v.size();
    if (closingFirst && n > 1)
        local.tryInsertLine(v[n - 1], v[0]);
    for (std::size_t i = 0; i + 1 < n; ++i)
        local.tryInsertLine(v[i], v[i + 1]);
    if (!closingFirst && n > 1)
        local.tryInsertLine(v[n - 1], v[0]);
    c.addPolygons(&local, 0.0);
}

} // namespace

// A ring put straight into an empty union leaves the tree the same, order and footprint included,
// as the ring built in a tree of its own and added; so does what follows it.
TEST(PSOEpochBuilder, RingBuiltOnceEqualsRingBuiltTwice)
{
    const epsilonDoubleComparer cmp(1e-6);
    std::vector<xy> circle;
    for (int i = 0; i < 80; ++i)
        circle.emplace_back(500000.0 + 7.0 * std::cos(i * 0.0785398), 4200000.0 + 7.0 * std::sin(i * 0.0785398));
    const xy nan(std::nan(""), 0.0);
    struct Case
    {
        const char* name;
        std::vector<std::vector<xy>> rings;
        bool closingFirst;
    } cases[] = {
        {"quadrilateral", {{xy(0, 0), xy(4, 0.5), xy(4.2, 18), xy(-0.3, 17)}}, false},
        {"quadrilateral, closing line first", {{xy(0, 0), xy(4, 0.5), xy(4.2, 18), xy(-0.3, 17)}}, true},
        {"far from the origin",
         {{xy(535000.25, 4250300.5), xy(535003.75, 4250301.0), xy(535002.5, 4250318.25)}},
         false},
        {"straight run joined", {{xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(3, 1), xy(0, 1)}}, false},
        {"two points", {{xy(0, 0), xy(5, 5)}}, false},
        {"one point", {{xy(1, 1)}}, false},
        {"crossing itself", {{xy(0, 0), xy(2, 2), xy(2, 0), xy(0, 2)}}, false},
        {"a point refused", {{xy(0, 0), nan, xy(2, 2)}}, false},
        {"many points", {circle}, true},
        {"then an overlapping piece",
         {{xy(0, 0), xy(4, 0), xy(4, 4), xy(0, 4)}, {xy(2, 2), xy(6, 2), xy(6, 6), xy(2, 6)}},
         false},
        {"then one beside it", {{xy(0, 0), xy(4, 0), xy(4, 4)}, {xy(10, 0), xy(14, 0), xy(14, 4)}}, true},
    };
    for (const Case& c : cases)
    {
        UnionCollector once(cmp, 101, false);
        UnionCollector twice(cmp, 101, false);
        once.setTrackOverlaps(false);
        twice.setTrackOverlaps(false);
        for (const auto& ring : c.rings)
        {
            once.addRing(ring, c.closingFirst);
            addRingAsTree(twice, ring, c.closingFirst);
            EXPECT_EQ(treeLayout(*once.tree()), treeLayout(*twice.tree())) << c.name;
        }
    }
}

// Random triangles and quadrilaterals on a grid (points on split lines and square edges, some
// within the tolerance of them) put straight into an empty union give the tree the long way does.
TEST(PSOEpochBuilder, RandomSmallRingsBuiltOnceEqualBuiltTwice)
{
    const epsilonDoubleComparer cmp(1e-6);
    std::mt19937 rng(1215);
    std::uniform_int_distribution<int> cell(-12, 12);
    const double offsets[] = {0.0, 0.0, 0.0, 1e-9, -4e-7, 1.1e-6, 3e-6};
    std::uniform_int_distribution<std::size_t> offset(0, std::size(offsets) - 1);
    for (int round = 0; round < 3000; ++round)
    {
        const double scale = round % 2 == 0 ? 0.5 : 4.0;
        std::vector<xy> ring;
        for (int i = 0; i < 3 + round % 2; ++i)
            ring.emplace_back(535000.0 + cell(rng) * scale + offsets[offset(rng)],
                              4250300.0 + cell(rng) * scale + offsets[offset(rng)]);
        // Counter-clockwise about the centre: simple for a triangle, and for most quadrilaterals.
        xy c(0, 0);
        for (const xy& p : ring)
            c = xy(c.x + p.x / ring.size(), c.y + p.y / ring.size());
        std::sort(ring.begin(), ring.end(), [&](const xy& a, const xy& b)
                  { return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x); });
        AreaCalculator area;
        for (std::size_t i = 0; i < ring.size(); ++i)
            area.add(ring[i], ring[(i + 1) % ring.size()]);
        // A ring's points must be apart under the comparer.
        bool apart = area.m_area > 1e-3;
        for (std::size_t i = 0; apart && i < ring.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                apart = apart && !cmp.equal(ring[i], ring[j]);
        if (!apart)
            continue;
        UnionCollector once(cmp, 101, false);
        UnionCollector twice(cmp, 101, false);
        once.setTrackOverlaps(false);
        twice.setTrackOverlaps(false);
        once.addRing(ring, round % 3 == 0);
        addRingAsTree(twice, ring, round % 3 == 0);
        ASSERT_EQ(treeLayout(*once.tree()), treeLayout(*twice.tree())) << round;
    }
}

}  // namespace PSOEpochBuilderTestFile
