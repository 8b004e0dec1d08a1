/*
 * Builds the implement area by creating its ten pages, registering each under its id from Pages,
 * and then resetting the page stack. The pages themselves hold the settings logic; this class only
 * assembles them.
 */
#include "ToolsPages/ToolsViewConfigImplement.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigImplement_SectionWidths.h"
#include "ToolsPages/ToolsViewConfigImplement_Spreader.h"
#include "ToolsPages/ToolsViewConfigImplement_SpreaderBacksets.h"
#include "ToolsPages/ToolsViewConfigImplement_SpreaderLengths.h"
#include "ToolsPages/ToolsViewConfigImplement_SpreaderStartOffsets.h"
#include "ToolsPages/ToolsViewConfigImplement_SpreaderStopOffsets.h"
#include "ToolsPages/ToolsViewConfigImplement_Staggered.h"
#include "ToolsPages/ToolsViewConfigImplement_StaggeredOffsets.h"
#include "ToolsPages/ToolsViewConfigImplement_Standard.h"
#include "ToolsPages/ToolsViewConfigImplement_Straight.h"

#include <utility>

namespace ToolsViewWidgets
{

ToolsViewConfigImplement::ToolsViewConfigImplement(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    // Each page is listed with its id, so the order of the entries does not decide which id a page
    // gets. A new page needs an entry here as well as an enum value, or its id leads nowhere.
    const std::pair<ToolsViewPageNew*, int> pages[] = {
        {new ToolsViewConfigImplement_Standard(nullptr), MainPage},
        {new ToolsViewConfigImplement_SectionWidths(nullptr), SectionWidthsPage},
        {new ToolsViewConfigImplement_Straight(nullptr), StraightPage},
        {new ToolsViewConfigImplement_Spreader(nullptr), SpreaderPage},
        {new ToolsViewConfigImplement_SpreaderBacksets(nullptr), SpreaderBacksetsPage},
        {new ToolsViewConfigImplement_SpreaderLengths(nullptr), SpreaderLengthsPage},
        {new ToolsViewConfigImplement_SpreaderStartOffsets(nullptr), SpreaderStartOffsetsPage},
        {new ToolsViewConfigImplement_SpreaderStopOffsets(nullptr), SpreaderStopOffsetsPage},
        {new ToolsViewConfigImplement_Staggered(nullptr), StaggeredPage},
        {new ToolsViewConfigImplement_StaggeredOffsets(nullptr), StaggeredOffsetsPage},
    };
    for (const auto& [page, id] : pages)
    {
        // Called outside the assertion, so the page is added even if a build leaves the
        // assertion's expression unevaluated.
        const bool pageAdded = addPage(page, id);
        SV_ASSERT(pageAdded);
    }
    // Runs after the loop, when all pages are registered.
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
