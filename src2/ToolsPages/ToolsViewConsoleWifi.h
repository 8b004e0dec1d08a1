// The WiFi area: the status page with the access points in range, and the page that asks for
// what joining the chosen one needs.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleWifi : public ToolsViewBase
{
    Q_OBJECT

public:
    enum PageId
    {
        StatusPage = 0,
        ConnectionPage = 1
    };

    ToolsViewConsoleWifi(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
