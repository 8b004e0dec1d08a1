/*
 * Adds an editor for the maximum duty cycle to the valve test page it derives from. An edit goes
 * from the spin box to the setting, and a change of the setting comes back to the spin box.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_MaxDuty.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/FloatSpinSetting.h"

#include <QHBoxLayout>

namespace ToolsViewWidgets
{
ToolsViewConfigAutoSteer_MaxDuty::ToolsViewConfigAutoSteer_MaxDuty(QWidget* parent)
    : ToolsViewConfigAutoSteer_MaxDuty(parent, makeDoubleSpinBox(ConfigSettings::AutoSteer::maxDuty(), "%"))
{
}

// The base constructor needs the editor's row before any member here exists, so the public
// constructor makes the spin box first and passes it in.
ToolsViewConfigAutoSteer_MaxDuty::ToolsViewConfigAutoSteer_MaxDuty(QWidget* parent, SettingDoubleSpinBox* editor)
    : ToolsViewConfigAutoSteer_ValveTest(parent, centredEditorRow(editor)), m_maxDutySpinBox(editor)
{
    using Page = ToolsViewConfigAutoSteer_MaxDuty;
    svCheckConnected(connect(m_maxDutySpinBox, &QDoubleSpinBox::valueChanged, this, &Page::maxDutyChanged));
    svCheckConnected(connect(ConfigSettings::AutoSteer::maxDuty(),
                             qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                             &Page::updateMaxDuty));
}

QString ToolsViewConfigAutoSteer_MaxDuty::title() const
{
    return tr("Maximum Duty Cycle", "pathway text");
}

void ToolsViewConfigAutoSteer_MaxDuty::maxDutyChanged(double value)
{
    ConfigSettings::AutoSteer::maxDuty()->setValue(static_cast<float>(value));
}

void ToolsViewConfigAutoSteer_MaxDuty::updateMaxDuty()
{
    // A plain setValue would emit valueChanged and send the figure back through maxDutyChanged.
    showQuietly(m_maxDutySpinBox, ConfigSettings::AutoSteer::maxDuty()->value());
}

} // namespace ToolsViewWidgets
