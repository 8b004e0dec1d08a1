/*
 * Connects one numeric setting, its value label and a keypad shared with other rows. Touching the
 * label runs edit(), which claims the keypad and loads it with value, range and title in display
 * units. The keypad's commitValue leads to commit(), which converts the number back, runs the
 * optional check, stores it, redraws the label and emits committed. The setting is reached through
 * four functions, so the row works the same for float and double settings.
 */
#include "ToolsPages/NumericSettingRow.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

NumericSetting NumericSetting::of(ConfigSettings::SettingsValueRangeFloat* setting)
{
    // The functions hold the bare pointer and read the setting on each call, so later changes of
    // value or limits are seen, and the setting must outlive the row. The double is narrowed to
    // float when stored.
    return NumericSetting{[setting] { return static_cast<double>(setting->value()); },
                          [setting] { return static_cast<double>(setting->minimum()); },
                          [setting] { return static_cast<double>(setting->maximum()); },
                          [setting](double v) { return setting->setValue(static_cast<float>(v)); }};
}

NumericSetting NumericSetting::of(ConfigSettings::SettingsValueRangeDouble* setting)
{
    return NumericSetting{[setting] { return setting->value(); }, [setting] { return setting->minimum(); },
                          [setting] { return setting->maximum(); }, [setting](double v) { return setting->setValue(v); }};
}

NumericSettingRow::NumericSettingRow(int helpId, NumericSetting setting, UnitKind unit, NumericKeypadWidget* keypad,
                                     QObject* parent)
    : QObject(parent), m_setting(std::move(setting)), m_unit(unit), m_keypad(keypad),
      m_help(new SettingHelpButton(helpId, QString(), nullptr)), m_label(new SettingLabel(nullptr))
{
    svCheckConnected(connect(m_label, &SettingLabel::takeAction, this, &NumericSettingRow::edit));
    updateLabel();
}

void NumericSettingRow::setDecimals(int metric, int us)
{
    m_metricDecimals = metric;
    m_usDecimals = us;
    // The label was already filled by the constructor with the default two decimals, so it is
    // drawn again.
    updateLabel();
}

void NumericSettingRow::setTexts(const QString& caption, const QString& keypadTitle)
{
    m_help->setText(caption);
    m_keypadTitle = keypadTitle;
    updateLabel();
}

void NumericSettingRow::addToGrid(QGridLayout* grid, int row, int valueColumns)
{
    grid->addWidget(m_help, row, 1, Qt::AlignLeft);
    grid->addWidget(m_label, row, 2, 1, valueColumns);
}

QString NumericSettingRow::withRange(const QString& text) const
{
    const double factor = displayUnit(m_unit).factor;
    // The first arg() fills the lowest-numbered marker, so the minimum must come first. A range of
    // 0.5 to 10 m in feet gives 1.64042 and 32.8084.
    return text.arg(m_setting.minimum() * factor, 0, 'g', 6).arg(m_setting.maximum() * factor, 0, 'g', 6);
}

void NumericSettingRow::updateLabel()
{
    const bool metric = ConfigSettings::Culture::metric()->value();
    const DisplayUnit unit = displayUnit(m_unit, metric);
    const int decimals = metric ? m_metricDecimals : m_usDecimals;
    // A stored 2.5 m in US units is 8.2021 ft and reads "8.20 ft" with two decimals. The L in %L1
    // applies the locale's number format.
    m_label->setText(
        QStringLiteral("%L1 %2").arg(m_setting.value() * unit.factor, 0, 'f', decimals).arg(unit.abbreviation));
}

void NumericSettingRow::edit()
{
    // One keypad serves every row of the page: only this row hears the next entry.
    disconnect(m_keypad, &NumericKeypadWidget::commitValue, nullptr, nullptr);
    // The connection is made afresh on every edit; without the disconnect before it, a second edit
    // of this row would run commit() twice for one entry.
    svCheckConnected(connect(m_keypad, &NumericKeypadWidget::commitValue, this, &NumericSettingRow::commit));
    const DisplayUnit unit = displayUnit(m_unit);
    m_keypad->setValue(m_setting.value() * unit.factor, false);
    // The limits are read at each opening, so a range that has changed since the last edit
    // applies.
    const KeypadRange range = keypadRange(m_setting.minimum(), m_setting.maximum(), unit.factor);
    m_keypad->setRange(range.minimum, range.maximum, unit.word);
    m_keypad->setTitle(m_keypadTitle.arg(unit.abbreviation));
    m_keypad->show();
}

void NumericSettingRow::commit(double typed)
{
    const DisplayUnit unit = displayUnit(m_unit);
    const std::optional<double> stored =
        storedFromTyped(typed, unit.factor, m_setting.minimum(), m_setting.maximum());
    if (!stored)
        return; // the keypad's range keeps such values out
    if (m_check)
    {
        // The check receives the converted value, already pulled to a limit where needed, and a
        // refusal leaves both setting and label as they were.
        const QString refusal = m_check(*stored);
        if (!refusal.isEmpty())
        {
            ToolsServices::instance().showError(refusal);
            return;
        }
    }
    // If the setting does not take the value, the label stays and committed is not emitted.
    if (!m_setting.store(*stored))
        return;
    // The label reads the setting again, so it shows what was kept there, whereas the signal
    // carries the converted number.
    updateLabel();
    emit committed(*stored);
}

} // namespace ToolsViewWidgets
