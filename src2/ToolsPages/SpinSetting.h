// A spin box over an integer setting: the setting's range and current value, with a suffix. The
// page connects its own writer; the box does not follow later changes of the setting.
#pragma once

#include <QString>

class SettingSpinBox;

namespace ConfigSettings
{
class SettingsValueRangeInt;
}

namespace ToolsViewWidgets
{
SettingSpinBox* makeSpinBox(const ConfigSettings::SettingsValueRangeInt* setting, const QString& suffix);
} // namespace ToolsViewWidgets
