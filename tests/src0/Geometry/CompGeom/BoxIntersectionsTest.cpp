#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

using namespace CompGeom::Intersections;
using CompGeom::Primitives::SBoundingBox;

TEST(BoxIntersections, SegmentAgainstBox)
{
    const SBoundingBox unit(0, 0, 1, 1);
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
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(-2, 5, -1, 5), ExtendLine, CompGeom::Primitives::Closed));
    EXPECT_FALSE(bBoxCrossesLine(box, cmp, line(-5, 4, 4, -5), ExtendLine, CompGeom::Primitives::Closed));
    EXPECT_TRUE(bBoxCrossesLine(box, cmp, line(10.0000005, 5, 20, 5), SegmentOnly, CompGeom::Primitives::Closed));
}

TEST(BoxIntersections, EdgePoints)
{
    const SBoundingBox box(0, 0, 2, 2);
    EXPECT_EQ(box.stIntersections(line(-1, 1, 3, 1), SegmentOnly), (std::vector<xy>{{2, 1}, {0, 1}}));
    EXPECT_TRUE(box.stIntersections(line(-1, -1, -1, 5), SegmentOnly).empty());
    EXPECT_EQ(box.stIntersections(line(-1, -1, 3, 3), SegmentOnly), (std::vector<xy>{{2, 2}, {0, 0}, {0, 0}, {2, 2}}));
    // Along the south edge: only the overlap's two ends.
    EXPECT_EQ(box.stIntersections(line(1, 0, 5, 0), SegmentOnly), (std::vector<xy>{{1, 0}, {2, 0}}));
}

TEST(BoxIntersections, BoxOverlap)
{
    const SBoundingBox a(0, 0, 1, 1);
    EXPECT_TRUE(a.bIntersects(a));
    EXPECT_TRUE(a.bIntersects(SBoundingBox(1, 0, 2, 1)));
    EXPECT_FALSE(a.bIntersects(SBoundingBox(1, 1, 2, 2)));
    EXPECT_TRUE(SBoundingBox(0, 0, 2, 2).bIntersects(SBoundingBox(1, 1, 3, 3)));
    EXPECT_FALSE(a.bIntersects(SBoundingBox(3, 3, 4, 4)));
    EXPECT_TRUE(SBoundingBox(0, 0, 4, 1).bIntersects(SBoundingBox(1, -1, 2, 3))); // a cross, no corner inside
    EXPECT_TRUE(SBoundingBox(0, 0, 4, 4).bIntersects(SBoundingBox(1, 0, 2, 6)));
}

TEST(BoxIntersectionsDeath, OnlySegmentQueriesAreSupported)
{
    const SBoundingBox a(0, 0, 1, 1);
    EXPECT_DEATH(a.bContains(line(0, 0, 1, 1), ExtendLine, CompGeom::Primitives::Closed), "Not Implemented Yet");
    EXPECT_DEATH(a.stIntersections(line(-1, 0, 5, 0), ExtendLine), "Not Implemented Yet");
}
