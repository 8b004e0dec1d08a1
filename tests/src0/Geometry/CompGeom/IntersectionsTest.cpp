/*
 * Checks where two lines or segments meet, in a tolerant form that takes a comparer and an exact
 * form that does not. Tables of hand-worked cases fix the result kind, the meeting point and the
 * location on each line. Two further tests run the same input through a comparer with a clear
 * margin, which permits shortcuts, and through one without, which forces the full path, and demand
 * identical answers down to the bits of the points. The remaining tests cover rounding near a
 * touch, repeated calls and the small direction helpers.
 */
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace IntersectionsTestFile {

using namespace CompGeom::Intersections;

namespace
{
// One row of the tolerant table: two segments, the expected kind of meeting, and where the meeting
// lies on each of them.
struct SegCase
{
    line a;
    line b;
    ELineIntersection result;
    EIntersectionLocation locA;
    EIntersectionLocation locB;
    // False means the function must leave the caller's point untouched. It does not follow from
    // the result: a row with None can still have its crossing written.
    bool pointWritten;
    xy point;
};
} // namespace

TEST(SegmentIntersection, TolerantSegmentCases)
{
    const epsilonDoubleComparer cmp(1e-6);
    // No row has this point as its answer, so finding it afterwards shows that nothing was
    // written.
    const xy unset(-99, -99);
    // Segments on one line split into three outcomes. Touching at an end gives Coincident with
    // that end as the point, overlapping along a stretch gives Coincident without a point, and a
    // gap gives Parallel with the locations still set. A zero-length segment on either side gives
    // None and no locations.
    const SegCase cases[] = {
        {line(0, 0, 2, 0), line(1, -1, 1, 1), Point, InSegment, InSegment, true, xy(1, 0)},
        {line(0, 0, 2, 0), line(3, -1, 3, 1), None, PastEnd, InSegment, true, xy(3, 0)},
        {line(0, 0, 2, 0), line(2, 0, 3, 1), Point, AtEnd, AtStart, true, xy(2, 0)},
        {line(0, 0, 2, 0), line(2, 0, 4, 0), Coincident, AtEnd, AtStart, true, xy(2, 0)},
        {line(0, 0, 2, 0), line(3, 0, 4, 0), Parallel, PastEnd, BeforeStart, false, unset},
        {line(0, 0, 2, 0), line(1, 0, 4, 0), Coincident, InSegment, InSegment, false, unset},
        {line(0, 0, 2, 0), line(-2, 0, 0, 0), Coincident, AtStart, AtEnd, true, xy(0, 0)},
        {line(0, 0, 2, 0), line(0, 0, 2, 0), Coincident, InSegment, InSegment, false, unset},
        {line(0, 0, 2, 0), line(0, 1, 2, 1), Parallel, NoLocation, NoLocation, false, unset},
        {line(0, 0, 2, 0), line(1, 1, 1, 1), None, NoLocation, NoLocation, false, unset},
        {line(1, 1, 1, 1), line(0, 0, 2, 0), None, NoLocation, NoLocation, false, unset},
        // An end within the tolerance of the other segment snaps onto it.
        {line(0, 0, 2, 0), line(1, 0.0000005, 1, 1), Point, InSegment, AtStart, true, xy(1, 0.0000005)},
    };
    for (const SegCase& c : cases)
    {
        // Outputs are reset for each row, since some rows expect them to stay as they were.
        xy p = unset;
        EIntersectionLocation la = NoLocation, lb = NoLocation;
        EXPECT_EQ(eSegmentIntersection(cmp, c.a, c.b, &p, &la, &lb), c.result) << c.b.stP1.x << "," << c.b.stP1.y;
        EXPECT_EQ(la, c.locA) << c.b.stP1.x << "," << c.b.stP1.y;
        EXPECT_EQ(lb, c.locB) << c.b.stP1.x << "," << c.b.stP1.y;
        EXPECT_EQ(p, c.pointWritten ? c.point : unset) << c.b.stP1.x << "," << c.b.stP1.y;
    }
    ELineIntersection r = None;
    // The point and both locations may be passed as null when only the yes or no and the kind are
    // wanted.
    EXPECT_TRUE(bSegmentsIntersect(cmp, line(0, 0, 2, 0), line(1, -1, 1, 1), &r, nullptr, nullptr, nullptr));
    EXPECT_EQ(r, Point);
    EXPECT_FALSE(bSegmentsIntersect(cmp, line(0, 0, 2, 0), line(3, -1, 3, 1), &r, nullptr, nullptr, nullptr));
}

TEST(SegmentIntersection, PointOnSegmentProjectionAndSide)
{
    const epsilonDoubleComparer cmp(1e-6);
    const line s(0, 0, 2, 0);
    EIntersectionLocation loc = NoLocation;
    xy q;
    // On the line is enough here: (3, 0) is accepted although it lies past the end, and the
    // location tells the difference. The projection refuses the same point and moves it back to
    // the end (2, 0).
    EXPECT_TRUE(bPointOnSegment(cmp, s, xy(3, 0), &loc, &q));
    EXPECT_EQ(loc, PastEnd);
    EXPECT_FALSE(bProjectOnSegment(cmp, s, xy(3, 0), &loc, &q));
    EXPECT_EQ(loc, PastEnd);
    EXPECT_EQ(q, xy(2, 0));
    EXPECT_TRUE(bProjectOnSegment(cmp, s, xy(1, 0.0000001), &loc, &q));
    EXPECT_EQ(loc, InSegment);
    EXPECT_FALSE(bPointOnSegment(cmp, s, xy(1, 1), &loc, &q));
    EXPECT_EQ(q, xy(1, 0)); // the foot of the perpendicular
    // A zero-length segment contains no point, not even its own, because it has no direction to
    // test along.
    EXPECT_FALSE(bPointOnSegment(cmp, line(1, 1, 1, 1), xy(1, 1), &loc, nullptr));
    EXPECT_EQ(loc, NoLocation);

    bool on = false;
    // The point is 5e-7 past the end, within the tolerance of 1e-6, so it counts as the end and is
    // returned as exactly (2, 0).
    EXPECT_EQ(ePointLocationOnSegment(cmp, s, xy(2.0000005, 0), &q, &on), AtEnd);
    EXPECT_TRUE(on);
    EXPECT_EQ(q, xy(2, 0));
    // The location comes from the projection onto the line and is reported even for a point far
    // off it, so callers must look at the flag as well.
    EXPECT_EQ(ePointLocationOnSegment(cmp, s, xy(-1, 5), &q, &on), BeforeStart);
    EXPECT_FALSE(on);

    EXPECT_EQ(eSideOfSegment(cmp, s, xy(1, 1), nullptr, nullptr), CompGeom::Primitives::Left);
    // The side is taken from the endless line, so x = 5 beyond the segment's end still has a side.
    EXPECT_EQ(eSideOfSegment(cmp, s, xy(5, -1), nullptr, nullptr), CompGeom::Primitives::Right);
    EXPECT_EQ(eSideOfSegment(cmp, s, xy(5, 0), nullptr, nullptr), CompGeom::Primitives::Same);

    // A diagonal segment: the per-coordinate comparer accepts a point off the perpendicular foot.
    const epsilonDoubleComparer coarse(0.1);
    // The foot is (5, 5). Each coordinate is off by 0.09, under 0.1, although the straight
    // distance is about 0.127.
    EXPECT_TRUE(bPointOnSegment(coarse, line(0, 0, 10, 10), xy(5.09, 4.91), &loc, &q));
}

namespace
{
// The epsilon comparer's answers without its clear margin: the tolerant tests then take their full
// path for every point, which the shortcut for points clearly off a line must agree with.
class MarginlessEpsilon : public doubleComparer
{
public:
    explicit MarginlessEpsilon(double e) : m_eps(e) {}
    bool equal(double a, double b) const override { return m_eps.equal(a, b); }
    bool equal(const xy& a, const xy& b) const override { return m_eps.equal(a, b); }

private:
    // Held as a member and not inherited, so that its answers are forwarded while its clear margin
    // is not taken over.
    epsilonDoubleComparer m_eps;
};

// Stricter than comparing with ==, which treats 0.0 and -0.0 as the same. It reads the whole
// object, so xy must have no padding bytes for the answer to mean anything.
bool bSameBits(const xy& a, const xy& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST(SegmentIntersection, ClearlyOffShortcutAgreesWithTheFullTestNearTheTolerance)
{
    // A fixed seed repeats the same cases on each run with the same library, so the index printed
    // on failure leads back to the case and the totals at the end stay stable.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int on = 0, off = 0, met = 0, clearlyOff = 0, apart = 0, sharing = 0, projectedOff = 0;
    for (const double eps : {0.1, 1e-6})
    {
        const epsilonDoubleComparer fast(eps);
        const MarginlessEpsilon full(eps);
        // The second origin has large coordinates. Near 5.4 million neighbouring doubles are about
        // 1e-9 apart, a thousandth of the smaller tolerance, so rounding takes part in the
        // decisions.
        for (const xy origin : {xy(0.0, 0.0), xy(512345.678, 5412345.678)})
        {
            for (int i = 0; i < 20000; ++i)
            {
                // Axis-parallel, diagonal and arbitrary directions; lengths from near the tolerance up.
                const int kind = i % 4;
                const double angle =
                    kind == 0 ? 0.0 : kind == 1 ? M_PI / 4 : kind == 2 ? M_PI / 2 : unit(rng) * 2 * M_PI;
                // Lengths start at 1.5 tolerances. Even on a diagonal each coordinate then differs
                // by 1.5 / 1.414 = 1.06 tolerances, so the two ends never count as the same point.
                // One case in three stays below 4.5 tolerances.
                const double length = eps * (1.5 + unit(rng) * (i % 3 == 0 ? 3.0 : 2000.0));
                const xy a(origin.x + unit(rng) * 50.0, origin.y + unit(rng) * 50.0);
                const xy dir(std::cos(angle), std::sin(angle));
                const line seg(a, a + dir * length);
                // Each call draws three random numbers, so adding, removing or moving a call
                // changes the cases that follow.
                const auto nearPoint = [&]
                {
                    // Along the segment and a little past its ends, off the line by up to three tolerances.
                    const double t = -0.2 + unit(rng) * 1.4;
                    const double away = eps * unit(rng) * 3.0;
                    const double turn = unit(rng) * 2 * M_PI;
                    return a + dir * (t * length) + xy(std::cos(turn), std::sin(turn)) * away;
                };
                const xy p = nearPoint();

                EIntersectionLocation lf = NoLocation, lr = NoLocation;
                // Both points start out alike, so they still match when neither call writes them
                // and differ when only one does.
                xy qf(-1, -1), qr(-1, -1);
                // Fatal checks are used in this loop, so the first disagreement ends the test and
                // the remaining cases do not repeat it.
                const bool onFast = bPointOnSegment(fast, seg, p, &lf, &qf);
                ASSERT_EQ(onFast, bPointOnSegment(full, seg, p, &lr, &qr)) << i;
                ASSERT_EQ(lf, lr) << i;
                ASSERT_TRUE(bSameBits(qf, qr)) << i;
                // Asked only whether p is on, the test takes a shorter path for a point that is.
                ASSERT_EQ(bPointOnSegment(fast, seg, p, nullptr, nullptr), onFast) << i;
                (onFast ? on : off) += 1;
                // The outputs are not reset here. The checks above have just shown them equal, so
                // a value that neither call writes still compares equal.
                ASSERT_EQ(bProjectOnSegment(fast, seg, p, &lf, &qf), bProjectOnSegment(full, seg, p, &lr, &qr)) << i;
                ASSERT_EQ(lf, lr) << i;
                ASSERT_TRUE(bSameBits(qf, qr)) << i;

                // Even cases give a second line that runs close to the segment, where parallel and
                // coincident answers are decided. Odd cases send its end up to two lengths away in
                // each coordinate, which gives ordinary crossings and misses.
                const line other(p, i % 2 == 0 ? nearPoint() : p + xy(unit(rng) - 0.5, unit(rng) - 0.5) * (4 * length));
                EIntersectionLocation af = NoLocation, bf = NoLocation, ar = NoLocation, br = NoLocation;
                qf = qr = xy(-1, -1);
                // The result is kept because the checks below on lines clearly apart compare
                // against it.
                const ELineIntersection kind1 = eSegmentIntersection(fast, seg, other, &qf, &af, &bf);
                ASSERT_EQ(kind1, eSegmentIntersection(full, seg, other, &qr, &ar, &br)) << i;
                ASSERT_EQ(af, ar) << i;
                ASSERT_EQ(bf, br) << i;
                ASSERT_TRUE(bSameBits(qf, qr)) << i;
                met += kind1 == Point || kind1 == Coincident ? 1 : 0;
                // The search shortcuts claim only what the full tests answer.
                if (bClearlyOffLine(fast, seg, p))
                {
                    // Checked in one direction only. A shortcut may decline a point that is in
                    // fact off, but when it claims one the full test must agree.
                    ASSERT_FALSE(bPointOnSegment(full, seg, p, nullptr, nullptr)) << i;
                    ++clearlyOff;
                }
                if (bClearlyApart(fast, seg, other))
                {
                    ASSERT_FALSE(kind1 == Point || kind1 == Coincident) << i;
                    ++apart;
                }
                // Without a margin no shortcut may claim anything. If one did, the full comparer
                // would stop being an independent reference and the comparisons above would prove
                // little.
                ASSERT_FALSE(bClearlyOffLine(full, seg, p) || bClearlyApart(full, seg, other));
                // The sides a caller keeps for many segments answer the same.
                ASSERT_EQ(iClearSideOfLine(fast, seg, p) != 0, bClearlyOffLine(fast, seg, p)) << i;
                // Passing in the sides of both ends of the other line must not change the answer.
                ASSERT_EQ(bClearlyApart(fast, seg, other, iClearSideOfLine(fast, seg, other.stP1),
                                        iClearSideOfLine(fast, seg, other.stP2)),
                          bClearlyApart(fast, seg, other))
                    << i;
                ASSERT_EQ(iClearSideOfLine(full, seg, p), 0) << i;
                // This form is built once from a margin and a segment and then asked about many
                // points; it must give the same sign as the direct call, and 0 when the margin
                // comes from the full comparer.
                ASSERT_EQ(ClearSideOf(fast.clearMargin(), seg)(p), iClearSideOfLine(fast, seg, p)) << i;
                ASSERT_EQ(ClearSideOf(fast.clearMargin(), seg)(other.stP2), iClearSideOfLine(fast, seg, other.stP2))
                    << i;
                ASSERT_EQ(ClearSideOf(full.clearMargin(), seg)(p), 0) << i;
                // The cheap projection of a point clearly off gives the full one's answer, bit for bit.
                EIntersectionLocation lc = NoLocation;
                xy qc(-1, -1);
                if (bProjectClearlyOff(fast, seg, p, lc, qc))
                {
                    // Reset so that the values compared below come from the projection itself and
                    // not from the earlier calls.
                    lf = NoLocation;
                    qf = xy(-1, -1);
                    ASSERT_FALSE(bProjectOnSegment(fast, seg, p, &lf, &qf)) << i;
                    ASSERT_EQ(lc, lf) << i;
                    ASSERT_TRUE(bSameBits(qc, qf)) << i;
                    ++projectedOff;
                }
                else
                    ASSERT_FALSE(bClearlyOffLine(fast, seg, p) && !fast.equal(seg.stP1, seg.stP2)) << i;
                ASSERT_FALSE(bProjectClearlyOff(full, seg, p, lc, qc)) << i;
                // A segment from one of seg's ends (or the end nudged within the tolerance).
                const xy from = (i % 3 == 0 ? seg.stP2 : seg.stP1) + xy(unit(rng) - 0.5, unit(rng) - 0.5) * eps;
                // The shared end is alternately the start and the end of the second line, so both
                // orientations are covered.
                const line fan = i % 2 == 0 ? line(from, p) : line(p, from);
                if (bMeetOnlyAtSharedEnd(fast, seg, fan))
                {
                    af = bf = NoLocation;
                    // The shortcut claims a single shared end, so the full test must answer Point
                    // and place it at neither line's interior.
                    ASSERT_EQ(eSegmentIntersection(full, seg, fan, nullptr, &af, &bf), Point) << i;
                    ASSERT_TRUE(af != InSegment && af != NoLocation && bf != InSegment && bf != NoLocation) << i;
                    ++sharing;
                }
                ASSERT_FALSE(bMeetOnlyAtSharedEnd(full, seg, fan));
            }
        }
    }
    // The cases straddle the tolerance: both answers come often.
    EXPECT_GT(on, 20000);
    EXPECT_GT(off, 20000);
    EXPECT_GT(met, 20000);
    EXPECT_GT(clearlyOff, 20000);
    // Holds because the generated segments are never degenerate, so the cheap projection answers
    // exactly where the side test does.
    EXPECT_EQ(projectedOff, clearlyOff);
    EXPECT_GT(apart, 5000);
    EXPECT_GT(sharing, 10000);
}

// A point exactly at an end (a vertex two lines share) is answered before the side test: the same
// answers as the full tests, for segments down to just over the tolerance and in every direction.
TEST(SegmentIntersection, SharedEndAnswersAgreeWithTheFullTest)
{
    const double eps = 1e-6;
    const epsilonDoubleComparer fast(eps);
    const MarginlessEpsilon full(eps);
    const xy o(512345.678, 5412345.678);
    // The last two are barely longer than the tolerance. At 1.1 tolerances in each coordinate the
    // ends can still be told apart, which the expected AtStart and AtEnd rely on.
    const std::vector<line> segments = {line(o, o + xy(10, 0)), line(o, o + xy(0, -3)), line(o, o + xy(7, 7)),
                                        line(o, o + xy(-4, 9)), line(o, o + xy(1.5 * eps, 0)),
                                        line(o, o + xy(1.1 * eps, -1.1 * eps))};
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (const bool atStart : {true, false})
        {
            const line& seg = segments[i];
            // Copied from the segment, so the point matches the end bit for bit and not merely
            // within the tolerance.
            const xy p = atStart ? seg.stP1 : seg.stP2;
            EIntersectionLocation lf = NoLocation, lr = NoLocation;
            xy qf(-1, -1), qr(-1, -1);
            EXPECT_TRUE(bPointOnSegment(fast, seg, p, &lf, &qf)) << i;
            EXPECT_TRUE(bPointOnSegment(full, seg, p, &lr, &qr)) << i;
            // The location is also checked against the known answer, since agreement alone would
            // not notice both paths being wrong in the same way.
            EXPECT_EQ(lf, atStart ? AtStart : AtEnd) << i;
            EXPECT_EQ(lf, lr) << i;
            EXPECT_TRUE(bSameBits(qf, qr)) << i;
            EXPECT_EQ(bProjectOnSegment(fast, seg, p, &lf, &qf), bProjectOnSegment(full, seg, p, &lr, &qr)) << i;
            EXPECT_EQ(lf, lr) << i;
            EXPECT_TRUE(bSameBits(qf, qr)) << i;
            // A line leaving that end, and one lying along the segment from it.
            for (const line& other : {line(p, p + xy(-2, 5)), line(p, atStart ? seg.stP2 : seg.stP1)})
            {
                EIntersectionLocation af = NoLocation, bf = NoLocation, ar = NoLocation, br = NoLocation;
                qf = qr = xy(-1, -1);
                EXPECT_EQ(eSegmentIntersection(fast, seg, other, &qf, &af, &bf),
                          eSegmentIntersection(full, seg, other, &qr, &ar, &br))
                    << i;
                EXPECT_EQ(af, ar) << i;
                EXPECT_EQ(bf, br) << i;
                EXPECT_TRUE(bSameBits(qf, qr)) << i;
            }
        }
}

TEST(SegmentIntersection, TolerantLineForm)
{
    const epsilonDoubleComparer cmp(1e-6);
    xy p(-99, -99);
    EIntersectionLocation la = NoLocation, lb = NoLocation;
    // The line form extends both inputs without limit, so a crossing past the end is a Point,
    // where the segment form answers None for the same input.
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(3, -1, 3, 1), &p, &la, &lb), Point);
    EXPECT_EQ(p, xy(3, 0));
    EXPECT_EQ(la, PastEnd);
    EXPECT_EQ(lb, InSegment);
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(2, 0, 3, 1), &p, &la, &lb), Point);
    EXPECT_EQ(la, AtEnd);
    EXPECT_EQ(lb, AtStart);
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(0, 1, 2, 1), &p, &la, &lb), Parallel);
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(2, 0, 4, 0), &p, &la, &lb), Coincident);
    EXPECT_EQ(la, AtEnd);
    EXPECT_EQ(lb, AtStart);
    // A gap between the segments does not matter to endless lines, so this is Coincident, while
    // the segment form calls such a pair Parallel. The locations still show the gap.
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(5, 0, 9, 0), &p, &la, &lb), Coincident);
    EXPECT_EQ(la, PastEnd);
    EXPECT_EQ(lb, BeforeStart);
    // The crossing snaps to the end of a it cannot be told from.
    EXPECT_EQ(eLineIntersection(cmp, line(0, 0, 2, 0), line(2.0000004, -1, 2.0000004, 1), &p, &la, &lb), Point);
    EXPECT_EQ(p, xy(2, 0));
    EXPECT_EQ(la, AtEnd);
    EXPECT_EQ(lb, InSegment);
    ELineIntersection r = None;
    EXPECT_TRUE(bLinesIntersect(cmp, line(0, 0, 2, 0), line(5, 1, 5, 2), &r, &p, nullptr, nullptr));
    // The crossing lies outside both inputs: past the end of the first and below the start of the
    // second, which begins at y = 1.
    EXPECT_EQ(p, xy(5, 0));
}

