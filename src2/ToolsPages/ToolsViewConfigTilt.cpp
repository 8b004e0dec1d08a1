/*
 * Sets up the tilt correction area with its single page at index 0, then resets the page stack to
 * retreat through history.
 */
#include "ToolsPages/ToolsViewConfigTilt.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigTilt_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConfigTilt::ToolsViewConfigTilt(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConfigTilt_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

ToolsViewConfigTilt::~ToolsViewConfigTilt() = default;

} // namespace ToolsViewWidgets
