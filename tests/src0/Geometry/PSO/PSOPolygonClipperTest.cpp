/*
 * Checks how a PolygonClipper turns closed rings, which may cross themselves or each other, into
 * simple polygons. append() adds the lines of a ring to a shared tree, where crossings split them
 * and pieces lying on each other combine their weights; clip() then takes the lines out again as
 * polygons. Because a piece of weight two is used twice and opposite pieces cancel, the signed
 * areas of the output add up to those of the input. The random test relies on this balance, while
 * the others use small shapes with known results.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_PolygonClipper.h"

#include "TestEnv.h"

// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace PSOPolygonClipperTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace bg = boost::geometry;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>; // counter-clockwise, open

// Shoelace sum, positive for counter-clockwise rings. The modulo joins the last point to the
// first, so the ring must not depend on a repeated end point; an empty ring gives 0.
double signedArea(const polygon& p)
{
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const xy& u = p[i];
        const xy& v = p[(i + 1) % p.size()];
        a += (u.x * v.y - v.x * u.y) / 2.0;
    }
    return a;
}

// Boost's simplicity test of a ring, whatever its direction.
bool isSimpleRing(polygon p)
{
    // BPolygon expects counter-clockwise rings. The ring is passed by value, so turning it round
    // here leaves the caller's polygon alone.
    if (signedArea(p) < 0)
        std::reverse(p.begin(), p.end());
    BPolygon bp;
    for (const xy& q : p)
        bg::append(bp.outer(), BPoint(q.x, q.y));
    return bg::is_simple(bp);
}

// Rotates the ring so that its smallest point comes first: rings compare by their corners.
polygon canonical(polygon p)
{
    // Ties in x are broken by y. Rotation keeps the direction, so a ring and its reverse still
    // compare as different.
    auto it = std::min_element(p.begin(), p.end(), [](const xy& a, const xy& b)
                               { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::rotate(p.begin(), it, p.end());
    return p;
}

const polygon square = {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)};
const polygon figureEight = {xy(0, 0), xy(10, 10), xy(10, 0), xy(0, 10)};

TEST(PSOPolygonClipper, SquareComesBackAsOneCounterClockwisePolygon)
{
    const epsilonDoubleComparer cmp(1e-6);
    PolygonClipper clipper(cmp);
    clipper.append(square);
    polygonList out;
    ASSERT_TRUE(clipper.clip(out));
    ASSERT_EQ(out.size(), 1u);
    // square already begins with its smallest point, (0, 0), so it can be compared without being
    // rotated itself.
    EXPECT_EQ(canonical(out.front()), square);
    // clip() uses up the tree: once the lines are taken out, their points are gone too.
    EXPECT_EQ(clipper.tree()->pointCount(), 0u);
}

TEST(PSOPolygonClipper, FigureEightGivesTwoLobesMeetingAtTheCrossing)
{
    const epsilonDoubleComparer cmp(1e-6);
    PolygonClipper clipper(cmp);
    clipper.append(figureEight);
    polygonList out;
    ASSERT_TRUE(clipper.clip(out));
    ASSERT_EQ(out.size(), 2u);
    std::vector<double> areas;
    for (const polygon& p : out)
    {
        EXPECT_EQ(p.size(), 3u);
        EXPECT_NE(std::find(p.begin(), p.end(), xy(5, 5)), p.end());
        areas.push_back(signedArea(p));
    }
    std::sort(areas.begin(), areas.end());
    // The lobes meet at (5, 5) and run in opposite directions. Each has base 10 and height 5,
    // hence areas of -25 and 25 that cancel in the sum.
    EXPECT_NEAR(areas[0], -25.0, 1e-9);
    EXPECT_NEAR(areas[1], 25.0, 1e-9);
}

TEST(PSOPolygonClipper, WeightsAddAndCancel)
{
    const epsilonDoubleComparer cmp(1e-6);
    {
        PolygonClipper twice(cmp);
        twice.append(square);
        twice.append(square);
        // Adding the same ring again creates no second set of lines but raises the weight of each
        // piece to 2, and clip() then returns the square twice.
        for (LineIterator it = twice.tree()->linesBegin(); it != twice.tree()->linesEnd(); ++it)
            EXPECT_EQ(pieceWeight(it.lineInfo()), 2);
        polygonList out;
        ASSERT_TRUE(twice.clip(out));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(canonical(out.front()), canonical(out.back()));
    }
    {
        PolygonClipper cancelled(cmp);
        cancelled.append(square);
        // The reversed ring lays an opposite line on each side, and the weights drop to zero.
        cancelled.append(polygon(square.rbegin(), square.rend()));
        polygonList out;
        EXPECT_TRUE(cancelled.clip(out));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(cancelled.tree()->lineCount(), 0u);
        // The corners remain because clip() had no line left to follow to them.
        EXPECT_EQ(cancelled.tree()->pointCount(), 4u);
    }
}

TEST(PSOPolygonClipper, RepeatedPointsAndEmptyInputAddNothing)
{
    const epsilonDoubleComparer cmp(1e-6);
    PolygonClipper clipper(cmp);
    polygonList out;
    EXPECT_TRUE(clipper.clip(out));
    EXPECT_TRUE(out.empty());

    clipper.append(polygon{});
    // Steps between equal points give no line, so a ring that never leaves one spot adds none.
    clipper.append(polygon{xy(3, -5), xy(3, -5), xy(3, -5)});
    EXPECT_EQ(clipper.tree()->lineCount(), 0u);
    // Two points are doubled and the first is repeated as the last. Only the three sides of the
    // triangle become lines.
    clipper.append(polygon{xy(0, 0), xy(0, 0), xy(10, 0), xy(10, 10), xy(10, 10), xy(0, 0)});
    EXPECT_EQ(clipper.tree()->lineCount(), 3u);
    ASSERT_TRUE(clipper.clip(out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().size(), 3u);
}

TEST(PSOPolygonClipper, CollinearOverlapsSplitIntoCommonPieces)
{
    // The second square shares part of the first one's right side, running the other way.
    const epsilonDoubleComparer cmp(1e-6);
    PolygonClipper clipper(cmp);
    clipper.append(square);
    clipper.append(polygon{xy(10, 2), xy(20, 2), xy(20, 8), xy(10, 8)});
    polygonList out;
    ASSERT_TRUE(clipper.clip(out));
    ASSERT_EQ(out.size(), 1u);
    // The first square runs up its right side and the second runs down it from (10, 8) to (10, 2),
    // so this piece cancels and the outlines merge into one: 100 + 10 * 6 = 160.
    EXPECT_NEAR(signedArea(out.front()), 160.0, 1e-9);
    EXPECT_TRUE(isSimpleRing(out.front()));
}

// Random self-crossing rings: every output polygon is simple, and the weighted areas add up to the
// signed area of the input.
TEST(PSOPolygonClipper, RandomRingsGiveSimplePolygonsWithTheSameTotalArea)
{
    const epsilonDoubleComparer cmp(1e-6);
    // The fixed seed makes a failing round repeatable; the round number is printed with each
    // failure.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    for (int round = 0; round < 200; ++round)
    {
        polygonList in;
        PolygonClipper clipper(cmp);
        double expected = 0.0;
        // Cycles through one, two and three rings, each with 3 to 8 points, so rings cross
        // themselves as well as one another.
        const int rings = 1 + round % 3;
        for (int r = 0; r < rings; ++r)
        {
            polygon ring;
            const int n = 3 + static_cast<int>(rng() % 6);
            for (int i = 0; i < n; ++i)
                ring.push_back(xy(coord(rng), coord(rng)));
            expected += signedArea(ring);
            clipper.append(ring);
            in.push_back(ring);
        }
        polygonList out;
        ASSERT_TRUE(clipper.clip(out)) << round;
        double total = 0.0;
        for (const polygon& p : out)
        {
            ASSERT_GE(p.size(), 3u) << round;
            // Coordinates are compared exactly, so a vertex visited twice by one polygon is caught
            // even where the ring only touches itself.
            std::set<std::pair<double, double>> seen;
            for (const xy& q : p)
                EXPECT_TRUE(seen.insert({q.x, q.y}).second) << round;
            EXPECT_TRUE(isSimpleRing(p)) << round;
            total += signedArea(p);
        }
        // The tolerance grows with the expected area, and the added 1 keeps it from vanishing when
        // the lobes nearly cancel.
        EXPECT_NEAR(total, expected, 1e-6 * (1.0 + std::fabs(expected))) << round;
    }
}

TEST(PSOPolygonClipper, DanglingLineIsReportedAndClipFails)
{
    std::filesystem::current_path(TestEnv::root());
    const epsilonDoubleComparer cmp(1e-6);
    PolygonClipper clipper(cmp);
    // tree() hands out a const tree, but the test has to plant points directly: a ring passed to
    // append() comes back to its start and would leave no loose end.
    Tree* t = const_cast<Tree*>(clipper.tree());
    const BlackNodeWithDataFactory<bool> marks(false);
    BlackNode* a = t->tryInsertPoint(cmp, xy(0, 0), &marks).first;
    BlackNode* b = t->tryInsertPoint(cmp, xy(5, 0), &marks).first;
    clipper.appendLine(a, b);
    polygonList out;
    // From (5, 0) no line leads on, so no polygon can be closed. clip() fails and leaves the line
    // in the tree.
    EXPECT_FALSE(clipper.clip(out));
    EXPECT_EQ(clipper.tree()->lineCount(), 1u);
    std::ifstream in(Debug::debugFileName());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Error: Found dangling line.\nComparer: radial epsilon = "), std::string::npos);
    EXPECT_NE(text.str().find("============ Tree ============"), std::string::npos);
}

TEST(PSOPolygonClipper, PrintsPolygonsWithTheirIndex)
{
    // Capturing has to start before print() writes, and GetCapturedStdout() ends it.
    testing::internal::CaptureStdout();
    PolygonClipper::print(polygonList{polygon{xy(1, 2), xy(3, 4)}}, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "   0) [{1.0, 2.0}, {3.0, 4.0}]\n");
}

} // namespace

}  // namespace PSOPolygonClipperTestFile
