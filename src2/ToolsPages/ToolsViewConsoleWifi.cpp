/*
 * Builds the two WiFi pages and stacks them. The connection page is created first because the
 * status page takes a pointer to it, although the status page is added first and has the lower id.
 */
#include "ToolsPages/ToolsViewConsoleWifi.h"

#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConsoleWifi_Connection.h"
#include "ToolsPages/ToolsViewConsoleWifi_Status.h"

namespace ToolsViewWidgets
{

ToolsViewConsoleWifi::ToolsViewConsoleWifi(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent)
{
    auto* connection = new ToolsViewConsoleWifi_Connection(nullptr);
    auto* status = new ToolsViewConsoleWifi_Status(connection, nullptr);
    bool pageAdded = addPage(status, StatusPage);
    pageAdded = pageAdded && addPage(connection, ConnectionPage);
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

} // namespace ToolsViewWidgets
