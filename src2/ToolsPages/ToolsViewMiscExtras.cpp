/*
 * Registers the two extras pages under their PageId numbers and starts the area on its first page.
 */
#include "ToolsPages/ToolsViewMiscExtras.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewMiscExtras_MainPage.h"
#include "ToolsPages/ToolsViewMiscExtras_UnitsConverter.h"

namespace ToolsViewWidgets
{

ToolsViewMiscExtras::ToolsViewMiscExtras(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    bool pageAdded = addPage(new ToolsViewMiscExtras_MainPage(nullptr), MainPage);
    // Skipped when the first add failed, so the one assertion covers both pages.
    pageAdded = pageAdded && addPage(new ToolsViewMiscExtras_UnitsConverter(nullptr), UnitsConverterPage);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
