#include "Controllers/TiltController.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Model/FieldModelPosition.h"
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
