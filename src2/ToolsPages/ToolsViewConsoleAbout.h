// The about area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleAbout : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConsoleAbout(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
