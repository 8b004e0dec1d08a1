// The system pressure sensor: its full-scale rating and the two alarm limits, shown in bar or
// psi. The limits are kept apart: the low one always below the high one.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class NumericKeypadWidget;

namespace ToolsViewWidgets
{
class NumericSettingRow;

class ToolsViewConfigSensors_PressureSensor : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigSensors_PressureSensor(QWidget* parent);
    ~ToolsViewConfigSensors_PressureSensor() override;
    QString title() const override;

    NumericKeypadWidget* keypad() const { return m_keypad.get(); }
    NumericSettingRow* maxPressureRow() const { return m_maxPressure; }
    NumericSettingRow* pressureAlarmLowRow() const { return m_pressureAlarmLow; }
    NumericSettingRow* pressureAlarmHighRow() const { return m_pressureAlarmHigh; }

private slots:
    void retranslate() override;
    void showHelp(int which);

private:
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    NumericSettingRow* m_maxPressure;
    NumericSettingRow* m_pressureAlarmLow;
    NumericSettingRow* m_pressureAlarmHigh;
};
} // namespace ToolsViewWidgets
