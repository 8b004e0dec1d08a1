/*
 * Creates the two GPS pages and registers them under their ids before resetting the page stack.
 */
#include "ToolsPages/ToolsViewConfigGps.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigGps_MainPage.h"
#include "ToolsPages/ToolsViewConfigGps_ProgramGps.h"

namespace ToolsViewWidgets
{

ToolsViewConfigGps::ToolsViewConfigGps(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* mainPage = new ToolsViewConfigGps_MainPage(nullptr);
    auto* programPage = new ToolsViewConfigGps_ProgramGps(nullptr);
    bool pageAdded = addPage(mainPage, MainPageId);
    // addPage stands to the left of && so that the second page is still added when the first one
    // failed.
    pageAdded = addPage(programPage, ProgramGpsPageId) && pageAdded;
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

ToolsViewConfigGps::~ToolsViewConfigGps() = default;

} // namespace ToolsViewWidgets
