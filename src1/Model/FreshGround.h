// The ground the open sections swept in the last few seconds, which the applied store still holds
// back, kept with the way the vehicle travelled over it. The store hides its newest ground so that
// a boom does not see the strip it is laying and switch itself off; but once the vehicle reverses,
// that strip is the ground the boom goes back over. The section decision asks this test: the
// store's answer, or ground swept here while the vehicle travelled the other way.
#pragma once

#include "AgData/CAppliedAreaTest.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Tools/SvClock.h"

#include <cstdint>
#include <deque>
#include <vector>

class FreshGround : public Guidance::CAppliedAreaTest
{
public:
    // Seconds a sweep is kept: more than the store's time hold and the time a fix waits for the
    // track beyond it before it goes to the store.
    static constexpr double kKeepSeconds = 6.0;

    explicit FreshGround(Guidance::CAppliedAreaTest& store);

    // Metres of travel a sweep is kept as well, for stores that hold ground back by distance.
    void vSetKeepDistance(double metres) { m_keepDistance = metres; }
    // The open sections swept from the last fix's lines to these; sense +1 forward, -1 backing up,
    // travelled the metres since the last fix.
    void vAdd(const std::vector<line>& lines, std::uint32_t open, int sense, double travelled, SvClock::MonoTime now);
    // The next lines start a new track: no sweep joins them to the last ones.
    void vBreak();
    void vClear();
    // The way of travel the next questions look along.
    void vSetSense(int sense) { m_sense = sense; }

    bool iAppliedQuery(double dRadius, const xy& stPoint) override;
    // Swept here while the vehicle travelled against the given sense.
    bool bSweptAgainst(const xy& p, int sense) const;
    std::size_t sweepCount() const { return m_sweeps.size(); }

private:
    struct SSweep
    {
        xy a1, a2, b1, b2;
        xy lo, hi; // bounding box
        int sense;
        SvClock::MonoTime time;
        double at; // metres travelled when swept
    };

    Guidance::CAppliedAreaTest& m_store;
    std::deque<SSweep> m_sweeps;
    std::vector<line> m_last;
    SvClock::MonoTime m_lastTime{};
    double m_travelled = 0.0;
    double m_keepDistance = 0.0;
    int m_sense = 1;
};
