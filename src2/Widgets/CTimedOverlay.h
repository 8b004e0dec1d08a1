// An overlay that closes itself after a display time, shows for a shorter time once others wait
// behind it, and gives up when it has waited too long in the queue. Times are in seconds:
// t0 > 0 closes it t0 after it is shown (else it stays until closed otherwise); t1 replaces t0
// once another overlay was queued behind it (t1 <= 0: no limit then); t2 >= 0 closes it when it
// has waited t2 in the queue without being shown (t2 < 0: no limit).
#pragma once

#include "COverlayInterface.h"

#include "Tools/SvClock.h"

#include <optional>

class COverlayTimer;

class CTimedOverlay : public COverlayInterface
{
    Q_OBJECT

public:
    CTimedOverlay(float t0, float t1, float t2);

    // Counts the running time again from now: the display time when shown, else the wait limit.
    void vRestartTimer();
    void vSetTimes(float t0, float t1, float t2);

    void vQueued(int priority, COverlayManager* manager) override;
    bool bPrepareToShow(int width, int height) override;
    void vDeactivate() override;
    void vOthersWaiting() override;

    // The timer's seam for tests and viewers.
    const COverlayTimer* pclGetTimer() const { return m_timer; }
    bool bHadOthersWaiting() const { return m_othersWaiting; }

    virtual void vWaitTimeout();
    virtual void vShowTimeout();

private slots:
    void vTimerTicked();

private:
    void vArm(float seconds);
    // Arms the timer for what is left of the seconds counted from since; with nothing left,
    // times out at once.
    void vArmRemainder(float seconds, SvClock::MonoTime since, void (CTimedOverlay::*timedOut)());

    float m_t0;
    float m_t1;
    float m_t2;
    bool m_othersWaiting = false;
    std::optional<SvClock::MonoTime> m_shownAt;
    std::optional<SvClock::MonoTime> m_queuedAt;
    COverlayTimer* m_timer;
};
