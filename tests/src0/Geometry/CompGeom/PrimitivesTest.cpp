/*
 * Checks the basic geometry types: points, lines, vectors with cached values, rotations, ordered
 * sets and bounding boxes. Expected values are small numbers that can be followed by hand, with a
 * tolerance where trigonometry or scaling rounds. Several tests change one object step by step, so
 * their lines depend on the order within the test, but nothing is shared between tests. The box
 * tests run the same queries with and without a comparer, which shows how a tolerance moves points
 * onto or off an edge.
 */
#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace PrimitivesTestFile {

using namespace CompGeom::Primitives;

TEST(Primitives, PointAndLineOperations)
{
    xy p(3, 4);
    EXPECT_EQ(p * 2.0, xy(6, 8));
    EXPECT_EQ(p + xy(1, 1), xy(4, 5));
    EXPECT_EQ(p - xy(1, 1), xy(2, 3));
    // A gap of 9e-6 in both coordinates is still close, while about 1e-5 in one of them is not.
    EXPECT_TRUE(p.bIsClose(xy(3.000009, 3.999991)));
    EXPECT_TRUE(p.bIsNotClose(xy(3.00001, 4)));
    // A positive angle turns counter-clockwise about the origin, taking (3, 4) to (-4, 3).
    p.vRotate(std::numbers::pi / 2);
    EXPECT_NEAR(p.x, -4, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
    p.vFromPolar(std::numbers::pi, 2);
    EXPECT_NEAR(p.x, -2, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);

    const line l(0, 0, 1, 2);
    EXPECT_EQ(l.stP2, xy(1, 2));
    // Vector comparison relies on the equality operator of the element type.
    EXPECT_TRUE((std::vector<line>{l} == std::vector<line>{line(xy(0, 0), xy(1, 2))}));
    EXPECT_FALSE((std::vector<line>{l} != std::vector<line>{line(xy(0, 0), xy(1, 2))}));
}

TEST(Primitives, EqualityUnderAComparer)
{
    const epsilonDoubleComparer cmp(0.01);
    const line a(0, 0, 1, 1);
    // Each end is off by 0.005 in one coordinate, half the tolerance.
    const line aNear(0.005, 0, 1, 1.005);
    EXPECT_TRUE(bEqual(cmp, a, aNear));
    // Swapping the ends breaks directed equality; the undirected form below accepts either order.
    EXPECT_FALSE(bEqual(cmp, a, line(aNear.stP2, aNear.stP1)));
    EXPECT_TRUE(bEqualUndirected(cmp, a, line(1, 1.005, 0.005, 0)));
    EXPECT_TRUE(bEqual(cmp, std::vector<line>{}, std::vector<line>{}));
    EXPECT_FALSE(bEqual(cmp, std::vector<line>{a}, std::vector<line>{}));
    // A length of 0.005 vanishes under a tolerance of 0.01, but not without a comparer.
    EXPECT_TRUE(bIsDegenerate(cmp, line(0, 0, 0.005, 0)));
    EXPECT_FALSE(bIsDegenerate(line(0, 0, 0.005, 0)));
    // The sign of the dot product decides, so the lines need not be parallel: (1, 1) and (1, 0)
    // give 1, (1, 1) and (-1, 0) give -1, and a product of 0 is neither.
    EXPECT_TRUE(bSameDirection(a, line(5, 5, 6, 5)));
    EXPECT_TRUE(bOpposedDirections(a, line(5, 5, 4, 5)));
    EXPECT_FALSE(bSameDirection(a, line(5, 5, 4, 6))); // perpendicular
}

TEST(Primitives, VectorCachesAndNormalisation)
{
    SVector v(xy(3, 4));
    EXPECT_FALSE(v.angleValid);
    // Normalising returns the length from before the change.
    EXPECT_EQ(v.dNormalise(), 5);
    EXPECT_DOUBLE_EQ(v.dx, 0.6);
    EXPECT_DOUBLE_EQ(v.dy, 0.8);

    SVector z;
    EXPECT_EQ(z.dLength2(), 0);
    // A zero vector becomes (0, 1), so the returned 0 is what tells a caller that there was no
    // direction.
    EXPECT_EQ(z.dNormalise(), 0);
    EXPECT_EQ(z.dx, 0);
    EXPECT_EQ(z.dy, 1);

    SVector polar(2.0, 7.0); // the cached angle need not be wrapped
    EXPECT_TRUE(polar.angleValid);
    EXPECT_EQ(polar.dAngle(), 7.0);
    // The reversed copy drops the cached angle, while the source keeps its own.
    const SVector r = polar.stReversed();
    EXPECT_FALSE(r.angleValid);
    EXPECT_EQ(polar.dAngle(), 7.0);
    // Rotating wraps the angle, 7 + 1 - 2 pi = about 1.717, and must turn the components with it,
    // which the atan2 check confirms.
    polar.vRotate(1.0);
    EXPECT_NEAR(polar.dAngle(), 8.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(std::atan2(polar.dy, polar.dx), 8.0 - 2 * std::numbers::pi, 1e-12);

    EXPECT_FALSE((SVector(xy(1, 0)) + SVector(xy(0, 1))).angleValid);
    EXPECT_EQ(xy(1, 1) + SVector(xy(2, 3)), xy(3, 4));
    // Adding a vector to a line moves both ends.
    EXPECT_EQ(line(0, 0, 1, 1) + SVector(xy(1, 0)), line(1, 0, 2, 1));
    const SVector perp = SVector(xy(1, 0)).stPerpendicular();
    EXPECT_EQ(perp.dx, 0);
    EXPECT_EQ(perp.dy, 1);
}

TEST(Primitives, OctantsAndSimilarDirections)
{
    // Octants count counter-clockwise from the +x axis and own their starting edge: (1, 1) at 45
    // degrees is already octant 1, while (2, 1) at about 27 degrees is still 0.
    struct Case
    {
        xy v;
        int octant;
    } cases[] = {{{1, 0}, 0}, {{1, 1}, 1}, {{0, 1}, 2}, {{-1, 1}, 3}, {{-1, 0}, 4}, {{-1, -1}, 5},
                 {{0, -1}, 6}, {{1, -1}, 7}, {{0, 0}, 0}, {{2, 1}, 0}, {{1, 2}, 1}, {{-2, 1}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(SVector(c.v).eOctant(), c.octant) << c.v.x << "," << c.v.y;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, and the result is still a valid octant number.
    EXPECT_EQ(SVector(xy(nan, 1)).eOctant(), 7);
    // The vectors lie in octants 7 and 0, so similarity has to hold across the wrap.
    EXPECT_TRUE(bSimilarDirection(SVector(xy(1, -0.1)), SVector(xy(1, 0.1))));
    EXPECT_FALSE(bSimilarDirection(SVector(xy(1, 0)), SVector(xy(0, 1))));
    // The zero vector reports octant 0 just as (1, 0) does, yet the two are not similar.
    EXPECT_FALSE(bSimilarDirection(SVector(xy(1, 0)), SVector(xy(0, 0))));
}

TEST(Primitives, OffsetsTurnsAndRotations)
{
    const SVector left = stPerpendicularOffset(line(0, 0, 10, 0), 2, Left);
    EXPECT_EQ(left.dx, 0);
    EXPECT_EQ(left.dy, 2);
    const SVector right = stPerpendicularOffset(line(0, 0, 10, 0), 2, Same); // any non-left value
    EXPECT_EQ(right.dy, -2);
    // Not wrapped: from 170 degrees to -170 degrees counts as almost a full turn clockwise.
    const double a = dTurnAngle(SVector(xy(-1, 0.1763)), SVector(xy(-1, -0.1763)), CounterClockwise);
    // The turn is -170 - 170 = -340 degrees, about -5.93 radians; the short way round would be
    // +0.35.
    EXPECT_LT(a, -5.0);
    EXPECT_DOUBLE_EQ(dTurnAngle(line(0, 0, 1, 0), line(0, 0, 0, 1), Clockwise), -std::numbers::pi / 2);
    // The left normals (0, 1) and (-1, 0) add up to (-1, 1), which has this direction once
    // normalised.
    const SVector j = stJointDirection(SVector(xy(1, 0)), SVector(xy(0, 1)), true, true);
    EXPECT_NEAR(j.dx, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(j.dy, std::sqrt(0.5), 1e-12);

    const SRotation rot(std::numbers::pi / 2, xy(1, 1));
    // Relative to the centre the point is (1, 0), which turns to (0, 1) and moves back to (1, 2).
    const xy p = rot.stApply(xy(2, 1));
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);

    SVector3 v(3, 0, 4);
    EXPECT_EQ(v.dLength(), 5);
    EXPECT_EQ(v.dNormalise(), 5);
    EXPECT_TRUE(v.bIsUnit());
    EXPECT_DOUBLE_EQ(v.z(), 0.8);
    EXPECT_EQ(v.dLength2(), 1);
    // Setting a component must discard the cached length and the unit state. The new squared
    // length is 9 + 0.64 = 9.64, where a stale cache would give 1.
    v.vSetX(3);
    EXPECT_FALSE(v.bIsUnit());
    EXPECT_DOUBLE_EQ(v.dLength2(), 9.64);
}

TEST(Primitives, EndOrderQuadrantsAndSets)
{
    const line l(0, 1, 2, 1);
    // The addresses are compared because the function returns a reference to an end of the line,
    // which therefore has to outlive the result.
    EXPECT_EQ(&stLowerEnd(l), &l.stP2); // equal y: the larger x is the lower end
    EXPECT_EQ(&stUpperEnd(l), &l.stP1);
    EXPECT_EQ(stLowerEnd(line(5, 5, 0, 0)), xy(0, 0));

    // A point level with the centre counts as south, and one straight above it counts as east.
    EXPECT_EQ(eQuadrant(xy(0, 0), xy(5, 0)), SouthEast);
    EXPECT_EQ(eQuadrant(xy(0, 0), xy(0, 5)), NorthEast);
    EXPECT_EQ(eQuadrant(xy(0, 0), xy(-1, 5)), NorthWest);
    EXPECT_EQ(eQuadrant(xy(0, 0), xy(-1, -5)), SouthWest);
    EQuadrant q = SouthEast;
    // Stepping up goes counter-clockwise, and stepping down undoes it.
    EXPECT_EQ(++q, NorthEast);
    EXPECT_EQ(--q, SouthEast);

    CLineSet set{line(1, 0, 5, 5), line(1, 0, 2, 2), line(0, 9, 0, 0)};
    // Lines sort by start point, x first, and then by end point, so (1, 0)-(2, 2) comes before (1,
    // 0)-(5, 5).
    EXPECT_EQ(set.begin()->stP1, xy(0, 9));
    EXPECT_EQ(std::next(set.begin())->stP2, xy(2, 2));
    CPointSet pts{xy(1, 2), xy(1, 1), xy(0, 5)};
    EXPECT_EQ(*pts.begin(), xy(0, 5));
    EXPECT_EQ(*std::next(pts.begin()), xy(1, 1));
}

TEST(BoundingBox, EmptyBoxAndContainment)
{
    // The default box is empty, so the first expansion yields exactly that point and does not
    // stretch the box to the origin.
    SBoundingBox b;
    b.vExpand(xy(3, 4));
    EXPECT_EQ(b, SBoundingBox(3, 4, 3, 4));
    EXPECT_FALSE(b.bContains(xy(3, 4), Open));
    EXPECT_TRUE(b.bContains(xy(3, 4), Closed));
    // Corners may come in any order, and the third argument of the next form is a margin added on
    // each side.
    EXPECT_EQ(SBoundingBox(5, 1, 2, 7), SBoundingBox(2, 1, 5, 7));
    EXPECT_EQ(SBoundingBox(xy(1, 1), xy(0, 2), 1), SBoundingBox(-1, 0, 2, 3));

    const SBoundingBox box(0, 0, 10, 10);
    struct Case
    {
        xy p;
        IntervalType t;
        bool inside;
    } cases[] = {{{0, 5}, Closed, true},     {{0, 5}, Open, false},    {{0, 5}, UpperOpen, true},
                 {{0, 5}, LowerOpen, false}, {{10, 5}, LowerOpen, true}, {{10, 5}, UpperOpen, false},
                 {{5, 5}, Open, true},       {{11, 5}, Closed, false}};
    for (const Case& c : cases)
        EXPECT_EQ(box.bContains(c.p, c.t), c.inside) << c.p.x << "," << c.p.y << " " << c.t;
    // NaN fails the range comparisons, so the point is outside.
    EXPECT_FALSE(box.bContains(xy(std::nan(""), 5), Closed));

    const epsilonDoubleComparer cmp(0.01);
    // A point 0.005 outside counts as being on the edge, which a closed box includes and an open
    // one excludes.
    EXPECT_TRUE(box.bContains(cmp, xy(-0.005, 5), Closed));
    EXPECT_FALSE(box.bContains(cmp, xy(-0.005, 5), Open));
    EXPECT_TRUE(box.bContains(cmp, xy(10.005, 10.005), LowerOpen));
}

TEST(BoundingBox, HalfOpenCornerContainment)
{
    const SBoundingBox box(0, 0, 10, 10);
    const epsilonDoubleComparer cmp(1e-6);
    // The named corner owns its two edges, and the opposite edges are left out. (0, 10) is on the
    // west edge but also on the north one, so it is excluded.
    for (const xy& p : {xy(0, 0), xy(0, 5), xy(5, 0), xy(5, 5)})
        EXPECT_TRUE(box.bContains(cmp, p, SouthWest)) << p.x << "," << p.y;
    for (const xy& p : {xy(0, 10), xy(10, 0), xy(10, 5), xy(11, 5)})
        EXPECT_FALSE(box.bContains(cmp, p, SouthWest)) << p.x << "," << p.y;
    EXPECT_TRUE(box.bContains(cmp, xy(10, 10), NorthEast));
    EXPECT_TRUE(box.bContains(cmp, xy(10, 0), SouthEast));
}

TEST(BoundingBox, OutcodesAndDistances)
{
    const SBoundingBox box(0, 0, 10, 10);
    // The code adds up bits: 1 south, 2 north, 4 west, 8 east. Up and to the left gives 2 + 4 = 6.
    EXPECT_EQ(box.iOutcode(xy(-1, 11), Closed), 6);
    EXPECT_EQ(box.iOutcode(xy(0, 5), Open), 4);
    EXPECT_EQ(box.iOutcode(xy(0, 5), Closed), 0);
    EXPECT_EQ(box.iOutcode(xy(11, -1), Closed), 9);
    // With the upper bounds open, the corner itself counts as outside to the east and the north, 8
    // + 2.
    EXPECT_EQ(box.iOutcode(xy(10, 10), UpperOpen), 10);
    const epsilonDoubleComparer cmp(0.01);
    EXPECT_EQ(box.iOutcode(cmp, xy(-0.005, 10.005), Closed), 0);
    EXPECT_EQ(box.iOutcode(cmp, xy(-0.005, 10.005), Open), 6);

    EXPECT_EQ(box.dDistance2(xy(13, 14)), 25);
    EXPECT_EQ(box.dDistance2(xy(5, 5)), 0);
    // The excess of 0.005 in x is within tolerance and counts as 0, leaving 3 * 3 = 9.
    EXPECT_EQ(box.dDistance2(cmp, xy(10.005, -3)), 9);
    EXPECT_EQ(box.dDistance(cmp, xy(-3, 14)), 5);

    EXPECT_TRUE(box.bOnWestEdge(xy(0, 5)));
    // The corner (0, 0) does not count as part of the west edge.
    EXPECT_FALSE(box.bOnWestEdge(xy(0, 0)));
    EXPECT_TRUE(box.bOnNorthEdge(xy(5, 10)));
    EXPECT_TRUE(box.bOnEastEdge(xy(10, 9)));
    EXPECT_TRUE(box.bOnSouthEdge(xy(1, 0)));
}

TEST(BoundingBox, RelationsOfTwoBoxes)
{
    const epsilonDoubleComparer cmp(1e-6);
    const SBoundingBox big(0, 0, 10, 10);
    EXPECT_EQ(big.eRelationTo(cmp, big, Closed), Equal);
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(2, 2, 5, 5), Closed), Contains);
    EXPECT_EQ(SBoundingBox(2, 2, 5, 5).eRelationTo(cmp, big, Closed), ContainedIn);
    // Boxes that share only an edge are disjoint when open and overlapping when closed.
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(10, 0, 20, 10), Open), Disjoint);
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(10, 0, 20, 10), Closed), Overlapping);
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(5, 5, 20, 20), Open), Overlapping);
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(11, 0, 20, 10), Closed), Disjoint);
    // The gap of 5e-7 is below the tolerance, so the boxes count as touching.
    EXPECT_EQ(big.eRelationTo(cmp, SBoundingBox(10.0000005, 0, 20, 10), Closed), Overlapping);
}

TEST(BoundingBoxDeath, LowerBoundDistancesAreNotSupported)
{
    const SBoundingBox box(0, 0, 1, 1);
    // Both forms must abort with this message rather than return a number.
    EXPECT_DEATH(box.dLowerBoundDistance2(line(0, 0, 1, 1)), "Not Implemented Yet");
    EXPECT_DEATH(box.dLowerBoundDistance(defaultDoubleComparer(), line(0, 0, 1, 1)), "Not Implemented Yet");
}

}  // namespace PrimitivesTestFile
