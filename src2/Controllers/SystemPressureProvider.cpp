#include "Controllers/SystemPressureProvider.h"

#include "ConfigSettings/CultureSettings.h"
#include "Model/RateControlModel.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace Quenmark::Common
{
SystemPressureProvider::SystemPressureProvider() : QObject(nullptr)
{
    bool okay =
        static_cast<bool>(connect(ConfigSettings::Culture::metric(), &ConfigSettings::SettingsValueBool::changed, this,
                                  &SystemPressureProvider::useMetricChanged));
    SV_ASSERT(okay);
    useMetricChanged(ConfigSettings::Culture::metric()->value());
    okay = static_cast<bool>(connect(&RateControlModel::model(), &RateControlModel::Model::systemPressureChanged, this,
                                     &SystemPressureProvider::modelSystemPressureChanged));
    SV_ASSERT(okay);
    modelSystemPressureChanged(RateControlModel::model().systemPressure());
}

void SystemPressureProvider::modelSystemPressureChanged(double pressure)
{
    const double shown = pressure < kZeroBelow ? 0.0 : pressure;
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
