/*
 * Builds three rows for the pressure sensor: its maximum rating, the low alarm and the high alarm.
 * The rows share one keypad, which the page owns, and each is tied to its own setting. The alarm
 * rows also get a check that compares a new value with the other limit and gives an error text if
 * the two would meet or cross. Row numbers 0 to 2 double as the help ids that showHelp switches
 * on.
 */
#include "ToolsPages/ToolsViewConfigSensors_PressureSensor.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewConfigSensors_PressureSensor::ToolsViewConfigSensors_PressureSensor(QWidget* parent)
    : ToolsViewPageSettingGrid(parent), m_keypad(std::make_unique<NumericKeypadWidget>(QString(), true, nullptr))
{
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    // The checks below copy these pointers and read the limit only when they run, so they see a
    // value changed in the meantime. The setting objects must therefore outlive the rows.
    auto* low = ConfigSettings::VorraDevice::pressureAlarmLow();
    auto* high = ConfigSettings::VorraDevice::pressureAlarmHigh();

    m_maxPressure = new NumericSettingRow(0, NumericSetting::of(ConfigSettings::VorraDevice::maxPressure()),
                                          UnitKind::Pressure, m_keypad.get(), this);
    m_pressureAlarmLow = new NumericSettingRow(1, NumericSetting::of(low), UnitKind::Pressure, m_keypad.get(), this);
    m_pressureAlarmHigh = new NumericSettingRow(2, NumericSetting::of(high), UnitKind::Pressure, m_keypad.get(), this);
    // A null string means the value fits; otherwise the text says why not. The comparison is
    // strict: with the high limit at 6, a low limit of 5.9 passes and 6 is refused.
    m_pressureAlarmLow->setCheck(
        [this, high](double value)
        {
            return high->value() > value
                       ? QString()
                       : tr("Low Pressure Alarm value may not exceed the High Pressure Alarm value!", "error message");
        });
    // The mirror of the check above, so the order of entry matters. To go from limits of 2 and 6
    // to 7 and 9, the high one has to be set first, since 7 is refused as the low limit while the
    // high one is still 6.
    m_pressureAlarmHigh->setCheck(
        [this, low](double value)
        {
            return low->value() < value
                       ? QString()
                       : tr("High Pressure Alarm value may not be lower than the Low Pressure Alarm value!",
                            "error message");
        });

    int row = 0;
    // The order here gives the grid rows and agrees with the ids passed to the rows above.
    for (NumericSettingRow* r : {m_maxPressure, m_pressureAlarmLow, m_pressureAlarmHigh})
    {
        r->setDecimals(1, 0);
        svCheckConnected(connect(r->helpButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewConfigSensors_PressureSensor::showHelp));
        r->addToGrid(m_gridLayout, row++);
    }
    retranslate();
}

// Placed here because deleting the keypad needs its complete type, which the header does not
// include.
ToolsViewConfigSensors_PressureSensor::~ToolsViewConfigSensors_PressureSensor() = default;

QString ToolsViewConfigSensors_PressureSensor::title() const
{
    return tr("Pressure Sensor", "pathway text");
}

void ToolsViewConfigSensors_PressureSensor::retranslate()
{
    m_maxPressure->setTexts(tr("Maximum Pressure Rating", "setting label"),
                            tr("Maximum Pressure Rating (%1)", "keyboard header. %1 will be the units"));
    m_pressureAlarmLow->setTexts(tr("Low Pressure Alarm", "setting label"),
                                 tr("Low Pressure Alarm (%1)", "keyboard header. %1 will be the units"));
    m_pressureAlarmHigh->setTexts(tr("High Pressure Alarm", "setting label"),
                                  tr("High Pressure Alarm (%1)", "keyboard header. %1 will be the units"));
}

// The units are read at each call, so the text fits the present setting. The rating's text names
// no range and so does not go through withRange, unlike the two alarm texts.
void ToolsViewConfigSensors_PressureSensor::showHelp(int which)
{
    const bool metric = ConfigSettings::Culture::metric()->value();
    QString header;
    QString text;
    switch (which)
    {
    case 0:
        header = tr("Maximum Pressure Rating", "definition header");
        text = tr("Sets the maximum pressure rating of the pressure sensor as recommended by the manufacturer.",
                  "definition");
        break;
    case 1:
        header = tr("Low Pressure Alarm", "definition header");
        text = m_pressureAlarmLow->withRange(
            metric ? tr("Sets the low pressure point at which the alarm will sound. Range is %L1 through %L2 bar.",
                        "definition")
                   : tr("Sets the low pressure point at which the alarm will sound. Range is %L1 through %L2 psi.",
                        "definition"));
        break;
    case 2:
        header = tr("High Pressure Alarm", "definition header");
        text = m_pressureAlarmHigh->withRange(
            metric ? tr("Sets the high pressure point at which the alarm will sound. Range is %L1 through %L2 bar.",
                        "definition")
                   : tr("Sets the high pressure point at which the alarm will sound. Range is %L1 through %L2 psi.",
                        "definition"));
        break;
    default:
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
