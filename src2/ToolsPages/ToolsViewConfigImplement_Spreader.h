// A spreader: how its sections are described (the console's own way from a spread offset, or
// the manufacturer's start and stop figures), the distances of that description, and with a
// section module the overlap, the delays and the ways to the per-section lists.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include "Guidance/CSwathManager.h"

#include <memory>

class NumericKeypadWidget;
class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class NumericSettingRow;
struct NumericSetting;

class ToolsViewConfigImplement_Spreader : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    // The rows top to bottom; each row's help topic is its number.
    enum Rows
    {
        SetupTypeRow = 0,
        DispersalDistanceRow = 1,
        StartDistanceRow = 2,
        StopDistanceRow = 3,
        StartOffsetsRow = 4,
        StopOffsetsRow = 5,
        OverlapRow = 6,
        DelayOnRow = 7,
        DelayOffRow = 8,
        SpreadBacksetRow = 9,
        SectionOffsetsRow = 10,
        SectionLengthsRow = 11,
        SpreadLengthRow = 12,
        RowCount = 13
    };

    explicit ToolsViewConfigImplement_Spreader(QWidget* parent);
    ~ToolsViewConfigImplement_Spreader() override;
    QString title() const override;

    SettingComboBox* setupTypeCombo() const { return m_setupType; }
    SettingComboBox* overlapCombo() const { return m_overlap; }
    // The caption of a row and its control.
    SettingHelpButton* rowHelp(int row) const { return m_help[row]; }
    QWidget* rowControl(int row) const { return m_control[row]; }
    // The value rows; null for the others.
    NumericSettingRow* valueRow(int row) const;
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }

protected slots:
    void retranslate() override;
    void jobStateChanged(bool active) override;

private slots:
    void showSubPage(int which);
    void pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice);
    void updateSetupType();
    void setupTypeChanged(int value);
    void updateDistToDispersalMechanism();
    void updateStartDistanceValue();
    void updateStopDistanceValue();
    void showHelp(int which);
    void updateDelayOnValue();
    void updateDelayOffValue();
    void changeOverlap(CSwathManager::EOverlapMode mode);
    void overlapChanged(int value);
    void updateSpreadBackset();
    void updateSpreadLength();

private:
    NumericSettingRow* makeValueRow(int row, const NumericSetting& setting, bool length);
    QuenmarkPushButton* makeSubPageButton(int row, int page);

    std::unique_ptr<NumericKeypadWidget> m_keypad;
    SettingHelpButton* m_help[RowCount];
    QWidget* m_control[RowCount];
    SettingComboBox* m_setupType;
    SettingComboBox* m_overlap;
    NumericSettingRow* m_dispersal;
    NumericSettingRow* m_startDistance;
    NumericSettingRow* m_stopDistance;
    NumericSettingRow* m_delayOn;
    NumericSettingRow* m_delayOff;
    NumericSettingRow* m_spreadBackset;
    NumericSettingRow* m_spreadLength;
};
} // namespace ToolsViewWidgets
