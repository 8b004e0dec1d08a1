// The machine settings area: a main page leading to the transfer of profiles between the stores
// and to the management of the internal profiles.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewManageVehicle : public ToolsViewBase
{
    Q_OBJECT

public:
    enum Pages
    {
        MainPage = 0,
        TransferPage = 1,
        ManagePage = 2
    };

    ToolsViewManageVehicle(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
