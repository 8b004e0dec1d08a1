/*
 * Builds the display area as a stack with a single page under id 0, and resets the stack once that
 * page is in.
 */
#include "ToolsPages/ToolsViewConsoleDisplay.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleDisplay_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleDisplay::ToolsViewConsoleDisplay(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConsoleDisplay_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
