/*
 * Sends time reads through one replaceable pointer and lets a fake clock move both its times by
 * the same amount.
 */
#include "Tools/SvClock.h"

namespace
{
class SystemClock : public SvClock::IClock
{
public:
    SvClock::MonoTime monotonic() const override { return std::chrono::steady_clock::now(); }
    timeval wall() const override
    {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        return tv;
    }
};

SystemClock g_system;
SvClock::IClock* g_current = &g_system;
} // namespace

SvClock::IClock& SvClock::clock()
{
    return *g_current;
}

void SvClock::setClock(IClock* c)
{
    g_current = c ? c : &g_system;
}

void SvClock::FakeClock::advance(Duration d)
{
    m_mono += d;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    // Advancing 10.9 s by 1.3 s gives a total of 1200000, so seconds grow by 1 + 1 to 12 and
    // 200000 us remain.
    long long total = static_cast<long long>(m_wall.tv_usec) + us % 1000000;
    m_wall.tv_sec += static_cast<time_t>(us / 1000000 + total / 1000000);
    m_wall.tv_usec = static_cast<suseconds_t>(total % 1000000);
    // Going back 0.3 s from 10.1 s leaves -200000 us, which becomes 9 s and 800000 us.
    if (m_wall.tv_usec < 0)
    {
        m_wall.tv_usec += 1000000;
        m_wall.tv_sec -= 1;
    }
}