TEST(SegmentIntersection, ExactForms)
{
    // Expected answers of the exact form, which differ from the tolerant one. Touching ends are
    // reported as InSegment and not as AtStart or AtEnd, two equal segments give Point, and a
    // result without a crossing sets the point to (0, 0).
    struct Case
    {
        line a;
        line b;
        // SegmentOnly demands a meeting within both segments, ExtendLine accepts one on their
        // extensions. The same pair meeting at (3, 0) gives None under the first and Point under
        // the second.
        EIntersectionQuery q;
        ELineIntersection result;
        xy point;
        EIntersectionLocation la;
        EIntersectionLocation lb;
    } cases[] = {
        {line(0, 0, 2, 0), line(1, -1, 1, 1), SegmentOnly, Point, xy(1, 0), InSegment, InSegment},
        {line(0, 0, 2, 0), line(3, -1, 3, 1), SegmentOnly, None, xy(3, 0), PastEnd, InSegment},
        {line(0, 0, 2, 0), line(3, -1, 3, 1), ExtendLine, Point, xy(3, 0), PastEnd, InSegment},
        {line(0, 0, 2, 0), line(0, 1, 2, 1), SegmentOnly, Parallel, xy(0, 0), NoLocation, NoLocation},
        {line(0, 0, 2, 0), line(3, 0, 4, 0), SegmentOnly, None, xy(0, 0), PastEnd, PastEnd},
        {line(0, 0, 2, 0), line(3, 0, 4, 0), ExtendLine, Coincident, xy(0, 0), NoLocation, NoLocation},
        {line(0, 0, 2, 0), line(1, 0, 4, 0), SegmentOnly, Coincident, xy(0, 0), NoLocation, NoLocation},
        {line(0, 0, 2, 0), line(0, 0, 2, 0), SegmentOnly, Point, xy(0, 0), InSegment, InSegment},
        {line(5, 5, 2, 0), line(2, 0, 3, 1), SegmentOnly, Point, xy(2, 0), InSegment, InSegment},
        // Touching at an end computed from t = 1: the exact end point, not a recomputed one.
        {line(0.1, 0.7, 0.3, 0.9), line(0.3, 0.9 + 1, 0.3, 0.9 - 1), SegmentOnly, Point, xy(0.3, 0.9), InSegment,
         InSegment},
    };
    for (const Case& c : cases)
    {
        xy p(-9, -9);
        EXPECT_EQ(eLineIntersection(c.a, c.b, p, c.q), c.result) << c.b.stP1.x;
        EXPECT_EQ(p, c.point) << c.b.stP1.x;
        // No row expects AtEnd, so a location left unwritten would be noticed.
        EIntersectionLocation la = AtEnd, lb = AtEnd;
        xy p2(-9, -9);
        EXPECT_EQ(eLineIntersection(c.a, c.b, p2, la, lb, c.q), c.result) << c.b.stP1.x;
        EXPECT_EQ(p2, c.point);
        EXPECT_EQ(la, c.la) << c.b.stP1.x;
        EXPECT_EQ(lb, c.lb) << c.b.stP1.x;
        const SLineIntersection s = stLineIntersection(c.a, c.b, c.q);
        EXPECT_EQ(s.eResult, c.result);
    }
}

