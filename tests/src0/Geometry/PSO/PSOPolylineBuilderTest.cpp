/*
 * Checks that a PolylineBuilder keeps an open path free of crossings while points are added. When
 * a new segment meets the earlier path, the loop between the meeting point and the end is cut
 * away, and the path goes on from there. build() copies the current chain out without ending it,
 * so append() and build() can alternate.
 */
#include "Geometry/PSO/CompGeom_PSO_PolylineBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace PSOPolylineBuilderTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

// Each call uses a new builder, so no case inherits points from the one before.
polyline built(const std::vector<xy>& pts)
{
    const epsilonDoubleComparer cmp(0.01);
    PolylineBuilder b(cmp);
    for (const xy& p : pts)
        b.append(p);
    polyline out;
    b.build(out);
    return out;
}

struct Case
{
    const char* name;
    std::vector<xy> input;
    polyline expected;
};

TEST(PSOPolylineBuilder, CasesOfTheCut)
{
    // Fewer than two distinct points left give an empty polyline, yet the start is kept: after a
    // return to (0, 0) the next point still joins to it. Collinear points are not thinned. In the
    // crossing case the segment from (10, 10) to (5, -5) reaches y = 0 after two thirds of its
    // length, at x = 10 - 10 / 3 = 20 / 3.
    const Case cases[] = {
        {"one point", {xy(0, 0)}, {}},
        {"same point twice", {xy(0, 0), xy(0, 0), xy(5, 0), xy(5, 0)}, {xy(0, 0), xy(5, 0)}},
        {"straight", {xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0)}, {xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0)}},
        {"back to an earlier point",
         {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10), xy(10, 0)},
         {xy(0, 0), xy(10, 0)}},
        {"back to the first point", {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 0)}, {}},
        {"back to the first point and on", {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 0), xy(-5, 0)}, {xy(0, 0), xy(-5, 0)}},
        {"crossing an earlier segment",
         {xy(0, 0), xy(10, 0), xy(10, 10), xy(5, -5)},
         {xy(0, 0), xy(20.0 / 3.0, 0), xy(5, -5)}},
        {"crossing the segment before the last",
         {xy(0, 0), xy(10, 0), xy(10, 10), xy(5, 10), xy(5, -5)},
         {xy(0, 0), xy(5, 0), xy(5, -5)}},
        {"doubling back along the last segment", {xy(0, 0), xy(10, 0), xy(4, 0)}, {xy(0, 0), xy(4, 0)}},
    };
    for (const Case& c : cases)
    {
        const polyline out = built(c.input);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_NEAR(out[i].x, c.expected[i].x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(out[i].y, c.expected[i].y, 1e-9) << c.name << " " << i;
        }
    }
}

// A random walk that crosses itself often: after every point the result is a simple chain that
// ends at the last point fed.
TEST(PSOPolylineBuilder, RandomWalkStaysSimple)
{
    const epsilonDoubleComparer cmp(0.01);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> step(-10.0, 10.0);
    PolylineBuilder b(cmp);
    xy p(0, 0);
    for (int i = 0; i < 300; ++i)
    {
        p = xy(p.x + step(rng), p.y + step(rng));
        b.append(p);
        polyline out;
        b.build(out);
        // A single point makes no segment, so there is no chain to check yet.
        if (i == 0)
            continue;
        ASSERT_GE(out.size(), 1u) << i;
        EXPECT_TRUE(cmp.equal(out.back(), p)) << i;
        // A chain of n lines has n + 1 points. Equality shows that the loops cut off left no lines
        // behind in the tree.
        EXPECT_EQ(out.size(), b.tree()->lineCount() + 1) << i;
        std::ostringstream os;
        ASSERT_TRUE(b.tree()->validate(os)) << os.str();
        // No two non-adjacent segments meet.
        for (std::size_t a = 0; a + 1 < out.size(); ++a)
            for (std::size_t c = a + 2; c + 1 < out.size(); ++c)
            {
                const line la(out[a], out[a + 1]);
                const line lc(out[c], out[c + 1]);
                EXPECT_FALSE(CompGeom::Intersections::bSegmentsIntersect(cmp, la, lc, nullptr, nullptr, nullptr,
                                                                         nullptr))
                    << i << ": " << a << " " << c;
            }
    }
}

} // namespace

}  // namespace PSOPolylineBuilderTestFile
