#include "Geodetic/TurnRateEstimator.h"

#include "NoiseSource.h"
#include "Tools/SvClock.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>

namespace TurnRateEstimatorTestFile {

using namespace TurnRateEstimator;
using CompGeom::Primitives::ESide;

namespace
{
constexpr double kPi = std::numbers::pi;

// Drives n positions 2 m apart (1 s at 2 m/s) around a circle of radius 20 m about (100, 100).
void vDriveCircle(PositionBased& e, SvClock::FakeClock& clock, int n, bool bCounterClockwise, double dSpeed = 2.0)
{
    const double r = 20.0;
    const double step = 2.0 / r;
    for (int i = 0; i < n; ++i)
    {
        const double a = (bCounterClockwise ? 1.0 : -1.0) * step * i;
        e.vUpdate(xy(100.0 + r * std::cos(a), 100.0 + r * std::sin(a)), dSpeed);
        clock.advance(std::chrono::seconds(1));
    }
}
} // namespace

TEST(TurnRate, CircleGivesRadiusDirectionAndRate)
{
    for (bool bCcw : {true, false})
    {
        SvClock::ScopedFakeClock clock;
        PositionBased e;
        EXPECT_FALSE(e.bValid());
        EXPECT_EQ(e.dGetRadius(), 0.0);
        vDriveCircle(e, clock, 3, bCcw);
        EXPECT_FALSE(e.bValid()) << "three positions are not enough";
        EXPECT_EQ(e.dGetRadius(), 10000.0);
        vDriveCircle(e, clock, 1, bCcw); // the same start point again: within 1 m, not recorded
        EXPECT_FALSE(e.bValid());

        PositionBased f;
        vDriveCircle(f, clock, 4, bCcw);
        ASSERT_TRUE(f.bValid());
        EXPECT_NEAR(f.dGetRadius(), 20.0, 1e-6);
        EXPECT_EQ(f.eGetDirection(), bCcw ? CompGeom::Primitives::Left : CompGeom::Primitives::Right);
        EXPECT_NEAR(f.dGetTurnRate(), bCcw ? 0.1 : -0.1, 1e-9);

        // Twelve seconds of driving keeps only the last ten or so; still the same circle.
        PositionBased g;
        vDriveCircle(g, clock, 14, bCcw);
        EXPECT_NEAR(g.dGetRadius(), 20.0, 1e-6);
    }
}

TEST(TurnRate, StraightLineAndSlowSpeed)
{
    SvClock::ScopedFakeClock clock;
    PositionBased straight;
    for (int i = 0; i < 6; ++i)
        straight.vUpdate(xy(10.0 + 2.0 * i, 5.0), 2.0);
    EXPECT_FALSE(straight.bValid());
    EXPECT_EQ(straight.eGetDirection(), CompGeom::Primitives::Same);
    EXPECT_EQ(straight.dGetTurnRate(), 0.0);
    EXPECT_EQ(straight.dGetRadius(), 10000.0);

    // A valid circle, but too slow for a turn rate.
    PositionBased slow;
    vDriveCircle(slow, clock, 4, true, 0.1);
    EXPECT_TRUE(slow.bValid());
    EXPECT_EQ(slow.dGetTurnRate(), 0.0);
    EXPECT_EQ(slow.Estimator::eGetDirection(), CompGeom::Primitives::Same);

    PositionBased reverse;
    vDriveCircle(reverse, clock, 4, true, -2.0);
    EXPECT_NEAR(reverse.dGetTurnRate(), 0.1, 1e-9);
}

TEST(TurnRate, StandingStillDropsOldPositions)
{
    SvClock::ScopedFakeClock clock;
    PositionBased e;
    vDriveCircle(e, clock, 5, true);
    EXPECT_TRUE(e.bValid());
    // Standing at the last point: nothing is added, and after ten seconds the old ones go.
    const double a = 4 * 0.1;
    const xy here(100.0 + 20.0 * std::cos(a), 100.0 + 20.0 * std::sin(a));
    for (int i = 0; i < 12; ++i)
    {
        clock.advance(std::chrono::seconds(1));
        e.vUpdate(xy(here.x + 0.5, here.y), 0.0);
    }
    EXPECT_FALSE(e.bValid());
    EXPECT_EQ(e.dGetTurnRate(), 0.0);
    // The two kept are old too: each new position pushes one out, so the fit needs four new ones.
    for (int i = 5; i <= 8; ++i)
    {
        EXPECT_FALSE(e.bValid()) << i;
        e.vUpdate(xy(100.0 + 20.0 * std::cos(0.1 * i), 100.0 + 20.0 * std::sin(0.1 * i)), 2.0);
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_TRUE(e.bValid());
    EXPECT_NEAR(e.dGetRadius(), 20.0, 1e-6);
}

// The wall clock may jump when it is set from GPS; the positions' ages must not.
TEST(TurnRate, WallClockJumpDoesNotAgePositions)
{
    SvClock::ScopedFakeClock clock;
    PositionBased e;
    vDriveCircle(e, clock, 4, true);
    clock.setWall(timeval{2000000000, 0});
    e.vUpdate(xy(100.0 + 20.0 * std::cos(0.4), 100.0 + 20.0 * std::sin(0.4)), 2.0);
    EXPECT_TRUE(e.bValid());
}

TEST(TurnRate, AngleBased)
{
    AngleBased e;
    EXPECT_FALSE(e.bValid());
    EXPECT_EQ(e.dGetRadius(), 0.0);
    e.vUpdate(SVehicleVelocity{2.0, 0.0}, timeval{100, 0});
    EXPECT_FALSE(e.bValid());
    e.vUpdate(SVehicleVelocity{2.0, 0.1}, timeval{101, 0});
    EXPECT_TRUE(e.bValid());
    EXPECT_NEAR(e.dGetTurnRate(), 0.1, 1e-12);
    EXPECT_NEAR(e.dGetRadius(), 20.0, 1e-9);
    EXPECT_EQ(e.eGetDirection(), CompGeom::Primitives::Left);
    // Same instant again: the rate stays.
    e.vUpdate(SVehicleVelocity{2.0, 0.3}, timeval{101, 0});
    EXPECT_NEAR(e.dGetTurnRate(), 0.1, 1e-12);
    // Not folded: from just below pi to just above -pi is a large negative rate.
    e.vUpdate(SVehicleVelocity{-2.0, -0.3}, timeval{101, 500000});
    EXPECT_NEAR(e.dGetTurnRate(), -1.2, 1e-12);
    EXPECT_EQ(e.eGetDirection(), CompGeom::Primitives::Right);
    EXPECT_NEAR(e.dGetRadius(), -2.0 / 1.2, 1e-12); // the speed's sign carries through
    e.vUpdate(SVehicleVelocity{0.0, -0.3}, timeval{102, 0});
    EXPECT_FALSE(e.bValid());
    EXPECT_EQ(e.eGetDirection(), CompGeom::Primitives::Same);
}

namespace
{
struct SNoisyCase
{
    double dSpeed;     // m/s
    double dCurvature; // 1/m, positive to the left
};

// The estimate's signed curvature: what the turn predictor bends its prediction by.
double dEstimatedCurvature(const PositionBased& e)
{
    switch (e.eGetDirection())
    {
    case CompGeom::Primitives::Left:
        return 1.0 / e.dGetRadius();
    case CompGeom::Primitives::Right:
        return -1.0 / e.dGetRadius();
    default:
        return 0.0;
    }
}
} // namespace

// A receiver's error, a slow drift of 8 cm and 1 cm from fix to fix, at 10 fixes a second. The
// section switching looks as far ahead as the valves' delay carries the boom, up to some 3 s and
// 10 m; a curvature error dk moves a point d ahead by dk d^2 / 2 sideways. That must stay under
// 0.1 m, a sixth of how far an overlapped edge section reaches into the previous pass, on a
// straight way and on curves of 90 m and 300 m.
TEST(TurnRate, ReceiverNoiseBarelyBendsThePrediction)
{
    const SNoisyCase cases[] = {{1.0, 0.0},        {3.0, 0.0},         {8.0, 0.0},
                                {1.0, 1.0 / 90.0}, {3.0, 1.0 / 90.0},  {8.0, 1.0 / 90.0},
                                {1.0, -1.0 / 90.0}, {3.0, -1.0 / 90.0}, {8.0, -1.0 / 90.0},
                                {1.0, 1.0 / 300.0}, {3.0, 1.0 / 300.0}, {8.0, 1.0 / 300.0}};
    constexpr double kPeriod = 0.1;
    for (const SNoisyCase& c : cases)
    {
        SvClock::ScopedFakeClock clock;
        DriveGen::CNoiseSource noise(7);
        DriveGen::CGaussMarkov driftE(0.08, 30.0, kPeriod);
        DriveGen::CGaussMarkov driftN(0.08, 30.0, kPeriod);
        PositionBased e;
        const double dAhead = std::min(10.0, 3.0 * c.dSpeed);
        const xy origin(500000.0, 5800000.0);
        double worst = 0.0;
        double sum = 0.0;
        int n = 0;
        // Half a minute of settling, and the fit's length of path, then 400 m or two minutes.
        const double dSettle = std::max(30.0 * c.dSpeed, 30.0);
        const double dEnd = dSettle + std::max(400.0, 120.0 * c.dSpeed);
        for (double s = 0.0; s <= dEnd; s += c.dSpeed * kPeriod)
        {
            xy p;
            if (c.dCurvature == 0.0)
                p = xy(s * 0.6, s * 0.8);
            else
            {
                const double r = 1.0 / c.dCurvature;
                const double a = s * c.dCurvature;
                p = xy(r * std::sin(a), r * (1.0 - std::cos(a)));
            }
            const double ex = driftE.dNext(noise) + 0.01 * noise.dGaussian();
            const double ey = driftN.dNext(noise) + 0.01 * noise.dGaussian();
            e.vUpdate(xy(origin.x + p.x + ex, origin.y + p.y + ey), c.dSpeed);
            clock.advance(std::chrono::milliseconds(100));
            if (s < dSettle)
                continue;
            const double dSideways = std::fabs(dEstimatedCurvature(e) - c.dCurvature) * dAhead * dAhead / 2.0;
            worst = std::max(worst, dSideways);
            sum += dSideways;
            ++n;
        }
        std::printf("%.0f m/s, curvature %+.4f: %.0f m ahead moves %.3f m sideways at worst, %.3f m on average\n",
                    c.dSpeed, c.dCurvature, dAhead, worst, sum / n);
        EXPECT_LT(worst, 0.1) << c.dSpeed << " m/s, curvature " << c.dCurvature;
    }
}

// The fit spans 20 m, but where the way leaves the circle the newer positions are fitted alone: a
// curve's end is followed within a third of the fit's length.
TEST(TurnRate, FollowsTheEndOfACurve)
{
    SvClock::ScopedFakeClock clock;
    PositionBased e;
    const double r = 56.0;
    const double step = 0.8; // 8 m/s at 10 fixes a second
    double s = 0.0;
    for (; s < 40.0; s += step)
    {
        e.vUpdate(xy(r * std::sin(s / r), r * (1.0 - std::cos(s / r))), 8.0);
        clock.advance(std::chrono::milliseconds(100));
    }
    EXPECT_NEAR(1.0 / e.dGetRadius(), 1.0 / r, 1e-9);
    EXPECT_EQ(e.eGetDirection(), CompGeom::Primitives::Left);
    // On along the tangent.
    const double a = s / r;
    const xy end(r * std::sin(a), r * (1.0 - std::cos(a)));
    const xy dir(std::cos(a), std::sin(a));
    double dStraightFrom = -1.0;
    for (double t = step; t < 25.0; t += step)
    {
        e.vUpdate(end + dir * t, 8.0);
        clock.advance(std::chrono::milliseconds(100));
        const double k = e.bValid() ? 1.0 / e.dGetRadius() : 0.0;
        if (k < 0.2 / r && dStraightFrom < 0.0)
            dStraightFrom = t;
        if (dStraightFrom >= 0.0)
        {
            EXPECT_LT(k, 0.2 / r) << t << " m after the curve";
        }
    }
    EXPECT_GT(dStraightFrom, 0.0);
    EXPECT_LE(dStraightFrom, 6.0);
    std::printf("a fifth of the curvature is left %.1f m after the curve's end\n", dStraightFrom);
}

}  // namespace TurnRateEstimatorTestFile
