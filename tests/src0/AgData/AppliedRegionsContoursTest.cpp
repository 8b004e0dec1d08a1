#include "AgData/AppliedRegionsContours.h"

#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace AppliedRegionsContoursTestFile {

using namespace AppliedRegions::Contours;
using CompGeom::PMQT::Tree;
using CompGeom::Primitives::SBoundingBox;

namespace
{

void addRing(Tree& tree, const std::vector<xy>& pts)
{
    for (std::size_t i = 0; i < pts.size(); ++i)
        tree.tryInsertLine(defaultDoubleComparer(), line(pts[i], pts[(i + 1) % pts.size()]));
}

std::vector<xy> square(double x0, double y0, double x1, double y1, bool ccw)
{
    std::vector<xy> p = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    if (!ccw)
        p = {xy(x0, y0), xy(x0, y1), xy(x1, y1), xy(x1, y0)};
    return p;
}

std::unique_ptr<Contour> makeClosed(const std::vector<xy>& pts)
{
    SBoundingBox box;
    for (const xy& p : pts)
        box.vExpand(p);
    return std::make_unique<Contour>(Undetermined, Closed, box, std::list<xy>(pts.begin(), pts.end()));
}

} // namespace

TEST(AppliedRegionsContours, OneSquareRingIsOneClosedExteriorContour)
{
    Tree tree;
    addRing(tree, square(0.0, 0.0, 10.0, 10.0, true));
    ContourList list(&tree);
    ASSERT_EQ(list.contours().size(), 1U);
    Contour* c = list.contours()[0].get();
    EXPECT_EQ(c->state(), Closed);
    EXPECT_EQ(c->points().size(), 4U);
    EXPECT_EQ(c->winding(), Undetermined);
    EXPECT_TRUE(list.determineWindings());
    EXPECT_FALSE(list.determineWindings());
    EXPECT_EQ(c->winding(), Exterior);
    EXPECT_EQ(c->box(), SBoundingBox(0.0, 0.0, 10.0, 10.0));
    EXPECT_EQ(c->pointInside(5.0, 5.0), 1);
    EXPECT_EQ(c->pointInside(15.0, 5.0), 0);
    EXPECT_EQ(c->pointInside(10.0, 10.0), -1);
}

// Border, hole, island in the hole, and a second separate border: the hole is the border's child
// and stays out of the flattened list, the island is the hole's child and is in it.
TEST(AppliedRegionsContours, HierarchyOfBordersHolesAndIslands)
{
    Tree tree;
    addRing(tree, square(0.0, 0.0, 100.0, 100.0, true));
    addRing(tree, square(20.0, 20.0, 80.0, 80.0, false));
    addRing(tree, square(40.0, 40.0, 60.0, 60.0, true));
    addRing(tree, square(200.0, 0.0, 220.0, 20.0, true));
    ContourList list(&tree);
    ASSERT_EQ(list.contours().size(), 4U);
    EXPECT_TRUE(list.flattenHierarchy());
    EXPECT_FALSE(list.flattenHierarchy());
    EXPECT_FALSE(list.createHierarchy());
    EXPECT_FALSE(list.determineWindings());

    ASSERT_EQ(list.roots().size(), 2U);
    const Contour* outer = list.roots()[0]->box().maxX == 100.0 ? list.roots()[0] : list.roots()[1];
    ASSERT_EQ(outer->children().size(), 1U);
    const Contour* hole = outer->children()[0];
    EXPECT_EQ(hole->winding(), Interior);
    EXPECT_EQ(hole->box(), SBoundingBox(20.0, 20.0, 80.0, 80.0));
    ASSERT_EQ(hole->children().size(), 1U);
    const Contour* island = hole->children()[0];
    EXPECT_EQ(island->winding(), Exterior);
    EXPECT_EQ(list.flattened().size(), 3U);
    for (const Contour* c : list.flattened())
        EXPECT_NE(c, hole);
    // A contour precedes its descendants.
    std::size_t iOuter = 0;
    std::size_t iIsland = 0;
    for (std::size_t i = 0; i < list.flattened().size(); ++i)
    {
        if (list.flattened()[i] == outer)
            iOuter = i;
        if (list.flattened()[i] == island)
            iIsland = i;
    }
    EXPECT_LT(iOuter, iIsland);
}

