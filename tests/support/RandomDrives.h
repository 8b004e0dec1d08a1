// Seeded random drives for tests of the coverage road: a boom of 1-15 sections and 6-36 m, straight
// or staggered, driven in runs of steps of 0.05-3.5 m with heading changes of up to 0.3 rad a fix,
// with reversals (the travel direction flipped, the boom still facing the vehicle's axis), U-turns
// within one fix, stops, 6 m jumps and fix gaps. Each fix carries where the vehicle really was.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "SweepUnion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace RandomDrives
{

struct SFix
{
    int elapsedMs = 100; // since the last fix or skipped fix
    int periodMs = 100;  // the receiver's fix period
    bool sent = true;    // false: the receiver reported nothing this time
    bool reversing = false;
    xy antenna;          // the vehicle's reference point, where the fix is
    double axis = 0.0;   // the vehicle's axis, anticlockwise from east: the boom faces it
};

struct SDrive
{
    unsigned seed = 0;
    std::vector<double> widths;
    std::vector<double> sectionBacksets; // all 0 on a straight boom
    double backset = 0.0;
    bool allOn = true;
    std::vector<SFix> fixes;
    int reversals = 0, uTurns = 0, stops = 0, jumps = 0, gaps = 0;

    double boomWidth() const
    {
        double w = 0.0;
        for (double s : widths)
            w += s;
        return w;
    }

    std::string describe() const
    {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%zu sections, %.1f m, backset %.1f m, %s, %s, %zu fixes, %d reversals, %d U-turns, %d stops, "
                      "%d jumps, %d gaps",
                      widths.size(), boomWidth(), backset, sectionBacksets.empty() ? "straight" : "staggered",
                      allOn ? "all on" : "auto", fixes.size(), reversals, uTurns, stops, jumps, gaps);
        return text;
    }
};

// 1-15 sections, 6-36 m, staggered sections up to 1.5 m apart; all on or in Auto.
template <typename Uniform, typename Integer>
void vMakeBoom(SDrive& d, bool staggered, Uniform& uniform, Integer& integer)
{
    const int sections = integer(staggered ? 2 : 1, 15);
    const double width = uniform(6.0, 36.0);
    std::vector<double> weights;
    double sum = 0.0;
    for (int i = 0; i < sections; ++i)
    {
        weights.push_back(uniform(0.5, 1.5));
        sum += weights.back();
    }
    for (double w : weights)
        d.widths.push_back(width * w / sum);
    if (staggered)
    {
        for (int i = 0; i < sections; ++i)
            d.sectionBacksets.push_back(uniform(0.0, 1.5));
        // Staggered for sure: one section well behind the first.
        d.sectionBacksets[static_cast<std::size_t>(sections / 2)] = d.sectionBacksets[0] + 0.5;
    }
    d.allOn = integer(0, 3) != 0;
}

// A seed's drive before its first fix: the seed, the backset and the boom.
template <typename Uniform, typename Integer>
SDrive begin(unsigned seed, double backset, bool staggered, Uniform& uniform, Integer& integer)
{
    SDrive d;
    d.seed = seed;
    d.backset = backset;
    vMakeBoom(d, staggered, uniform, integer);
    return d;
}

// The drive of a seed. kE0/kN0-like origins are the caller's; the drive starts near (e0, n0).
inline SDrive make(unsigned seed, double backset, bool staggered, double e0 = 534927.385, double n0 = 4250273.097)
{
    std::mt19937 rng(seed);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    const auto integer = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };

    SDrive d = begin(seed, backset, staggered, uniform, integer);
    xy p(e0 + uniform(-50.0, 50.0), n0 + uniform(-50.0, 50.0));
    double axis = uniform(0.0, 2.0 * std::numbers::pi);
    double sense = 1.0;
    const int total = integer(80, 160);
    const auto pushFix = [&](int elapsed, int period, bool sent)
    {
        SFix f;
        f.elapsedMs = elapsed;
        f.periodMs = period;
        f.sent = sent;
        f.reversing = sense < 0.0;
        f.antenna = p;
        f.axis = axis;
        d.fixes.push_back(f);
    };
    const auto stepAlong = [&](double step) { p = p + xy(std::cos(axis), std::sin(axis)) * (sense * step); };
    // A first fix, then runs.
    pushFix(100, 100, true);
    while (static_cast<int>(d.fixes.size()) < total)
    {
        const int event = integer(0, 99);
        const int periods[] = {100, 100, 100, 200, 500};
        const int period = periods[integer(0, 4)];
        // Steps from 5 cm to 3.5 m, as many short as long ones.
        const double step = 0.05 * std::exp(uniform(0.0, std::log(3.5 / 0.05)));
        if (event < 55)
        {
            const double turn = integer(0, 1) == 0 ? 0.0 : uniform(-0.3, 0.3);
            for (int k = integer(3, 20); k > 0; --k)
            {
                axis += turn;
                stepAlong(step);
                pushFix(period, period, true);
            }
        }
        else if (event < 65)
        {
            sense = -sense;
            ++d.reversals;
            stepAlong(std::min(step, 1.0));
            pushFix(period, period, true);
        }
        else if (event < 72)
        {
            axis += std::numbers::pi;
            ++d.uTurns;
            stepAlong(step);
            pushFix(period, period, true);
        }
        else if (event < 80)
        {
            ++d.stops;
            for (int k = integer(2, 15); k > 0; --k)
                pushFix(period, period, true);
        }
        else if (event < 87)
        {
            const double a = uniform(0.0, 2.0 * std::numbers::pi);
            p = p + xy(std::cos(a), std::sin(a)) * 6.0;
            ++d.jumps;
            pushFix(period, period, true);
        }
        else
        {
            ++d.gaps;
            for (int k = integer(3, 25); k > 0; --k)
            {
                stepAlong(std::min(step, 0.5));
                pushFix(period, period, false);
            }
            stepAlong(std::min(step, 0.5));
            pushFix(period, period, true);
        }
    }
    return d;
}

