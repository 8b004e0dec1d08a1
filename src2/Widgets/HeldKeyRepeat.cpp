#include "HeldKeyRepeat.h"

#include <algorithm>

void HeldKeyRepeat::pressed(std::int64_t stampMs, SvClock::MonoTime now)
{
    m_down = true;
    m_waiting = false;
    m_pressStamp = stampMs;
    m_latestStamp = stampMs;
    m_pressedAt = now;
    m_nextDue = now + kDelay;
}

void HeldKeyRepeat::moved(std::int64_t stampMs)
{
    if (m_down)
        m_latestStamp = std::max(m_latestStamp, stampMs);
}

void HeldKeyRepeat::released()
{
    m_down = false;
    m_waiting = false;
}

bool HeldKeyRepeat::due(SvClock::MonoTime now)
{
    if (!m_down || m_waiting)
        return false;
    m_waiting = true;
    m_dueAt = std::max(now, m_nextDue);
    // The due moment on the events' clock. The press may have reached the key late, so this is at
    // or before the window system's present, and the events that come after it are stamped later.
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(m_dueAt - m_pressedAt);
    m_dueStamp = m_pressStamp + held.count();
    return true;
}

HeldKeyRepeat::Verdict HeldKeyRepeat::verdict(SvClock::MonoTime now, bool pointerInputQueued)
{
    if (!m_down || !m_waiting)
        return Verdict::Drop;
    if (now < settledAt())
        return Verdict::Wait;
    // A move stamped after the due moment came before any release: the finger was down then.
    // Without one, nothing the window system still holds can be the release, once it has had the
    // settling time to pass it on.
    if (m_latestStamp >= m_dueStamp || !pointerInputQueued)
    {
        m_waiting = false;
        m_nextDue = now + kInterval - kSettle;
        return Verdict::Repeat;
    }
    if (now - m_dueAt >= kMaxWait)
    {
        m_waiting = false;
        return Verdict::Drop;
    }
    return Verdict::Wait;
}
