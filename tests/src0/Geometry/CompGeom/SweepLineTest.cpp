/*
 * Checks a plane sweep that finds where line segments meet, with small hand-worked layouts and a
 * comparison against testing every pair. The full sweep runs through one helper with a fixed
 * tolerance, while the event queue, the comparer and the index are also exercised directly. The
 * cases show a sweep that moves down in y and, at equal height, from left to right. The two query
 * modes differ in whether a segment that ends at the meeting point is listed there.
 */
#include "Geometry/CompGeom/CompGeom_SweepLine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace SweepLineTestFile {

using namespace CompGeom::Intersections;

namespace
{
std::vector<SSegmentIntersection> stSweep(const std::vector<line>& segs, EIntersectionQuery q)
{
    return findAllSegmentIntersections(segs.begin(), segs.end(), q, 1e-10);
}
} // namespace

TEST(SweepLine, ReportsListSegmentsInStatusOrder)
{
    const line a(0, 2, 2, 0), b(2, 2, 0, 0), v(1, 2, 1, 0);
    for (EIntersectionQuery q : {SegmentOnly, ExtendLine})
    {
        auto r = stSweep({a, b}, q);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].stPoint, xy(1, 1));
        // The order is left to right just below the point: at y = 0, b is at x = 0 and a is at x =
        // 2.
        EXPECT_EQ(r[0].vLines, (std::vector<line>{b, a}));

        r = stSweep({a, b, v}, q);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].stPoint, xy(1, 1));
        EXPECT_EQ(r[0].vLines.size(), 3u);
    }
}

TEST(SweepLine, SharedEndsAndTouchingSegments)
{
    const line a(0, 2, 1, 0), b(2, 2, 1, 0);
    auto r = stSweep({a, b}, ExtendLine);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].stPoint, xy(1, 0));
    EXPECT_EQ(r[0].vLines, (std::vector<line>{b, a}));
    r = stSweep({a, b}, SegmentOnly);
    ASSERT_EQ(r.size(), 1u);
    // The shared end is still reported as a point, but SegmentOnly lists no segment that merely
    // ends there.
    EXPECT_TRUE(r[0].vLines.empty());

    const line h(0, 1, 2, 1), v(1, 2, 1, 1);
    r = stSweep({h, v}, SegmentOnly);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].stPoint, xy(1, 1));
    // Only h has (1, 1) in its interior; v ends there, so it appears in the ExtendLine result
    // alone.
    EXPECT_EQ(r[0].vLines, (std::vector<line>{h}));
    r = stSweep({h, v}, ExtendLine);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].vLines, (std::vector<line>{v, h}));
}

TEST(SweepLine, NothingToReportAndOverlaps)
{
    EXPECT_TRUE(stSweep({}, ExtendLine).empty());
    EXPECT_TRUE(stSweep({line(0, 0, 1, 1)}, ExtendLine).empty());
    EXPECT_TRUE(stSweep({line(0, 0, 1, 1), line(5, 0, 6, 1)}, ExtendLine).empty());
    // Overlapping horizontals are one segment to the status structure: no report for the overlap.
    EXPECT_TRUE(stSweep({line(0, 0, 2, 0), line(1, 0, 3, 0)}, SegmentOnly).empty());
}

TEST(SweepLine, NeighboursAfterARemovalAreTested)
{
    // At y = 2, a is at x = 0.9, v at 1 and b at 1.2, so v separates the other two. It ends there,
    // above the crossing of a and b at (1.05, 1.85), which is found only if the new neighbours are
    // tested once v is gone.
    const line a(0, 2.9, 3, -0.1), b(2, 2.8, -1, -0.2), v(1, 3, 1, 2);
    const auto r = stSweep({a, b, v}, SegmentOnly);
    bool found = false;
    for (const auto& s : r)
        if (std::fabs(s.stPoint.x - 1.05) < 1e-9 && std::fabs(s.stPoint.y - 1.85) < 1e-9)
            found = s.vLines.size() == 2;
    EXPECT_TRUE(found);
}

