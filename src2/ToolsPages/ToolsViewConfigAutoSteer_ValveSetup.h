// The steering valve: its type and PWM frequency, and the three duty-cycle limits, which are only
// shown here and adjusted on the duty-cycle test pages while the valve is driven.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class NumericKeypadWidget;
class SettingComboBox;
class SettingHelpButton;
class SettingLabel;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_ValveSetup : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_ValveSetup(QWidget* parent);
    // Defined out of line because NumericKeypadWidget is only forward declared here, and
    // destroying the unique_ptr needs its full definition.
    ~ToolsViewConfigAutoSteer_ValveSetup() override;
    QString title() const override;

    // The page keeps ownership, so callers must not delete the keypad or hold the pointer beyond
    // the page's life. It is null whenever m_keypad holds nothing.
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }
    SettingHelpButton* helpButton(int row) const;
    SettingComboBox* valveTypeComboBox() const { return m_valveTypeCombo; }
    SettingLabel* frequencyLabel() const { return m_frequencyLabel; }
    SettingLabel* minDutyLeftLabel() const { return m_minDutyLeftLabel; }
    SettingLabel* minDutyRightLabel() const { return m_minDutyRightLabel; }
    SettingLabel* maxDutyLabel() const { return m_maxDutyLabel; }

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void populateValveTypeCombo();
    void editFreq();
    void commitFreq(double value);
    void updateFreqLabel();
    void updateMinDutyLeftLabel();
    void updateMinDutyRightLabel();
    void updateMaxDutyLabel();
    void updateValveFrequency();
    void valveTypeChanged(int index);
    void showHelp(int which);
    void showMinDutyPage();
    void showMaxDutyPage();

private:
    // The one member here that owns its object through a smart pointer; the widget pointers below
    // are plain and have no deleter of their own.
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    // None of these pointers has a default initializer, so the constructor has to set each one
    // before an accessor or an update slot can read it.
    SettingHelpButton* m_valveTypeHelp;
    SettingComboBox* m_valveTypeCombo;
    SettingHelpButton* m_frequencyHelp;
    SettingLabel* m_frequencyLabel;
    SettingHelpButton* m_minDutyLeftHelp;
    SettingLabel* m_minDutyLeftLabel;
    SettingHelpButton* m_minDutyRightHelp;
    SettingLabel* m_minDutyRightLabel;
    SettingHelpButton* m_maxDutyHelp;
    SettingLabel* m_maxDutyLabel;
};
} // namespace ToolsViewWidgets
