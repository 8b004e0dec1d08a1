// Test doubles for the interfaces section control asks its questions through.
#pragma once

#include "AgData/CAppliedAreaTest.h"
#include "AgData/CBoundaryTest.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CLocationPredictor.h"
#include "Hardware/CVelocityProvider.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace FakeMotion
{

class Velocity : public Guidance::CVelocityProvider
{
public:
    // Turns the heading, anticlockwise from east, into a compass bearing, clockwise from north.
    // West is a heading of pi, which gives -pi/2 and is lifted to 3 pi/2. Only negative values are
    // wrapped.
    double dGetBearing() const override
    {
        double b = std::numbers::pi / 2.0 - heading;
        while (b < 0)
            b += 2.0 * std::numbers::pi;
        return b;
    }
    double dGetHeading() const override { return heading; }
    double dGetSpeed() const override { return speed; }
    bool bKnowVelocity() const override { return known; }

    double heading = 0.0;
    double speed = 0.0;
    bool known = true;
};

// Straight travel at a fixed velocity vector (metres per second).
class Predictor : public Guidance::CLocationPredictor
{
public:
    // Both boom ends follow the centre, so the boom has no width here. At (0, 3) m/s, 2 s ahead is
    // (0, 6).
    xy stFutureCenter(double s) const override { return velocity * s; }
    xy stFutureLeftOffset(double s) const override { return velocity * s; }
    xy stFutureRightOffset(double s) const override { return velocity * s; }

    xy velocity;
};

class Applied : public Guidance::CAppliedAreaTest
{
public:
    Applied() : CAppliedAreaTest(100) {}
    bool iAppliedQuery(double, const xy& p) override
    {
        ++queries;
        // With no test set, nothing counts as applied.
        return test && test(p);
    }

    std::function<bool(const xy&)> test;
    // Counts the questions asked, so a test can tell whether a query was made at all.
    int queries = 0;
};

class Boundary : public Guidance::CBoundaryTest
{
public:
    bool bTestInside(const xy& p) override
    {
        ++queries;
        // The default is the reverse of Applied: with no function set, every point is inside.
        return !inside || inside(p);
    }

    std::function<bool(const xy&)> inside;
    int queries = 0;
};

class BoomStatus : public CBoomStatusProvider
{
public:
    std::uint32_t uiGetOpenMask() const override { return mask; }
    // One bit per section; 0 means that none is open.
    std::uint32_t mask = 0;
};

} // namespace FakeMotion
