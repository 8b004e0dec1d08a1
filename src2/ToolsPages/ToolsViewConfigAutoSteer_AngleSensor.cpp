/*
 * Lets the operator switch the steering angle sensor on or off and opens its two calibration
 * pages. The choice writes straight to the stored setting, and the setting's change signal then
 * drives the page: it refreshes the choice and enables or disables the calibration buttons.
 * Changes made elsewhere therefore show up here by the same path. A running job locks the choice,
 * while the two buttons follow the setting alone.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensor.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/JobLock.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewConfigAutoSteer_AngleSensor::ToolsViewConfigAutoSteer_AngleSensor(QWidget* parent)
    : ToolsViewPageSettingGrid(parent)
{
    using Page = ToolsViewConfigAutoSteer_AngleSensor;
    // The text stays empty here because retranslate() sets it at the end of the constructor and
    // again whenever it runs.
    m_help = new SettingHelpButton(0, QString(), nullptr);
    svCheckConnected(
        connect(m_help, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showEnableAngleSensorHelpText));
    m_useSensor = new SettingComboBox(nullptr);
    // The target page's id serves as the button's own id. takeAction hands it to showSubPage, so
    // one slot serves both buttons and needs no lookup.
    m_calibration = new QuenmarkPushButton(ToolsViewConfigAutoSteer::AngleSensorCalibrationId, nullptr);
    m_onLineCalibration = new QuenmarkPushButton(ToolsViewConfigAutoSteer::AngleSensorOffsetAdjustId, nullptr);
    for (QuenmarkPushButton* button : {m_calibration, m_onLineCalibration})
    {
        button->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, &Page::showSubPage));
    }

    m_gridLayout->addWidget(m_help, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_useSensor, 0, 2);
    // Both calibration buttons span columns 1 and 2, which centres them under the help button and
    // the choice together.
    m_gridLayout->addWidget(m_calibration, 1, 1, 1, 2, Qt::AlignHCenter);
    m_gridLayout->addWidget(m_onLineCalibration, 2, 1, 1, 2, Qt::AlignHCenter);

    auto* useSensor = ConfigSettings::AutoSteer::useAngleSensor();
    // The buttons follow the stored setting and not the combo box, so a change from any source
    // enables or disables them.
    svCheckConnected(connect(useSensor, qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &Page::useAngleSensorChanged));
    // The choice must show what is stored, or the operator could not switch a profile's sensor off.
    svCheckConnected(connect(useSensor, qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &Page::populateEnableAngleSensorCombo));
    // The signal reports changes only, so the state at the time of building has to be applied by
    // hand.
    useAngleSensorChanged(useSensor->value());
    // Built while a job runs, the choice starts locked as it would after the job began.
    JobLock::lockDuringJob(this, {m_useSensor}, ToolsServices::instance().jobActive());
    // Fills the combo box as well as the captions, so it must come after the widgets have been
    // created.
    retranslate();
}

QString ToolsViewConfigAutoSteer_AngleSensor::title() const
{
    return tr("Steering Angle Sensor", "pathway text");
}

void ToolsViewConfigAutoSteer_AngleSensor::jobStateChanged(bool jobActive)
{
    // Only the choice is locked. The calibration buttons are not in the list and stay as
    // useAngleSensorChanged() left them.
    JobLock::lockDuringJob(this, {m_useSensor}, jobActive);
}

void ToolsViewConfigAutoSteer_AngleSensor::retranslate()
{
    m_help->setText(tr("Steering Angle Sensor", "setting label"));
    m_calibration->setText(tr("Steering Angle Sensor Calibration", "button text"));
    m_onLineCalibration->setText(tr("On Line Calibration", "button text"));
    // The entries of the choice are translated texts too, so a change of language has to rebuild
    // them.
    populateEnableAngleSensorCombo();
}

void ToolsViewConfigAutoSteer_AngleSensor::populateEnableAngleSensorCombo()
{
    // Each entry carries the bool it stands for as item data, and the stored value is passed along
    // as the one to show. The change handler goes in with them, because the constructor makes no
    // connection for it.
    const bool okay =
        refillChoice(m_useSensor, {{tr("Enabled", "setting choice"), true}, {tr("Disabled", "setting choice"), false}},
                     ConfigSettings::AutoSteer::useAngleSensor()->value(), this,
                     &ToolsViewConfigAutoSteer_AngleSensor::enableAngleSensorChanged);
    SV_ASSERT(okay);
}

void ToolsViewConfigAutoSteer_AngleSensor::enableAngleSensorChanged(int index)
{
    // The value comes from the item data and not from the index or the text, so neither the order
    // of the entries nor the language affects what is stored.
    ConfigSettings::AutoSteer::useAngleSensor()->setValue(m_useSensor->itemData(index).toBool());
}

void ToolsViewConfigAutoSteer_AngleSensor::useAngleSensorChanged(bool use)
{
    m_calibration->setEnabled(use);
    m_onLineCalibration->setEnabled(use);
}

void ToolsViewConfigAutoSteer_AngleSensor::showEnableAngleSensorHelpText()
{
    ToolsServices::instance().showInformation(
        tr("Steering Angle Sensor", "definition header"),
        tr("When a Steering Angle Sensor is present, Angle Sensor can be enabled/disabled. When \"Enabled\" is "
           "selected, calibration options will be available.",
           "definition"));
}

void ToolsViewConfigAutoSteer_AngleSensor::showSubPage(int id)
{
    showPageIn<ToolsViewConfigAutoSteer>(id);
}

} // namespace ToolsViewWidgets
