/*
 * Fills the about area with its single page, then resets the stack so that it starts from that
 * page.
 */
#include "ToolsPages/ToolsViewConsoleAbout.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleAbout_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleAbout::ToolsViewConsoleAbout(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    // Added outside the assertion, so the call never depends on it.
    const bool pageAdded = addPage(new ToolsViewConsoleAbout_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
