// Watches the board's two temperature sensors, publishes each sensor's temperature when it
// changes, and derives one alert level for the unit: normal, warning (with hysteresis), critical.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace LibPlatformHardware
{
class TemperatureMonitor : public QObject
{
    Q_OBJECT

public:
    enum AlertLevel
    {
        Normal = 0,
        Warning = 1,
        Critical = 2,
    };
    Q_ENUM(AlertLevel)

    TemperatureMonitor();
    ~TemperatureMonitor() override;

    AlertLevel alertLevel() const { return m_level; }

signals:
    void newSensor0Temperature(float temperature);
    void newSensor1Temperature(float temperature);
    void tempAlertLevelChanged(LibPlatformHardware::TemperatureMonitor::AlertLevel level);

private slots:
    void handleSensor0NewData(int fd);
    void handleSensor1NewData(int fd);

private:
    struct SSensor
    {
        bool bValid = false;
        bool bHot = false;
        bool bCool = false;
        bool bKnown = false;
        double dLast = 0.0;
        double dThreshold = 1e-5;
    };
    void vHandle(int iSensor);

    QSocketNotifier m_notifier0;
    QSocketNotifier m_notifier1;
    AlertLevel m_level = Normal;
    SSensor m_sensors[2];
};

TemperatureMonitor* temperatureMonitor();
} // namespace LibPlatformHardware
