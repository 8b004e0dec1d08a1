/*
 * The start overloads all end in vStart, which turns a duration or a step into a rate per second
 * and then either starts the timer or jumps straight to the goal. Each tick in timeout moves the
 * value by rate times elapsed time, and a step that would meet or pass the goal lands exactly on
 * it. The virtual hooks emit the signals, so an override that does not call its base silences that
 * signal.
 */
#include "Widgets/CTransitionTimer.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QTimer>

#include <chrono>
#include <cmath>

CTransitionTimer::CTransitionTimer(float tickSeconds, float initialValue, QObject* parent)
    : QObject(parent), m_fValue(initialValue), m_fGoal(initialValue), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(false);
    // The cast drops any fraction of a millisecond. With an interval of 0 the timer fires whenever
    // the event loop is idle.
    m_timer->setInterval(tickSeconds > 0.0f ? static_cast<int>(tickSeconds * 1000.0f) : 0);
    svCheckConnected(connect(m_timer, &QTimer::timeout, this, &CTransitionTimer::timeout));
}

int CTransitionTimer::iTickMs() const
{
    return m_timer->interval();
}

void CTransitionTimer::vStartDuration(float goal, float seconds)
{
    vStart(m_fValue, goal, EMode::Duration, seconds);
}

void CTransitionTimer::vStartDuration(float start, float goal, float seconds)
{
    vStart(start, goal, EMode::Duration, seconds);
}

void CTransitionTimer::vStartDuration(float start, float value, float goal, float seconds)
{
    // Set directly, so no ValueChanged reports this jump. The start only shapes the rate: start 0,
    // value 40, goal 100 and 2 seconds give 50 per second, and the remaining 60 take 1.2 seconds.
    m_fValue = value;
    vStart(start, goal, EMode::Duration, seconds);
}

void CTransitionTimer::vStartDelta(float goal, float step)
{
    vStart(m_fValue, goal, EMode::Step, step);
}

void CTransitionTimer::vStartDelta(float value, float goal, float step)
{
    m_fValue = value;
    vStart(m_fValue, goal, EMode::Step, step);
}

void CTransitionTimer::vStart(float from, float to, EMode mode, float amount)
{
    m_timer->stop();
    m_bRunning = false;
    // With no positive amount or no distance to cover, the goal is set at once: GoalReached comes
    // before the call returns, without a StartingChange.
    if (amount > 0.0f && from != to && m_fValue != to)
    {
        m_fGoal = to;
        m_fRate = mode == EMode::Duration ? std::fabs(to - from) / amount : amount;
        m_lastTick = SvClock::now();
        m_bRunning = true;
        vStartingChange(m_fValue);
        m_timer->start();
        return;
    }
    m_fGoal = to;
    vSetValue(to);
    vGoalReached(to);
}

void CTransitionTimer::timeout()
{
    if (!m_bRunning)
        return; // a tick already queued when the transition ended
    const SvClock::MonoTime now = SvClock::now();
    const float fElapsedMs =
        static_cast<float>(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTick).count());
    // At 50 per second, a tick 20 ms after the last one moves the value by 1.0.
    const float fStep = m_fRate * fElapsedMs / 1000.0f;
    if (m_fValue > m_fGoal)
    {
        if (m_fValue - fStep > m_fGoal)
        {
            vSetValue(m_fValue - fStep);
            m_lastTick = now;
            return;
        }
    }
    else if (m_fValue + fStep < m_fGoal)
    {
        vSetValue(m_fValue + fStep);
        m_lastTick = now;
        return;
    }
    vSetValue(m_fGoal);
    vGoalReached(m_fGoal);
    m_timer->stop();
    m_bRunning = false;
    m_lastTick = now;
}

void CTransitionTimer::vSetValue(float value)
{
    if (value == m_fValue)
        return;
    const float previous = m_fValue;
    // Stored before the hook runs, so a handler that asks fValue() already gets the new value.
    m_fValue = value;
    vValueChanged(value, previous);
}

void CTransitionTimer::vValueChanged(float value, float previous)
{
    emit ValueChanged(this, value, previous);
}

void CTransitionTimer::vStartingChange(float value)
{
    emit StartingChange(this, value);
}

void CTransitionTimer::vGoalReached(float value)
{
    emit GoalReached(this, value);
}