TEST(SegmentIntersection, ExactFormConfirmsCrossingsWithTheRobustSideTest)
{
    // b's ends lie on the same side of a, but the rounded parameters suggest a touch.
    const line a(0, 0, 1e6, 1e6 + 1);
    // At x = 5e5 line a has y = 5e5 + 0.5, and at x = 7e5 it has y = 7e5 + 0.7. The ends of b lie
    // about 1e-10 and 1e-9 above those, so b comes very close but never reaches a.
    const line b(5e5, 5e5 + 0.5 + 1e-10, 7e5, 7e5 + 0.7 + 1e-9);
    xy p;
    // Only a Point is ruled out; which of the other results comes back is left open.
    EXPECT_NE(eLineIntersection(a, b, p, SegmentOnly), Point);
}

TEST(SegmentIntersection, RepeatedExactCallIsAnsweredFromTheMemo)
{
    const line a(0, 0, 2, 0), b(1, -1, 1, 1);
    xy p;
    ASSERT_EQ(eLineIntersection(a, b, p, SegmentOnly), Point);
    // Starts with a wrong value, so a remembered answer must also write the point and not just
    // return the kind.
    xy again(7, 7);
    EXPECT_EQ(eLineIntersection(a, b, again, SegmentOnly), Point);
    EXPECT_EQ(again, xy(1, 0));
    // A different query is computed afresh.
    EXPECT_EQ(eLineIntersection(a, line(3, -1, 3, 1), again, ExtendLine), Point);
    // The lines are those of the call before and only the query differs, so a remembered answer
    // must be matched on the query too.
    EXPECT_EQ(eLineIntersection(a, line(3, -1, 3, 1), again, SegmentOnly), None);
}

