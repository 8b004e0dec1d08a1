// The one way code reads the time, so tests can replace it. Durations, time-outs and ages use the
// monotonic clock; the wall clock is only for dates that are shown or stored (the console sets the
// system clock from GPS, so wall-clock differences can jump by years).
#pragma once

#include <chrono>
#include <sys/time.h>

namespace SvClock
{
using MonoTime = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

class IClock
{
public:
    virtual ~IClock() = default;
    virtual MonoTime monotonic() const = 0;
    virtual timeval wall() const = 0;
};

// The process's clock: the system clock unless a test installed another.
IClock& clock();
// Installs a clock (not owned); nullptr goes back to the system clock.
void setClock(IClock* c);

inline MonoTime now() { return clock().monotonic(); }
inline timeval wallNow() { return clock().wall(); }

// A clock that moves only when told to.
class FakeClock : public IClock
{
public:
    MonoTime monotonic() const override { return m_mono; }
    timeval wall() const override { return m_wall; }
    void advance(Duration d);
    void setWall(timeval tv) { m_wall = tv; }

private:
    MonoTime m_mono{std::chrono::hours(1)};
    timeval m_wall{1000000000, 0};
};

// Installs a fake clock for the lifetime of the guard.
class ScopedFakeClock : public FakeClock
{
public:
    ScopedFakeClock() { setClock(this); }
    ~ScopedFakeClock() override { setClock(nullptr); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
};
} // namespace SvClock
