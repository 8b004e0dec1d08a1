// The display area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleDisplay : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConsoleDisplay(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
