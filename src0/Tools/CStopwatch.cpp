/*
 * Times an interval between two clock readings kept as timeval. Construction starts it, vStop
 * freezes the result, and another vStart begins again from zero.
 */
#include "Tools/CStopwatch.h"

#include "Tools/SvClock.h"
#include "Tools/TimeUtil.h"

#include <chrono>
#include <cmath>

namespace
{
timeval tvMonotonicNow()
{
    // 1234567 microseconds split into 1 s and 234567 us.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(SvClock::now().time_since_epoch()).count();
    timeval t{};
    t.tv_sec = static_cast<time_t>(us / 1000000);
    t.tv_usec = static_cast<suseconds_t>(us % 1000000);
    return t;
}
} // namespace

CStopwatch::CStopwatch()
{
    vStart();
}

void CStopwatch::vStart()
{
    m_stStart = tvMonotonicNow();
    m_bRunning = true;
}

void CStopwatch::vStop()
{
    m_stStop = tvMonotonicNow();
    m_bRunning = false;
}

double CStopwatch::dElapsed() const
{
    return (m_bRunning ? tvMonotonicNow() : m_stStop) - m_stStart;
}

// Part milliseconds are dropped: 1.2349 s gives 1234.
int CStopwatch::iElapsedMs() const
{
    return static_cast<int>(std::trunc(dElapsed() * 1000.0));
}
