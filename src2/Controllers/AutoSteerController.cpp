#include "Controllers/AutoSteerController.h"

#include "HardwareQt/AutoSteerProvider.h"
#include "Model/FieldModelPosition.h"
#include "Tools/SvAssert.h"

AutoSteerController::AutoSteerController() : QObject(nullptr)
{
    if (!connect(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged, this,
                 &AutoSteerController::handleStatus))
        SV_FAIL("okay");
}

void AutoSteerController::handleStatus(CantrelProtocol::ULStatusMask)
{
    // The controller's reverse flag is not trusted: the model always drives forwards.
    FieldApplicationModel::positionPart().setVehicleInReverse(false);
}
