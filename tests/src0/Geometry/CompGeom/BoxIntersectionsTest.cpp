/*
 * Pins down when a box meets a segment, an extended line or another box. Segments are tried two
 * ways: through the box's own bContains, which takes no comparer, and through bBoxCrossesLine,
 * which takes one and lets a near miss within its tolerance count. The points from stIntersections
 * are compared as vectors, so their order and repeats are part of what is fixed here.
 */
#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

namespace BoxIntersectionsTestFile {

using namespace CompGeom::Intersections;
using CompGeom::Primitives::SBoundingBox;

TEST(BoxIntersections, SegmentAgainstBox)
{
    const SBoundingBox unit(0, 0, 1, 1);
    // This segment lies on x + y = -0.5. Its own extent overlaps the box, yet it passes outside
    // the corner (0, 0), so comparing extents alone would give the wrong answer. The next one, on
    // x + y = 0.4, cuts that corner off.
    EXPECT_FALSE(unit.bContains(line(-1, 0.5, 0.5, -1), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_TRUE(unit.bContains(line(-0.5, 0.9, 0.9, -0.5), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_TRUE(unit.bContains(line(-1, 0.5, 2, 0.5), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_TRUE(unit.bContains(line(0.5, 0.5, 5, 5), SegmentOnly, CompGeom::Primitives::Open));
    EXPECT_FALSE(unit.bContains(line(-1, -1, -1, 5), SegmentOnly, CompGeom::Primitives::Closed));

    const epsilonDoubleComparer cmp(1e-6);
    const SBoundingBox box(0, 0, 10, 10);
    EXPECT_FALSE(bBoxCrossesLine(box, cmp, line(-3, 1, -1, 9), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(5, 5, 50, 90), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(-5, 12, 12, -5), SegmentOnly, CompGeom::Primitives::Closed));
    EXPECT_FALSE(bBoxCrossesLine(box, cmp, line(-5, 4, 4, -5), SegmentOnly, CompGeom::Primitives::Closed));
    // The segment stops at x = -1, short of the box; extended along y = 5 it goes through.
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(-2, 5, -1, 5), ExtendLine, CompGeom::Primitives::Closed));
    EXPECT_FALSE(bBoxCrossesLine(box, cmp, line(-5, 4, 4, -5), ExtendLine, CompGeom::Primitives::Closed));
    // The near end is 5e-7 east of the edge, inside the tolerance of 1e-6.
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(10.0000005, 5, 20, 5), SegmentOnly, CompGeom::Primitives::Closed));
}

// A quadtree leaf can be smaller than a coarse comparer's tolerance; its diagonals are then
// degenerate to that comparer, and a segment passing through it must still cross it.
TEST(BoxIntersections, BoxSmallerThanTheToleranceIsCrossedByASegmentThroughIt)
{
    const epsilonDoubleComparer cmp(0.1);
    // The leaf is 0.0625 on a side, so even its diagonal, about 0.088, is shorter than the
    // tolerance of 0.1.
    const SBoundingBox leaf(500666.309990806, 5500816.774356664, 500666.372490806, 5500816.836856664);
    const line through(500635.128013019, 5500800.917922916, 500667.226638469, 5500817.217562305);
    EXPECT_TRUE(bBoxCrossesLine(leaf, cmp, through, SegmentOnly, CompGeom::Primitives::Closed));
    // Passing within the tolerance counts; farther off, or beyond the segment's end, does not.
    EXPECT_TRUE(bBoxCrossesLine(SBoundingBox(0, 0.05, 0.05, 0.1), cmp, line(-10, -0.02, 10, -0.02), SegmentOnly,
                                CompGeom::Primitives::Closed));
    // Here the gap is 0.22; in the check above it was 0.07.
    EXPECT_FALSE(bBoxCrossesLine(SBoundingBox(0, 0.2, 0.05, 0.25), cmp, line(-10, -0.02, 10, -0.02), SegmentOnly,
                                 CompGeom::Primitives::Closed));
    EXPECT_FALSE(bBoxCrossesLine(SBoundingBox(20, 0, 20.05, 0.05), cmp, line(-10, 0, 10, 0), SegmentOnly,
                                 CompGeom::Primitives::Closed));
}

TEST(BoxIntersections, EdgePoints)
{
    const SBoundingBox box(0, 0, 2, 2);
    EXPECT_EQ(box.stIntersections(line(-1, 1, 3, 1), SegmentOnly), (std::vector<xy>{{2, 1}, {0, 1}}));
    EXPECT_TRUE(box.stIntersections(line(-1, -1, -1, 5), SegmentOnly).empty());
    // The diagonal runs through two corners, and two edges meet at a corner, so both points are
    // listed twice.
    EXPECT_EQ(box.stIntersections(line(-1, -1, 3, 3), SegmentOnly), (std::vector<xy>{{2, 2}, {0, 0}, {0, 0}, {2, 2}}));
    // Along the south edge: only the overlap's two ends.
    EXPECT_EQ(box.stIntersections(line(1, 0, 5, 0), SegmentOnly), (std::vector<xy>{{1, 0}, {2, 0}}));
}

TEST(BoxIntersections, BoxOverlap)
{
    const SBoundingBox a(0, 0, 1, 1);
    EXPECT_TRUE(a.bIntersects(a));
    EXPECT_TRUE(a.bIntersects(SBoundingBox(1, 0, 2, 1)));
    // Sharing an edge counts as overlap, but touching at a single corner does not.
    EXPECT_FALSE(a.bIntersects(SBoundingBox(1, 1, 2, 2)));
    EXPECT_TRUE(SBoundingBox(0, 0, 2, 2).bIntersects(SBoundingBox(1, 1, 3, 3)));
    EXPECT_FALSE(a.bIntersects(SBoundingBox(3, 3, 4, 4)));
    EXPECT_TRUE(SBoundingBox(0, 0, 4, 1).bIntersects(SBoundingBox(1, -1, 2, 3))); // a cross, no corner inside
    EXPECT_TRUE(SBoundingBox(0, 0, 4, 4).bIntersects(SBoundingBox(1, 0, 2, 6)));
}

TEST(BoxIntersectionsDeath, OnlySegmentQueriesAreSupported)
{
    // Both members stop the program for ExtendLine; an extended line has to go through
    // bBoxCrossesLine.
    const SBoundingBox a(0, 0, 1, 1);
    EXPECT_DEATH(a.bContains(line(0, 0, 1, 1), ExtendLine, CompGeom::Primitives::Closed), "Not Implemented Yet");
    EXPECT_DEATH(a.stIntersections(line(-1, 0, 5, 0), ExtendLine), "Not Implemented Yet");
}

}  // namespace BoxIntersectionsTestFile
