// The nozzle tip area: the droplet size monitor with its tip presets first, then the pages that
// pick a tip by series and capacity.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigTip : public ToolsViewBase
{
    Q_OBJECT

public:
    enum PageIds
    {
        PresetsPageId = 0,
        SeriesPageId = 1,
        CapacityPageId = 2
    };

    ToolsViewConfigTip(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
    ~ToolsViewConfigTip() override;
};
} // namespace ToolsViewWidgets
