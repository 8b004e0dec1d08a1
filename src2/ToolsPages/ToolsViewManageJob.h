// The job data area: a main page leading to the transfer page and the manage page, which in turn
// leads to the copy page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewManageJob : public ToolsViewBase
{
    Q_OBJECT

public:
    enum Pages
    {
        MainPage = 0,
        TransferPage = 1,
        ManagePage = 2,
        CopyPage = 3
    };

    ToolsViewManageJob(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
