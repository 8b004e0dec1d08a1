/*
 * Checks the arithmetic that steers a vehicle onto evenly spaced parallel passes, from the bottom
 * up: angle helpers, line and projection geometry, candidate directions, then the full cross-track
 * and heading computation and the distance to the next pass. Two angle conventions meet here:
 * travel headings in the velocity object and the candidate directions are mathematical angles,
 * anticlockwise from east, while the desired heading that comes back is a compass bearing,
 * clockwise from north. The tests share no state, and their guide lines lie along an axis so that
 * expected values can be worked out by hand.
 */
#include "Guidance/ParallelGuidance.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideline.h"
#include "FakeMotion.h"
#include "Geodetic/GuideGeometry.h"

#include "UtmPositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace ParallelGuidanceTestFile {

using namespace Guidance;

namespace
{
constexpr double kPi = std::numbers::pi;

using GuidanceTest::at;

// The line (0,0)-(0,100) with passes every dWidth metres, numbered up to the east.
std::unique_ptr<CGuideline> northLine(double dWidth)
{
    auto g = std::make_unique<CGuideline>(0, 0);
    g->vSetID(1);
    g->vSetBoomWidth(dWidth);
    // The line runs due north at x = 0, so in the tests x is the signed distance from pass 0, and
    // with a width of 10 pass 1 lies at x = 10.
    g->vAddElement(at(0, 0));
    g->vAddElement(at(0, 100));
    return g;
}

// The count shows a repeated announcement, which the last flag alone would hide.
struct SPassCounter : CGeoObjectSet::IListener
{
    void vNotify(int iFlag) override
    {
        ++count;
        last = iFlag;
    }
    int count = 0;
    int last = -1;
};
} // namespace

