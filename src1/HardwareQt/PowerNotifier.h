// Starts the orderly power-down of the console: on the power key, on SIGPWR or at a critical
// temperature it emits powerDown(int) for the stages 10 down to 0, once.
#pragma once

#include "HardwareQt/TemperatureMonitor.h"
#include "Tools/SvClock.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <optional>

namespace LibPlatformHardware
{
class BacklightArbitrator;

// The stages of powerDown(int) that the console acts on; the stages run from OutputsOff down to
// Exit, each finished before the next, and those between are free.
namespace PowerDownStage
{
// Steering permission withdrawn, sections off in Manual, light bar off, settings committed.
inline constexpr int OutputsOff = 10;
// The area counters and the running job saved.
inline constexpr int SaveData = 5;
// The settings committed and synced, the event loop ended.
inline constexpr int Exit = 0;
} // namespace PowerDownStage

class PowerNotifier : public QObject
{
    Q_OBJECT

public:
    // Neither is owned; both may be null (no temperature trigger, no dimming).
    PowerNotifier(TemperatureMonitor* monitor, BacklightArbitrator* backlight);
    ~PowerNotifier() override;

    void enable(bool on);
    bool enabled() const { return m_bEnabled; }
    bool started() const { return m_bStarted; }

signals:
    void powerDown(int stage);
    // For the overlay manager: a timed warning pop-up, and the wait message shown during the stages.
    void warningPopup(const QString& title, const QString& text, double t1, double t2, double t3, int priority);
    void waitMessageShown(const QString& title, const QString& text, int priority);
    void waitMessageClosed();

private slots:
    void readPowerSwitch(int fd);
    void powerDown();
    void handleSigpwr(int fd);
    void handleTempAlertLevelChanged(LibPlatformHardware::TemperatureMonitor::AlertLevel level);
    // The delayed power-down after a critical temperature, timed on the process clock.
    void checkDelayedPowerDown();

private:
    bool m_bEnabled = false;
    bool m_bStarted = false;
    QSocketNotifier m_keyNotifier;
    QSocketNotifier* m_pSigpwrNotifier = nullptr;
    TemperatureMonitor* m_pMonitor;
    BacklightArbitrator* m_pBacklight;
    QTimer* m_pDelayTimer = nullptr;
    std::optional<SvClock::MonoTime> m_delayedUntil;
    QMetaObject::Connection m_keyConnection;
    QMetaObject::Connection m_sigpwrConnection;
    QMetaObject::Connection m_tempConnection;
};

PowerNotifier* powerNotifier();
} // namespace LibPlatformHardware
