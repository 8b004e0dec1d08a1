// The audio volume area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleSound : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConsoleSound(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
