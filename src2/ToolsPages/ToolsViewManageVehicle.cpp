/*
 * Builds the stack of three pages, each registered under its number from the Pages enum, and then
 * resets the stack.
 */
#include "ToolsPages/ToolsViewManageVehicle.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageVehicle_Data.h"
#include "ToolsPages/ToolsViewManageVehicle_MainPage.h"
#include "ToolsPages/ToolsViewManageVehicle_Transfer.h"

namespace ToolsViewWidgets
{

ToolsViewManageVehicle::ToolsViewManageVehicle(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    bool pageAdded = addPage(new ToolsViewManageVehicle_MainPage(nullptr), MainPage);
    // addPage stands left of && so that it runs even when an earlier page failed.
    pageAdded = addPage(new ToolsViewManageVehicle_Transfer(nullptr), TransferPage) && pageAdded;
    pageAdded = addPage(new ToolsViewManageVehicle_Data(nullptr), ManagePage) && pageAdded;
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
