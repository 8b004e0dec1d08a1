// The data options area: one page, the job mode.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewManageOptions : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewManageOptions(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
