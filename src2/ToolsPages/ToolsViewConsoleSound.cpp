/*
 * Builds the audio volume area as a stack with a single page under id 0, and resets the stack once
 * that page is in.
 */
#include "ToolsPages/ToolsViewConsoleSound.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleSound_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleSound::ToolsViewConsoleSound(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConsoleSound_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
