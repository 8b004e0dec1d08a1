/*
 * Checks a binary tree of rectangles fitted around a run of points, from the fit of one node up to
 * nearest-segment queries on whole trees. A node has an axis and a width to its left and right;
 * the two halves of a split share the split point, and splitting stops once the widths are within
 * the tolerance. SFitted looks at a single fit, leavesOf lists a built tree's leaves, and
 * rectangleDistance and the loop over leaves work out expected distances by another route. Random
 * passes come from generators with constant seeds, so a run can be repeated.
 */
#include "AgData/CompGeom_StripTree.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace StripTreeTestFile {

using CompGeom::StripTree::CStripTreeXY;
using CompGeom::StripTree::LeafIterator;
using namespace CompGeom::Primitives;

namespace
{
// A node fitted over a run of points without being split, for looking at one rectangle.
struct SFitted : CStripTreeXY
{
    // Fits indices 0 to size - 1 and takes the split index back through split. The run must hold
    // at least one point, since an empty one would give a last index of -1.
    explicit SFitted(const std::vector<xy>& pts) { vFitStrip(pts.data(), 0, static_cast<int>(pts.size()) - 1, split); }
    // Set before the constructor body runs. A fit yields -1 for no split or an index, so -2 would
    // show that nothing was written.
    int split = -2;
};

// Walks the leaves in pass order with a minimum width of 0. The pointers lead into t, so the tree
// has to outlive the result.
std::vector<const CStripTreeXY*> leavesOf(const CStripTreeXY& t)
{
    std::vector<const CStripTreeXY*> out;
    const LeafIterator end(&t);
    for (LeafIterator it(&t, 0.0); !(it == end); ++it)
        out.push_back(*it);
    return out;
}

void expectPoint(const xy& got, double x, double y)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
}

// Distance from p to a rectangle given by its four corners, by its edges and a winding test.
double rectangleDistance(const CStripTreeXY& n, const xy& p)
{
    // Start right, end right, end left, start left: anticlockwise, so the inside lies to the left
    // of each edge, where dSignedDistance is positive.
    const xy c[4] = {n.m_stStartEdge.stP1, n.m_stEndEdge.stP1, n.m_stEndEdge.stP2, n.m_stStartEdge.stP2};
    bool inside = true;
    double best = 1e300;
    for (int i = 0; i < 4; ++i)
    {
        const line e(c[i], c[(i + 1) % 4]);
        if (dSignedDistance(p, e) < -1e-9)
            inside = false;
        xy q;
        best = std::min(best, dNearestPointDistance(e, p, q));
    }
    return inside ? 0.0 : best;
}

std::vector<xy> wanderingPass(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> turn(-0.6, 0.6);
    std::uniform_real_distribution<double> step(0.5, 4.0);
    std::vector<xy> pts{xy(1000.0, 2000.0)};
    double a = 0.3;
    for (int i = 1; i < n; ++i)
    {
        a += turn(rng);
        pts.push_back(stPolarOffset(pts.back(), a, step(rng)));
    }
    return pts;
}
} // namespace

TEST(StripTree, ThreePointsFitSplitAndQuery)
{
    const std::vector<xy> pts{{0, 0}, {1, 1}, {2, 0}};
    // The point (1,1) lies 1 to the left of the axis from (0,0) to (2,0): left width 1, right
    // width 0, split at index 1.
    const SFitted root(pts);
    EXPECT_EQ(root.m_fLeftWidth, 1.0f);
    EXPECT_EQ(root.m_fRightWidth, 0.0f);
    EXPECT_EQ(root.m_fLength, 2.0f);
    EXPECT_EQ(root.m_stAxis, line(0, 0, 2, 0));
    expectPoint(root.m_stStartEdge.stP1, 0, 0);
    expectPoint(root.m_stStartEdge.stP2, 0, 1);
    expectPoint(root.m_stEndEdge.stP1, 2, 0);
    expectPoint(root.m_stEndEdge.stP2, 2, 1);
    EXPECT_EQ(root.split, 1);

    // The width of 1 exceeds 0.05, so the root splits at (1,1), which ends one half and begins the
    // other. Depth counts the root, hence 2.
    const CStripTreeXY tree(pts.data(), pts.data() + pts.size(), 0.05);
    const auto leaves = leavesOf(tree);
    ASSERT_EQ(leaves.size(), 2U);
    EXPECT_EQ(leaves[0]->m_stAxis, line(0, 0, 1, 1));
    EXPECT_EQ(leaves[1]->m_stAxis, line(1, 1, 2, 0));
    EXPECT_EQ(tree.iDepth(), 2);
    EXPECT_EQ(tree.iLeafCount(), 2);

    // Both leaves lie 1 away; the later one wins.
    line seg;
    xy q;
    EXPECT_NEAR(tree.dNearestSegment(xy(1, 2), seg, q, false), 1.0, 1e-12);
    EXPECT_EQ(seg, line(1, 1, 2, 0));
    EXPECT_EQ(q, xy(1, 1));
}

