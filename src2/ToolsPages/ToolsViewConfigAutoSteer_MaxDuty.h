// The timed valve test with the maximum duty cycle above it, so the limit can be set while the
// valve is driven. Every step of the editor is written at once.
#pragma once

#include "ToolsPages/ToolsViewConfigAutoSteer_ValveTest.h"

class SettingDoubleSpinBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_MaxDuty : public ToolsViewConfigAutoSteer_ValveTest
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_MaxDuty(QWidget* parent);
    QString title() const override;

    SettingDoubleSpinBox* maxDutySpinBox() const { return m_maxDutySpinBox; }

private slots:
    void maxDutyChanged(double value);
    void updateMaxDuty();

private:
    ToolsViewConfigAutoSteer_MaxDuty(QWidget* parent, SettingDoubleSpinBox* editor);

    SettingDoubleSpinBox* m_maxDutySpinBox;
};
} // namespace ToolsViewWidgets
