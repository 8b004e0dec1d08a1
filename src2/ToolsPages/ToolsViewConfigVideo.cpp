/*
 * Hosts the camera settings page as its single page, under id 0, and asserts that it was added.
 */
#include "ToolsPages/ToolsViewConfigVideo.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigVideo_MainPage.h"

namespace ToolsViewWidgets
{

ToolsViewConfigVideo::ToolsViewConfigVideo(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    const bool pageAdded = addPage(new ToolsViewConfigVideo_MainPage(nullptr), 0);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
