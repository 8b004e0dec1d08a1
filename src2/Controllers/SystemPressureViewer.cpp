/*
 * Watches the model's pressure against the configured high and low limits and warns the operator
 * when it leaves the range. Model changes and successful probes both run the same check, which
 * works only once the model has received a pressure. The alarm flag holds until the pressure is
 * back inside the limits, and listeners are told when it changes.
 */
#include "Controllers/SystemPressureViewer.h"

#include "Common/OperatorPort.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/VorraPressureSensor.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace SystemPressure
{

namespace
{
// An alarm's warning goes without a title and shows 3 s, 3 s and 8 s.
void warn(const QString& text)
{
    Operator::port().tell({Operator::Kind::Warning, QString(), text, 3.0F, 3.0F, 8.0F});
}
} // namespace

SystemPressureViewer::SystemPressureViewer() : QObject(nullptr)
{
    svCheckConnected(connect(&RateControlModel::model(), &RateControlModel::Model::systemPressureChanged, this,
                             &SystemPressureViewer::systemPressureChanged));
    systemPressureChanged(RateControlModel::model().systemPressure());
    VaxmorModules::VorraPressureSensor* sensor = VaxmorModules::vorraPressureSensor();
    svCheckConnected(connect(sensor, &VaxmorModules::VorraPressureSensor::probeFinished, this,
                             &SystemPressureViewer::vorraProbeFinished));
    vorraProbeFinished(sensor->haveDevice(false), sensor->deviceCompatible(false));
}

void SystemPressureViewer::vorraProbeFinished(bool haveDevice, bool compatibleDevice)
{
    // Losing the module leaves an active alarm as it is.
    m_enabled = haveDevice && compatibleDevice;
    // Checks the present pressure at once, since a value already out of range would otherwise
    // raise no alarm until the next change.
    if (m_enabled)
        systemPressureChanged(RateControlModel::model().systemPressure());
}

void SystemPressureViewer::systemPressureChanged(double pressure)
{
    if (!RateControlModel::model().systemPressureReceived())
        return;
    if (m_enabled)
    {
        // Both limits are read on every check, so a changed setting counts from the next pressure
        // on.
        const double high = ConfigSettings::VorraDevice::pressureAlarmHigh()->value();
        const double low = ConfigSettings::VorraDevice::pressureAlarmLow()->value();
        // Warns once per alarm. With limits 1 and 5, a pressure of 5.0 warns, 5.2 stays silent and
        // 4.9 clears the flag. A jump from 5.2 straight to 0.8 gives no second warning, because
        // the flag is still set.
        if (!m_alarmActive)
        {
            if (pressure >= high)
            {
                warn(tr("Pressure is above the allowed range!"));
                m_alarmActive = true;
            }
            else if (pressure <= low)
            {
                warn(tr("Pressure is below the allowed range!"));
                m_alarmActive = true;
            }
        }
        else if (low < pressure && pressure < high)
            m_alarmActive = false;
    }
    // Until something has been emitted, even an inactive state goes out, so listeners get a
    // starting value.
    if (!m_haveEmitted || m_lastEmitted != m_alarmActive)
    {
        m_haveEmitted = true;
        m_lastEmitted = m_alarmActive;
        emit alarmActiveChanged(m_alarmActive);
    }
}

SystemPressureViewer* systemPressureViewer()
{
    return &Services::service<SystemPressureViewer>("SystemPressure::systemPressureViewer");
}
} // namespace SystemPressure
