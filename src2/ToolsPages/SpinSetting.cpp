/*
 * Builds a spin box from a setting, with the range set before the value so that the box's earlier
 * limits cannot clip it.
 */
#include "ToolsPages/SpinSetting.h"

#include "ConfigSettings/SettingsValueRange.h"
#include "Widgets/SettingWidgets.h"

namespace ToolsViewWidgets
{

SettingSpinBox* makeSpinBox(const ConfigSettings::SettingsValueRangeInt* setting, const QString& suffix)
{
    auto* box = new SettingSpinBox(nullptr);
    box->setRange(setting->minimum(), setting->maximum());
    box->setValue(setting->value());
    box->setSuffix(suffix);
    return box;
}

} // namespace ToolsViewWidgets
