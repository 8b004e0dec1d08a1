/*
 * Builds the demo area as a stack with a single page under id 0, and resets the stack once that
 * page is in.
 */
#include "ToolsPages/ToolsViewConsoleDemo.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleDemo_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleDemo::ToolsViewConsoleDemo(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConsoleDemo_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
