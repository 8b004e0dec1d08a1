// A setting row for one number: the caption (its help button) and the value in display units;
// touching the value opens the page's keypad over the setting's range, and an accepted entry is
// converted back and stored. Every page with numbers builds its rows from this.
#pragma once

#include "ToolsPages/DisplayUnits.h"

#include <QObject>
#include <QString>

#include <functional>

class NumericKeypadWidget;
class QGridLayout;
class SettingHelpButton;
class SettingLabel;

namespace ConfigSettings
{
class SettingsValueRangeDouble;
class SettingsValueRangeFloat;
} // namespace ConfigSettings

namespace ToolsViewWidgets
{
// A numeric setting as a row sees it, in stored units.
struct NumericSetting
{
    std::function<double()> value;
    std::function<double()> minimum;
    std::function<double()> maximum;
    std::function<bool(double)> store;

    static NumericSetting of(ConfigSettings::SettingsValueRangeFloat* setting);
    static NumericSetting of(ConfigSettings::SettingsValueRangeDouble* setting);
};

class NumericSettingRow : public QObject
{
    Q_OBJECT

public:
    // The keypad is the page's and outlives the row. The caption and value widgets have no parent
    // until addToGrid places them.
    NumericSettingRow(int helpId, NumericSetting setting, UnitKind unit, NumericKeypadWidget* keypad,
                      QObject* parent);

    SettingHelpButton* helpButton() const { return m_help; }
    SettingLabel* valueLabel() const { return m_label; }
    const NumericSetting& setting() const { return m_setting; }
    UnitKind unit() const { return m_unit; }

    // Decimals of the value label in metric and in US units.
    void setDecimals(int metric, int us);
    // The caption, and the keypad title with %1 for the unit abbreviation.
    void setTexts(const QString& caption, const QString& keypadTitle);
    // A check in stored units before the value is stored: a non-empty answer refuses the value
    // and is shown as an error.
    void setCheck(std::function<QString(double)> check) { m_check = std::move(check); }
    // Caption in column 1 (left-aligned), value from column 2 over valueColumns columns.
    void addToGrid(QGridLayout* grid, int row, int valueColumns = 1);

    // The help text's range: %L1 and %L2 become the setting's ends in display units.
    QString withRange(const QString& text) const;

signals:
    void committed(double stored);

public slots:
    void updateLabel();
    void edit();

private slots:
    void commit(double typed);

private:
    NumericSetting m_setting;
    UnitKind m_unit;
    NumericKeypadWidget* m_keypad;
    SettingHelpButton* m_help;
    SettingLabel* m_label;
    int m_metricDecimals = 2;
    int m_usDecimals = 2;
    QString m_keypadTitle;
    std::function<QString(double)> m_check;
};
} // namespace ToolsViewWidgets
