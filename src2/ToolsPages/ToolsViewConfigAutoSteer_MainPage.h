// The steering area's first page: steering on or off, and the buttons to its setup pages. The
// valve and option pages stay shut while a job runs; tuning and the angle sensor stay open.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class QuenmarkPushButton;
class SettingComboBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_MainPage : public ToolsViewPageButtonGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_MainPage(QWidget* parent);
    QString title() const override;

    QuenmarkPushButton* labelButton() const { return m_label; }
    SettingComboBox* enableComboBox() const { return m_enable; }
    QuenmarkPushButton* valveSetupButton() const { return m_valveSetup; }
    QuenmarkPushButton* valveTestButton() const { return m_valveTest; }
    QuenmarkPushButton* steeringSettingsButton() const { return m_steeringSettings; }
    QuenmarkPushButton* valveDiagnosticsButton() const { return m_valveDiagnostics; }
    QuenmarkPushButton* optionsButton() const { return m_options; }
    QuenmarkPushButton* angleSensorButton() const { return m_angleSensor; }

protected slots:
    void jobStateChanged(bool jobActive) override;

private slots:
    void retranslate() override;
    void enableChanged(int index);
    void showEnableHelpText();
    void updateButtonsState();
    void showSubPage(int id);
    void populateEnableCombo();

private:
    QuenmarkPushButton* m_label;
    SettingComboBox* m_enable;
    QuenmarkPushButton* m_valveSetup;
    QuenmarkPushButton* m_valveTest;
    QuenmarkPushButton* m_steeringSettings;
    QuenmarkPushButton* m_valveDiagnostics;
    QuenmarkPushButton* m_options;
    QuenmarkPushButton* m_angleSensor;
};
} // namespace ToolsViewWidgets
