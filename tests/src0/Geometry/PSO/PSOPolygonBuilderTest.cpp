/*
 * Checks how a path of points fed to a PolygonBuilder becomes a closed ring of lines in a tree,
 * and what can then be made from that ring. Points go in through appendPoint(), close() seals the
 * ring, and trim(), split(), offset(), copy() and release() derive new objects from it. Results
 * are compared with areas worked out by hand or, for the offsets of a square, with Boost buffers,
 * for which toBoost() turns a trimmed loop into a Boost polygon. The caller owns the objects
 * returned as raw pointers, so the tests hold them in unique_ptr.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"

#include "TestEnv.h"

// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace PSOPolygonBuilderTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace bg = boost::geometry;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

// Takes only the start point of each line, because in a closed ring the end of one line is the
// start of the next. A triangle thus gives three points, not six.
std::vector<xy> ringOf(const PolygonBuilder& b)
{
    std::vector<xy> out;
    for (const LineInfo* ln : b.lines())
        out.push_back(ln->m_line.stP1);
    return out;
}

bool treeValid(const Tree* t)
{
    // The text that validate() writes stays in this local stream and is dropped; only the verdict
    // is used.
    std::ostringstream os;
    return t->validate(os);
}

// The loop of a record as a Boost polygon, counter-clockwise.
BPolygon toBoost(const TreePolygon& tp)
{
    BPolygon bp;
    BorderLine border = tp.firstBorderLine();
    const LineInfo* first = border.lineInfo();
    std::vector<xy> pts;
    // The walk stops when it is back at the first line or when a line has no successor. A polygon
    // without a border line skips the loop and gives an empty Boost polygon.
    for (const LineInfo* ln = first; ln != nullptr;)
    {
        pts.push_back(ln->m_line.stP1);
        ln = ln->nextLine(true, true);
        if (ln == first)
            break;
    }
    // BPolygon is declared counter-clockwise and open, so a clockwise loop is reversed and the
    // first point is not repeated at the end. Without the reversal Boost would compute a negative
    // area for it.
    if (tp.area < 0)
        std::reverse(pts.begin(), pts.end());
    for (const xy& p : pts)
        bg::append(bp.outer(), BPoint(p.x, p.y));
    return bp;
}

BPolygon boostSquare(double x0, double y0, double s)
{
    BPolygon p;
    for (const xy& q : {xy(x0, y0), xy(x0 + s, y0), xy(x0 + s, y0 + s), xy(x0, y0 + s)})
        bg::append(p.outer(), BPoint(q.x, q.y));
    return p;
}

// Mitred joins keep the corners of a square sharp, so a side of 10 becomes 12 for d = 1 and 8 for
// d = -1. A negative distance shrinks the polygon.
BMulti mitreBuffer(const BPolygon& p, double d)
{
    BMulti out;
    bg::buffer(p, out, bg::strategy::buffer::distance_symmetric<double>(d), bg::strategy::buffer::side_straight(),
               bg::strategy::buffer::join_miter(), bg::strategy::buffer::end_flat(),
               bg::strategy::buffer::point_square());
    return out;
}

void appendAll(PolygonBuilder& b, const std::vector<xy>& pts)
{
    for (const xy& p : pts)
        b.appendPoint(p);
}

const std::vector<xy> square10 = {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)};
// Lobes: a clockwise triangle of area 133.33 and a counter-clockwise one of 33.33, crossing at (20/3, 20/3).
const std::vector<xy> figureEight = {xy(0, 0), xy(20, 20), xy(20, 0), xy(0, 10)};

TEST(PSOPolygonBuilder, CollinearPointsKeepOnlyTheirEnds)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    // Odd points lie 0.001 above the axis, far inside the thinning tolerance of 0.1, so these
    // eleven points shrink to the two ends (0, 0) and (10, 0). With (10, 10) that leaves a right
    // triangle of area 10 * 10 / 2 = 50.
    for (int i = 0; i <= 10; ++i)
        b.appendPoint(xy(i, 0.001 * (i % 2)));
    b.appendPoint(xy(10, 0)); // repeated
    b.appendPoint(xy(10, 10));
    ASSERT_TRUE(b.close());
    EXPECT_EQ(b.tree()->pointCount(), 3u);
    const std::vector<xy> ring = ringOf(b);
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0], xy(0, 0));
    EXPECT_NEAR(ring[1].x, 10.0, 1e-9);
    EXPECT_NEAR(b.area(), 50.0, 0.01);
    // Closing works once; a second call on the closed ring returns false.
    EXPECT_FALSE(b.close());
}

TEST(PSOPolygonBuilder, AreaAndClosingRules)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    b.appendPoint(xy(0, 0));
    EXPECT_EQ(b.area(), 0.0);
    b.appendPoint(xy(10, 0));
    EXPECT_FALSE(b.close()) << "two points make no ring";
    EXPECT_FALSE(b.closed());

    PolygonBuilder open(cmp, 0.1);
    appendAll(open, {xy(0, 0), xy(10, 0), xy(10, 10)});
    // The segment to the pending point counts, the way back to the first vertex does not.
    EXPECT_DOUBLE_EQ(open.area(), 50.0);
    open.appendPoint(xy(0, 10));
    EXPECT_DOUBLE_EQ(open.area(), 100.0);
    ASSERT_TRUE(open.close());
    // The ring starts at the origin and returns to it from (0, 10), so the closing line adds
    // nothing and the area is 100 both before and after close().
    EXPECT_DOUBLE_EQ(open.area(), 100.0);
    open.appendPoint(xy(50, 50)); // ignored once closed
    EXPECT_EQ(open.tree()->pointCount(), 4u);

    open.clear();
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(open.area(), 0.0);
    // clear() must also lift the closed state: otherwise these points would be ignored like (50,
    // 50) above and the second close() would fail.
    appendAll(open, square10);
    EXPECT_TRUE(open.close());
}

TEST(PSOPolygonBuilder, FigureEightSharesTheCrossingVertex)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    appendAll(b, figureEight);
    ASSERT_TRUE(b.close());
    const BlackNode* x = b.tree()->findPoint(cmp, xy(20.0 / 3.0, 20.0 / 3.0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->startingLines().size(), 2u);
    EXPECT_EQ(x->endingLines().size(), 2u);
    // Two of the four sides are cut in two at the crossing, which gives 2 + 2 * 2 = 6 lines. The
    // signed areas of the lobes add up to -133.33 + 33.33 = -100.
    EXPECT_EQ(b.lines().size(), 6u);
    EXPECT_NEAR(b.area(), -100.0, 1e-9);
    // The ring list still runs end to start.
    const LineInfo* prev = b.lines().back();
    // prev starts as the last line, so the first pass checks the joint that closes the ring and
    // the later ones check the joints between neighbours.
    for (const LineInfo* ln : b.lines())
    {
        EXPECT_EQ(prev->m_node2, ln->m_node1);
        prev = ln;
    }
    EXPECT_TRUE(treeValid(b.tree()));
}

TEST(PSOPolygonBuilder, PathBackOverItselfKeepsALineAndItsReverse)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    // The path runs to x = 10 and back to x = 5 before it turns up. The first side is split at (5,
    // 0), so the five lines are 0 to 5, 5 to 10, 10 to 5, the upright and the closing diagonal.
    appendAll(b, {xy(0, 0), xy(10, 0), xy(5, 0), xy(5, 5)});
    ASSERT_TRUE(b.close());
    const BlackNode* v5 = b.tree()->findPoint(cmp, xy(5, 0));
    const BlackNode* v10 = b.tree()->findPoint(cmp, xy(10, 0));
    ASSERT_NE(v5, nullptr);
    ASSERT_NE(v10, nullptr);
    EXPECT_NE(v5->lineTo(v10), nullptr);
    EXPECT_NE(v10->lineTo(v5), nullptr);
    EXPECT_EQ(b.tree()->lineCount(), 5u);
    EXPECT_TRUE(treeValid(b.tree()));

    // The spike is never a loop: trimming gives the triangle.
    std::unique_ptr<TreePolygon> tp(b.trim(0.0, false, true));
    ASSERT_NE(tp, nullptr);
    EXPECT_NEAR(tp->area, 12.5, 1e-9);
    EXPECT_EQ(tp->tree->pointCount(), 3u);
}

TEST(PSOPolygonBuilder, LongLineAcrossManyLinesStopsAtTheLoopLimitAndStaysConsistent)
{
    // Set before the builder runs, so that a relative debug file name means the same file when it
    // is written and when it is read below.
    std::filesystem::current_path(TestEnv::root());
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.001);
    // A comb of 60 teeth, then a line back across all of them.
    for (int i = 0; i < 60; ++i)
    {
        // Each tooth has a rising and a falling side, so the line back at y = 5 meets 120 sides,
        // more than the 100 loops allowed for one line.
        b.appendPoint(xy(i, 0));
        b.appendPoint(xy(i + 0.5, 10));
    }
    b.appendPoint(xy(60, 0));
    b.appendPoint(xy(60, 5));
    b.appendPoint(xy(-1, 5));
    // Reaching the limit is reported in the debug file but does not make close() fail, and the
    // tree must still validate.
    EXPECT_TRUE(b.close());
    EXPECT_TRUE(treeValid(b.tree()));
    std::ifstream in(Debug::debugFileName());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Error: Intersecting lines ran more than 100 loops.\n"), std::string::npos);
    EXPECT_NE(text.str().find("Current Line: {"), std::string::npos);
}

TEST(PSOPolygonBuilder, CopyAndReleaseCarryTheRing)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    appendAll(b, figureEight);
    b.close();
    std::unique_ptr<PolygonBuilder> c(b.copy());
    EXPECT_EQ(ringOf(*c), ringOf(b));
    EXPECT_EQ(c->area(), b.area());
    EXPECT_TRUE(c->closed());
    // The copy's vertices carry marks, so it can be trimmed too.
    std::unique_ptr<TreePolygon> tp(c->trim(0.0, false, true));
    ASSERT_NE(tp, nullptr);

    // The ring has to be saved first, because release() hands it to the new builder and leaves
    // this one empty, open and with area 0.
    const std::vector<xy> before = ringOf(b);
    std::unique_ptr<PolygonBuilder> r(b.release());
    EXPECT_EQ(ringOf(*r), before);
    EXPECT_TRUE(r->closed());
    EXPECT_TRUE(b.empty());
    EXPECT_FALSE(b.closed());
    EXPECT_EQ(b.area(), 0.0);
}

TEST(PSOPolygonTrim, FigureEightTrimsToTheLargerLobeAndSplitsIntoBoth)
{
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.1);
    // Without points there is no loop to return: trim() gives null and split() an empty list.
    EXPECT_EQ(b.trim(0.0, false, true), nullptr);
    EXPECT_TRUE(b.split(0.0).empty());
    appendAll(b, figureEight);
    b.close();

    // With the second argument false the loop keeps its own direction, so the larger lobe comes
    // back clockwise with a negative area. With true, the third argument picks the direction: true
    // for counter-clockwise, false for clockwise.
    std::unique_ptr<TreePolygon> own(b.trim(0.0, false, true));
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->area, -400.0 / 3.0, 1e-6);

    std::unique_ptr<TreePolygon> ccw(b.trim(0.0, true, true));
    ASSERT_NE(ccw, nullptr);
    EXPECT_NEAR(ccw->area, 400.0 / 3.0, 1e-6);
    // Summing over the lines of the tree shows that the lines themselves were turned round, not
    // just the sign of the stored area.
    AreaCalculator treeArea;
    ccw->tree->foreachLine(&treeArea);
    EXPECT_NEAR(treeArea.m_area, 400.0 / 3.0, 1e-6) << "the tree runs counter-clockwise";

    std::unique_ptr<TreePolygon> cw(b.trim(0.0, true, false));
    EXPECT_NEAR(cw->area, -400.0 / 3.0, 1e-6);

    // The minimum is compared with the absolute area and is inclusive: 133.33 still accepts the
    // lobe of exactly that size, while 134 rejects it and gives null.
    std::unique_ptr<TreePolygon> exact(b.trim(own->area * -1.0, false, true));
    EXPECT_NE(exact, nullptr);
    EXPECT_EQ(b.trim(134.0, false, true), nullptr);

    std::list<std::unique_ptr<TreePolygon>> parts = b.split(1.0);
    ASSERT_EQ(parts.size(), 2u);
    std::vector<double> areas;
    for (const std::unique_ptr<TreePolygon>& p : parts)
        areas.push_back(p->area);
    // Sorted so that the test does not depend on the order in which split() returns the loops.
    // Each keeps its own sign.
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], -400.0 / 3.0, 1e-6);
    EXPECT_NEAR(areas[1], 100.0 / 3.0, 1e-6);
    // A minimum of 50 drops the lobe of 33.33 and keeps the one of 133.33.
    parts = b.split(50.0);
    ASSERT_EQ(parts.size(), 1u);
}

TEST(PSOPolygonTrim, ContainsPointWhateverTheOrientation)
{
    const epsilonDoubleComparer cmp(0.01);
    for (bool clockwise : {false, true})
    {
        PolygonBuilder b(cmp, 0.1);
        std::vector<xy> pts = square10;
        if (clockwise)
            std::reverse(pts.begin(), pts.end());
        appendAll(b, pts);
        b.close();
        std::unique_ptr<TreePolygon> tp(b.trim(0.0, false, true));
        ASSERT_NE(tp, nullptr);
        EXPECT_EQ(tp->area < 0, clockwise);
        EXPECT_TRUE(tp->containsPoint(xy(5, 5)));
        EXPECT_TRUE(tp->containsPoint(xy(0, 5))) << "on the first line to its left";
        EXPECT_FALSE(tp->containsPoint(xy(15, 5)));
        EXPECT_FALSE(tp->containsPoint(xy(-5, 5)));
        EXPECT_FALSE(tp->firstBorderLine().getLine().stP1 == tp->firstBorderLine().getLine().stP2);
    }
    // A polygon with an empty tree and no first line must answer without following a null line.
    TreePolygon empty(0.0, std::make_unique<Tree>(), nullptr);
    EXPECT_FALSE(empty.containsPoint(xy(0, 0)));
    EXPECT_EQ(empty.firstBorderLine().lineInfo(), nullptr);
}

TEST(PSOPolygonOffset, SquareOffsetsMatchBoostMitreBuffers)
{
    const epsilonDoubleComparer cmp(0.01);
    const double d = 1.0;
    PolygonBuilder b(cmp, 0.1);
    appendAll(b, square10);
    ASSERT_TRUE(b.close());

    // Outward: Boost's mitred square less the four bevelled corners.
    std::unique_ptr<PolygonBuilder> out(b.offset(d));
    ASSERT_TRUE(out->closed());
    // Each corner of the square yields two points, the ends of its bevel. The mitred square has an
    // area of 12 * 12 = 144, and each bevel cuts off a triangle of d * d / 2 = 0.5, so 142
    // remains.
    EXPECT_EQ(out->tree()->pointCount(), 8u);
    std::unique_ptr<TreePolygon> outer(out->trim(0.0, true, true));
    ASSERT_NE(outer, nullptr);
    const BMulti mitreOut = mitreBuffer(boostSquare(0, 0, 10), d);
    EXPECT_NEAR(outer->area, bg::area(mitreOut) - 2.0 * d * d, 1e-6);
    EXPECT_TRUE(bg::covered_by(toBoost(*outer), mitreOut));

    // Inward: the shifted sides cross near the corners; trimming drops the small loops.
    std::unique_ptr<PolygonBuilder> in(b.offset(-d));
    std::unique_ptr<TreePolygon> inner(in->trim(0.0, true, true));
    ASSERT_NE(inner, nullptr);
    const BMulti mitreIn = mitreBuffer(boostSquare(0, 0, 10), -d);
    EXPECT_NEAR(inner->area, bg::area(mitreIn), 1e-6);
    BMulti diff;
    // Equal areas could still belong to different shapes; an empty symmetric difference shows that
    // the two 8 by 8 squares coincide.
    bg::sym_difference(toBoost(*inner), mitreIn, diff);
    EXPECT_NEAR(bg::area(diff), 0.0, 1e-6);
}

TEST(PSOPolygonOffset, OffsetBuilderThinsWithTheSameTolerance)
{
    // A bend of 0.3 from the straight run: below a 0.5 tolerance, above its square squared.
    const epsilonDoubleComparer cmp(0.01);
    PolygonBuilder b(cmp, 0.5);
    appendAll(b, {xy(0, 0), xy(10, 0)});
    // The source is still an open path here, and the shifted builder accepts more points. A
    // positive distance moves to the right of the direction of travel, so the run continues at y =
    // -1.
    std::unique_ptr<PolygonBuilder> shifted(b.offset(1.0));
    // The new builder must inherit 0.5 itself. Had it received the square, 0.25, the bend of 0.3
    // would exceed it and be kept; as it is, only (0, -1), (40, -1) and (40, 20) remain.
    for (const xy& p : {xy(20, -1), xy(30, -0.7), xy(40, -1), xy(40, 20)})
        shifted->appendPoint(p);
    ASSERT_TRUE(shifted->close());
    EXPECT_EQ(shifted->tree()->pointCount(), 3u);
}

} // namespace

}  // namespace PSOPolygonBuilderTestFile
