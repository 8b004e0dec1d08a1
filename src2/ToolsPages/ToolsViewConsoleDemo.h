// The demo mode area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleDemo : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConsoleDemo(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
