// Moves a float toward a goal in timer ticks, at a fixed rate or so that the whole transition takes
// a given time, and reports each new value, the start and the arrival. The step of each tick
// follows the monotonic time since the last one, so late ticks do not slow the transition.
#pragma once

#include "Tools/SvClock.h"

#include <QObject>

class QTimer;

class CTransitionTimer : public QObject
{
    Q_OBJECT
public:
    CTransitionTimer(float tickSeconds, float initialValue, QObject* parent = nullptr);

    float fValue() const { return m_fValue; }
    float fGoal() const { return m_fGoal; }
    float fRate() const { return m_fRate; }
    bool bRunning() const { return m_bRunning; }
    int iTickMs() const;

signals:
    void ValueChanged(CTransitionTimer* sender, float value, float previous);
    void StartingChange(CTransitionTimer* sender, float value);
    void GoalReached(CTransitionTimer* sender, float value);

public slots:
    void vStartDuration(float goal, float seconds);
    void vStartDuration(float start, float goal, float seconds);
    void vStartDuration(float start, float value, float goal, float seconds);
    void vStartDelta(float goal, float step);
    void vStartDelta(float value, float goal, float step);

protected:
    virtual void vValueChanged(float value, float previous);
    virtual void vStartingChange(float value);
    virtual void vGoalReached(float value);

private slots:
    void timeout();

private:
    enum class EMode
    {
        Duration,
        Step
    };
    void vStart(float from, float to, EMode mode, float amount);
    void vSetValue(float value);

    float m_fValue;
    float m_fGoal;
    float m_fRate = 0.0f;
    bool m_bRunning = false;
    SvClock::MonoTime m_lastTick{};
    QTimer* m_timer;
};