TEST(ParallelGuidance, AngleArithmetic)
{
    struct Case
    {
        const char* what;
        double got;
        double want;
    };
    // The wrapped range is half-open: a full turn gives 0, not 2 pi. The line error takes its
    // second angle as a line without direction, so pi counts as 0 and 0.1 against it stays 0.1;
    // its sign is first minus second. A half turn from one angle to another is plus pi either way
    // round.
    const Case cases[] = {
        {"wrap -0.5", dWrapTwoPi(-0.5), 2 * kPi - 0.5},
        {"wrap 7", dWrapTwoPi(7.0), 7.0 - 2 * kPi},
        {"wrap 2 pi", dWrapTwoPi(2 * kPi), 0.0},
        {"wrap -3 turns", dWrapTwoPi(-6 * kPi + 1.0), 1.0},
        {"between across north", dAngleBetween(0.1, 2 * kPi - 0.1), 0.2},
        {"between opposite", dAngleBetween(0.0, kPi), kPi},
        {"between unwrapped", dAngleBetween(-0.1, 4 * kPi + 0.2), 0.3},
        {"line error of a reversed line", dLineHeadingError(0.1, kPi), 0.1},
        {"line error square", dLineHeadingError(kPi / 2, 0.0), kPi / 2},
        {"line error negative", dLineHeadingError(0.0, 0.3), -0.3},
        {"from 3/2 pi to 1/2 pi", dAngleFromTo(3 * kPi / 2, kPi / 2), kPi},
        {"from 1/2 pi to 3/2 pi", dAngleFromTo(kPi / 2, 3 * kPi / 2), kPi},
        {"from across north", dAngleFromTo(2 * kPi - 0.1, 0.1), 0.2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;

    // Huge or endless angles end instead of looping.
    EXPECT_TRUE(std::isnan(dWrapTwoPi(INFINITY)));
    // Neighbouring doubles near 1e300 lie far more than a turn apart, so no particular angle can
    // be expected, just one within range.
    const double dHuge = dWrapTwoPi(1e300);
    EXPECT_GE(dHuge, 0.0);
    EXPECT_LT(dHuge, 2 * kPi);
}

TEST(ParallelGuidance, PointsLinesAndProjections)
{
    // The tolerance applies to each coordinate, not to the distance: this point is about 0.000127
    // away and matches, while the next is 0.00011 away along x alone and does not.
    EXPECT_TRUE(bNearlyEqual(xy(1, 1), xy(1.00009, 0.99991)));
    EXPECT_FALSE(bNearlyEqual(xy(1, 1), xy(1.00011, 1)));
    EXPECT_EQ(iMatchingEnd(xy(0, 0.00005), at(0, 0), at(5, 5)), 1);
    EXPECT_EQ(iMatchingEnd(xy(5, 5), at(0, 0), at(5, 5)), 2);
    // On the segment but at neither end, so 0.
    EXPECT_EQ(iMatchingEnd(xy(2, 2), at(0, 0), at(5, 5)), 0);
    EXPECT_DOUBLE_EQ(dSquaredDistance(1, 2, 4, 6), 25);
    EXPECT_DOUBLE_EQ(dDistanceBetween(at(1, 2), at(4, 6)), 5);

    // The normal form keeps its sign to the left of the direction.
    const SDistPrecomputes s = stMakePrecomputes(line(0, 0, 10, 0));
    // The coefficients are not normalised: b carries the line's length of 10 and d divides it out,
    // so the point 2 m to the left gives 10 * 2 / 10 = 2.
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(s.b, 10);
    EXPECT_EQ(s.c, 0);
    EXPECT_EQ(s.d, 10);
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(5, 2), s), 2);
    EXPECT_DOUBLE_EQ(dLineValueAt(xy(5, -2), s), -2);

    // Projection onto the unbounded line, not clamped to the segment.
    xy foot;
    // The result is the squared distance, 3 * 3, and the foot lies beyond the segment's end at x =
    // 10.
    EXPECT_DOUBLE_EQ(dProjectOntoLine2(line(0, 0, 10, 0), xy(15, 3), &foot), 9);
    EXPECT_EQ(foot, xy(15, 0));
    EXPECT_EQ(stProjectOntoLine(line(2, 2, 2, 2), xy(7, 7)), xy(2, 2)); // no direction: its point

    // The segment version clamps.
    double adNear[2];
    // The nearest point is the end (10,0), so the square is 5 * 5 + 3 * 3 = 34.
    EXPECT_DOUBLE_EQ(dNearestOnSegment2(at(0, 0), at(10, 0), xy(15, 3), adNear), 34);
    EXPECT_EQ(adNear[0], 10);
    EXPECT_EQ(adNear[1], 0);
    EXPECT_DOUBLE_EQ(dDistanceToSegment(line(0, 0, 10, 0), xy(-3, 4)), 5);

    xy o;
    vParallelOffsetPoint(xy(1, 1), kPi, 2, 0, &o); // bearing south
    EXPECT_NEAR(o.x, 1, 1e-12);
    EXPECT_NEAR(o.y, -1, 1e-12);
    const line p = stPerpendicularLine(xy(0, 0), line(0, 0, 0, 5));
    // The second point is the line's own direction turned a quarter anticlockwise, with its length
    // of 5 kept.
    EXPECT_NEAR(p.stP2.x, -5, 1e-12);
    EXPECT_NEAR(p.stP2.y, 0, 1e-12);

    // A rise of 0.005 over 7 m is about 0.04 degrees off square and passes; 0.5 over 7 m is about
    // 4 degrees and does not.
    EXPECT_TRUE(bArePerpendicular(at(0, 0), at(0, 10), xy(3, 3), xy(-4, 3.005)));
    EXPECT_FALSE(bArePerpendicular(at(0, 0), at(0, 10), xy(3, 3), xy(-4, 3.5)));
}

