/*
 * Filters the model's pressure for display. Construction, model changes and unit changes all lead
 * to one slot, which flattens low values to 0, compares the result with the last one shown and
 * emits only on a difference.
 */
#include "Controllers/SystemPressureProvider.h"

#include "ConfigSettings/CultureSettings.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace Quenmark::Common
{
SystemPressureProvider::SystemPressureProvider() : QObject(nullptr)
{
    svCheckConnected(connect(ConfigSettings::Culture::metric(), &ConfigSettings::SettingsValueBool::changed, this,
                             &SystemPressureProvider::useMetricChanged));
    useMetricChanged(ConfigSettings::Culture::metric()->value());
    svCheckConnected(connect(&RateControlModel::model(), &RateControlModel::Model::systemPressureChanged, this,
                             &SystemPressureProvider::modelSystemPressureChanged));
    modelSystemPressureChanged(RateControlModel::model().systemPressure());
}

void SystemPressureProvider::modelSystemPressureChanged(double pressure)
{
    // The limit itself is kept: 0.39 becomes 0, while 0.4 stays 0.4.
    const double shown = pressure < kZeroBelow ? 0.0 : pressure;
    // Compares after flattening, so a move from 0.3 to 0.1 is 0 both times and emits nothing.
    if (m_haveLast && shown == m_last)
        return;
    m_haveLast = true;
    m_last = shown;
    emit systemPressureChanged(shown);
}

void SystemPressureProvider::useMetricChanged(bool)
{
    modelSystemPressureChanged(RateControlModel::model().systemPressure());
}

SystemPressureProvider* systemPressureProvider()
{
    return &Services::service<SystemPressureProvider>("Quenmark::Common::systemPressureProvider");
}
} // namespace Quenmark::Common
