// The light bar area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigLightbar : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConfigLightbar(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
