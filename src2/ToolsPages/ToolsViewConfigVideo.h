// The video area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigVideo : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConfigVideo(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
