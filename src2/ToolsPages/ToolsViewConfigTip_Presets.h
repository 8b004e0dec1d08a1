// The droplet size monitor on or off (on only after its agreement is accepted), the current tip
// and five tip presets, each made the current tip with one touch or refilled through the series
// and capacity pages.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <QList>

#include <memory>

class CPopupQuery;
class QButtonGroup;
class QLabel;
class QuenmarkPushButton;
class SettingComboBox;

namespace ToolsViewWidgets
{
class ToolsViewConfigTip_Capacity;

// The settings are the lasting record of the tips; the members here are widgets, a copy of the
// preset indexes and the row being changed.
class ToolsViewConfigTip_Presets : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    // Rows, button ids and preset settings all run from 0 to kPresets - 1. The help texts spell
    // out "five", so they must change along with it.
    static constexpr int kPresets = 5;

    ToolsViewConfigTip_Presets(ToolsViewConfigTip_Capacity* capacityPage, QWidget* parent);
    ~ToolsViewConfigTip_Presets() override;
    QString title() const override;

    // Rows count from 0, so the last valid one is kPresets - 1; this holds for the next two
    // accessors as well.
    QuenmarkPushButton* presetCaption(int row) const { return m_presetCaptions.at(row); }
    QuenmarkPushButton* presetButton(int row) const { return m_presetButtons.at(row); }
    QuenmarkPushButton* changeButton(int row) const { return m_changeButtons.at(row); }
    QuenmarkPushButton* currentTipCaption() const { return m_currentTipCaption; }
    QLabel* currentTipLabel() const { return m_currentTipLabel; }
    QuenmarkPushButton* dsmCaption() const { return m_dsmCaption; }
    SettingComboBox* enableDsmCombo() const { return m_enableDsmCombo; }
    // Catalogue indexes by row, -1 where a preset is empty.
    const QList<int>& presetTips() const { return m_presetTips; }

private slots:
    void retranslate() override;
    void populateEnableDsmCombo();
    void showHelp(int which);
    void presetSelected(int which);
    void changePreset(int which);
    void eulaResponseReceived(CPopupQuery* query, int response);
    void enableControls();
    // Takes the combo index, not a flag.
    void showEula(int state);
    void tipChanged(int index);

private:
    void loadPresets();
    void updatePresetButtons();
    void updateCurrentTip();

    QList<QuenmarkPushButton*> m_presetCaptions;
    // The group has no parent, so it is owned here; it does not own its buttons.
    std::unique_ptr<QButtonGroup> m_presetGroup;
    QList<QuenmarkPushButton*> m_presetButtons;
    QList<QuenmarkPushButton*> m_changeButtons;
    QList<int> m_presetTips;
    QuenmarkPushButton* m_currentTipCaption = nullptr;
    QLabel* m_currentTipLabel = nullptr;
    // Set by changePreset and read by tipChanged.
    int m_presetToChange = 0;
    QuenmarkPushButton* m_dsmCaption = nullptr;
    SettingComboBox* m_enableDsmCombo = nullptr;
};
} // namespace ToolsViewWidgets