TEST(ParallelGuidance, CandidateDirections)
{
    double a = 0, b = 0;
    // Within a metre: the line's own bearing and its reverse.
    vValidDirections(0.5, MoveToLeft, -0.2, 10, &a, &b);
    EXPECT_NEAR(a, 2 * kPi - 0.2, 1e-12);
    EXPECT_NEAR(b, kPi - 0.2, 1e-12);
    // OnLine decides by itself, even with a distance of 4 m.
    vValidDirections(4, OnLine, 3 * kPi / 2, 10, &a, &b);
    EXPECT_NEAR(a, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(b, kPi / 2, 1e-12);

    // 5 m off over a 10 m run: 30 degrees, and the mirror image for travel the other way.
    vValidDirections(5, MoveToLeft, 0.0, 10, &a, &b);
    // Left is meant relative to the line's direction, not the travel, so both answers climb
    // towards positive y: sin 30 and sin 150 degrees are both 0.5.
    EXPECT_NEAR(a, kPi / 6, 1e-12);
    EXPECT_NEAR(b, kPi - kPi / 6, 1e-12);
    vValidDirections(5, MoveToRight, 0.0, 10, &a, &b);
    EXPECT_NEAR(a, 2 * kPi - kPi / 6, 1e-12);
    EXPECT_NEAR(b, kPi + kPi / 6, 1e-12);

    // Further off than the run, or standing: straight at the line, never NaN.
    for (double dReach : {4.0, 0.0, -8.0})
    {
        // With a reach of 4 the ratio 5/4 has no arcsine. A reach of -8 would have one, yet must
        // be handled like standing still.
        vValidDirections(5, MoveToRight, 0.0, dReach, &a, &b);
        EXPECT_NEAR(a, 3 * kPi / 2, 1e-12) << dReach;
        EXPECT_NEAR(b, 3 * kPi / 2, 1e-12) << dReach;
    }
}

TEST(ParallelGuidance, DesiredHeadingTurnsTowardsThePass)
{
    auto g = northLine(10);
    FakeMotion::Velocity v;
    v.speed = 2.5; // a 10 m run
    struct Case
    {
        const char* what;
        double x;
        double dTravelHeading;
        CrossTrackDirection eDir;
        double dWant; // compass bearing
    };
    // The side is reported relative to travel, so west of the pass is a move to the right
    // northbound and to the left southbound.
    const Case cases[] = {
        // 2 m west of pass 0 driving north: half-right, 2 m over the run of 10.
        {"west of the pass, northbound", -2, kPi / 2, MoveToRight, std::asin(0.2)},
        {"east of the pass, northbound", 2, kPi / 2, MoveToLeft, 2 * kPi - std::asin(0.2)},
        {"west of the pass, southbound", -2, -kPi / 2, MoveToLeft, kPi - std::asin(0.2)},
        {"east of the pass, southbound", 2, -kPi / 2, MoveToRight, kPi + std::asin(0.2)},
        {"on the pass", 0, kPi / 2, OnLine, 0.0},
    };
    for (const Case& c : cases)
    {
        v.heading = c.dTravelHeading;
        // Neither result can be negative here, so a value left unwritten would show.
        double dCross = -1, dHeading = -1;
        CrossTrackDirection eDir = OnLine;
        vComputeParallelStuff(g.get(), at(c.x, 50), &v, 0.0, nullptr, dCross, eDir, dHeading);
        EXPECT_NEAR(dCross, std::fabs(c.x), 1e-9) << c.what;
        EXPECT_EQ(eDir, c.eDir) << c.what;
        EXPECT_NEAR(dHeading, c.dWant, 1e-9) << c.what;
    }

    // Standing 30 m off: straight across to the pass, not NaN.
    v.heading = kPi / 2;
    v.speed = 0.0;
    double dCross = 0, dHeading = 0;
    CrossTrackDirection eDir = OnLine;
    vComputeParallelStuff(g.get(), at(-4, 50), &v, 0.0, nullptr, dCross, eDir, dHeading);
    EXPECT_NEAR(dCross, 4, 1e-9);
    // The same number means two things: the vehicle's pi / 2 was mathematical north, this one is
    // compass east, towards the pass.
    EXPECT_NEAR(dHeading, kPi / 2, 1e-9);
}

TEST(ParallelGuidance, LooksAheadAndAnnouncesAPassChange)
{
    auto g = northLine(10);
    CGeoObjectSet set(0, 0);
    SPassCounter counter;
    set.vAddListener(&counter);
    FakeMotion::Velocity v;
    v.heading = 0.0; // east, 4 m/s
    v.speed = 4.0;
    double dCross = 0, dHeading = 0;
    CrossTrackDirection eDir = OnLine;

    // 2 m east of pass 0, looking 1 s ahead: at 6 m, nearer pass 1 (10 m).
    vComputeParallelStuff(g.get(), at(2, 50), &v, 1.0, &set, dCross, eDir, dHeading);
    // The guideline keeps this pass number between calls, and the second call below is compared
    // with it.
    EXPECT_EQ(g->lGetCurrentLine(), 1);
    EXPECT_NEAR(dCross, 4, 1e-9);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.last, 1);

    // Same pass again: nothing to announce. Without a known velocity there is no look-ahead.
    v.known = false;
    vComputeParallelStuff(g.get(), at(8, 50), &v, 1.0, &set, dCross, eDir, dHeading);
    EXPECT_NEAR(dCross, 2, 1e-9);
    EXPECT_EQ(counter.count, 1);
}

