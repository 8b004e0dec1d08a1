// Carries the input/output module's pressure reading into the rate-control model: calibrates the
// sensor once the module is found and rounds each reading to what the display can show.
#pragma once

#include <QMetaObject>
#include <QObject>

class SystemPressureController : public QObject
{
    Q_OBJECT

public:
    // Raw readings at 0 bar and at the configured full-scale pressure.
    static constexpr unsigned kRawAtZero = 735;
    static constexpr unsigned kRawAtMax = 3674;
    static constexpr unsigned kAveragingWindow = 10;
    static constexpr int kReportIntervalMs = 100;

    SystemPressureController();

    bool haveSensor() const { return m_haveSensor; }
    // The reading as the model gets it: 0.1 bar in metric, else a whole psi, never below 0.
    static double roundedPressure(double bar, bool metric);

private slots:
    void vorraPressureChanged(double pressure);
    void vorraSensorConnectedChanged(bool isConnected);
    void vorraProbeFinished(bool haveDevice, bool compatibleDevice);
    void updateVorraCalibration();
    void useMetricChanged(bool metric);

private:
    bool m_haveSensor = false;
    QMetaObject::Connection m_calibrationConnection;
    QMetaObject::Connection m_pressureConnection;
    QMetaObject::Connection m_connectedConnection;
};
