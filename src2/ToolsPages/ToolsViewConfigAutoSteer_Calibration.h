// Steering response tuning: coarse and fine adjustment, deadband and lookahead, stepped with spin
// boxes. Every step is written at once; the steering controller follows the settings.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class SettingDoubleSpinBox;
class SettingHelpButton;
class SettingSpinBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigAutoSteer_Calibration : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigAutoSteer_Calibration(QWidget* parent);
    QString title() const override;

    // The controller's sensitivity is shown inverted as a deadband; values outside the table
    // fall to the narrowest deadband.
    static int deadbandForSensitivity(int sensitivity);
    static int sensitivityForDeadband(int deadband);

    SettingHelpButton* helpButton(int row) const { return m_help[row]; }
    SettingDoubleSpinBox* coarseSpinBox() const { return m_coarse; }
    SettingDoubleSpinBox* fineSpinBox() const { return m_fine; }
    SettingSpinBox* deadbandSpinBox() const { return m_deadband; }
    SettingDoubleSpinBox* lookAheadSpinBox() const { return m_lookAhead; }

private slots:
    void retranslate() override;
    void coarseAdjustChanged(double value);
    void fineAdjustChanged(double value);
    void deadBandChanged(int value);
    void lookAheadChanged(double value);
    void updateAggressiveness();
    void updateLookahead();
    void updateSensitivity();
    void updateValveGain();
    void showHelp(int which);

private:
    SettingHelpButton* m_help[4];
    SettingDoubleSpinBox* m_coarse;
    SettingDoubleSpinBox* m_fine;
    SettingSpinBox* m_deadband;
    SettingDoubleSpinBox* m_lookAhead;
};
} // namespace ToolsViewWidgets
