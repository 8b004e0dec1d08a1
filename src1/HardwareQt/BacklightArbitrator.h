// The single owner of the LCD backlight: applies the requested brightness, never below the
// minimum, and dims the screen while the unit is too hot.
#pragma once

#include "HardwareQt/TemperatureMonitor.h"

#include <QObject>
#include <QString>

#include <functional>

namespace LibPlatformHardware
{
class BacklightArbitrator : public QObject
{
    Q_OBJECT

public:
    // monitor: the alert levels to follow, may be null; setter: the backlight (the board's when
    // empty). Neither is owned.
    explicit BacklightArbitrator(TemperatureMonitor* monitor, std::function<void(int)> setter = {});
    ~BacklightArbitrator() override;

    bool dimmed() const { return !m_bNotDimmed; }

signals:
    // A timed warning pop-up for the overlay manager: title, text, the three overlay times, priority.
    void warningPopup(const QString& title, const QString& text, double t1, double t2, double t3, int priority);

public slots:
    void setBrightness(int level);
    void setMinBrightness(int level);

private slots:
    void handleTempAlertLevelChanged(LibPlatformHardware::TemperatureMonitor::AlertLevel level);

private:
    void vApply(int level);

    bool m_bNotDimmed = true;
    int m_iRequested = 100;
    int m_iMinimum = 0;
    std::function<void(int)> m_setter;
};

BacklightArbitrator* backlightArbitrator();
} // namespace LibPlatformHardware
