/*
 * Builds the tip pages in dependency order, each handed the page whose signal it listens to, so
 * series must exist before capacity and capacity before presets.
 */
#include "ToolsPages/ToolsViewConfigTip.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigTip_Capacity.h"
#include "ToolsPages/ToolsViewConfigTip_Presets.h"
#include "ToolsPages/ToolsViewConfigTip_Series.h"

namespace ToolsViewWidgets
{

ToolsViewConfigTip::ToolsViewConfigTip(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* series = new ToolsViewConfigTip_Series(nullptr);
    auto* capacity = new ToolsViewConfigTip_Capacity(series, nullptr);
    auto* presets = new ToolsViewConfigTip_Presets(capacity, nullptr);
    // addPage stands left of && in the lines below, so a failed add does not skip the later ones.
    bool pageAdded = addPage(presets, PresetsPageId);
    pageAdded = addPage(series, SeriesPageId) && pageAdded;
    pageAdded = addPage(capacity, CapacityPageId) && pageAdded;
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

ToolsViewConfigTip::~ToolsViewConfigTip() = default;

} // namespace ToolsViewWidgets
