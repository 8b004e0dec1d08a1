// What the straight and the staggered implement pages share: where the boom (or section 1) lies
// from the GPS antenna, and, with a section module, the overlap and the switching delays of
// automatic section control. Each page works on its own settings group.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include "Guidance/CSwathManager.h"

#include <memory>

class NumericKeypadWidget;
class SettingComboBox;
class SettingHelpButton;

namespace ConfigSettings
{
class SettingsValueBool;
class SettingsValueRangeDouble;
class SettingsValueRangeFloat;
class SettingsValueEnumCSwathManagerEOverlapMode;
} // namespace ConfigSettings

namespace ToolsViewWidgets
{
class NumericSettingRow;

class ToolsViewConfigImplement_LinearBoom : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    struct Settings
    {
        ConfigSettings::SettingsValueBool* behindAntenna;
        ConfigSettings::SettingsValueRangeFloat* backset;
        ConfigSettings::SettingsValueEnumCSwathManagerEOverlapMode* overlapMode;
        ConfigSettings::SettingsValueRangeDouble* delayOn;
        ConfigSettings::SettingsValueRangeDouble* delayOff;
    };

    ~ToolsViewConfigImplement_LinearBoom() override;

    SettingComboBox* directionCombo() const { return m_direction; }
    SettingComboBox* overlapCombo() const { return m_overlap; }
    NumericSettingRow* distanceRow() const { return m_distance; }
    NumericSettingRow* delayOnRow() const { return m_delayOn; }
    NumericSettingRow* delayOffRow() const { return m_delayOff; }
    SettingHelpButton* directionHelp() const { return m_directionHelp; }
    SettingHelpButton* overlapHelp() const { return m_overlapHelp; }
    NumericKeypadWidget* keypad() const { return m_keypad.get(); }

protected slots:
    void retranslate() override;
    void jobStateChanged(bool active) override;
    virtual void pvaProbeFinished(bool haveDevice, bool haveCompatibleDevice);

private slots:
    void updateDelayOnValue();
    void updateDelayOffValue();
    void changeOverlap(CSwathManager::EOverlapMode mode);
    void overlapChanged(int value);
    void updateDistToBoomValue();
    void populateDirToBoomCombo();
    void dirToBoomChanged(int value);
    void showHelp(int which);

protected:
    enum HelpTopics
    {
        OverlapHelp = 0,
        DelayOnHelp = 1,
        DelayOffHelp = 2,
        DirectionHelp = 3,
        DistanceHelp = 4,
        FirstOwnHelp = 5
    };

    ToolsViewConfigImplement_LinearBoom(QWidget* parent, const Settings& settings);
    // Run last by each page's constructor, once its own rows exist.
    void finishConstruction();
    // Connects a page's own help button to the help pop-up.
    void connectHelp(SettingHelpButton* button);

    // The texts that differ between the pages. The distance keypad title holds %1 for the unit.
    virtual QString directionCaption() const = 0;
    virtual QString distanceCaption() const = 0;
    virtual QString distanceKeypadTitle() const = 0;
    // Topics from DirectionHelp on; false for a topic the page does not have.
    virtual bool pageHelp(int which, QString* header, QString* text) const = 0;
    // The distance help's range placeholders filled in the shown unit.
    QString withDistanceRange(const QString& text) const;

private:
    Settings m_settings;
    std::unique_ptr<NumericKeypadWidget> m_keypad;
    SettingHelpButton* m_overlapHelp;
    SettingComboBox* m_overlap;
    NumericSettingRow* m_delayOn;
    NumericSettingRow* m_delayOff;
    SettingHelpButton* m_directionHelp;
    SettingComboBox* m_direction;
    NumericSettingRow* m_distance;
};
} // namespace ToolsViewWidgets
