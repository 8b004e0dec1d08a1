/*
 * Reads two temperature sensors whenever their descriptors become readable and derives one alert
 * level from them. Both notifiers end in vHandle(), which updates the hot and cool flags of its
 * sensor, then works out the level from them and from the reading. Signals go out on a change of
 * level and on a large enough change of temperature.
 */
#include "HardwareQt/TemperatureMonitor.h"

#include "Platform/BoardDevices.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace LibPlatformHardware
{
namespace
{
// The gap between HOT_C and COOL_C keeps the alert from flickering: a sensor turns hot at 65.0,
// stays hot at 62 and can drop the flag only below 60.
constexpr double HOT_C = 65.0;
constexpr double COOL_C = 60.0;
constexpr double CRITICAL_C = 70.0;

int g_aiFd[2] = {-1, -1};

int iSensorFd(int i)
{
    if (g_aiFd[i] == -1)
        g_aiFd[i] = LibPlatform::Temperature::getFd(i);
    return g_aiFd[i];
}
} // namespace

TemperatureMonitor::TemperatureMonitor()
    : QObject(nullptr), m_notifier0(iSensorFd(0), QSocketNotifier::Read),
      m_notifier1(iSensorFd(1), QSocketNotifier::Read)
{
    if (g_aiFd[0] == -1 || g_aiFd[1] == -1)
        SV_FAIL("Failed to open sensors. Does /dev/taldigitemp[01] exist");
    svCheckConnected(connect(&m_notifier0, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { handleSensor0NewData(static_cast<int>(fd)); }));
    svCheckConnected(connect(&m_notifier1, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { handleSensor1NewData(static_cast<int>(fd)); }));
    LibPlatform::Temperature::setNotify(0, 7);
    LibPlatform::Temperature::setNotify(1, 7);
}

TemperatureMonitor::~TemperatureMonitor()
{
    disconnect();
}

void TemperatureMonitor::handleSensor0NewData(int) { vHandle(0); }
void TemperatureMonitor::handleSensor1NewData(int) { vHandle(1); }

void TemperatureMonitor::vHandle(int i)
{
    QSocketNotifier& notifier = i == 0 ? m_notifier0 : m_notifier1;
    notifier.setEnabled(false);
    SSensor& s = m_sensors[i];
    const SSensor& other = m_sensors[1 - i];
    LibPlatform::Temperature::Reading r{};
    // After a failed read the flags keep their values and nothing is emitted, but the sensor no
    // longer holds the other one hot.
    s.bValid = LibPlatform::Temperature::getTemperature(i, r);
    if (s.bValid)
    {
        const double t = r.fCelsius;
        // A hot sensor cools down only while the other one is cool (or silent) too.
        if (s.bHot)
        {
            s.bCool = t < COOL_C;
            // Example: this sensor falls from 66 to 59 while the other reads 63. It is cool but
            // stays hot as well, until a later reading of its own finds the other below 60 or
            // without a valid reading.
            if (s.bCool && (!other.bValid || other.bCool))
                s.bHot = false;
        }
        else
        {
            s.bHot = t >= HOT_C;
            s.bCool = t < COOL_C;
        }
        const AlertLevel w = (m_sensors[0].bHot || m_sensors[1].bHot) ? Warning : Normal;
        const AlertLevel level = t >= CRITICAL_C ? Critical : w;
        if (level != m_level)
        {
            m_level = level;
            emit tempAlertLevelChanged(level);
        }
        // Compared with the last reported value, not the last reading, so a slow drift is reported
        // too once it adds up to more than the threshold.
        if (!s.bKnown || std::fabs(t - s.dLast) > s.dThreshold)
        {
            s.bKnown = true;
            s.dLast = t;
            if (i == 0)
                emit newSensor0Temperature(r.fCelsius);
            else
                emit newSensor1Temperature(r.fCelsius);
        }
    }
    notifier.setEnabled(true);
}

TemperatureMonitor* temperatureMonitor()
{
    return &Services::service<TemperatureMonitor>("LibPlatformHardware::temperatureMonitor");
}
} // namespace LibPlatformHardware