TEST(StripTree, FitsOfSpecialRuns)
{
    struct Case
    {
        const char* name;
        std::vector<xy> pts;
        line axis;
        double length;
        float left;
    };
    const Case cases[] = {
        {"two points", {{0, 0}, {3, 4}}, line(0, 0, 3, 4), 5.0, 0.0f},
        // The interior point beyond the last one stretches the rectangle but never splits it.
        {"collinear overshoot", {{0, 0}, {2, 0}, {6, 0}, {4, 0}}, line(0, 0, 4, 0), 6.0, 0.0f},
        {"closed pass", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, line(0, 0, 0, 4), 4.0, 0.0f},
        {"all equal", {{5, 5}, {5, 5}, {5, 5}}, line(5, 5, 5, 5), 0.0, 0.0f},
        {"one point", {{7, 1}}, line(7, 1, 7, 1), 0.0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CStripTreeXY tree(c.pts.data(), c.pts.data() + c.pts.size(), 0.0);
        EXPECT_EQ(tree.m_stAxis, c.axis);
        EXPECT_NEAR(tree.m_fLength, c.length, 1e-6);
        // The closed square has a width above the zero tolerance and splits, so the leaf checks do
        // not hold for it.
        if (std::string(c.name) != "closed pass")
        {
            EXPECT_TRUE(tree.bIsLeaf());
            EXPECT_EQ(tree.m_fLeftWidth, c.left);
            EXPECT_EQ(tree.m_fRightWidth, 0.0f);
        }
    }

    // The closed pass is measured against the axis to its last differing point: the square lies
    // 4 m to the right of the axis up the west side.
    const std::vector<xy> sq{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    const SFitted fit(sq);
    EXPECT_FLOAT_EQ(fit.m_fRightWidth, 4.0f);
    EXPECT_EQ(fit.m_fLeftWidth, 0.0f);

    // Two points: edges shrink to the end points; distances are to the segment.
    const std::vector<xy> two{{0, 0}, {3, 4}};
    const CStripTreeXY seg(two.data(), two.data() + 2, 0.05);
    EXPECT_EQ(seg.m_stStartEdge, line(0, 0, 0, 0));
    expectPoint(seg.m_stEndEdge.stP1, 3, 4);
    expectPoint(seg.m_stEndEdge.stP2, 3, 4);
    line s;
    xy q;
    // (-3,-4) lies on the segment's line extended backwards, where the distance to the line would
    // be 0; to the start point it is 5.
    EXPECT_NEAR(seg.dNearestSegment(xy(-3, -4), s, q, true), 5.0, 1e-12);

    // All equal: distances are to that point.
    const CStripTreeXY dot(cases[3].pts.data(), cases[3].pts.data() + 3, 0.0);
    EXPECT_NEAR(dot.dNearestSegment(xy(8, 9), s, q, true), 5.0, 1e-12);
}

TEST(StripTree, SplitPointChoice)
{
    // Left extreme at index 3, right extreme at index 1, of a run 0..5.
    struct Case
    {
        std::vector<xy> pts;
        int split;
    };
    // The mixed rows weigh how far the left extreme is from the start against how far the right
    // extreme is from the end; a tie goes to the right one. -1 says that no interior point leaves
    // the axis.
    const Case cases[] = {
        // 3 - 0 = 3 > 5 - 1 = 4? no: the right extreme.
        {{{0, 0}, {1, -1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}}, 1},
        // Left extreme at 4: 4 > 5 - 1 = 4? no (tie): still the right one.
        {{{0, 0}, {1, -1}, {2, 0}, {3, 0}, {4, 1}, {5, 0}}, 1},
        // Right extreme at 2: 4 > 3: the left one.
        {{{0, 0}, {1, 0}, {2, -1}, {3, 0}, {4, 1}, {5, 0}}, 4},
        // Of equally far points the first counts.
        {{{0, 0}, {1, 2}, {2, 2}, {3, 0}}, 1},
        {{{0, 0}, {1, 0}, {2, 0}}, -1},
    };
    for (const Case& c : cases)
    {
        const SFitted fit(c.pts);
        EXPECT_EQ(fit.split, c.split) << c.pts[c.pts.size() / 2].y;
    }
}

TEST(StripTree, NarrowNodesStillSplitAboveTolerance)
{
    // Widths far below 1e-6 but above a zero tolerance: split, never flattened.
    const std::vector<xy> pts{{0, 0}, {1, 1e-8}, {2, 0}};
    const CStripTreeXY zero(pts.data(), pts.data() + 3, 0.0);
    EXPECT_EQ(zero.iLeafCount(), 2);
    // 1e-8 is within 1e-7, so the node stays a leaf, and its left width is stored as 0 and not as
    // 1e-8.
    const CStripTreeXY loose(pts.data(), pts.data() + 3, 1e-7);
    EXPECT_TRUE(loose.bIsLeaf());
    EXPECT_EQ(loose.m_fLeftWidth, 0.0f);
}

TEST(StripTree, StripDistanceIsDistanceToRectangle)
{
    const std::vector<xy> pts{{0, 0}, {2, 1}, {5, -2}, {7, 0.5}, {10, 0}};
    const SFitted n(pts);
    ASSERT_GT(n.m_fLeftWidth + n.m_fRightWidth, 0.0f);
    // Corners and edge midpoints lie on the boundary.
    for (const xy& p : {n.m_stStartEdge.stP1, n.m_stStartEdge.stP2, n.m_stEndEdge.stP2, stMidpoint(n.m_stEndEdge),
                        stMidpointOf(n.m_stStartEdge.stP2, n.m_stEndEdge.stP2)})
        EXPECT_NEAR(n.dStripDistance(p), 0.0, 1e-6);
    std::mt19937 rng(7);
    // The pass spans x 0 to 10 and y -2 to 1, so the points fall inside the rectangle, beside it
    // and beyond both ends.
    std::uniform_real_distribution<double> u(-10.0, 20.0);
    for (int i = 0; i < 2000; ++i)
    {
        const xy p(u(rng), u(rng));
        EXPECT_NEAR(n.dStripDistance(p), rectangleDistance(n, p), 1e-6) << p.x << "," << p.y;
    }
}

TEST(StripTree, NearestSegmentMatchesEveryLeaf)
{
    std::mt19937 rng(11);
    for (double tol : {0.0, 0.05, 0.5})
    {
        const std::vector<xy> pts = wanderingPass(rng, 400);
        const CStripTreeXY tree(pts.data(), pts.data() + pts.size(), tol);
        const auto leaves = leavesOf(tree);
        ASSERT_EQ(static_cast<int>(leaves.size()), tree.iLeafCount());
        std::uniform_real_distribution<double> ux(900.0, 1400.0), uy(1800.0, 2400.0);
        for (int i = 0; i < 300; ++i)
        {
            const xy p(ux(rng), uy(rng));
            // The reference is the nearest of the leaf axes, not of the input segments: above zero
            // tolerance one leaf can stand in for several segments.
            double best = 1e300;
            for (const CStripTreeXY* l : leaves)
            {
                xy q;
                best = std::min(best, dNearestPointDistance(l->m_stAxis, p, q));
            }
            line seg;
            xy q;
            const double d = tree.dNearestSegment(p, seg, q, true);
            ASSERT_NEAR(d, best, 1e-9) << "tolerance " << tol;
            // The segment handed back is the one measured.
            xy q2;
            EXPECT_NEAR(dNearestPointDistance(seg, p, q2), d, 1e-9)
                << seg.stP1.x << "," << seg.stP1.y << " " << seg.stP2.x << "," << seg.stP2.y << " p " << p.x << ","
                << p.y << " tol " << tol;
            EXPECT_EQ(q, q2);
            // This call overwrites seg and q, so the side below is taken against the segment that
            // gave this sign.
            const double signedD = tree.dNearestSegment(p, seg, q, false);
            EXPECT_EQ(signedD < 0.0, eSideOf(p, seg) == Right);
        }
    }
}

TEST(StripTree, PointOnTheSegmentLineIsNeverNegative)
{
    const std::vector<xy> pts{{0, 0}, {10, 0}, {10, 10}};
    const CStripTreeXY tree(pts.data(), pts.data() + 3, 0.0);
    line seg;
    xy q;
    EXPECT_EQ(tree.dNearestSegment(xy(4, 0), seg, q, false), 0.0);
    // 0.0 == -0.0 holds, so the line above would let a negative zero pass; signbit tells the two
    // apart.
    EXPECT_FALSE(std::signbit(tree.dNearestSegment(xy(4, 0), seg, q, false)));
    EXPECT_GT(tree.dNearestSegment(xy(4, 1), seg, q, false), 0.0);  // left of east
    EXPECT_LT(tree.dNearestSegment(xy(4, -1), seg, q, false), 0.0); // right
}

TEST(StripTree, LeafIterationBothWays)
{
    std::mt19937 rng(3);
    const std::vector<xy> pts = wanderingPass(rng, 60);
    const CStripTreeXY tree(pts.data(), pts.data() + pts.size(), 0.0);
    const auto leaves = leavesOf(tree);
    ASSERT_GT(leaves.size(), 3U);
    EXPECT_EQ(leaves.front()->m_stAxis.stP1, pts.front());
    EXPECT_EQ(leaves.back()->m_stAxis.stP2, pts.back());
    // Neighbouring leaves share the split point, so the axes join without a gap from the first
    // input point to the last.
    for (size_t i = 1; i < leaves.size(); ++i)
        EXPECT_EQ(leaves[i - 1]->m_stAxis.stP2, leaves[i]->m_stAxis.stP1);

    const LeafIterator end(&tree);
    LeafIterator it(&tree);
    --it;
    EXPECT_EQ(*it, leaves.back());
    EXPECT_FALSE(it == end);
    for (size_t i = leaves.size() - 1; i > 0; --i)
    {
        --it;
        ASSERT_EQ(*it, leaves[i - 1]);
    }
    EXPECT_FALSE(it.bBeforeBegin());
    // One step back from the first leaf leaves the tree; the iterator then yields null rather than
    // staying put.
    --it;
    EXPECT_TRUE(it.bBeforeBegin());
    EXPECT_EQ(*it, nullptr);

    LeafIterator last(&tree);
    --last;
    ++last;
    EXPECT_TRUE(last.bPastEnd());
    EXPECT_TRUE(last == end);

    // A null tree is empty both ways.
    const LeafIterator none(nullptr, 0.0);
    EXPECT_TRUE(none == LeafIterator(nullptr));
    EXPECT_EQ(*none, nullptr);

    // A minimum width above every node's width makes the root the only leaf.
    LeafIterator coarse(&tree, 1e9);
    EXPECT_EQ(*coarse, &tree);
    ++coarse;
    EXPECT_TRUE(coarse == end);
}

TEST(StripTree, TranslatedTreeAnswersAsBefore)
{
    std::mt19937 rng(5);
    const std::vector<xy> pts = wanderingPass(rng, 120);
    const CStripTreeXY a(pts.data(), pts.data() + pts.size(), 0.05);
    CStripTreeXY b(pts.data(), pts.data() + pts.size(), 0.05);
    const xy delta(37.5, -12.25);
    // Moves b in place and leaves the input points as they are; a stays as the reference.
    b.vTranslate(delta);
    std::uniform_real_distribution<double> ux(950.0, 1300.0), uy(1900.0, 2300.0);
    for (int i = 0; i < 100; ++i)
    {
        const xy p(ux(rng), uy(rng));
        line sa, sb;
        xy qa, qb;
        const double da = a.dNearestSegment(p, sa, qa, false);
        const double db = b.dNearestSegment(p + delta, sb, qb, false);
        EXPECT_NEAR(da, db, 1e-9);
        EXPECT_NEAR(qa.x + delta.x, qb.x, 1e-9);
        EXPECT_NEAR(qa.y + delta.y, qb.y, 1e-9);
    }
}

TEST(StripTree, DumpIsPreOrderWithIndent)
{
    const std::vector<xy> pts{{0, 0}, {1, 1}, {2, 0}};
    const CStripTreeXY tree(pts.data(), pts.data() + 3, 0.0);
    // Output is held back from here until GetCapturedStdout, so the two calls have to stay paired
    // around the dump.
    testing::internal::CaptureStdout();
    tree.vDump();
    const std::string out = testing::internal::GetCapturedStdout();
    // The parent comes before its halves, with two more spaces per level. d and leaves count the
    // subtree: 2 and 2 at the root, 1 and 1 at a leaf. The text is compared whole.
    EXPECT_EQ(out, "[(E=0.000000,N=0.000000),(E=2.000000,N=0.000000)],wl=1,wr=0,{d=2,leaves=2}\n"
                   "  [(E=0.000000,N=0.000000),(E=1.000000,N=1.000000)],wl=0,wr=0,{d=1,leaves=1}\n"
                   "  [(E=1.000000,N=1.000000),(E=2.000000,N=0.000000)],wl=0,wr=0,{d=1,leaves=1}\n");
}

}  // namespace StripTreeTestFile