// A drive a vehicle can make, whose axis its travel shows: speeds of 0.3-12 m/s reached within the
// vehicle's acceleration, turns of 6 m radius or wider taken no faster than 2.5 m/s² across the
// way of travel allows, reversals and stops from a standstill, and fix gaps of up to a few seconds;
// no jumps and no turns within one fix.
inline SDrive makeDrivable(unsigned seed, double backset, bool staggered, double e0 = 534927.385,
                           double n0 = 4250273.097)
{
    std::mt19937 rng(seed);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    const auto integer = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };

    SDrive d = begin(seed, backset, staggered, uniform, integer);
    xy p(e0 + uniform(-50.0, 50.0), n0 + uniform(-50.0, 50.0));
    double axis = uniform(0.0, 2.0 * std::numbers::pi);
    double sense = 1.0;
    double speed = 0.0;
    constexpr double kAcceleration = 3.0; // m/s2, well within what the vehicle model accepts
    constexpr double kLateral = 2.5;      // m/s2 across the way of travel: no 6 m turn at 12 m/s
    const int total = integer(80, 160);
    const auto pushFix = [&](int period, bool sent)
    {
        SFix f;
        f.elapsedMs = period;
        f.periodMs = period;
        f.sent = sent;
        f.reversing = sense < 0.0;
        f.antenna = p;
        f.axis = axis;
        d.fixes.push_back(f);
    };
    // One fix period of travel towards the target speed along a curve of the given turn (radians a
    // metre); the fix is sent or lost.
    const auto drive = [&](double target, double turn, int period, bool sent)
    {
        const double dt = period / 1000.0;
        speed += std::clamp(target - speed, -kAcceleration * dt, kAcceleration * dt);
        const double step = speed * dt;
        const double most = kLateral / std::max(speed * speed, 1e-9);
        const double bend = std::clamp(turn, -most, most);
        const double mid = axis + bend * step / 2.0;
        p = p + xy(std::cos(mid), std::sin(mid)) * (sense * step);
        axis += bend * step;
        pushFix(period, sent);
    };
    const auto stop = [&](int period)
    {
        while (speed > 0.0 && static_cast<int>(d.fixes.size()) < total)
            drive(0.0, 0.0, period, true);
    };
    pushFix(100, true);
    while (static_cast<int>(d.fixes.size()) < total)
    {
        const int event = integer(0, 99);
        const int periods[] = {100, 100, 100, 200, 500};
        const int period = periods[integer(0, 4)];
        const double target = 0.3 * std::exp(uniform(0.0, std::log(12.0 / 0.3)));
        if (event < 65)
        {
            const double turn = integer(0, 1) == 0 ? 0.0 : uniform(-1.0 / 6.0, 1.0 / 6.0);
            for (int k = integer(3, 20); k > 0; --k)
                drive(target, turn, period, true);
        }
        else if (event < 75)
        {
            stop(period);
            sense = -sense;
            ++d.reversals;
            pushFix(period, true);
        }
        else if (event < 87)
        {
            stop(period);
            ++d.stops;
            for (int k = integer(2, 15); k > 0; --k)
                pushFix(period, true);
        }
        else
        {
            ++d.gaps;
            for (int k = integer(3, 2000 / period); k > 0; --k)
                drive(speed, 0.0, period, false);
            drive(speed, 0.0, period, true);
        }
    }
    return d;
}

inline bool bProperlyCross(const xy& a1, const xy& a2, const xy& b1, const xy& b2)
{
    const double d1 = SweepUnion::dCross(a1, a2, b1);
    const double d2 = SweepUnion::dCross(a1, a2, b2);
    const double d3 = SweepUnion::dCross(b1, b2, a1);
    const double d4 = SweepUnion::dCross(b1, b2, a2);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The ground a section's edge crosses from prev to now, each end moving straight to its new place:
// the quadrilateral, the two triangles either side of the point where the edges cross (a pivot in
// the span), or the two either side of the point where the ends' paths cross (the edge turned end
// for end).
inline void vAddSweep(SweepUnion::Sweeps& sweeps, const line& prev, const line& now)
{
    if (bProperlyCross(prev.stP1, now.stP1, prev.stP2, now.stP2))
        sweeps.vAdd(prev.stP1, now.stP1, prev.stP2, now.stP2);
    else
        sweeps.vAdd(prev.stP1, prev.stP2, now.stP1, now.stP2);
}

} // namespace RandomDrives
