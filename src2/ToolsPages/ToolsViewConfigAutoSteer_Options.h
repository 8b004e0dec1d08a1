// Steering options: the kind of sensor that watches the steering wheel.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_Options : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_Options(QWidget* parent);
    QString title() const override;

    SettingHelpButton* helpButton() const { return m_help; }
    SettingComboBox* sensorTypeComboBox() const { return m_sensorType; }

private slots:
    void retranslate() override;
    // Called by retranslate and by the setting's changed signal, so it must be fit to run
    // repeatedly.
    void populateSteerWheelSensorTypeCombo();
    // The index is a position in the combo, not a sensor type; the type is in the item data at
    // that position.
    void steerWheelSensorTypeChanged(int index);
    void showHelp(int which);

private:
    SettingHelpButton* m_help;
    SettingComboBox* m_sensorType;
};
} // namespace ToolsViewWidgets
