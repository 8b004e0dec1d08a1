/*
 * Keeps a deadline on SvClock and uses the QTimer m_wakeUp only as a reminder to look at it.
 * vStart sets the deadline and arms the reminder; then either vWakeUp, from the event loop, or
 * iFireDue, called directly, leads to vFire. live() holds the existing timers for iFireDue, and a
 * serial number settles equal deadlines.
 */
#include "COverlayTimer.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// Every timer alive, in creation order: vFireDue walks them.
std::vector<COverlayTimer*>& live()
{
    static std::vector<COverlayTimer*> timers;
    return timers;
}

std::uint64_t g_nextSerial = 1;
} // namespace

COverlayTimer::COverlayTimer(QObject* parent) : QObject(parent), m_serial(g_nextSerial++)
{
    m_wakeUp.setSingleShot(true);
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    svCheckConnected(connect(&m_wakeUp, &QTimer::timeout, this, &COverlayTimer::vWakeUp));
    live().push_back(this);
}

COverlayTimer::~COverlayTimer()
{
    auto& timers = live();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void COverlayTimer::vStart(int ms)
{
    // A negative time counts as 0; even then timeout comes later from the event loop or iFireDue,
    // not from within vStart.
    m_interval = std::max(ms, 0);
    m_deadline = SvClock::now() + std::chrono::milliseconds(m_interval);
    vArmWakeUp();
}

void COverlayTimer::vStop()
{
    m_deadline.reset();
    m_wakeUp.stop();
}

int COverlayTimer::iRemaining() const
{
    if (!m_deadline)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_deadline - SvClock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

void COverlayTimer::vArmWakeUp()
{
    m_wakeUp.start(iRemaining());
}

void COverlayTimer::vWakeUp()
{
    if (!m_deadline)
        return;
    // Qt's timer may wake a little early, or the process clock may be a test's that has not moved.
    if (SvClock::now() < *m_deadline)
    {
        // With 0.4 ms left iRemaining gives 0, and restarting with 0 would wake again and again
        // without a pause.
        m_wakeUp.start(std::max(iRemaining(), 1));
        return;
    }
    vFire();
}

void COverlayTimer::vFire()
{
    // Stopped before the signal, so a handler may call vStart and the new deadline stands.
    vStop();
    emit timeout();
}

int COverlayTimer::iFireDue()
{
    const auto now = SvClock::now();
    std::vector<COverlayTimer*> due;
    for (COverlayTimer* t : live())
        if (t->m_deadline && *t->m_deadline <= now)
            due.push_back(t);
    std::sort(due.begin(), due.end(),
              [](const COverlayTimer* a, const COverlayTimer* b) {
                  return *a->m_deadline != *b->m_deadline ? *a->m_deadline < *b->m_deadline : a->m_serial < b->m_serial;
              });
    // A handler may stop, restart or delete another timer of the list.
    std::vector<QPointer<COverlayTimer>> guarded(due.begin(), due.end());
    int fired = 0;
    for (const auto& t : guarded)
    {
        // Tested again with the same now: a timer that an earlier handler restarted for 50 ms is
        // no longer due and is passed over.
        if (!t || !t->m_deadline || *t->m_deadline > now)
            continue;
        t->vFire();
        ++fired;
    }
    return fired;
}
