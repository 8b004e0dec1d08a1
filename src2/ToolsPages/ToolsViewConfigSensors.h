// The sensors area: a menu page and the system pressure sensor page.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigSensors : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewConfigSensors(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
