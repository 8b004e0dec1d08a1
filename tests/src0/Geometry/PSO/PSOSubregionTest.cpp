/*
 * Cuts the coverage held by a UnionCollector down to a box and checks the closed rings that a
 * Subregion makes of it. Shapes are written as point rings, inserted into an input Tree, added to
 * the collector and then assigned to the Subregion together with the box and an optional puncture
 * handle. Outer rings run counter-clockwise and holes clockwise, so signed areas add up to the net
 * coverage, which is compared with Boost.Geometry or with worked numbers. Further tests cover
 * merging of close points, positions along the box border and the debug switch, which is static
 * and outlasts a single Subregion.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Subregion.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "TestEnv.h"

// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace PSOSubregionTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
using CompGeom::Primitives::SBoundingBox;
namespace bg = boost::geometry;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using BBox = bg::model::box<BPoint>;

using Ringset = std::vector<std::vector<xy>>; // counter-clockwise outer ring first, then clockwise holes

// Feeds the ring's edges to AreaCalculator, pairing the last point with the first to close it.
// Counter-clockwise rings come out positive and clockwise ones negative: a 100 by 100 box ring
// plus a 20 by 20 hole gives 10000 - 400 = 9600.
template <typename Points> double signedArea(const Points& pts)
{
    AreaCalculator a;
    for (auto it = pts.begin(); it != pts.end(); ++it)
    {
        auto next = std::next(it);
        a.add(*it, next == pts.end() ? pts.front() : *next);
    }
    return a.m_area;
}

// The order of a ring's points becomes the direction of its lines, which is what tells a hole from
// an outer ring. The lines carry no ring data.
void fill(Tree& t, const Ringset& rings)
{
    const doubleComparer& cmp = defaultDoubleComparer();
    for (const auto& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i)
            t.tryInsertLine(cmp, line(r[i], r[(i + 1) % r.size()]));
}

// BPolygon is declared counter-clockwise and open, so the first point is not repeated at the end.
// There must be at least one ring, since rings[0] is read unchecked; the case without shapes never
// gets here.
BPolygon toBoost(const Ringset& rings)
{
    BPolygon p;
    for (const xy& q : rings[0])
        bg::append(p.outer(), BPoint(q.x, q.y));
    for (std::size_t h = 1; h < rings.size(); ++h)
    {
        p.inners().emplace_back();
        for (auto it = rings[h].rbegin(); it != rings[h].rend(); ++it) // Boost wants holes clockwise too, reversed order of points
            p.inners().back().push_back(BPoint(it->x, it->y));
        // This undoes the reversed copy above, so the hole ends up in its given clockwise order,
        // as Boost expects of the inner rings of a counter-clockwise polygon.
        std::reverse(p.inners().back().begin(), p.inners().back().end());
    }
    return p;
}

std::vector<xy> square(double x0, double y0, double x1, double y1)
{
    return {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
}

// Same corners as square, but clockwise: up the left side first, then along the top.
std::vector<xy> hole(double x0, double y0, double x1, double y1)
{
    return {xy(x0, y0), xy(x0, y1), xy(x1, y1), xy(x1, y0)};
}

struct Case
{
    const char* name;
    std::vector<Ringset> shapes; // each added to the union on its own
    // Number of rings expected in the box, holes included: a cover with a hole counts 2.
    std::size_t rings;
};

// The three ways to feed a Subregion: from a collector built with its rings flag on, from one
// built with it off, or from the bare tree through assignTree. The same cases must give the same
// result in each.
enum Mode
{
    WithRings,
    WithMarks,
    TreeWithoutMarks
};

class PSOSubregionCases : public testing::TestWithParam<Mode>
{
};

// A ring count alone would miss a wrongly closed ring and an area alone a split one, so both are
// checked. For the two crossing bands the clipped cross is one ring of 2000 + 2000 - 400 = 3600.
TEST_P(PSOSubregionCases, RingsInsideTheBoxMatchBoostIntersections)
{
    const epsilonDoubleComparer cmp(1e-6);
    const SBoundingBox box(0, 0, 100, 100);
    const Case cases[] = {
        {"empty", {}, 0},
        {"square inside", {{square(20, 20, 40, 40)}}, 1},
        {"square outside", {{square(200, 20, 240, 40)}}, 0},
        {"square across the left edge", {{square(-10, 40, 10, 60)}}, 1},
        {"square across a corner", {{square(-10, -10, 10, 10)}}, 1},
        {"band across the box with no vertex inside", {{square(-50, 40, 150, 60)}}, 1},
        {"cover with a hole", {{square(-50, -50, 150, 150), hole(40, 40, 60, 60)}}, 2},
        {"cover without lines in the box", {{square(-50, -50, 150, 150)}}, 1},
        {"two squares, one across the top edge", {{square(10, 10, 20, 20)}, {square(50, 90, 60, 120)}}, 2},
        {"two bands crossing", {{square(-50, 40, 150, 60)}, {square(40, -50, 60, 150)}}, 1},
        {"band with a hole inside the box", {{square(-50, 20, 150, 80), hole(40, 40, 60, 60)}}, 2},
    };
    for (const Case& c : cases)
    {
        UnionCollector uc(cmp, 0, GetParam() == WithRings);
        BMulti covered;
        for (const Ringset& shape : c.shapes)
        {
            Tree input;
            fill(input, shape);
            uc.addPolygons(&input);
            // Boost appends its result to the output, so each round needs a fresh, empty
            // collection that is not also an input.
            BMulti next;
            bg::union_(covered, toBoost(shape), next);
            covered = next;
        }
        Subregion sub;
        // assignTree gets only the tree and the comparer, so the rings have to be found without
        // help from the collector.
        if (GetParam() == TreeWithoutMarks)
            sub.assignTree(cmp, uc.tree(), box, nullptr, false);
        else
            sub.assign(&uc, box, nullptr);
        EXPECT_EQ(sub.rings().size(), c.rings) << c.name;
        double area = 0.0;
        for (const auto& r : sub)
        {
            EXPECT_GE(r->size(), 3u) << c.name;
            EXPECT_EQ(r->size(), r->points().size()) << c.name;
            // The closed test lets points on the border pass; rings cut by the box have points
            // exactly there.
            for (const xy& p : r->points())
                EXPECT_TRUE(box.bContains(defaultDoubleComparer(), p, CompGeom::Primitives::Closed))
                    << c.name << ": " << p.x << ", " << p.y;
            area += signedArea(r->points());
        }
        BMulti inBox;
        bg::intersection(covered, BBox(BPoint(0, 0), BPoint(100, 100)), inBox);
        EXPECT_NEAR(area, bg::area(inBox), 1e-6) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PSOSubregionCases, testing::Values(WithRings, WithMarks, TreeWithoutMarks));

TEST(PSOSubregion, CoverWithAHoleGivesTheBoxAndTheHole)
{
    const epsilonDoubleComparer cmp(1e-6);
    UnionCollector uc(cmp, 0, true);
    Tree input;
    fill(input, {square(-50, -50, 150, 150), hole(40, 40, 60, 60)});
    uc.addPolygons(&input);
    Subregion sub;
    sub.assign(&uc, SBoundingBox(0, 0, 100, 100), nullptr);
    ASSERT_EQ(sub.rings().size(), 2u);
    const Subregion::Ring* boxRing = sub.rings().front().get();
    // No line of the outer square touches the box, so the outer ring is the box itself, in front
    // of the hole and starting at its lower left corner.
    EXPECT_EQ(std::vector<xy>(boxRing->points().begin(), boxRing->points().end()),
              (std::vector<xy>{xy(0, 0), xy(100, 0), xy(100, 100), xy(0, 100)}));
    EXPECT_NEAR(signedArea(sub.rings().back()->points()), -400.0, 1e-9);
}

TEST(PSOSubregion, SquareAcrossTheLeftEdgeIsClosedAlongIt)
{
    const epsilonDoubleComparer cmp(1e-6);
    UnionCollector uc(cmp, 0, false);
    Tree input;
    fill(input, {square(-10, 40, 10, 60)});
    uc.addPolygons(&input);
    Subregion sub;
    sub.assign(&uc, SBoundingBox(0, 0, 100, 100), nullptr);
    ASSERT_EQ(sub.rings().size(), 1u);
    std::vector<xy> pts(sub.rings().front()->points().begin(), sub.rings().front()->points().end());
    ASSERT_EQ(pts.size(), 4u);
    // Looked up one by one, because the point at which the ring starts is left open.
    for (const xy& corner : {xy(0, 40), xy(10, 40), xy(10, 60), xy(0, 60)})
        EXPECT_NE(std::find(pts.begin(), pts.end(), corner), pts.end());
    EXPECT_NEAR(signedArea(sub.rings().front()->points()), 200.0, 1e-9);
}

// Two boxes side by side cut from the same coverage fill up to each other exactly, however close
// its points come to their common edge: both keep the same points on it, and no area is lost or
// drawn twice.
TEST(PSOSubregion, BoxesSideBySideMeetOnTheSamePoints)
{
    const epsilonDoubleComparer cmp(1e-6);
    // The right side zigzags across x = 50, each point 0.3 from it and 0.6 above the last, well
    // within the puncture.
    std::vector<xy> shape{xy(20, 10)};
    // The 17 points give 16 segments that each cross x = 50 halfway, the first at y = 10.3. The
    // crossings are 0.6 apart too, so a puncture of 1.0 would merge them if cut points were
    // treated like other points.
    for (int k = 0; k <= 16; ++k)
        shape.emplace_back(k % 2 == 0 ? 49.7 : 50.3, 10 + 0.6 * k);
    shape.emplace_back(20, 10 + 0.6 * 16);
    // Shoelace sum over the shape as given, the area that both halves together must reach.
    double exact = 0;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const xy& a = shape[i];
        const xy& b = shape[(i + 1) % shape.size()];
        exact += (a.x * b.y - b.x * a.y) / 2;
    }
    for (const bool rings : {true, false})
    {
        UnionCollector uc(cmp, 0, rings);
        uc.setSimplifyStraightLines(false);
        Tree input;
        fill(input, {shape});
        uc.addPolygons(&input);
        const ConstantPunctureHandle puncture(1.0);
        Subregion left, right;
        left.assign(&uc, SBoundingBox(0, 0, 50, 100), &puncture);
        right.assign(&uc, SBoundingBox(50, 0, 100, 100), &puncture);
        double area = 0;
        std::vector<xy> onEdge[2];
        for (int side = 0; side < 2; ++side)
            for (const auto& r : side == 0 ? left : right)
            {
                area += signedArea(r->points());
                // An exact comparison is intended: a cut point must lie on the edge itself, not
                // merely close to it.
                for (const xy& p : r->points())
                    if (p.x == 50)
                        onEdge[side].push_back(p);
            }
        // The two sides run along the common edge in opposite directions, so the points are put in
        // order of height before they are compared.
        for (auto& e : onEdge)
            std::sort(e.begin(), e.end(), [](const xy& a, const xy& b) { return a.y < b.y; });
        EXPECT_EQ(onEdge[0].size(), 16u) << "rings " << rings;
        EXPECT_EQ(onEdge[0], onEdge[1]) << "rings " << rings;
        EXPECT_NEAR(area, exact, 1e-9) << "rings " << rings;
    }
}

TEST(PSOSubregion, PunctureMergesClosePointsAndDropsSpikes)
{
    const ConstantPunctureHandle half(0.5);
    Subregion::Ring r;
    r.addPoint(xy(0, 0), &half);
    r.addPoint(xy(0.3, 0), &half);
    EXPECT_EQ(r.size(), 1u);
    r.addPoint(xy(5, 0), &half);
    // Within 0.5 of (0, 0) in both coordinates, so the way out to (5, 0) and back is a spike: (5,
    // 0) goes and the new point is not added.
    r.addPoint(xy(0.2, 0.1), &half); // back near the point before the last
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.points().back(), xy(0, 0));

    r.addPoint(xy(5, 0), &half);
    // Moves the last point instead of adding one, so the size stays 2.
    r.setLast(xy(5.4, 0), &half);
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r.points().back(), xy(5.4, 0));
    r.addPoint(xy(5, 5), &half);
    r.addPoint(xy(0.1, 0.4), &half);
    // (0.1, 0.4) is near the first point but not near its two predecessors, so it gets in as a
    // fourth point and is removed only here, when the ring is closed.
    r.dropClosingDuplicate(&half);
    EXPECT_EQ(r.size(), 3u);

    // A drawn square with a vertex 0.2 from a corner loses that vertex; a ring merged down to two
    // points is left out.
    const epsilonDoubleComparer cmp(1e-6);
    UnionCollector uc(cmp, 0, false);
    Tree input;
    fill(input, {{xy(10, 10), xy(20, 10), xy(20, 19.8), xy(20, 20), xy(10, 20)}, square(50, 50, 50.3, 50.3)});
    // The vertex (20, 19.8) lies on a straight side; with simplification on, its loss would not
    // show that the puncture works. The 0.3 wide square has all corners within 0.5 of each other
    // and cannot keep three points.
    uc.setSimplifyStraightLines(false);
    uc.addPolygons(&input);
    Subregion sub;
    sub.assign(&uc, SBoundingBox(0, 0, 100, 100), &half);
    ASSERT_EQ(sub.rings().size(), 1u);
    EXPECT_EQ(sub.rings().front()->size(), 4u);
}

TEST(PSOSubregion, BorderPositionsRunCounterClockwiseInOneWindow)
{
    const epsilonDoubleComparer cmp(1e-6);
    UnionCollector uc(cmp, 0, false);
    Subregion sub;
    // Nothing is covered, so there are no rings, but the call still sets the box that the two
    // functions below work with.
    sub.assign(&uc, SBoundingBox(0, 0, 100, 50), nullptr);
    EXPECT_TRUE(sub.rings().empty());
    // Top-left 0, down the left edge, along the bottom, up the right edge; the upper half of the
    // right edge and the top come before 0.
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(0, 50)), 0.0);
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(0, 10)), 40.0);
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(30, 0)), 80.0);
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(100, 20)), 170.0);
    // The border is 300 long. Going down 50, along 100 and up 40 gives 190, which is past the
    // middle of the right edge and so wraps to -110.
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(100, 40)), 190.0 - 300.0);
    EXPECT_DOUBLE_EQ(sub.perimeterPosition(xy(70, 50)), 230.0 - 300.0);
    // The first point is inside and the second outside; the result is where the segment leaves the
    // box. Here that is halfway, at the corner; in the next line x = 0 is also reached halfway, at
    // y = 30.
    EXPECT_EQ(sub.clipToBox(xy(50, 25), xy(150, 75)), xy(100, 50));
    EXPECT_EQ(sub.clipToBox(xy(50, 25), xy(-50, 35)), xy(0, 30));
}

TEST(PSOSubregion, DebugOutputSwitchesItselfOffAfterThree)
{
    std::filesystem::current_path(TestEnv::root());
    const epsilonDoubleComparer cmp(1e-6);
    UnionCollector uc(cmp, 7, false);
    std::ostringstream dbg;
    Debug::setOutputStream(&dbg);
    // The switch messages go to standard output and the trace to the Debug stream, so the two are
    // caught separately.
    testing::internal::CaptureStdout();
    Subregion::setDebugOutput(true);
    Subregion sub;
    // One call more than the limit of three, to show that the fourth leaves no trace.
    for (int i = 0; i < 4; ++i)
        sub.assign(&uc, SBoundingBox(0, 0, 10, 10), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // The stream is static and dbg is local, so it must be detached before the test returns or
    // later output would go to a destroyed object.
    Debug::setOutputStream(nullptr);
    EXPECT_EQ(out, "Enabling Subregion Debug Output.\nDisabling Subregion Debug Output.\n");
    EXPECT_NE(dbg.str().find("Done (3)"), std::string::npos);
    EXPECT_EQ(dbg.str().find("Done (4)"), std::string::npos);
}

} // namespace

}  // namespace PSOSubregionTestFile