TEST(SweepLine, NoEventLeftOfTheSweepPointOnItsLine)
{
    CEventQueue queue;
    // The crossing (1, 1) lies on the sweep line's height, left of (2, 1).
    findNewEvent(line(0, 2, 2, 0), line(2, 2, 0, 0), xy(2, 1), queue, 1e-10);
    EXPECT_TRUE(queue.empty());
    // From (0.5, 1) the same crossing lies to the right on the sweep line, so it is still ahead
    // and is queued.
    findNewEvent(line(0, 2, 2, 0), line(2, 2, 0, 0), xy(0.5, 1), queue, 1e-10);
    EXPECT_EQ(queue.size(), 1u);
    findNewEvent(line(0, 2, 2, 0), line(2, 2, 0, 0), xy(0, 0.5), queue, 1e-10);
    EXPECT_EQ(queue.size(), 1u); // above the sweep: already passed
}

TEST(SweepLine, SharedComparerMovesForAllCopies)
{
    CStatusStructureComparer first(xy(0, 0));
    CStatusStructureComparer copy(first);
    // Copies share one sweep point, so moving it through one is seen by the others; assignment
    // joins the sharing too.
    copy.vSetPoint(xy(3, 4));
    EXPECT_EQ(first.stPoint(), xy(3, 4));
    CStatusStructureComparer other(xy(1, 1));
    other = first;
    EXPECT_EQ(other.stPoint(), xy(3, 4));
}

TEST(SweepLine, AgreesWithAllPairsOnRandomSegments)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> pos(0, 1000);
        std::uniform_real_distribution<double> len(-60, 60);
        std::vector<line> segs;
        for (int i = 0; i < 1000; ++i)
        {
            const xy p(pos(rng), pos(rng));
            segs.emplace_back(p, p + xy(len(rng), len(rng)));
        }
        std::map<std::pair<size_t, size_t>, xy> expected;
        for (size_t i = 0; i < segs.size(); ++i)
            for (size_t j = i + 1; j < segs.size(); ++j)
            {
                xy q;
                if (eLineIntersection(segs[i], segs[j], q, SegmentOnly) == Point)
                    expected[{i, j}] = q;
            }
        // The sweep returns segments, not positions, so this map leads back to the input index;
        // at() throws if a returned segment matches no input.
        std::map<line, size_t, CSegmentEndPointsComparer> index;
        for (size_t i = 0; i < segs.size(); ++i)
            index[segs[i]] = i;
        std::map<std::pair<size_t, size_t>, xy> found;
        for (const auto& r : stSweep(segs, ExtendLine))
            for (size_t i = 0; i < r.vLines.size(); ++i)
                for (size_t j = i + 1; j < r.vLines.size(); ++j)
                {
                    size_t a = index.at(r.vLines[i]), b = index.at(r.vLines[j]);
                    // The smaller index goes first to match the i < j keys of expected; a point
                    // with three segments yields three pairs.
                    found[{std::min(a, b), std::max(a, b)}] = r.stPoint;
                }
        // Guards against a pass on input with hardly any crossings.
        ASSERT_GT(expected.size(), 100u);
        // Equal sizes, together with finding each expected pair below, rule out extra pairs.
        EXPECT_EQ(found.size(), expected.size()) << "seed " << seed;
        for (const auto& [pair, q] : expected)
        {
            const auto it = found.find(pair);
            ASSERT_NE(it, found.end()) << pair.first << "," << pair.second;
            EXPECT_NEAR(it->second.x, q.x, 1e-9);
            EXPECT_NEAR(it->second.y, q.y, 1e-9);
        }
    }
}

TEST(SweepLine, IndexByOrderedSegments)
{
    const line a(0, 2, 2, 0), b(2, 2, 0, 0), v(1, 3, 1, -1);
    const std::vector<line> segs{a, b, v, line(5, 5, 6, 6)};
    const auto r = stSweep(segs, ExtendLine);
    const CSegmentIntersectionIndex idx(r.begin(), r.end());
    EXPECT_EQ(std::distance(idx.itBegin(a), idx.itEnd(a)), 1);
    EXPECT_EQ((*idx.itBegin(a))->stPoint, xy(1, 1));
    // A segment that meets nothing gives an empty range.
    EXPECT_EQ(idx.itBegin(line(5, 5, 6, 6)), idx.itEnd(line(5, 5, 6, 6)));

    xy p, q;
    // Swapping the two segments must change neither the result kind nor the point.
    EXPECT_EQ(CompGeom::RobustPredicates::eOrderedLineIntersection(a, b, p, SegmentOnly),
              CompGeom::RobustPredicates::eOrderedLineIntersection(b, a, q, SegmentOnly));
    EXPECT_EQ(p, q);
}

}  // namespace SweepLineTestFile
