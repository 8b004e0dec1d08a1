// System pressure from analog input 1 of the input/output module: averaged raw values converted by
// a two-point calibration.
#pragma once

#include <QObject>
#include <cstdint>
#include <deque>

class ModuleInfo;

namespace VaxmorModules
{
class VorraPressureSensor : public QObject
{
    Q_OBJECT

public:
    struct Calibration
    {
        uint32_t rawLow = 0;
        uint32_t rawHigh = 0;
        double pressureLow = 0.0;
        double pressureHigh = 0.0;
    };

    VorraPressureSensor();

    bool haveDevice(bool reprobe);
    bool deviceCompatible(bool reprobe);
    ModuleInfo* moduleInfo();
    ModuleInfo* secondModuleInfo();
    void setReportInterval(int ms);
    // False, and the old calibration kept, when the points are equal or reversed.
    bool setCalibration(const Calibration& calibration);
    void setAveragingWindow(uint32_t window) { m_uiWindow = window; }
    double pressure() const { return m_dLastPressure; }
    bool isConnected() const { return m_bLastConnected; }

signals:
    void probeFinished(bool haveDevice, bool compatibleDevice);
    void pressureChanged(double value);
    void sensorConnectedChanged(bool isConnected);

private slots:
    void deviceProbeFinished(bool haveDevice, bool compatible);
    void analogInput1ValueRxd(uint16_t value);
    bool updateCalibration();

private:
    bool m_bPressureValid = true;
    double m_dLastPressure = 0.0;
    bool m_bConnectionValid = true;
    bool m_bLastConnected = false;
    Calibration m_calibration;
    double m_dSlope = 0.0;
    double m_dOffset = 0.0;
    uint16_t m_usLastRaw = 0;
    int m_iReportIntervalMs = 1000;
    uint32_t m_uiWindow = 1;
    std::deque<double> m_raw;
    bool m_bConnected = false;
};

VorraPressureSensor* vorraPressureSensor();
} // namespace VaxmorModules
