// Decides, for a repeating key, whether a repeat that fell due is owed: only when the finger was
// still down when it fell due. The window system hands the key its press, moves and release with
// their own timestamps, and it may hold a release back for a while behind a busy loop or its own
// reader; a repeat that fell due meanwhile would type a tap twice. So a due repeat is confirmed by
// the finger's own events (a move stamped at or after the due moment proves it was still down) or
// by the window system holding no pointer input for the application once a short settling time
// has passed, and it shows then. The wait is bounded: a repeat still unconfirmed after a while is
// dropped, and the next one asks afresh. Times are the monotonic clock's; stamps are the events'
// milliseconds.
#pragma once

#include "Tools/SvClock.h"

#include <chrono>
#include <cstdint>

class HeldKeyRepeat
{
public:
    enum class Verdict
    {
        Wait,   // not yet known; ask again
        Repeat, // the finger was down when the repeat came due
        Drop    // no repeat is waiting, or it waited too long: skip it
    };

    // The first repeat falls due kDelay after the press, each later one kInterval - kSettle after
    // the one before showed. A repeat shows kSettle after it fell due (so one every kInterval), and
    // a release that takes that long through the window system still stops it. A repeat waits
    // kMaxWait for proof at most.
    static constexpr std::chrono::milliseconds kDelay{400};
    static constexpr std::chrono::milliseconds kInterval{100};
    static constexpr std::chrono::milliseconds kSettle{50};
    static constexpr std::chrono::milliseconds kMaxWait{1000};

    void pressed(std::int64_t stampMs, SvClock::MonoTime now);
    void moved(std::int64_t stampMs);
    void released();

    // A repeat timer ticked now; the repeat falls due then or, when the tick came early, at its
    // time. False while one is already waiting (it stands for both).
    bool due(SvClock::MonoTime now);
    // pointerInputQueued: whether the window system still holds pointer input for the application.
    Verdict verdict(SvClock::MonoTime now, bool pointerInputQueued);

    bool waiting() const { return m_waiting; }
    bool down() const { return m_down; }
    // The earliest time a waiting repeat can be confirmed.
    SvClock::MonoTime settledAt() const { return m_dueAt + kSettle; }

private:
    bool m_down = false;
    bool m_waiting = false;
    std::int64_t m_pressStamp = 0;
    SvClock::MonoTime m_pressedAt{};
    std::int64_t m_latestStamp = 0;
    SvClock::MonoTime m_nextDue{};
    SvClock::MonoTime m_dueAt{};
    std::int64_t m_dueStamp = 0;
};
