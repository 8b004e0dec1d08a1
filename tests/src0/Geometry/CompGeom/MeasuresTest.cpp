/*
 * Checks measuring functions for angles, sides, winding, triangles, distances, circles and ordered
 * line sets against values worked out by hand. The tests share no state, so their order does not
 * matter. Doubles are compared exactly where an exact result is expected, and with a tolerance
 * where rounding enters. Winding is tested through VectorPoints, which hands a stored point list
 * to the function one point at a time. Degenerate lines, reversed orders and points on a boundary
 * pin down which way the ties fall.
 */
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace MeasuresTestFile {

using namespace CompGeom::Primitives;

namespace
{
constexpr double kPi = std::numbers::pi;

// Walks its own copy of a point list once. Nothing resets the index, so a second walk needs a new
// object, and stCurrent may be called only while bAtEnd is false because the index is not checked.
class VectorPoints : public CPointIterator
{
public:
    explicit VectorPoints(std::vector<xy> pts) : m_pts(std::move(pts)) {}
    bool bAtEnd() const override { return m_i >= m_pts.size(); }
    const xy& stCurrent() const override { return m_pts[m_i]; }
    void vNext() override { ++m_i; }

private:
    std::vector<xy> m_pts;
    size_t m_i = 0;
};
} // namespace

TEST(Measures, WrapAngle)
{
    EXPECT_DOUBLE_EQ(dWrapAngle2Pi(-0.5), 2 * kPi - 0.5);
    // The range is half open: a full turn reads as 0, not as 2 pi.
    EXPECT_EQ(dWrapAngle2Pi(2 * kPi), 0.0);
    EXPECT_NEAR(dWrapAngle2Pi(7 * kPi), kPi, 1e-12);
    EXPECT_EQ(dWrapAngle2Pi(1.25), 1.25);
    const double w = dWrapAngle2Pi(-1e-300); // rounds up to a full turn, which must read as 0
    EXPECT_GE(w, 0.0);
    EXPECT_LT(w, 2 * kPi);
}

TEST(Measures, WrapAngleEndsOnHugeAndNonFiniteAngles)
{
    // Repeated subtraction would never finish on these.
    const double huge = dWrapAngle2Pi(1e300);
    EXPECT_GE(huge, 0.0);
    EXPECT_LT(huge, 2 * kPi);
    EXPECT_TRUE(std::isnan(dWrapAngle2Pi(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(dWrapAngle2Pi(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(dWrapAngle2Pi(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(dAnglesDelta(std::numeric_limits<double>::infinity(), 0, CounterClockwise)));
}

TEST(Measures, AngleDifferencesAndBearings)
{
    // The raw difference 6.1 is more than half a turn, so a full turn comes off: 6.1 - 6.283185 =
    // -0.183185. Asking for Clockwise turns the sign.
    EXPECT_NEAR(dAnglesDelta(0.1, 6.2, CounterClockwise), 6.2 - 0.1 - 2 * kPi, 1e-12);
    EXPECT_NEAR(dAnglesDelta(0.1, 6.2, CounterClockwise), -0.183185, 1e-6);
    EXPECT_NEAR(dAnglesDelta(0.1, 6.2, Clockwise), 0.183185, 1e-6);
    // At exactly half a turn the two directions tie, and both argument orders read +pi rather than
    // -pi.
    EXPECT_EQ(dAnglesDelta(0, kPi, CounterClockwise), kPi);
    EXPECT_EQ(dAnglesDelta(kPi, 0, CounterClockwise), kPi);
    EXPECT_NEAR(dAngleBetweenLines(0.1, 6.2), 0.183185, 1e-6);
    EXPECT_EQ(dAngleBetweenLines(0, kPi), kPi);
    // The raw difference 3 pi / 2 folds back to the smaller angle, pi / 2.
    EXPECT_NEAR(dAngleBetweenLines(kPi / 4, 7 * kPi / 4), kPi / 2, 1e-12);
    // A bearing is pi / 2 minus the mathematical angle, wrapped. Applying the conversion twice
    // gives the angle back, so -1.0 returns as its wrapped value.
    EXPECT_DOUBLE_EQ(dMathToBearing(0), kPi / 2);
    EXPECT_DOUBLE_EQ(dMathToBearing(kPi / 2), 0);
    EXPECT_NEAR(dMathToBearing(dMathToBearing(-1.0)), dWrapAngle2Pi(-1.0), 1e-12);
    EXPECT_DOUBLE_EQ(dAngleOf(xy(1, 1), xy(1, 3)), kPi / 2);
    const xy p = stPolarOffset(xy(1, 1), kPi, 2);
    EXPECT_NEAR(p.x, -1, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // Negative zero and NaN do not compare below zero, so both count as positive.
    EXPECT_EQ(dSignOf(-0.0), 1.0);
    EXPECT_EQ(dSignOf(-2), -1.0);
    EXPECT_EQ(dSignOf(std::nan("")), 1.0);
}

TEST(MeasuresDeath, AnglesDeltaNeedsARotationSense)
{
    // EXPECT_DEATH makes the call in a child process and matches the pattern against its error
    // output, so the abort does not end the test program.
    EXPECT_DEATH(dAnglesDelta(0, 1, NoRotation), "eRotation|eRot");
}

TEST(Measures, SidesOfPointsAndSegments)
{
    const line l(0, 0, 1, 0);
    EXPECT_EQ(eSideOf(xy(0, 1), l), Left);
    EXPECT_EQ(eSideOf(xy(0, -1), l), Right);
    EXPECT_EQ(eSideOf(xy(5, 0), l), Same);
    // A line without length has no direction, so a point away from it still reads Same.
    EXPECT_EQ(eSideOf(xy(5, 1), line(1, 1, 1, 1)), Same);
    EXPECT_EQ(eSegmentSide(l, line(1, 0, 2, 1)), Left);   // shares an end: the other end decides
    EXPECT_EQ(eSegmentSide(l, line(3, -1, 0, 0)), Right);
    // The crossing is at x = 3, beyond the end of l at x = 1, so the side is taken against the
    // endless line through l.
    EXPECT_EQ(eSegmentSide(l, line(3, -1, 3, 1)), Same);  // crosses
    EXPECT_EQ(eSegmentSide(l, line(3, 1, 4, 2)), Left);
}

TEST(Measures, RayCrossingsAndWinding)
{
    const xy o(0, 0);
    // The ray runs from o towards negative x. A full crossing counts 2, positive when the edge
    // passes counter-clockwise round o; the edge at x = 1 is missed.
    EXPECT_EQ(iRayCrossing(xy(-1, 1), xy(-1, -1), o), 2);
    EXPECT_EQ(iRayCrossing(xy(-1, -1), xy(-1, 1), o), -2);
    EXPECT_EQ(iRayCrossing(xy(1, 1), xy(1, -1), o), 0);
    // An edge with one end on the ray counts half, so two edges meeting there add up to 2 when the
    // path passes through and to 0 when it turns back.
    EXPECT_EQ(iRayCrossing(xy(-1, 0), xy(-1, 1), o), -1);
    EXPECT_EQ(iRayCrossing(xy(-1, 1), xy(-1, 0), o), 1);
    // The edge from (-1, 1) to (-1, -1) alone meets the ray, so one counter-clockwise turn sums to
    // 2.
    const xy sq[] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += iRayCrossing(sq[i], sq[(i + 1) % 4], o);
    EXPECT_EQ(sum, 2);

    const std::vector<xy> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // The reversed ring checks that the location does not depend on the orientation.
    const std::vector<xy> cw(ccw.rbegin(), ccw.rend());
    for (const auto& poly : {ccw, cw})
    {
        // Each query uses up its iterator, hence three of them over the same ring.
        VectorPoints a(poly), b(poly), c(poly);
        EXPECT_EQ(eWindingLocation(xy(0.5, 0.5), a), Inside);
        EXPECT_EQ(eWindingLocation(xy(1, 0.5), b), OnBoundary);
        EXPECT_EQ(eWindingLocation(xy(2, 2), c), Outside);
    }
    // An open sequence: the closing edge counts only as boundary.
    VectorPoints open({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(eWindingLocation(xy(0, 0.5), open), OnBoundary);
}

TEST(Measures, TrianglesAndQuadrilaterals)
{
    EXPECT_TRUE(bPointInTriangle(xy(0.2, 0.2), xy(0, 0), xy(1, 0), xy(0, 1)));
    EXPECT_FALSE(bPointInTriangle(xy(1, 1), xy(0, 0), xy(1, 0), xy(0, 1)));
    // The boundary belongs to the triangle only for clockwise vertex order.
    EXPECT_FALSE(bPointInTriangle(xy(0.5, 0), xy(0, 0), xy(1, 0), xy(0, 1)));
    EXPECT_TRUE(bPointInTriangle(xy(0.5, 0), xy(0, 0), xy(0, 1), xy(1, 0)));
    // The point lies on the diagonal from (2, 0) to (0, 2), since 1.5 + 0.5 = 2, so a split into
    // triangles must not lose it there.
    EXPECT_TRUE(bPointInQuadrilateral(xy(1.5, 0.5), xy(0, 0), xy(2, 0), xy(2, 2), xy(0, 2)));
    EXPECT_FALSE(bPointInQuadrilateral(xy(3, 1), xy(0, 0), xy(2, 0), xy(2, 2), xy(0, 2)));
}

TEST(Measures, ExtentsAndExactOnSegment)
{
    EXPECT_TRUE(bInSegmentExtent(xy(5, 3), line(0, 3, 10, 3))); // no y extent: y not tested
    EXPECT_TRUE(bInSegmentExtent(xy(5, 7), line(0, 3, 10, 3)));
    EXPECT_FALSE(bInSegmentExtent(xy(11, 3), line(0, 3, 10, 3)));
    EXPECT_TRUE(bBetween(2, 3, 1));
    EXPECT_TRUE(bOnSegmentExact(xy(1, 1), line(0, 0, 2, 2)));
    // Collinear with the segment but past its end, so lying on the line is not enough.
    EXPECT_FALSE(bOnSegmentExact(xy(3, 3), line(0, 0, 2, 2)));
}

TEST(Measures, DistancesAndProjections)
{
    const line l(0, 0, 2, 0);
    // The foot of the perpendicular is (-1, 0). The bounded form clamps it to the start, the
    // infinite form keeps it.
    EXPECT_EQ(stNearestPoint(l, xy(-1, 1), BoundedSegment), xy(0, 0));
    EXPECT_EQ(stNearestPoint(l, xy(-1, 1), InfiniteLine), xy(-1, 0));
    EXPECT_EQ(stNearestPointOnSegment(line(1, 1, 1, 1), xy(5, 5)), xy(1, 1));
    EXPECT_EQ(stProjectOnLine(l, xy(1, 5)), xy(1, 0));
    xy foot;
    // The foot is clamped to (2, 0), which gives 3 * 3 + 4 * 4 = 25, the squared distance.
    EXPECT_EQ(dNearestPointDistance2(l, xy(5, 4), foot), 25);
    EXPECT_EQ(foot, xy(2, 0));
    EXPECT_EQ(dNearestPointDistance(l, xy(1, -3), foot), 3);
    EXPECT_EQ(dSignedDistance(xy(1, -3), l), -3);
    EXPECT_EQ(dSignedDistance(xy(1, 3), l), 3);
    // Without a direction there is no side, and the plain distance to the point is returned.
    EXPECT_EQ(dSignedDistance(xy(3, 4), line(0, 0, 0, 0)), 5);
    EXPECT_EQ(dManhattanDistance(xy(1, 1), xy(-2, 3)), 5);
    EXPECT_EQ(stMidpoint(line(0, 0, 2, 4)), xy(1, 2));
    EXPECT_EQ(stReversedLine(l), line(2, 0, 0, 0));
    // The limit itself still counts as within.
    EXPECT_TRUE(bWithinDistance(xy(0, 0), xy(3, 4), 5));
    EXPECT_FALSE(bWithinDistance(xy(0, 0), xy(3, 4), 4.99));

    // The lines run opposite ways, 0.5 apart. That is under the limit of 1 in both calls, so the
    // last argument alone decides.
    const line a(0, 0, 10, 0), b(10, 0.5, 0, 0.5);
    EXPECT_FALSE(bLinesWithinDistance(a, b, 1, 0));
    EXPECT_TRUE(bLinesWithinDistance(a, b, 1, 1));
    // The nearest ends are 0.1 apart: inside a tolerance of 0.2, outside one of 0.0.
    EXPECT_TRUE(bLinesShareEnd(a, line(10, 0.1, 20, 0), 0.2, 1));
    EXPECT_FALSE(bLinesShareEnd(a, line(10, 0.1, 20, 0), 0.0, 1));
    EXPECT_TRUE(bLinesShareEnd(a, line(5, 5, 10, 0), 0.0, 0));
}

TEST(Measures, PredicateObjects)
{
    const xy p(1, 1);
    // The flag picks the end to compare: false the second, true the first. The predicate holds a
    // pointer, so p must outlive it.
    EXPECT_TRUE((SEndAtPoint{&p, false, 0})(line(0, 0, 1, 1)));
    EXPECT_FALSE((SEndAtPoint{&p, true, 0})(line(0, 0, 1, 1)));
    EXPECT_TRUE((SEndAtPoint{&p, true, 0.01})(line(1.005, 1, 3, 3)));
    EXPECT_TRUE((SWithinRadius{xy(1, 1), 1})(line(0, 0, 2, 0)));
    EXPECT_FALSE((SWithinRadius{xy(1, 1), 0.99})(line(0, 0, 2, 0)));
    EXPECT_TRUE((SCloserToPoint{xy(0, 0)})(xy(1, 0), xy(0, 2)));
    EXPECT_TRUE((SShorterThan{4.01})(line(0, 0, 2, 0)));
    EXPECT_TRUE((SPointMatch{0})(xy(1, 2), xy(1, 2)));
    EXPECT_TRUE((SLineWithinDistance{0.5, 1, line(0, 0, 1, 0)})(line(1, 0.1, 0, 0)));
    const STruncateToGrid grid{100};
    // 1.239 * 100 = 123.9 is cut to 123. The cut goes towards zero, so the negative value gives
    // -1.23 and not -1.24.
    EXPECT_DOUBLE_EQ(grid(1.239), 1.23);
    EXPECT_DOUBLE_EQ(grid(-1.239), -1.23);
    EXPECT_EQ(grid(line(1.239, -1.239, 0, 0)), line(grid(1.239), grid(-1.239), 0, 0));
}

TEST(Measures, CirclesAndLineCrossings)
{
    // The corner at the origin is a right angle, so the centre is the midpoint of the opposite
    // side, (1, 1).
    const SCircle c3(xy(0, 0), xy(2, 0), xy(0, 2));
    EXPECT_TRUE(c3.valid);
    EXPECT_DOUBLE_EQ(c3.centre.x, 1);
    EXPECT_DOUBLE_EQ(c3.centre.y, 1);
    EXPECT_DOUBLE_EQ(c3.radius, std::sqrt(2.0));
    // Collinear points have no circle: valid is cleared and the radius becomes DBL_MAX.
    const SCircle flat(xy(0, 0), xy(1, 1), xy(2, 2));
    EXPECT_FALSE(flat.valid);
    EXPECT_EQ(flat.radius, DBL_MAX);
    EXPECT_EQ(SCircle().radius, 10000);

    const SCircle unit(xy(0, 0), 1);
    // The order matters in this comparison: the crossing further along the line comes first.
    EXPECT_EQ(clIntersectLineCircle(unit, line(-2, 0, 2, 0), InfiniteLine), (std::vector<xy>{{1, 0}, {-1, 0}}));
    EXPECT_EQ(clIntersectLineCircle(unit, line(0, 0, 2, 0), BoundedSegment), (std::vector<xy>{{1, 0}}));
    EXPECT_EQ(clIntersectLineCircle(unit, line(-2, 1, 2, 1), BoundedSegment), (std::vector<xy>{{0, 1}}));
    EXPECT_TRUE(clIntersectLineCircle(unit, line(-2, 2, 2, 2), InfiniteLine).empty());
    EXPECT_TRUE(clIntersectLineCircle(unit, line(0, 0, 0, 0), InfiniteLine).empty());
    const SCircle off(xy(10, 20), 1);
    EXPECT_EQ(clIntersectLineCircle(off, line(10, 10, 10, 30), BoundedSegment), (std::vector<xy>{{10, 21}, {10, 19}}));
}

TEST(Measures, LinesStartingAtAPoint)
{
    // Lines with the same start are ordered by their other end, so the one ending at (0, 9)
    // precedes the one ending at (5, 5). The lookup ignores the second end of its argument.
    const CLineSet set{line(1, 1, 5, 5), line(1, 1, 0, 9), line(0, 0, 1, 1), line(2, 0, 0, 0)};
    const auto it = itLinesStartingAt(line(1, 1, 7, 7), set);
    // Stops the test here when nothing is found, since the end iterator must not be dereferenced.
    ASSERT_NE(it, set.end());
    EXPECT_EQ(*it, line(1, 1, 0, 9));
    EXPECT_EQ(itLinesStartingAt(line(5, 5, 0, 0), set), set.end());
}

}  // namespace MeasuresTestFile
