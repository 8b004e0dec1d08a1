/*
 * Gates the auto steer provider's tilt offsets before they reach the position part of the field
 * model. The enable setting is read once at construction and then followed through its changed
 * signal.
 */
#include "Controllers/TiltController.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

TiltController::TiltController() : QObject(nullptr), m_enabled(ConfigSettings::TiltCorrection::enable()->value())
{
    svCheckConnected(connect(ConfigSettings::TiltCorrection::enable(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &TiltController::handleTiltEnableChanged));
    svCheckConnected(connect(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::tiltChanged, this,
                             &TiltController::handleTiltChanged));
}

void TiltController::handleTiltEnableChanged(bool enabled)
{
    m_enabled = enabled;
    // Cleared at once: with the flag off handleTiltChanged() returns early, so the last correction
    // would otherwise stay in the model.
    if (!enabled)
        FieldApplicationModel::positionPart().setTiltCorrection(0.0, 0.0);
}

void TiltController::handleTiltChanged(double east, double north)
{
    if (!m_enabled)
        return;
    FieldModelPosition& position = FieldApplicationModel::positionPart();
    if (position.dGetSpeed() >= kMinSpeed)
        position.setTiltCorrection(east, north);
}
