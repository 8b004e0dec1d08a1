/*
 * Decides which brightness reaches the backlight from three pieces of state: the last requested
 * level, the minimum, and whether the unit is dimmed for heat. Requests come in through the two
 * setters, and temperature alerts flip the dimmed state. Both paths end in vApply, which hands the
 * level to the injected setter or to the board.
 */
#include "HardwareQt/BacklightArbitrator.h"

#include "Platform/backlight_svbacklight.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace LibPlatformHardware
{
BacklightArbitrator::BacklightArbitrator(TemperatureMonitor* monitor, std::function<void(int)> setter)
    : QObject(nullptr), m_setter(std::move(setter))
{
    // Without a monitor no alert ever arrives through this connection, so the arbitrator stays
    // undimmed.
    if (monitor)
        svCheckConnected(connect(monitor, &TemperatureMonitor::tempAlertLevelChanged, this,
                                 &BacklightArbitrator::handleTempAlertLevelChanged));
}

BacklightArbitrator::~BacklightArbitrator()
{
    // Cuts the connections made to this object's own signals; the incoming one from the monitor is
    // removed by QObject's destructor.
    disconnect();
}

void BacklightArbitrator::vApply(int level)
{
    if (m_setter)
        m_setter(level);
    else
        LibPlatform::Backlight::vSetBrightness(level);
}

void BacklightArbitrator::setBrightness(int level)
{
    m_iRequested = level;
    // While dimmed only the request is kept; it comes back when the unit has cooled.
    if (m_bNotDimmed)
        vApply(std::max(level, m_iMinimum));
}

void BacklightArbitrator::setMinBrightness(int level)
{
    m_iMinimum = level;
    // Runs the kept request against the new minimum. With a request of 5 and a minimum of 20 the
    // screen gets 20, yet 5 is remembered, so lowering the minimum to 0 applies 5.
    setBrightness(m_iRequested);
}

void BacklightArbitrator::handleTempAlertLevelChanged(TemperatureMonitor::AlertLevel level)
{
    switch (level)
    {
    case TemperatureMonitor::Normal:
        m_bNotDimmed = true;
        Diagnostics::console() << Diagnostics::INF << "RestoreBacklightBrightness" << std::endl;
        vApply(m_iRequested);
        break;
    case TemperatureMonitor::Warning:
    case TemperatureMonitor::Critical:
        // Must be cleared before brightness requests arrive again, since setBrightness checks it
        // to hold them back.
        m_bNotDimmed = false;
        Diagnostics::console() << Diagnostics::INF << "OverheatProtectionScreenDim" << std::endl;
        vApply(m_iMinimum);
        emit warningPopup(tr("Overheat Protection"),
                          tr("Dimming backlight brightness to reduce heat.  Previous backlight brightness will "
                             "be restored when unit reaches a safe temperature."),
                          9.0, 3.0, 0, 2);
        break;
    }
}

BacklightArbitrator* backlightArbitrator()
{
    return &Services::service<BacklightArbitrator>(
        "LibPlatformHardware::backlightArbitrator",
        [] { return std::make_unique<BacklightArbitrator>(temperatureMonitor()); });
}
} // namespace LibPlatformHardware
