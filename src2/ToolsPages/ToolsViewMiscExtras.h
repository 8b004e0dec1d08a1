// The extras area: a calculator and a units converter.
#pragma once

#include "ToolsPages/ToolsViewBase.h"

namespace ToolsViewWidgets
{
class ToolsViewMiscExtras : public ToolsViewBase
{
    Q_OBJECT

public:
    enum PageId
    {
        MainPage = 0,
        UnitsConverterPage = 1
    };

    ToolsViewMiscExtras(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);
};
} // namespace ToolsViewWidgets
