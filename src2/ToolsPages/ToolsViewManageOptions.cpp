/*
 * Fills the container with its single page, under id 0, and then resets the page stack.
 */
#include "ToolsPages/ToolsViewManageOptions.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageOptions_Page1.h"

namespace ToolsViewWidgets
{

ToolsViewManageOptions::ToolsViewManageOptions(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    // Kept outside the assert, so adding the page does not depend on the macro evaluating its
    // argument.
    const bool pageAdded = addPage(new ToolsViewManageOptions_Page1(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
