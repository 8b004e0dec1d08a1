#include "ToolsPages/ToolsViewConfigAutoSteer_MaxDuty.h"

#include "ConfigSettings/AutoSteerSettings.h"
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

ToolsViewConfigAutoSteer_MaxDuty::ToolsViewConfigAutoSteer_MaxDuty(QWidget* parent, SettingDoubleSpinBox* editor)
    : ToolsViewConfigAutoSteer_ValveTest(parent, centredEditorRow(editor)), m_maxDutySpinBox(editor)
{
    using Page = ToolsViewConfigAutoSteer_MaxDuty;
    bool okay =
        static_cast<bool>(connect(m_maxDutySpinBox, &QDoubleSpinBox::valueChanged, this, &Page::maxDutyChanged));
    okay = okay &&
           connect(ConfigSettings::AutoSteer::maxDuty(),
                   qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed), this, &Page::updateMaxDuty);
    SV_ASSERT(okay);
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
    showQuietly(m_maxDutySpinBox, ConfigSettings::AutoSteer::maxDuty()->value());
}

} // namespace ToolsViewWidgets
