// A straight implement: every section on one line across the machine, that line in front of or
// behind the GPS antenna.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_LinearBoom.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_Straight : public ToolsViewConfigImplement_LinearBoom
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_Straight(QWidget* parent);
    QString title() const override;

private:
    QString directionCaption() const override;
    QString distanceCaption() const override;
    QString distanceKeypadTitle() const override;
    bool pageHelp(int which, QString* header, QString* text) const override;
};
} // namespace ToolsViewWidgets
