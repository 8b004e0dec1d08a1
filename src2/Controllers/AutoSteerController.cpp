/*
 * Clears the model's reverse state on each status report from the steering provider and passes
 * operator requests on to that provider or its engine. Only the status path needs an instance; the
 * static functions fetch the provider at each call and keep no state.
 */
#include "Controllers/AutoSteerController.h"

#include "HardwareQt/AutoSteerProvider.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

AutoSteerController::AutoSteerController() : QObject(nullptr)
{
    svCheckConnected(connect(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged, this,
                             &AutoSteerController::handleStatus));
}

// The mask is ignored, so the report serves purely as a trigger.
void AutoSteerController::handleStatus(CantrelProtocol::ULStatusMask)
{
    // The controller's reverse flag is not trusted: the model always drives forwards.
    FieldApplicationModel::positionPart().setVehicleInReverse(false);
}

void AutoSteerController::sendValveTest(int state)
{
    VaxmorModules::autoSteer()->sendValveTest(state);
}

void AutoSteerController::sendSteerAngleCalibration(bool start)
{
    // The engine takes a number: 1 for start true, 0 for false.
    VaxmorModules::autoSteer()->engine().bSteerAngleCalibration(start ? 1 : 0);
}

void AutoSteerController::sendSteerAngleAdjust(bool start)
{
    VaxmorModules::autoSteer()->engine().bSteerAngleAdjust(start ? 1 : 0);
}

bool AutoSteerController::steerAngleCalibrationPerformed()
{
    return VaxmorModules::autoSteer()->engine().bGetSasCalPerformed();
}

bool AutoSteerController::fieldLevelAllowed()
{
    // True while the bit is clear, so a set bit means not allowed.
    return VaxmorModules::autoSteer()->engine().bStatusBit12Clear();
}

void AutoSteerController::sendTiltLevel(int step)
{
    VaxmorModules::autoSteer()->sendTiltLevel(step);
}
