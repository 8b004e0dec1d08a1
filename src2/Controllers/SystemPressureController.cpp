/*
 * Links the pressure sensor to the rate-control model. Each probe result, whether signalled or
 * read at construction, goes through one handler that drops the old connections and, for a
 * compatible device, calibrates, connects and passes on the current state. From then on each
 * reading is rounded for the active unit before it reaches the model, and a new full-scale setting
 * recalibrates the sensor.
 */
#include "Controllers/SystemPressureController.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/VorraPressureSensor.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "Tools/UnitConversion.h"

#include <cmath>

SystemPressureController::SystemPressureController() : QObject(nullptr)
{
    VaxmorModules::VorraPressureSensor* sensor = VaxmorModules::vorraPressureSensor();
    svCheckConnected(connect(sensor, &VaxmorModules::VorraPressureSensor::probeFinished, this,
                             &SystemPressureController::vorraProbeFinished));
    // The probe may have finished before the connection existed, so its present result is handled
    // as if it had just been signalled.
    vorraProbeFinished(sensor->haveDevice(false), sensor->deviceCompatible(false));

    svCheckConnected(connect(ConfigSettings::Culture::metric(), &ConfigSettings::SettingsValueBool::changed, this,
                             &SystemPressureController::useMetricChanged));
    useMetricChanged(ConfigSettings::Culture::metric()->value());
}

// Rounds half up in the display's unit but returns bar in both cases. With 2.34 bar, metric gives
// floor(23.9) / 10 = 2.3 bar; otherwise about 33.9 psi becomes 34 psi, which goes back as about
// 2.344 bar.
double SystemPressureController::roundedPressure(double bar, bool metric)
{
    double rounded = 0.0;
    if (metric)
        rounded = std::floor(bar * 10.0 + 0.5) / 10.0;
    else
    {
        using namespace UnitConversion::Pressure;
        const double psi = std::floor(cvtValue(bar, Bars, Psi) + 0.5);
        rounded = cvtValue(psi, Psi, Bars);
    }
    // Turns a negative result into 0; a NaN also fails the comparison and ends as 0.
    return rounded > 0.0 ? rounded : 0.0;
}

void SystemPressureController::vorraPressureChanged(double pressure)
{
    RateControlModel::model().setSystemPressure(roundedPressure(pressure, ConfigSettings::Culture::metric()->value()));
}

void SystemPressureController::vorraSensorConnectedChanged(bool isConnected)
{
    RateControlModel::model().setSystemPressureSensorConnected(isConnected);
}

// Can run repeatedly. On the first run the connection handles are still empty, and disconnecting
// an empty handle does nothing.
void SystemPressureController::vorraProbeFinished(bool haveDevice, bool compatibleDevice)
{
    m_haveSensor = haveDevice && compatibleDevice;
    // A later probe must not connect a second time.
    disconnect(m_calibrationConnection);
    disconnect(m_pressureConnection);
    disconnect(m_connectedConnection);
    if (!m_haveSensor)
        return;

    VaxmorModules::VorraPressureSensor* sensor = VaxmorModules::vorraPressureSensor();
    RateControlModel::model().setHaveSystemPressureSensor(true);
    // Calibrate before pressureChanged is connected and the first reading is taken, so that the
    // model gets values based on the configured full scale.
    updateVorraCalibration();
    m_calibrationConnection = connect(ConfigSettings::VorraDevice::maxPressure(),
                                      QOverload<double>::of(&ConfigSettings::SettingsValueRangeDouble::changed), this,
                                      &SystemPressureController::updateVorraCalibration);
    SV_ASSERT(static_cast<bool>(m_calibrationConnection));
    sensor->setReportInterval(kReportIntervalMs);
    sensor->setAveragingWindow(kAveragingWindow);
    m_pressureConnection = connect(sensor, &VaxmorModules::VorraPressureSensor::pressureChanged, this,
                                   &SystemPressureController::vorraPressureChanged);
    SV_ASSERT(static_cast<bool>(m_pressureConnection));
    m_connectedConnection = connect(sensor, &VaxmorModules::VorraPressureSensor::sensorConnectedChanged, this,
                                    &SystemPressureController::vorraSensorConnectedChanged);
    SV_ASSERT(static_cast<bool>(m_connectedConnection));
    // The new connections carry only later signals, so the current values are handed over once
    // here.
    vorraPressureChanged(sensor->pressure());
    vorraSensorConnectedChanged(sensor->isConnected());
}

// Takes no argument and reads the setting itself, so the probe handler and the setting's change
// signal can share it.
void SystemPressureController::updateVorraCalibration()
{
    VaxmorModules::VorraPressureSensor::Calibration c;
    c.rawLow = kRawAtZero;
    c.rawHigh = kRawAtMax;
    c.pressureLow = 0.0;
    c.pressureHigh = ConfigSettings::VorraDevice::maxPressure()->value();
    VaxmorModules::vorraPressureSensor()->setCalibration(c);
}

// Each reading looks up the unit itself; nothing to redo here.
void SystemPressureController::useMetricChanged(bool) {}
