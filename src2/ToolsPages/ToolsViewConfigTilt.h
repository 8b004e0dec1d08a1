// The tilt correction area: one page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigTilt : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConfigTilt(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
    ~ToolsViewConfigTilt() override;
};
} // namespace ToolsViewWidgets