TEST(SegmentIntersection, LeastTurningLineAndReversedLocations)
{
    const line ref(0, 0, 1, 0);
    EXPECT_EQ(iLeastTurningLine(ref, {line(0, 0, 1, 1)}, 1, 0), -1);
    EXPECT_EQ(iLeastTurningLine(ref, {line(0, 0, 1, 1), line(0, 0, 1, -1)}, 1, 2), -1);
    // With 1 as the third argument the line turning left, towards (1, 1), is chosen; with 0 it is
    // the one turning right, towards (1, -1).
    EXPECT_EQ(iLeastTurningLine(ref, {line(0, 0, 1, 1), line(0, 0, 1, -1)}, 1, 0), 0);
    EXPECT_EQ(iLeastTurningLine(ref, {line(0, 0, 1, 1), line(0, 0, 1, -1)}, 0, 0), 1);
    // Neither a line along the reference nor its exact reverse counts as a turn, so nothing is
    // found.
    EXPECT_EQ(iLeastTurningLine(ref, {ref, line(1, 0, 0, 0)}, 1, 0), -1);
    // The left turns are 90 degrees at index 1 and 135 degrees at index 2; the smaller one wins,
    // and index 0 is passed over because it does not turn.
    EXPECT_EQ(iLeastTurningLine(ref, {ref, line(0, 0, 0, 1), line(0, 0, -1, 1)}, 1, 0), 1);

    // Reversing a line swaps its start and end, so the paired locations trade places while
    // InSegment and NoLocation stay.
    EXPECT_EQ(eReversedLocation(BeforeStart), PastEnd);
    EXPECT_EQ(eReversedLocation(PastEnd), BeforeStart);
    EXPECT_EQ(eReversedLocation(AtStart), AtEnd);
    EXPECT_EQ(eReversedLocation(AtEnd), AtStart);
    EXPECT_EQ(eReversedLocation(InSegment), InSegment);
    EXPECT_EQ(eReversedLocation(NoLocation), NoLocation);
    // A value that is none of the named locations must fall back to NoLocation and not be passed
    // through.
    EXPECT_EQ(eReversedLocation(static_cast<EIntersectionLocation>(42)), NoLocation);
}

}  // namespace IntersectionsTestFile
