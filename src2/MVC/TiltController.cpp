/*
 * Passes the tilt correction reported by the auto-steer provider on to the field model, as long as
 * the setting enables it and the speed is high enough.
 */
#include "MVC/TiltController.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Hardware/AutoSteerProvider.h"
#include "MVC/FieldApplicationModel.h"
#include "Tools/SvAssert.h"

TiltController::TiltController() : QObject(nullptr), m_enabled(ConfigSettings::TiltCorrection::enable()->value())
{
    bool okay = static_cast<bool>(connect(ConfigSettings::TiltCorrection::enable(), SIGNAL(changed(bool)), this,
                                          SLOT(handleTiltEnableChanged(bool))));
    SV_ASSERT(okay);
    okay = static_cast<bool>(connect(VaxmorModules::autoSteer(), SIGNAL(tiltChanged(double, double)), this,
                                     SLOT(handleTiltChanged(double, double))));
    SV_ASSERT(okay);
}

void TiltController::handleTiltEnableChanged(bool enabled)
{
    m_enabled = enabled;
    // Later tilt values are ignored once disabled, so without this reset the last correction would
    // stay in the model.
    if (!enabled)
        FieldApplicationModel::model().setTiltCorrection(0.0, 0.0);
}

void TiltController::handleTiltChanged(double east, double north)
{
    if (!m_enabled)
        return;
    FieldApplicationModel::Model& model = FieldApplicationModel::model();
    // Below the minimum speed the model keeps its previous correction.
    if (model.dGetSpeed() >= kMinSpeed)
        model.setTiltCorrection(east, north);
}
