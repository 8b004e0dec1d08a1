/*
 * Fills the culture area with its single page, then resets the stack so that it starts from that
 * page.
 */
#include "ToolsPages/ToolsViewConsoleCulture.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleCulture_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleCulture::ToolsViewConsoleCulture(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConsoleCulture_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
