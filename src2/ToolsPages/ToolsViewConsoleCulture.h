// The culture area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConsoleCulture : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConsoleCulture(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
