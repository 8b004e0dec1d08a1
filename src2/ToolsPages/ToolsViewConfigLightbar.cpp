/*
 * Sets up the light bar area by adding its single page at index 0 and then resetting the page
 * stack to retreat through history.
 */
#include "ToolsPages/ToolsViewConfigLightbar.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigLightbar_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConfigLightbar::ToolsViewConfigLightbar(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConfigLightbar_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
