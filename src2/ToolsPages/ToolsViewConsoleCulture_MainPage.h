// Units, language and local time zone. Building the page applies the stored zone to the system and
// to the program, so the zone holds from every start of the console on.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
class ToolsViewConsoleCulture_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleCulture_MainPage(QWidget* parent);
    QString title() const override;

    SettingComboBox* unitsCombo() const { return m_units; }
    SettingComboBox* languageCombo() const { return m_language; }
    SettingComboBox* timeZoneCombo() const { return m_timeZone; }
    SettingHelpButton* helpButton(int id) const;

    // Where the local-time link lives and what it points into.
    static QString localTimeLink();
    static QString zoneInfoFolder();

protected slots:
    void retranslate() override;

private slots:
    void unitsChanged(int index);
    void timeZoneChanged(int index);
    void changeLanguage(int index);
    void showHelp(int id);
    void aboutToChangeLanguage(int previous, int next);

private:
    void populateLanguageCombo();
    bool populateUnitsCombo();
    void populateTimeZoneCombo();

    SettingHelpButton* m_unitsHelp = nullptr;
    SettingComboBox* m_units = nullptr;
    SettingHelpButton* m_languageHelp = nullptr;
    SettingComboBox* m_language = nullptr;
    SettingHelpButton* m_timeZoneHelp = nullptr;
    SettingComboBox* m_timeZone = nullptr;
};
} // namespace ToolsViewWidgets
