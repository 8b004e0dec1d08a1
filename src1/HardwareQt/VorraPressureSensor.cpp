/*
 * Converts the raw values of analog input 1 into a pressure and tells whether a sensor is
 * connected. Probe questions go straight to vorraProvider; its probeFinished signal leads to
 * deviceProbeFinished, which sets up the reports, subscribes to the values and passes the result
 * on. Each value then runs through the averaging window and the line given by m_dSlope and
 * m_dOffset.
 */
#include "HardwareQt/VorraPressureSensor.h"

#include "HardwareQt/VorraProvider.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace VaxmorModules
{
VorraPressureSensor::VorraPressureSensor()
{
    svCheckConnected(connect(vorraProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &VorraPressureSensor::deviceProbeFinished));
}

// The wait of -1 makes a reprobe asynchronous: the answer arrives through probeFinished, not in
// this return value.
bool VorraPressureSensor::haveDevice(bool reprobe) { return vorraProvider()->haveDevice(reprobe, -1); }
bool VorraPressureSensor::deviceCompatible(bool reprobe) { return vorraProvider()->deviceCompatible(reprobe, -1); }
ModuleInfo* VorraPressureSensor::moduleInfo() { return vorraProvider()->moduleInfo(); }
ModuleInfo* VorraPressureSensor::secondModuleInfo() { return vorraProvider()->secondModuleInfo(); }

void VorraPressureSensor::setReportInterval(int ms)
{
    m_iReportIntervalMs = ms;
    vorraProvider()->engine().setReportPeriod(0, ms);
}

bool VorraPressureSensor::setCalibration(const Calibration& calibration)
{
    // updateCalibration works on m_calibration, so the new points go in first and are taken back
    // on refusal. Slope and offset are still the old ones then, because the refusal comes before
    // they are computed.
    const Calibration old = m_calibration;
    m_calibration = calibration;
    if (!updateCalibration())
    {
        m_calibration = old;
        return false;
    }
    // Publishes the pressure under the new calibration without waiting for a report; the repeated
    // raw value enters the averaging window as one more sample.
    analogInput1ValueRxd(m_usLastRaw);
    return true;
}

bool VorraPressureSensor::updateCalibration()
{
    // The comparisons below are negated so that a NaN pressure is refused as well.
    const Calibration& c = m_calibration;
    // The calibration comes from settings: a bad pair is refused, not fatal.
    if (!(c.pressureHigh > c.pressureLow) || !(c.rawHigh > c.rawLow))
    {
        Diagnostics::console() << Diagnostics::ERR << "Pressure sensor calibration refused: raw " << c.rawLow << ".."
                               << c.rawHigh << ", pressure " << c.pressureLow << ".." << c.pressureHigh << std::endl;
        return false;
    }
    // Line through the two points: raw 1000..5000 and pressure 0..10 give slope 10 / 4000 = 0.0025
    // and offset 0 - 0.0025 * 1000 = -2.5, so raw 3000 becomes 5. The check above rules out a
    // division by zero.
    m_dSlope = (c.pressureHigh - c.pressureLow) / (static_cast<double>(c.rawHigh) - c.rawLow);
    m_dOffset = c.pressureLow - m_dSlope * c.rawLow;
    return true;
}

void VorraPressureSensor::deviceProbeFinished(bool haveDevice, bool compatible)
{
    if (!compatible)
    {
        emit probeFinished(haveDevice, false);
        return;
    }
    VorraProvider* provider = vorraProvider();
    provider->engine().setLevelMask2(0, VorraProtocol::LevelLow);
    provider->engine().setReportPeriod(0, 5);
    // Every compatible probe comes through here; a second connect would deliver each value twice.
    if (!m_bConnected)
    {
        svCheckConnected(
            connect(provider, &VorraProvider::analogInput1ValueRxd, this, &VorraPressureSensor::analogInput1ValueRxd));
        m_bConnected = true;
    }
    // Before the first analog report this value is 0, which counts as no sensor connected.
    analogInput1ValueRxd(provider->lastAnalogInput1());
    emit probeFinished(haveDevice, true);
}

void VorraPressureSensor::analogInput1ValueRxd(uint16_t value)
{
    m_usLastRaw = value;
    m_raw.push_front(value);
    // The newest value is at the front, so the oldest ones drop out. A window reduced at run time
    // takes effect here with the next value; a window of 0 empties the queue and the average
    // becomes 0.
    while (m_raw.size() > m_uiWindow)
        m_raw.pop_back();
    uint32_t sum = 0;
    for (double v : m_raw)
        sum = static_cast<uint32_t>(sum + static_cast<uint32_t>(v));
    const float average = m_raw.empty() ? 0.0f : static_cast<float>(sum) / static_cast<float>(m_raw.size());
    const double pressure = m_dOffset + static_cast<double>(average) * m_dSlope;
    if (!m_bPressureValid || pressure != m_dLastPressure)
    {
        m_bPressureValid = true;
        m_dLastPressure = pressure;
        emit pressureChanged(pressure);
    }
    // Judged by the newest raw value, not by the average, so a lost sensor shows at once even with
    // a long window.
    const bool connected = value != 0;
    if (!m_bConnectionValid || connected != m_bLastConnected)
    {
        m_bConnectionValid = true;
        m_bLastConnected = connected;
        emit sensorConnectedChanged(connected);
    }
}

VorraPressureSensor* vorraPressureSensor()
{
    return &Services::service<VorraPressureSensor>("VaxmorModules::vorraPressureSensor");
}
} // namespace VaxmorModules
