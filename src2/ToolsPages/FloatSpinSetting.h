// A spin box over a float setting: the setting's range and value, one decimal, steps of a tenth.
// The page connects its own writer. Showing a later value of the setting goes through
// showQuietly, so the box's rounding to one decimal is never written back.
#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;
class SettingDoubleSpinBox;
class QSpinBox;
class QDoubleSpinBox;

namespace ConfigSettings
{
class SettingsValueRangeFloat;
}

namespace ToolsViewWidgets
{
SettingDoubleSpinBox* makeDoubleSpinBox(const ConfigSettings::SettingsValueRangeFloat* setting, const QString& suffix);
void showQuietly(QDoubleSpinBox* box, double value);
void showQuietly(QSpinBox* box, int value);
// The editor in the middle of a row, three times as wide as either side.
QHBoxLayout* centredEditorRow(QWidget* editor);
} // namespace ToolsViewWidgets