TEST(AppliedRegionsContours, CrossingCountAtVerticesAndOnTheTestLine)
{
    // A diamond: its left and right vertices lie on the test line y = 0.
    std::unique_ptr<Contour> diamond(makeClosed({xy(-2.0, 0.0), xy(0.0, -2.0), xy(2.0, 0.0), xy(0.0, 2.0)}));
    struct Case
    {
        double x, y;
        int expected;
    } cases[] = {
        {0.0, 0.0, 1},  {-1.0, 0.0, 1}, {1.9, 0.0, 1},  {2.0, 0.0, -1},  {0.0, 2.0, -1},
        {-3.0, 0.0, 0}, {1.5, 1.5, 0},  {0.0, 1.99, 1}, {1.0, 0.999, 1}, {2.5, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideContour(c.x, c.y, diamond.get()), c.expected) << c.x << ", " << c.y;
    const auto open = std::make_unique<Contour>(Undetermined, Incomplete, diamond->box(), diamond->points());
    EXPECT_EQ(open->pointInside(0.0, 0.0), -2);
}

TEST(AppliedRegionsContours, SupplementCornersWalkClockwiseFromLastToFirst)
{
    struct Case
    {
        xy first, last;
        int codes;
    } cases[] = {
        // first on the lower edge, last in the lower-left corner: UL, UR, LR
        {xy(5.0, 0.0), xy(0.0, 0.0), 0x124},
        // last on the left edge, first on the upper edge: the upper-left corner only
        {xy(5.0, 10.0), xy(0.0, 5.0), 0x4},
        // last on the lower edge, first on the right edge: LL, UL, UR
        {xy(10.0, 5.0), xy(5.0, 0.0), 0x248},
        // both on the lower edge, the first clockwise just after the last: no corner
        {xy(3.0, 0.0), xy(7.0, 0.0), 0x0},
        // both on the lower edge the other way: the whole circuit LL, UL, UR, LR
        {xy(7.0, 0.0), xy(3.0, 0.0), 0x1248},
        // both in the upper-right corner zone
        {xy(10.0, 9.995), xy(9.995, 10.0), 0x0},
        {xy(9.995, 10.0), xy(10.0, 9.995), 0x481},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getSupplementPoints(c.first.x, c.first.y, c.last.x, c.last.y, 0.0, 0.0, 10.0, 10.0), c.codes)
            << c.first.x << "," << c.first.y << " <- " << c.last.x << "," << c.last.y;

    testing::internal::CaptureStdout();
    EXPECT_EQ(getSupplementPoints(5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Found 5 Region: Start: 0x05, End: 0x00\n");
}

// A ring cut by a view box comes out open; closing it along the box makes a ring again.
TEST(AppliedRegionsContours, BoxCutContourClosesAlongTheBox)
{
    Tree tree;
    // A big ring whose lower-left part lies in the box [0,10]^2: the box cuts two of its lines.
    addRing(tree, {xy(5.0, -20.0), xy(30.0, -20.0), xy(30.0, 30.0), xy(-20.0, 30.0), xy(-20.0, 5.0), xy(5.0, 5.0)});
    const SBoundingBox box(0.0, 0.0, 10.0, 10.0);
    ContourList list(&tree, box);
    ASSERT_EQ(list.contours().size(), 1U);
    Contour* c = list.contours()[0].get();
    EXPECT_EQ(c->state(), Incomplete);
    EXPECT_EQ(std::vector<xy>(c->points().begin(), c->points().end()),
              (std::vector<xy>{xy(-20.0, 5.0), xy(5.0, 5.0), xy(5.0, -20.0)}));
    list.closeIncompleteContours(SBoundingBox(0.0, 0.0, 0.0, 0.0)); // no extent: nothing happens
    EXPECT_EQ(c->state(), Incomplete);
    list.determineWindings();
    EXPECT_EQ(c->winding(), Exterior);
    // Clockwise from the last point (lower edge) to the first (left edge) passes the lower-left corner.
    list.closeIncompleteContours(box);
    EXPECT_EQ(c->state(), Closed);
    EXPECT_EQ(c->points().back(), xy(0.0, 0.0));
    EXPECT_EQ(c->points().size(), 4U);
}

TEST(AppliedRegionsContours, JoinMergesNearEndsAndClosesNearlyClosedChains)
{
    Tree tree;
    // Two open chains whose ends nearly meet, and one nearly closed chain.
    tree.tryInsertLine(defaultDoubleComparer(), line(0.0, 0.0, 10.0, 0.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(10.0, 0.0, 10.0, 10.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(10.0, 10.05, 0.0, 10.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(100.0, 0.0, 110.0, 0.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(110.0, 0.0, 100.0, 10.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(100.0, 10.0, 100.0, 0.05));
    ContourList list(&tree);
    ASSERT_EQ(list.contours().size(), 3U);
    list.joinIncompleteContours(0.01);
    ASSERT_EQ(list.contours().size(), 2U);
    std::size_t joined = 0;
    for (const std::unique_ptr<Contour>& c : list.contours())
    {
        if (c->box().minX < 50.0)
        {
            ++joined;
            EXPECT_EQ(c->points().size(), 5U);
            EXPECT_EQ(c->box(), SBoundingBox(0.0, 0.0, 10.0, 10.05));
        }
        else
        {
            EXPECT_EQ(c->state(), Closed);
        }
    }
    EXPECT_EQ(joined, 1U);
}

TEST(AppliedRegionsContours, JoiningAfterTheHierarchyIsRefused)
{
    Tree tree;
    tree.tryInsertLine(defaultDoubleComparer(), line(0.0, 0.0, 10.0, 0.0));
    tree.tryInsertLine(defaultDoubleComparer(), line(10.0, 0.05, 0.0, 0.05));
    ContourList list(&tree);
    list.createHierarchy();
    EXPECT_DEATH(list.joinIncompleteContours(0.01), "!m_hierarchyCreated");
}

TEST(AppliedRegionsContours, DumpNamesFlagsAndContours)
{
    Tree tree;
    addRing(tree, square(0.0, 0.0, 10.0, 10.0, true));
    ContourList list(&tree);
    list.flattenHierarchy();
    testing::internal::CaptureStdout();
    list.dump(">");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(", 1 contours, Windings Determined, Hierarchy Created, Hierarchy Flattened)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(">  Contour("), std::string::npos) << out;
    EXPECT_NE(out.find(", Exterior, Closed, 4 points, <0.000000, 0.000000, 10.000000, 10.000000>, 10.000000 x "
                       "10.000000)\n"),
              std::string::npos)
        << out;
}

}  // namespace AppliedRegionsContoursTestFile
