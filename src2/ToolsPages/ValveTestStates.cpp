/*
 * Passes a valve test state on to the shared ToolsServices instance as a plain int.
 */
#include "ToolsPages/ValveTestStates.h"

#include "ToolsPages/ToolsServices.h"

namespace ToolsViewWidgets
{

void sendValveTest(EValveTestStates state)
{
    ToolsServices::instance().sendValveTest(static_cast<int>(state));
}

} // namespace ToolsViewWidgets
