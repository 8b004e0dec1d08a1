// The implement area: the machine and implement on the main page, and behind it the pages of
// each implement type and of the per-section values.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement : public ToolsViewBase
{
    Q_OBJECT

public:
    // The ids pages open each other by.
    enum Pages
    {
        MainPage = 0,
        SectionWidthsPage = 1,
        StraightPage = 2,
        SpreaderPage = 3,
        SpreaderBacksetsPage = 4,
        SpreaderLengthsPage = 5,
        SpreaderStartOffsetsPage = 6,
        SpreaderStopOffsetsPage = 7,
        StaggeredPage = 8,
        StaggeredOffsetsPage = 9
    };

    ToolsViewConfigImplement(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
