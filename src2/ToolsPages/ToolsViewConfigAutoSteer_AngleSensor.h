// The steering angle sensor: whether the controller uses it, and the way to its two calibrations,
// which are offered only while the sensor is in use.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_AngleSensor : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_AngleSensor(QWidget* parent);
    QString title() const override;

    SettingHelpButton* helpButton() const { return m_help; }
    SettingComboBox* useSensorComboBox() const { return m_useSensor; }
    QuenmarkPushButton* calibrationButton() const { return m_calibration; }
    QuenmarkPushButton* onLineCalibrationButton() const { return m_onLineCalibration; }

protected slots:
    void jobStateChanged(bool jobActive) override;

private slots:
    void retranslate() override;
    void populateEnableAngleSensorCombo();
    void enableAngleSensorChanged(int index);
    void useAngleSensorChanged(bool use);
    void showEnableAngleSensorHelpText();
    void showSubPage(int id);

private:
    SettingHelpButton* m_help;
    SettingComboBox* m_useSensor;
    QuenmarkPushButton* m_calibration;
    QuenmarkPushButton* m_onLineCalibration;
};
} // namespace ToolsViewWidgets
