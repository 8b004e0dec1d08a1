// The GPS area: the configuration page and the receiver terminal behind it.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigGps : public ToolsViewBase
{
    Q_OBJECT

public:
    enum PageIds
    {
        MainPageId = 0,
        ProgramGpsPageId = 1
    };

    ToolsViewConfigGps(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
    ~ToolsViewConfigGps() override;
};
} // namespace ToolsViewWidgets
