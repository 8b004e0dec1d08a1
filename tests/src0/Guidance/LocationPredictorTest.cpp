/*
 * Checks how far and in which direction a vehicle is predicted to move in a given time, through
 * the predictor object and through the free arc functions. The results are offsets from where the
 * vehicle is now, not positions, so no starting point enters a comparison. Straight cases have
 * hand-worked answers; arcs are also compared with a numerical integration. The predictor is given
 * the address of a fake velocity, which the tests change between calls.
 */
#include "FakeMotion.h"
#include "Geodetic/CPosition.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace LocationPredictorTestFile {

using namespace Guidance;

namespace
{
// Drives x' = v cos(h), y' = v sin(h), h' = w in small steps: an oracle that shares nothing with the
// closed-form arc.
xy integrate(double v, double h, double w, double t)
{
    const int steps = 100000;
    const double dt = t / steps;
    xy p;
    for (int i = 0; i < steps; ++i)
    {
        // Taking the heading half a step on cancels the first-order error of each step, which
        // keeps the sum well inside the 1e-6 the arc cases allow. With t = 0, dt is 0 and the
        // result is no displacement.
        const double hm = h + w * dt / 2.0; // midpoint rule
        p = p + xy(std::cos(hm), std::sin(hm)) * (v * dt);
        h += w * dt;
    }
    return p;
}

// The tolerance holds for each axis separately; 0.0 demands exact equality.
void expectNear(const xy& a, const xy& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

CPosition at(const xy& p)
{
    // Every position carries the same zero time, so the spacing between fixes exists only in the
    // fake clock.
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0), timeval{}, 14, CDefine::NORTH);
}
} // namespace

TEST(LocationPredictor, StraightTravelAndUnknownVelocity)
{
    FakeMotion::Velocity v;
    SimpleTurnLocationPredictor predictor(&v);
    struct Case
    {
        double speed, heading, seconds;
        xy expected;
    };
    const Case cases[] = {
        {2.0, 0.0, 1.5, xy(3.0, 0.0)},
        {-1.0, 0.0, 2.0, xy(-2.0, 0.0)}, // reversing
        {2.0, std::numbers::pi / 2, 1.0, xy(0.0, 2.0)},
        {2.0, 1.0, 0.0, xy(0.0, 0.0)},
    };
    for (const Case& c : cases)
    {
        v.speed = c.speed;
        v.heading = c.heading;
        expectNear(predictor.stFutureCenter(c.seconds), c.expected, 1e-12);
    }
    v.known = false;
    expectNear(predictor.stFutureCenter(5.0), xy(0, 0), 0.0);
}

TEST(LocationPredictor, ArcsMatchAnIntegratedCircle)
{
    // Speed 1 turning at 0.1 rad/s runs on a 10 m radius: after 1 s, x = 10 sin 0.1 = 0.998 and y
    // = 10 (1 - cos 0.1) = 0.050, with y negative for a right turn.
    expectNear(stArcDisplacement(10, 0, 0, 0.1, 1), xy(0.998, 0.050), 5e-4);
    expectNear(stArcDisplacement(10, 0, 1, -0.1, 1), xy(0.998, -0.050), 5e-4);
    expectNear(stTurnRateDisplacement(-0.1, CompGeom::Primitives::SVector(xy(1, 0)), 1), xy(0.998, -0.050), 5e-4);
    expectNear(stTurnRateDisplacement(0.1, CompGeom::Primitives::SVector(xy(1, 0)), 1), xy(0.998, 0.050), 5e-4);

    struct Case
    {
        double v, h, w, t;
    };
    const Case cases[] = {{1, 0, 0.1, 1}, {1, 0, -0.1, 1}, {3, 2.0, 0.3, 4}, {2.5, -1.0, -0.7, 6}, {1, 0.5, 0.2, 0}};
    for (const Case& c : cases)
    {
        const xy expected = integrate(c.v, c.h, c.w, c.t);
        const xy got =
            stTurnRateDisplacement(c.w, CompGeom::Primitives::SVector(xy(std::cos(c.h), std::sin(c.h)) * c.v), c.t);
        expectNear(got, expected, 1e-6);
    }
}

TEST(LocationPredictor, ZeroTurnRateIsStraightTravelNotNaN)
{
    // The radius, speed over turn rate, has no finite value here, so the straight result must come
    // without that division; negative zero has to behave alike.
    const xy d = stTurnRateDisplacement(0.0, CompGeom::Primitives::SVector(xy(0, 2)), 1.5);
    expectNear(d, xy(0.0, 3.0), 1e-12);
    expectNear(stTurnRateDisplacement(-0.0, CompGeom::Primitives::SVector(xy(3, 4)), 2), xy(6, 8), 1e-12);
}

TEST(LocationPredictor, FollowsAFittedTurn)
{
    SvClock::ScopedFakeClock clock;
    FakeMotion::Velocity v;
    SimpleTurnLocationPredictor predictor(&v);
    // A left turn of 20 m radius at 2 m/s, fed at 2 Hz.
    const double r = 20.0;
    const double speed = 2.0;
    const double w = speed / r;
    double h = 0.0;
    for (int i = 0; i <= 20; ++i)
    {
        const double t = i * 0.5;
        h = w * t;
        v.heading = h;
        v.speed = speed;
        predictor.vNewPosition(at(xy(r * std::sin(h), r - r * std::cos(h))));
        clock.advance(std::chrono::milliseconds(500));
    }
    // The last fix is at t = 10 s with h = 1.0. Going straight on from there would miss the arc by
    // about 0.4 m after 2 s, so 0.05 passes only if the turn is followed.
    expectNear(predictor.stFutureCenter(2.0), integrate(speed, h, w, 2.0), 0.05);
}

TEST(LocationPredictorDeath, BoomEndsAreNotPredicted)
{
    FakeMotion::Velocity v;
    SimpleTurnLocationPredictor predictor(&v);
    EXPECT_DEATH(predictor.stFutureLeftOffset(1.0), "1==0");
    EXPECT_DEATH(predictor.stFutureRightOffset(1.0), "1==0");
}

}  // namespace LocationPredictorTestFile
