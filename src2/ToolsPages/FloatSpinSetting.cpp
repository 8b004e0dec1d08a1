/*
 * Small helpers for editors on settings pages: one builds a spin box from a setting, two change a
 * box's value without its signals, and one centres an editor in a row.
 */
#include "ToolsPages/FloatSpinSetting.h"

#include "ConfigSettings/SettingsValueRange.h"
#include "Widgets/SettingWidgets.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace ToolsViewWidgets
{

SettingDoubleSpinBox* makeDoubleSpinBox(const ConfigSettings::SettingsValueRangeFloat* setting, const QString& suffix)
{
    auto* box = new SettingDoubleSpinBox(nullptr);
    // Decimals come before range and value because the box rounds both to them; the range comes
    // before the value, which would otherwise be clamped to the default range.
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setRange(setting->minimum(), setting->maximum());
    box->setValue(setting->value());
    box->setSuffix(suffix);
    return box;
}

void showQuietly(QDoubleSpinBox* box, double value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

void showQuietly(QSpinBox* box, int value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

QHBoxLayout* centredEditorRow(QWidget* editor)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(editor, 3);
    row->addStretch(1);
    return row;
}

} // namespace ToolsViewWidgets