TEST(ParallelGuidance, DistanceToTheNextPassWhenCrossing)
{
    const SDistPrecomputes s = stMakePrecomputes(line(0, 0, 0, 100));
    struct Case
    {
        const char* what;
        double x;
        double dTravel; // compass bearing
        bool bAnswer;
        double dWant;
    };
    const Case cases[] = {
        {"23 m right, moving away", 23, kPi / 2, true, 7},
        {"23 m right, moving towards", 23, 3 * kPi / 2, true, 3},
        {"23 m left, moving away", -23, 3 * kPi / 2, true, 7},
        {"23 m left, moving towards", -23, kPi / 2, true, 3},
        {"steep enough", 23, 0.6, true, 7},
        {"along the line", 23, 0.0, false, 0},
        {"too shallow", 23, kPi - 0.4, false, 0},
    };
    for (const Case& c : cases)
    {
        // The marker must survive when there is no answer, since the output is then left
        // untouched.
        double d = -1;
        // The distance is measured square to the passes, not along the travel: at bearing 0.6 it
        // is still 30 - 23 = 7, although the path there is about 12.4 m. Travel 0.6 from the
        // line's direction gets an answer, 0.4 gets none.
        EXPECT_EQ(bDistToNextPass(0.5, 0.0, 10, &s, 0.0, at(c.x, 50), c.dTravel, 23, &d), c.bAnswer) << c.what;
        if (c.bAnswer)
            EXPECT_NEAR(d, c.dWant, 1e-9) << c.what;
        else
            EXPECT_EQ(d, -1) << c.what;
    }
    // An offset moves the reference point against the line's left: 23 m right less 2 m.
    double d = -1;
    EXPECT_TRUE(bDistToNextPass(0.5, 0.0, 10, &s, 2.0, at(23, 50), kPi / 2, 23, &d));
    // The reference point is at 21, and the pass ahead at 30.
    EXPECT_NEAR(d, 9, 1e-9);
}

TEST(ParallelGuidanceDeathTest, NeedsAnInitialisedGuide)
{
    FakeMotion::Velocity v;
    double dCross = 0, dHeading = 0;
    CrossTrackDirection eDir = OnLine;
    EXPECT_DEATH(vComputeParallelStuff(nullptr, at(0, 0), &v, 0, nullptr, dCross, eDir, dHeading), "pclCurrGuideline");
    CGuideline open(0, 0);
    // A guideline without points does not count as initialised. The pattern is a regular
    // expression, so the parentheses are escaped.
    EXPECT_DEATH(vComputeParallelStuff(&open, at(0, 0), &v, 0, nullptr, dCross, eDir, dHeading),
                 "pclCurrGuideline->iInitialized\\(\\)");
    // Unlike the projection, which returns the point itself, the normal form refuses a line
    // without length, as its divisor would be zero.
    EXPECT_DEATH(stMakePrecomputes(line(1, 1, 1, 1)), "x0==x1 && y0==y1");
}

}  // namespace ParallelGuidanceTestFile
