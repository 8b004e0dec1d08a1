/*
 * Switches assisted steering on or off and opens the steering setup pages. The combo's item data,
 * not its position, carries the choice to the enable setting, and the setting's changed signal
 * feeds back into both the combo and the button states. Which buttons can be pressed is worked out
 * afresh from the enable setting and the job state, so no copy of either is kept here. Each page
 * button carries the id of the page it opens, and one slot serves them all.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_MainPage.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// The combo's item data: 0 switches steering on.
constexpr int kEnabledData = 0;
constexpr int kDisabledData = 1;
} // namespace

// Builds the widgets without texts or combo items; retranslate at the end supplies both. The
// button states are set once by hand, because the changed signals connected below report later
// changes and not the value that already stands.
ToolsViewConfigAutoSteer_MainPage::ToolsViewConfigAutoSteer_MainPage(QWidget* parent) : ToolsViewPageButtonGrid(parent)
{
    m_label = new QuenmarkPushButton(nullptr);
    m_label->setProperty("transparent", true);
    m_label->setMinimumHeight(Quenmark::Common::iconSize().height());
    svCheckConnected(connect(m_label, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigAutoSteer_MainPage::showEnableHelpText));
    m_enable = new SettingComboBox(nullptr);

    // Gives each button the page id that its takeAction(int) hands to showSubPage, so a further
    // page needs another id and button but no slot of its own.
    const auto pageButton = [this](int id)
    {
        auto* button = new QuenmarkPushButton(id, nullptr);
        button->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewConfigAutoSteer_MainPage::showSubPage));
        return button;
    };
    m_valveSetup = pageButton(ToolsViewConfigAutoSteer::ValveSetupId);
    m_valveTest = pageButton(ToolsViewConfigAutoSteer::ValveTestId);
    m_steeringSettings = pageButton(ToolsViewConfigAutoSteer::CalibrationId);
    m_valveDiagnostics = pageButton(ToolsViewConfigAutoSteer::ValveDiagnosticsId);
    m_options = pageButton(ToolsViewConfigAutoSteer::OptionsId);
    m_angleSensor = pageButton(ToolsViewConfigAutoSteer::AngleSensorId);

    updateButtonsState();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    top->addWidget(m_label);
    top->addWidget(m_enable);
    top->addStretch();
    // Row 0 spans both grid columns, and the stretches at either end keep the label and combo
    // centred above the two columns of buttons.
    m_gridLayout->addLayout(top, 0, 0, 1, 2);
    m_gridLayout->addWidget(m_valveSetup, 1, 0);
    m_gridLayout->addWidget(m_steeringSettings, 1, 1);
    m_gridLayout->addWidget(m_valveTest, 2, 0);
    m_gridLayout->addWidget(m_valveDiagnostics, 2, 1);
    m_gridLayout->addWidget(m_options, 3, 0);
    m_gridLayout->addWidget(m_angleSensor, 3, 1);

    svCheckConnected(connect(ConfigSettings::AutoSteer::enable(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewConfigAutoSteer_MainPage::populateEnableCombo));
    // A profile that switches steering off must shut the setup pages at once, not at the next job change.
    svCheckConnected(connect(ConfigSettings::AutoSteer::enable(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewConfigAutoSteer_MainPage::updateButtonsState));
    retranslate();
}

QString ToolsViewConfigAutoSteer_MainPage::title() const
{
    return tr("Assisted/Auto Steering", "pathway text");
}

// The argument goes unused: updateButtonsState asks ToolsServices for the job state itself, so
// every caller gets the same answer.
void ToolsViewConfigAutoSteer_MainPage::jobStateChanged(bool)
{
    updateButtonsState();
}

// The combo is refilled along with the labels because its item texts are translated too.
void ToolsViewConfigAutoSteer_MainPage::retranslate()
{
    m_label->setText(tr("Assisted/Auto Steering", "setting label"));
    m_valveSetup->setText(tr("Valve Setup", "button text"));
    m_valveTest->setText(tr("Valve Test", "button text"));
    m_steeringSettings->setText(tr("Steering Settings", "button text"));
    m_valveDiagnostics->setText(tr("Valve Diagnostics", "button text"));
    m_options->setText(tr("Options", "button text"));
    m_angleSensor->setText(tr("Steering Angle Sensor", "button text"));
    populateEnableCombo();
}

// Looks up the item's data, so the order of the combo entries may change without altering what is
// stored.
void ToolsViewConfigAutoSteer_MainPage::enableChanged(int index)
{
    ConfigSettings::AutoSteer::enable()->setValue(m_enable->itemData(index).toInt() == kEnabledData);
    ToolsServices::instance().playConfirmation();
    updateButtonsState();
}

void ToolsViewConfigAutoSteer_MainPage::showEnableHelpText()
{
    ToolsServices::instance().showInformation(
        tr("Assisted/Auto Steering", "definition header"),
        tr("When a Steering Control Module is present, Assisted/Auto Steering can be enabled/disabled.  When "
           "\"Enabled\" is selected, calibration and setup options will be available.",
           "definition"));
}

// Must run after a change to either the enable setting or the job state. With steering on and a
// job running, enabled is true and idle is false: the four valve and option buttons go dead while
// steering settings and angle sensor stay live. With steering off all six are dead.
void ToolsViewConfigAutoSteer_MainPage::updateButtonsState()
{
    const bool enabled = ConfigSettings::AutoSteer::enable()->value();
    const bool idle = !ToolsServices::instance().jobActive();
    // Valve and option changes would upset a running job; tuning is meant to happen while driving.
    for (QuenmarkPushButton* button : {m_valveSetup, m_valveTest, m_valveDiagnostics, m_options})
        button->setEnabled(enabled && idle);
    for (QuenmarkPushButton* button : {m_steeringSettings, m_angleSensor})
        button->setEnabled(enabled);
}

void ToolsViewConfigAutoSteer_MainPage::showSubPage(int id)
{
    showPageIn<ToolsViewConfigAutoSteer>(id);
}

void ToolsViewConfigAutoSteer_MainPage::populateEnableCombo()
{
    // The refill is called outside SV_ASSERT, so it takes place whatever the macro does with its
    // argument.
    const bool okay = refillChoice(
        m_enable, {{tr("Enabled", "setting choice"), kEnabledData}, {tr("Disabled", "setting choice"), kDisabledData}},
        ConfigSettings::AutoSteer::enable()->value() ? kEnabledData : kDisabledData, this,
        &ToolsViewConfigAutoSteer_MainPage::enableChanged);
    SV_ASSERT(okay);
}

} // namespace ToolsViewWidgets
