// A single-shot timer for the overlays that measures its time on the process clock (SvClock), not
// on Qt's own. A test that installs a fake clock makes the due timers fire by advancing that clock
// and calling vFireDue(); with the system clock it simply fires when its time has come.
#pragma once

#include "Tools/SvClock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

class COverlayTimer : public QObject
{
    Q_OBJECT

public:
    explicit COverlayTimer(QObject* parent);
    ~COverlayTimer() override;

    // Arms the timer for ms milliseconds from now; a running timer starts again.
    void vStart(int ms);
    void vStop();
    bool bIsActive() const { return m_deadline.has_value(); }
    // The milliseconds of the last vStart.
    int iInterval() const { return m_interval; }
    // Milliseconds left on the process clock; -1 when not running.
    int iRemaining() const;

    // Fires every running timer whose time has passed on the process clock, earliest first (timers
    // started for the same moment in the order they were made). Returns how many fired.
    static int iFireDue();

signals:
    void timeout();

private slots:
    void vWakeUp();

private:
    void vArmWakeUp();
    void vFire();

    QTimer m_wakeUp;
    std::optional<SvClock::MonoTime> m_deadline;
    int m_interval = 0;
    std::uint64_t m_serial;
};
