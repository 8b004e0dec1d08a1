/*
 * Compares the system pressure with the high and low limits from the settings and signals when the
 * alarm state changes, with a warning popup as an alarm begins. A new pressure or a finished
 * module probe triggers the check, which needs a received pressure and a compatible module.
 */
#include "MVC/SystemPressureViewer.h"

#include "ConfigSettings/RateSettings.h"
#include "Hardware/VorraPressureSensor.h"
#include "MVC/RateControlModel.h"
#include "QtGUI/CPopupMessage.h"
#include "Tools/SvAssert.h"

namespace SystemPressure
{
// Both handlers are called once by hand after connecting, so a pressure or module already known
// counts without waiting for the next signal.
SystemPressureViewer::SystemPressureViewer() : QObject(nullptr)
{
    bool okay = static_cast<bool>(connect(&RateControlModel::model(), &RateControlModel::Model::systemPressureChanged,
                                          this, &SystemPressureViewer::systemPressureChanged));
    SV_ASSERT(okay);
    systemPressureChanged(RateControlModel::model().systemPressure());
    VaxmorModules::VorraPressureSensor* sensor = VaxmorModules::vorraPressureSensor();
    okay = static_cast<bool>(connect(sensor, &VaxmorModules::VorraPressureSensor::probeFinished, this,
                                     &SystemPressureViewer::vorraProbeFinished));
    SV_ASSERT(okay);
    vorraProbeFinished(sensor->haveDevice(false), sensor->deviceCompatible(false));
}

void SystemPressureViewer::vorraProbeFinished(bool haveDevice, bool compatibleDevice)
{
    // Losing the module leaves an active alarm as it is.
    m_enabled = haveDevice && compatibleDevice;
    if (m_enabled)
        systemPressureChanged(RateControlModel::model().systemPressure());
}

void SystemPressureViewer::systemPressureChanged(double pressure)
{
    if (!RateControlModel::model().systemPressureReceived())
        return;
    if (m_enabled)
    {
        const double high = ConfigSettings::VorraDevice::pressureAlarmHigh()->value();
        const double low = ConfigSettings::VorraDevice::pressureAlarmLow()->value();
        // A popup appears only on entering the alarm. With limits 2 and 6, a pressure of 6 raises
        // it and 5.9 ends it, while a jump from 7 to 1 keeps it without a second popup.
        if (!m_alarmActive)
        {
            if (pressure >= high)
            {
                CPopupMessage::pclShowWarning(QString(), tr("Pressure is above the allowed range!"), 3.0f, 3.0f, 8.0f,
                                              0);
                m_alarmActive = true;
            }
            else if (pressure <= low)
            {
                CPopupMessage::pclShowWarning(QString(), tr("Pressure is below the allowed range!"), 3.0f, 3.0f, 8.0f,
                                              0);
                m_alarmActive = true;
            }
        }
        else if (low < pressure && pressure < high)
            m_alarmActive = false;
    }
    // The first pass emits even without an alarm, so listeners learn the initial state.
    if (!m_haveEmitted || m_lastEmitted != m_alarmActive)
    {
        m_haveEmitted = true;
        m_lastEmitted = m_alarmActive;
        emit alarmActiveChanged(m_alarmActive);
    }
}

SystemPressureViewer* systemPressureViewer()
{
    static SystemPressureViewer viewer;
    return &viewer;
}
} // namespace SystemPressure
