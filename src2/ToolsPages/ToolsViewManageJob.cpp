/*
 * Builds the four job pages and registers each under its number from the Pages enum, which the
 * pages use to move between each other.
 */
#include "ToolsPages/ToolsViewManageJob.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageJob_Data.h"
#include "ToolsPages/ToolsViewManageJob_DataCopy.h"
#include "ToolsPages/ToolsViewManageJob_MainPage.h"
#include "ToolsPages/ToolsViewManageJob_Transfer.h"

namespace ToolsViewWidgets
{

ToolsViewManageJob::ToolsViewManageJob(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* mainPage = new ToolsViewManageJob_MainPage(nullptr);
    auto* transferPage = new ToolsViewManageJob_Transfer(nullptr);
    auto* copyPage = new ToolsViewManageJob_DataCopy(nullptr);
    // Takes the copy page's pointer, so that page must exist first, although it is added last.
    auto* managePage = new ToolsViewManageJob_Data(copyPage, nullptr);
    bool pageAdded = addPage(mainPage, MainPage);
    // After one failed addPage the rest are skipped, and the assert below reports it.
    pageAdded = pageAdded && addPage(transferPage, TransferPage);
    pageAdded = pageAdded && addPage(managePage, ManagePage);
    pageAdded = pageAdded && addPage(copyPage, CopyPage);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
