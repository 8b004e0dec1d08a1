/*
 * Sets up the sensors area with its menu page and the pressure sensor page, then resets the page
 * stack.
 */
#include "ToolsPages/ToolsViewConfigSensors.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigSensors_MainPage.h"
#include "ToolsPages/ToolsViewConfigSensors_PressureSensor.h"

namespace ToolsViewWidgets
{

ToolsViewConfigSensors::ToolsViewConfigSensors(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* mainPage = new ToolsViewConfigSensors_MainPage(nullptr);
    auto* pressurePage = new ToolsViewConfigSensors_PressureSensor(nullptr);
    bool pageAdded = addPage(mainPage, 0);
    SV_ASSERT(pageAdded);
    // The menu's button passes its id, 1, to showPageIn, so this index and that id must stay
    // equal.
    pageAdded = addPage(pressurePage, 1);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
