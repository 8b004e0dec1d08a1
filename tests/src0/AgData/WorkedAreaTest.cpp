/*
 * Checks the worked-area tree and some helpers: leaves that hold a run of linked positions, an
 * inner node that joins two of them, the day-of-year correction, and the ray-crossing count for
 * points and polygons. A leaf starts with one list node and grows by the next, and the inner node
 * takes ownership of both leaves before it is queried. A hit needs a recorded position nearby;
 * lying inside a rectangle is not enough.
 */
#include "AgData/CGeoDataSubset.h"
#include "AgData/CWorkedAreaNode.h"
#include "AgData/CPolygon.h"
#include "AgDataTestSupport.h"
#include "Hardware/CClock.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace WorkedAreaTestFile {

using namespace AgDataTest;

namespace
{
class WorkedArea : public ZoneFixture
{
};

// Nodes of a position list at the given UTM points (zone 32 north).
std::vector<CGeoDataSet::SListElement> run(const std::vector<xy>& pts)
{
    // Sized once, because the links point into this buffer and growing it would leave them
    // dangling. Returning the vector keeps the buffer; a copy would still link to the old nodes.
    std::vector<CGeoDataSet::SListElement> nodes(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
    {
        nodes[i].clPosition = at(pts[i].x, pts[i].y);
        if (i)
        {
            nodes[i - 1].pstNext = &nodes[i];
            nodes[i].pstPrev = &nodes[i - 1];
        }
    }
    return nodes;
}
} // namespace

TEST_F(WorkedArea, TreeOfRunsAnswersNearRecordedPositions)
{
    auto a = run({{500000, 5000000}, {500010, 5000000}, {500020, 5000000}});
    auto b = run({{500100, 5000050}});
    // The width 2.0 widens the extent on both sides: 500000 - 2 and 500020 + 2.
    auto leafA = std::make_unique<CGeoDataSubset>(2.0, 0.0, &a[0]);
    leafA->vAddElement(&a[1]);
    leafA->vAddElement(&a[2]);
    auto leafB = std::make_unique<CGeoDataSubset>(2.0, 0.0, &b[0]);
    EXPECT_EQ(leafA->iGetDepth(), 0);
    EXPECT_FLOAT_EQ(leafA->stGetExtent().fLeft, 499998.0F);
    EXPECT_FLOAT_EQ(leafA->stGetExtent().fRight, 500022.0F);

    CWorkedAreaNode root(std::move(leafA), std::move(leafB));
    EXPECT_EQ(root.iGetDepth(), 1);
    EXPECT_TRUE(root.bInWorkedArea(500011, 5000001));  // near the middle position
    // About 5.3 from both neighbours, above the 2.0, though the height is inside the rectangle.
    EXPECT_FALSE(root.bInWorkedArea(500005, 5000001.9)); // inside the rectangle, between positions
    EXPECT_TRUE(root.bInWorkedArea(500101, 5000050));
    EXPECT_FALSE(root.bInWorkedArea(500050, 5000025)); // inside the union only
}

TEST(WorkedAreaDeathTest, RunsGrowOnlyByTheNextNodeAndExtentsStayOrdered)
{
    auto a = run({{500000, 5000000}, {500010, 5000000}, {500020, 5000000}});
    CGeoDataSubset leaf(2.0, 0.0, &a[0]);
    // Skips a[1]. The death check runs in a child process, so leaf itself is unchanged here.
    EXPECT_DEATH(leaf.vAddElement(&a[2]), "pstPosition == m_pstEnd->pstNext");
    EXPECT_DEATH(CWorkedAreaNode::SExtent(1.0F, 1.0F, 2.0F, 0.0F), "fL < fR");
    CWorkedAreaNode::SExtent e;
    EXPECT_FALSE(e.bValid);
    e.vUpdate(CWorkedAreaNode::SExtent());
    EXPECT_FALSE(e.bValid);
}

TEST(DayOfYearFix, Bands)
{
    // Just above day 31 the shift is 2 days in 2004, a leap year, and 3 in common years; 45 in
    // 1900 becoming 48 shows that 1900 counts as common.
    struct Case
    {
        int day, year, fixed;
    } cases[] = {{31, 2004, 31}, {32, 2004, 34}, {57, 2003, 60}, {58, 2003, 58}, {91, 2003, 92},
                 {119, 2003, 120}, {120, 2003, 120}, {152, 2003, 153}, {244, 2003, 245}, {333, 2000, 334},
                 {334, 2000, 334}, {45, 1900, 48}};
    for (const Case& c : cases)
        EXPECT_EQ(CClock::iFixDayOfYear(c.day, c.year), c.fixed) << c.day << "/" << c.year;
}

TEST(CrossesRay, CountsEachCrossingLeftOfThePointOnce)
{
    using CompGeom::Primitives::bCrossesRay;
    // The ray runs left from (5,5) and meets this edge at (0,5).
    EXPECT_TRUE(bCrossesRay({5, 5}, {0, 0}, {0, 10}));
    EXPECT_FALSE(bCrossesRay({5, 5}, {10, 0}, {10, 10})); // right of the point
    EXPECT_FALSE(bCrossesRay({5, 5}, {0, 6}, {4, 9}));    // above
    EXPECT_FALSE(bCrossesRay({5, 5}, {0, 5}, {4, 5}));    // level with the ray
    // A vertex on the ray: the two segments meeting there count once together.
    EXPECT_NE(bCrossesRay({5, 5}, {0, 0}, {1, 5}), bCrossesRay({5, 5}, {1, 5}, {0, 10}));
}

TEST_F(WorkedArea, LeftHorizontalCrossingsOfASquare)
{
    CPolygon square(32, CDefine::NORTH);
    for (const xy& p : {xy{500000, 5000000}, xy{500010, 5000000}, xy{500010, 5000010}, xy{500000, 5000010}})
    {
        square.vAddElement(at(p.x, p.y));
    }
    // Adds the edge back to the first corner, the west side that the ray from inside meets.
    square.vClose();
    const CPosition inside = at(500005, 5000005);
    const CPosition right = at(500020, 5000005);
    const CPosition above = at(500005, 5000020);
    EXPECT_EQ(square.iInsideLeftHorizontalCross(&inside), 1);
    // The ray passes both upright sides; an even count means outside.
    EXPECT_EQ(square.iInsideLeftHorizontalCross(&right), 2);
    EXPECT_EQ(square.iInsideLeftHorizontalCross(&above), 0);
}

}  // namespace WorkedAreaTestFile
