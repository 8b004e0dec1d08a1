/*
 * Shows the valve type, frequency and duty cycles, and offers a way to change each. The type is
 * chosen in a combo and the frequency typed on a keypad, while touching a duty-cycle label opens
 * the page that edits it. Values are read from the settings, whose changed signals refresh the
 * labels, so edits made on those other pages appear here too. The row numbers tie the help
 * buttons, the grid and the help texts together.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveSetup.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Hardware/CantrelTypes.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ValveTestStates.h"

#include <QGridLayout>
#include <QHideEvent>

#include <algorithm>
#include <cmath>

namespace ToolsViewWidgets
{
namespace
{
// These numbers serve as help button ids, as indexes into the array in helpButton and as cases in
// showHelp. They must also match the order of the rows table in the constructor, which decides the
// grid position.
enum Rows
{
    ValveTypeRow = 0,
    FrequencyRow = 1,
    MinDutyLeftRow = 2,
    MinDutyRightRow = 3,
    MaxDutyRow = 4
};

QString dutyText(float value)
{
    return QStringLiteral("%L1%").arg(static_cast<double>(value), 0, 'g', 6);
}
} // namespace

// Connects the widgets, lays them out in pairs and fills in the texts before it connects the
// settings. That first fill is needed because the changed signals report only what happens
// afterwards.
ToolsViewConfigAutoSteer_ValveSetup::ToolsViewConfigAutoSteer_ValveSetup(QWidget* parent)
    : ToolsViewPageSettingGrid(parent)
{
    using Page = ToolsViewConfigAutoSteer_ValveSetup;
    const auto helpClicked = qOverload<int>(&QuenmarkPushButton::takeAction);
    const auto labelTouched = &SettingLabel::takeAction;

    m_valveTypeHelp = new SettingHelpButton(ValveTypeRow, QString(), nullptr);
    svCheckConnected(connect(m_valveTypeHelp, helpClicked, this, &Page::showHelp));
    m_valveTypeCombo = new SettingComboBox(nullptr);
    m_frequencyHelp = new SettingHelpButton(FrequencyRow, QString(), nullptr);
    svCheckConnected(connect(m_frequencyHelp, helpClicked, this, &Page::showHelp));
    m_frequencyLabel = new SettingLabel(nullptr);
    svCheckConnected(connect(m_frequencyLabel, labelTouched, this, &Page::editFreq));
    // The keypad has no parent widget to delete it, so the page owns it through the smart pointer.
    // It is created once and shown again for each edit.
    m_keypad = std::make_unique<NumericKeypadWidget>(QString(), true, nullptr);
    m_keypad->resize(Quenmark::Common::pageSizeWithSideBar());
    svCheckConnected(connect(m_keypad.get(), &NumericKeypadWidget::commitValue, this, &Page::commitFreq));
    m_minDutyLeftHelp = new SettingHelpButton(MinDutyLeftRow, QString(), nullptr);
    svCheckConnected(connect(m_minDutyLeftHelp, helpClicked, this, &Page::showHelp));
    m_minDutyLeftLabel = new SettingLabel(nullptr);
    svCheckConnected(connect(m_minDutyLeftLabel, labelTouched, this, &Page::showMinDutyPage));
    m_minDutyRightHelp = new SettingHelpButton(MinDutyRightRow, QString(), nullptr);
    svCheckConnected(connect(m_minDutyRightHelp, helpClicked, this, &Page::showHelp));
    m_minDutyRightLabel = new SettingLabel(nullptr);
    svCheckConnected(connect(m_minDutyRightLabel, labelTouched, this, &Page::showMinDutyPage));
    m_maxDutyHelp = new SettingHelpButton(MaxDutyRow, QString(), nullptr);
    svCheckConnected(connect(m_maxDutyHelp, helpClicked, this, &Page::showHelp));
    m_maxDutyLabel = new SettingLabel(nullptr);
    svCheckConnected(connect(m_maxDutyLabel, labelTouched, this, &Page::showMaxDutyPage));

    // The order here sets the grid row through the counter below and must follow Rows. Otherwise a
    // help button would sit on a different row from the one its id names.
    const std::pair<SettingHelpButton*, QWidget*> rows[] = {
        {m_valveTypeHelp, m_valveTypeCombo},     {m_frequencyHelp, m_frequencyLabel},
        {m_minDutyLeftHelp, m_minDutyLeftLabel}, {m_minDutyRightHelp, m_minDutyRightLabel},
        {m_maxDutyHelp, m_maxDutyLabel},
    };
    int row = 0;
    for (const auto& [help, value] : rows)
    {
        m_gridLayout->addWidget(help, row, 1, Qt::AlignLeft);
        m_gridLayout->addWidget(value, row, 2);
        ++row;
    }

    retranslate();

    const auto floatChanged = qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed);
    svCheckConnected(connect(ConfigSettings::AutoSteer::valveType(),
                             qOverload<EScmValveTypes_t>(&ConfigSettings::SettingsValueEnumEScmValveTypes_t::changed),
                             this, &Page::populateValveTypeCombo));
    svCheckConnected(connect(ConfigSettings::AutoSteer::valveFrequency(),
                             qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed), this,
                             &Page::updateValveFrequency));
    svCheckConnected(connect(ConfigSettings::AutoSteer::maxDuty(), floatChanged, this, &Page::updateMaxDutyLabel));
    svCheckConnected(
        connect(ConfigSettings::AutoSteer::minDutyLeft(), floatChanged, this, &Page::updateMinDutyLeftLabel));
    svCheckConnected(
        connect(ConfigSettings::AutoSteer::minDutyRight(), floatChanged, this, &Page::updateMinDutyRightLabel));
}

// Defined here, where NumericKeypadWidget is a complete type, as the smart pointer needs in order
// to delete the keypad.
ToolsViewConfigAutoSteer_ValveSetup::~ToolsViewConfigAutoSteer_ValveSetup() = default;

QString ToolsViewConfigAutoSteer_ValveSetup::title() const
{
    return tr("Valve Setup", "pathway text");
}

// The row must be from 0 to 4, and the array must keep the order of Rows: row 3, for instance,
// gives the help button for the minimum right duty cycle.
SettingHelpButton* ToolsViewConfigAutoSteer_ValveSetup::helpButton(int row) const
{
    SettingHelpButton* const buttons[] = {m_valveTypeHelp, m_frequencyHelp, m_minDutyLeftHelp, m_minDutyRightHelp,
                                          m_maxDutyHelp};
    SV_ASSERT(row >= ValveTypeRow && row <= MaxDutyRow);
    return buttons[row];
}

void ToolsViewConfigAutoSteer_ValveSetup::hideEvent(QHideEvent* event)
{
    ToolsViewPageSettingGrid::hideEvent(event);
    // A test started from a duty-cycle page must not outlive the way back through this page.
    if (!event->spontaneous())
        sendValveTest(ValveTestOff);
}

// Refreshes the values as well as the captions, since the hertz text and the combo entries are
// translated and the numbers follow the locale.
void ToolsViewConfigAutoSteer_ValveSetup::retranslate()
{
    m_valveTypeHelp->setText(tr("Valve Type", "setting label"));
    m_frequencyHelp->setText(tr("Valve Frequency", "setting label"));
    updateFreqLabel();
    m_minDutyLeftHelp->setText(tr("Minimum Left Duty Cycle", "setting label"));
    updateMinDutyLeftLabel();
    m_minDutyRightHelp->setText(tr("Minimum Right Duty Cycle", "setting label"));
    updateMinDutyRightLabel();
    m_maxDutyHelp->setText(tr("Maximum Duty Cycle", "setting label"));
    updateMaxDutyLabel();
    populateValveTypeCombo();
}

// The item data holds the enum value, so the order of the list is free and valveTypeChanged can
// cast straight back. The entry that matches the stored type is the one to select.
void ToolsViewConfigAutoSteer_ValveSetup::populateValveTypeCombo()
{
    const bool okay = refillChoice(m_valveTypeCombo,
                                   {
                                       {tr("Standard/PWM", "valve type"), static_cast<int>(StandardValve)},
                                       {tr("Standard Voltage", "valve type"), static_cast<int>(AnalogValve)},
                                       {tr("Reversed Voltage", "valve type"), static_cast<int>(AnalogValveReversed)},
                                       {tr("One-Wire PWM", "valve type"), static_cast<int>(OneSignalPulsed)},
                                       {tr("OxenVale", "valve type"), static_cast<int>(OxenValeValve)},
                                   },
                                   static_cast<int>(ConfigSettings::AutoSteer::valveType()->value()), this,
                                   &ToolsViewConfigAutoSteer_ValveSetup::valveTypeChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigAutoSteer_ValveSetup::editFreq()
{
    const auto* frequency = ConfigSettings::AutoSteer::valveFrequency();
    // Drops the keypad's earlier connections to this page, including the one made in the
    // constructor, before connecting again. Without this each opening would add a connection:
    // after the third there would be four, and one commit would run commitFreq four times.
    m_keypad->disconnect(this);
    svCheckConnected(connect(m_keypad.get(), &NumericKeypadWidget::commitValue, this,
                             &ToolsViewConfigAutoSteer_ValveSetup::commitFreq));
    m_keypad->setValue(frequency->value(), false);
    // The range is a tenth wider than the setting at both ends, so the exact limits lie well
    // inside it. Limits of 1 and 100, for example, give the keypad 0.9 to 100.1. commitFreq has to
    // bring the result back within the real limits.
    m_keypad->setRange(frequency->minimum() - 0.1, frequency->maximum() + 0.1, tr("Hertz", "units"));
    m_keypad->setTitle(tr("Valve Frequency (Hz)", "keyboard header"));
    m_keypad->show();
}

void ToolsViewConfigAutoSteer_ValveSetup::commitFreq(double value)
{
    auto* frequency = ConfigSettings::AutoSteer::valveFrequency();
    // The keypad lets a tenth past either end through; cut to whole hertz, 0.9 would become 0 Hz,
    // which the setting refuses.
    const int hertz = std::clamp(static_cast<int>(std::trunc(value)), frequency->minimum(), frequency->maximum());
    frequency->setValue(hertz);
    // Refreshes the label directly, so it shows the stored figure without depending on the changed
    // signal.
    updateFreqLabel();
}

void ToolsViewConfigAutoSteer_ValveSetup::updateFreqLabel()
{
    m_frequencyLabel->setText(
        tr("%L1 Hz", "valve frequency").arg(ConfigSettings::AutoSteer::valveFrequency()->value()));
}

// Reads the setting afresh and takes no value from the signal, so the same method serves
// retranslate and the changed signal. The other two duty-cycle labels work alike.
void ToolsViewConfigAutoSteer_ValveSetup::updateMinDutyLeftLabel()
{
    m_minDutyLeftLabel->setText(dutyText(ConfigSettings::AutoSteer::minDutyLeft()->value()));
}

void ToolsViewConfigAutoSteer_ValveSetup::updateMinDutyRightLabel()
{
    m_minDutyRightLabel->setText(dutyText(ConfigSettings::AutoSteer::minDutyRight()->value()));
}

void ToolsViewConfigAutoSteer_ValveSetup::updateMaxDutyLabel()
{
    m_maxDutyLabel->setText(dutyText(ConfigSettings::AutoSteer::maxDuty()->value()));
}

void ToolsViewConfigAutoSteer_ValveSetup::updateValveFrequency()
{
    updateFreqLabel();
}

void ToolsViewConfigAutoSteer_ValveSetup::valveTypeChanged(int index)
{
    const auto type = static_cast<EScmValveTypes_t>(m_valveTypeCombo->itemData(index).toInt());
    ConfigSettings::AutoSteer::valveType()->setValue(type);
    ToolsServices::instance().playConfirmation();
}

// The argument is the id of the help button pressed, which is its row number. An id outside Rows
// returns before the information call, so no empty help text is shown.
void ToolsViewConfigAutoSteer_ValveSetup::showHelp(int which)
{
    QString header;
    QString text;
    switch (which)
    {
    case ValveTypeRow:
        header = tr("Valve Type", "definition header");
        text = tr("Selects the type of AutoSteer steering valve or actuator that is being used.\n\nRefer to valve or "
                  "actuator installation manual for details.",
                  "definition");
        break;
    // The braces give the local pointer a scope of its own; without them the later case labels
    // would jump past its initialisation, which C++ does not allow.
    case FrequencyRow:
    {
        const auto* frequency = ConfigSettings::AutoSteer::valveFrequency();
        header = tr("Valve Frequency", "definition header");
        // Each arg call fills the lowest-numbered marker left, so the minimum must be given before
        // the maximum.
        text = tr("Adjusts the frequency of the AutoSteer steering valve or actuator. Range is %L1 through %L2 "
                  "Hertz.\n\nNon-Proportional 1-15 Hz: Typical 2 Hz.\nProportional: Refer to valve or actuator "
                  "installation manual.\nOxenVale: 100 Hz.",
                  "definition")
                   .arg(frequency->minimum())
                   .arg(frequency->maximum());
        break;
    }
    case MinDutyLeftRow:
        header = tr("Minimum Left Duty Cycle", "definition header");
        text = tr("This value adjusts the minimum amount of drive required to steer the vehicle to the left.",
                  "definition");
        break;
    case MinDutyRightRow:
        header = tr("Minimum Right Duty Cycle", "definition header");
        text = tr("This value adjusts the minimum amount of drive required to steer the vehicle to the right.",
                  "definition");
        break;
    case MaxDutyRow:
        header = tr("Maximum Duty Cycle", "definition header");
        text = tr("This value adjusts the maximum amount of drive required to steer the vehicle.", "definition");
        break;
    default:
        return;
    }
    ToolsServices::instance().showInformation(header, text);
}

// Both minimum labels lead here, because one page edits the left and right values together.
void ToolsViewConfigAutoSteer_ValveSetup::showMinDutyPage()
{
    showPageIn<ToolsViewConfigAutoSteer>(ToolsViewConfigAutoSteer::MinDutyId);
}

void ToolsViewConfigAutoSteer_ValveSetup::showMaxDutyPage()
{
    showPageIn<ToolsViewConfigAutoSteer>(ToolsViewConfigAutoSteer::MaxDutyId);
}

} // namespace ToolsViewWidgets
