/*
 * Lets the operator choose the type of steering wheel sensor. The combo carries the enum values as
 * item data; a choice is written to the setting at once and confirmed with a sound. The setting's
 * changed signal refills the combo, so a change made elsewhere shows up here as well.
 */
#include "ToolsPages/ToolsViewConfigAutoSteer_Options.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewConfigAutoSteer_Options::ToolsViewConfigAutoSteer_Options(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    // The button starts with an empty text, which retranslate fills in before the constructor
    // ends.
    m_help = new SettingHelpButton(0, QString(), nullptr);
    m_sensorType = new SettingComboBox(nullptr);
    m_gridLayout->addWidget(m_help, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_sensorType, 0, 2);

    svCheckConnected(connect(m_help, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigAutoSteer_Options::showHelp));
    svCheckConnected(connect(
        ConfigSettings::AutoSteer::steerWheelSensorType(),
        qOverload<ESteeringWheelSensorType_t>(&ConfigSettings::SettingsValueEnumESteeringWheelSensorType_t::changed),
        this, &ToolsViewConfigAutoSteer_Options::populateSteerWheelSensorTypeCombo));
    retranslate();
}

QString ToolsViewConfigAutoSteer_Options::title() const
{
    return tr("Options", "pathway text");
}

void ToolsViewConfigAutoSteer_Options::retranslate()
{
    m_help->setText(tr("Steering Wheel Sensor", "setting label"));
    populateSteerWheelSensorTypeCombo();
}

// Rebuilds the list from scratch, so it serves both a language change and a change of the setting.
// The entry whose data equals the stored type is the one to select; a type missing from the list
// has no entry to match.
void ToolsViewConfigAutoSteer_Options::populateSteerWheelSensorTypeCombo()
{
    const bool okay = refillChoice(m_sensorType,
                                   {{tr("Magnetic", "steering wheel sensor"), static_cast<int>(PulsedSensor)},
                                    {tr("Pressure Sensor", "steering wheel sensor"), static_cast<int>(DCSensor)}},
                                   static_cast<int>(ConfigSettings::AutoSteer::steerWheelSensorType()->value()), this,
                                   &ToolsViewConfigAutoSteer_Options::steerWheelSensorTypeChanged);
    SV_ASSERT(okay);
}

// Reads the type from the item's data, so entries can be reordered freely as long as each keeps
// its enum value.
void ToolsViewConfigAutoSteer_Options::steerWheelSensorTypeChanged(int index)
{
    const auto type = static_cast<ESteeringWheelSensorType_t>(m_sensorType->itemData(index).toInt());
    ConfigSettings::AutoSteer::steerWheelSensorType()->setValue(type);
    ToolsServices::instance().playConfirmation();
}

// The button's id is ignored, as this page has a single help text.
void ToolsViewConfigAutoSteer_Options::showHelp(int)
{
    ToolsServices::instance().showInformation(
        tr("Steering Wheel Sensor", "definition header"),
        tr("Selects the type of sensor being used to monitor the steering wheel.", "definition"));
}

} // namespace ToolsViewWidgets
