/*
 * Feeds short tracks, point by point, to a CLineSimplifier and checks which points come back,
 * which one is held pending and what a flush releases. Plain points and full positions take
 * separate calls, and both are checked on the same track. The simplifier carries its band line and
 * pending point from call to call, so the order of the calls in a test is part of the expected
 * result.
 */
#include "Geodetic/CLineSimplifier.h"

#include <gtest/gtest.h>

namespace CLineSimplifierTestFile {

namespace
{
// A default position plus the offset has coordinates equal to e and n; ms then serves as a tag
// that tells the positions apart.
CPosition posAt(double e, double n, int ms)
{
    CPosition p;
    p += xy(e, n);
    p.vSetMsOfDay(ms);
    return p;
}

std::vector<xy> xyOf(const std::vector<CPosition>& v)
{
    std::vector<xy> out;
    for (const CPosition& p : v)
        out.push_back(xy(p.dGetEasting(), p.dGetNorthing()));
    return out;
}

using Points = std::vector<xy>;
} // namespace

TEST(CLineSimplifier, HandsOutTheLastPointInsideTheBandAndTheExitPoint)
{
    CLineSimplifier s(0.1);
    // The result is 1 when a call hands out anything, not the number of points: the exit at (4,
    // 1.0) gives two points and still returns 1.
    struct Step
    {
        xy p;
        int result;
        Points out;
        bool pending;
    };
    const Step steps[] = {
        {xy(0, 0), 1, {xy(0, 0)}, false},
        {xy(1, 0), 0, {}, true},    // makes the band line
        {xy(2, 0.01), 0, {}, true}, // inside the band
        {xy(3, 0.02), 0, {}, true}, // inside the band, replaces (2, 0.01)
        {xy(4, 1.0), 1, {xy(3, 0.02), xy(4, 1.0)}, false},
        {xy(4, 1.0), 0, {}, true}, // an exact repeat of the previous point
    };
    for (const Step& st : steps)
    {
        Points out;
        EXPECT_EQ(s.iAddPoint(st.p, out, 0.0), st.result) << st.p.x;
        EXPECT_EQ(out, st.out) << st.p.x;
        EXPECT_EQ(s.bHasPending(), st.pending) << st.p.x;
        EXPECT_EQ(s.stLastPoint(), st.p);
    }
    // After the first exit the band runs through (1, 0) and (4, 1): (7, 2) lies on it.
    EXPECT_TRUE(s.vecAddPoint(xy(7, 2), 0.0).empty());
    EXPECT_EQ(s.vecFlushXY(), (Points{xy(7, 2)}));
    EXPECT_FALSE(s.bHasPending());
    // Flushed: the next point starts a new polyline.
    EXPECT_EQ(s.vecAddPoint(xy(7, 2), 0.0), (Points{xy(7, 2)}));
}

TEST(CLineSimplifier, PointsNearTheAnchorAreIgnoredUntilTheTrackLeavesIt)
{
    CLineSimplifier s(2.0);
    EXPECT_EQ(s.dGetHalfWidth(), 1.0);
    EXPECT_EQ(s.vecAddPoint(xy(0, 0), 0.0), (Points{xy(0, 0)}));
    // (0.5, 0.5) is about 0.71 from the anchor, inside the half width of 1, so it gives no
    // direction for a band line.
    EXPECT_TRUE(s.vecAddPoint(xy(0.5, 0.5), 0.0).empty());
    EXPECT_TRUE(s.vecFlushXY().empty()); // nothing pending before the band line exists
}

TEST(CLineSimplifier, ARunThatGrowsTooLongIsCutWithoutItsPendingPoint)
{
    CLineSimplifier s(0.1);
    std::vector<Points> outs;
    // The limit of 2.5 is measured from the last point handed out: after (3, 0) the run restarts,
    // so (5, 0) at 2 m passes and (6, 0) at 3 m is cut.
    for (int i = 0; i <= 5; ++i)
        outs.push_back(s.vecAddPoint(xy(i, 0), 2.5));
    EXPECT_EQ(outs[0], (Points{xy(0, 0)}));
    EXPECT_TRUE(outs[1].empty());
    EXPECT_TRUE(outs[2].empty());
    EXPECT_EQ(outs[3], (Points{xy(3, 0)})); // 3 m from (0, 0): (2, 0) is dropped
    EXPECT_TRUE(outs[4].empty());
    EXPECT_TRUE(outs[5].empty());
    EXPECT_EQ(s.vecAddPoint(xy(6, 0), 2.5), (Points{xy(6, 0)}));

    // Leaving by length back onto the direction point keeps a usable band line.
    CLineSimplifier back(0.1);
    back.vecAddPoint(xy(0, 0), 1.5);
    back.vecAddPoint(xy(3, 0), 1.5); // makes the band line, direction point (3, 0)
    back.vecAddPoint(xy(0, 0.05), 1.5);
    // (3, 0) is past the limit from (0, 0) and equals the direction point. Two equal points give a
    // line no direction, so the next call checks that the simplifier still works.
    EXPECT_EQ(back.vecAddPoint(xy(3, 0), 1.5), (Points{xy(3, 0)}));
    EXPECT_EQ(back.vecAddPoint(xy(5, 3), 1.5), (Points{xy(5, 3)}));
}

TEST(CLineSimplifier, ANarrowBandKeepsEveryPointButExactRepeats)
{
    for (const double width : {0.0, 1.9e-5})
    {
        CLineSimplifier s(width);
        const Points in = {xy(0, 0), xy(1, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(1, 0)};
        Points out;
        int kept = 0;
        // No call adds more than one point here, so the sum of the results equals the size of out.
        // The last (1, 0) is kept, since only the point just before it counts for a repeat.
        for (const xy& p : in)
            kept += s.iAddPoint(p, out, 0.0);
        EXPECT_EQ(kept, 5) << width;
        EXPECT_EQ(out, (Points{xy(0, 0), xy(1, 0), xy(2, 0), xy(3, 0), xy(1, 0)})) << width;
    }
}

TEST(CLineSimplifier, PositionsComeOutWithTheirOwnRecords)
{
    CLineSimplifier s(0.1);
    const CPosition in[] = {posAt(0, 0, 100),    posAt(1, 0, 200),   posAt(2, 0.01, 300),
                            posAt(3, 0.02, 400), posAt(4, 1.0, 500), posAt(7, 2, 600)};
    std::vector<CPosition> out;
    std::vector<int> results;
    for (const CPosition& p : in)
        results.push_back(s.iAddPosition(p, out, 0.0));
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0, 0, 1, 0}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(xyOf(out), (Points{xy(0, 0), xy(3, 0.02), xy(4, 1.0)}));
    EXPECT_EQ(out[1].iGetMsOfDay(), 400); // the pending position handed out is the one that was fed
    EXPECT_EQ(out[2].iGetMsOfDay(), 500);
    EXPECT_TRUE(s.bHasPending());
    EXPECT_EQ(s.clMostRecent().iGetMsOfDay(), 600);
    EXPECT_EQ(s.stLastPoint(), xy(7, 2));

    const std::vector<CPosition> flushed = s.vecFlush();
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].iGetMsOfDay(), 600);
    EXPECT_TRUE(s.vecFlush().empty());
}

TEST(CLineSimplifierDeathTest, MostRecentPositionNeedsPositions)
{
    CLineSimplifier s(1.0);
    s.iAddPoint(xy(1, 1), 0.0);
    EXPECT_EQ(s.stLastPoint(), xy(1, 1));
    s.vReset();
    EXPECT_DEATH(s.clMostRecent(), "m_bHaveRecentPos");
    EXPECT_DEATH(s.stLastPoint(), "m_bHaveRecentPos");
}

}  // namespace CLineSimplifierTestFile
