/*
 * Runs one timer for two different limits: the wait in the queue and the time on the screen. Each
 * change between the two stops the timer first, and vTimerTicked tells from bIsShown which limit
 * has run out. The moments of queuing and showing are kept, so a limit changed midway counts from
 * its true start.
 */
#include "CTimedOverlay.h"

#include "COverlayTimer.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <chrono>

namespace
{
long long msSince(SvClock::MonoTime from)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now() - from).count();
}
} // namespace

CTimedOverlay::CTimedOverlay(float t0, float t1, float t2)
    : m_t0(t0), m_t1(t1), m_t2(t2), m_timer(new COverlayTimer(this))
{
    svCheckConnected(connect(m_timer, &COverlayTimer::timeout, this, &CTimedOverlay::vTimerTicked));
}

void CTimedOverlay::vArm(float seconds)
{
    m_timer->vStart(static_cast<int>(seconds * 1000.0f));
}

void CTimedOverlay::vArmRemainder(float seconds, SvClock::MonoTime since, void (CTimedOverlay::*timedOut)())
{
    // With 5 seconds and a start 3200 ms ago, 1800 ms are left; after 5 seconds or more the
    // handler runs inside this call, so the overlay may close before it returns.
    const long long remaining = static_cast<long long>(seconds * 1000.0f) - msSince(since);
    if (remaining > 0)
        m_timer->vStart(static_cast<int>(remaining));
    else
        (this->*timedOut)();
}

void CTimedOverlay::vQueued(int, COverlayManager*)
{
    // A display timer left running from an earlier showing must not close it while it waits.
    m_timer->vStop();
    m_queuedAt = SvClock::now();
    if (m_t2 >= 0)
        vArm(m_t2);
    m_othersWaiting = false;
}

bool CTimedOverlay::bPrepareToShow(int, int)
{
    m_timer->vStop();
    m_shownAt = SvClock::now();
    // Overlays that came while this one was still waiting already shorten its first showing.
    const float t = m_othersWaiting ? m_t1 : m_t0;
    if (t > 0)
        vArm(t);
    return true;
}

void CTimedOverlay::vDeactivate()
{
    m_timer->vStop();
}

void CTimedOverlay::vOthersWaiting()
{
    // Only the first notice counts; later ones would otherwise disturb the running time.
    if (m_othersWaiting)
        return;
    m_othersWaiting = true;
    if (!bIsShown())
        return;
    m_timer->vStop();
    // The old timer is already stopped, so without a t1 the overlay now stays with no limit.
    if (m_t1 <= 0 || !m_shownAt)
        return;
    vArmRemainder(m_t1, *m_shownAt, &CTimedOverlay::vShowTimeout);
}

void CTimedOverlay::vTimerTicked()
{
    if (bIsShown())
        vShowTimeout();
    else
        vWaitTimeout();
}

void CTimedOverlay::vRestartTimer()
{
    m_timer->vStop();
    if (bIsShown())
    {
        m_shownAt = SvClock::now();
        const float t = m_othersWaiting ? m_t1 : m_t0;
        if (t > 0)
            vArm(t);
        return;
    }
    m_queuedAt = SvClock::now();
    if (m_t2 >= 0)
        vArm(m_t2);
}

void CTimedOverlay::vSetTimes(float t0, float t1, float t2)
{
    m_t0 = t0;
    m_t1 = t1;
    m_t2 = t2;
    // A shown overlay keeps its running timer; a waiting one counts its new wait limit from the
    // moment it was queued.
    if (!bIsWaiting())
        return;
    m_timer->vStop();
    if (m_t2 < 0 || !m_queuedAt)
        return;
    // Queued 10 seconds ago, a new limit of 15 leaves 5 seconds, while a limit of 8 times out at
    // once.
    vArmRemainder(m_t2, *m_queuedAt, &CTimedOverlay::vWaitTimeout);
}

void CTimedOverlay::vWaitTimeout()
{
    vClose();
}

void CTimedOverlay::vShowTimeout()
{
    vClose();
}
