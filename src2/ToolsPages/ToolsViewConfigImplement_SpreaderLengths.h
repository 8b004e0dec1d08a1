// The section lengths of a spreader set up by the console: how far along the ground each
// section spreads.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_SpreaderLengths : public ToolsViewConfigImplement_SectionList
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_SpreaderLengths(QWidget* parent);
    QString title() const override;

private slots:
    void editStartOffset();
    void commitSpreaderLength(double value);

private:
    NumericSetting sectionSetting(int index) const override;
    DisplayUnit unit() const override;
    QString keypadTitle(int row, const QString& abbreviation) const override;
    bool rowLocked(int index, int count) const override;
};
} // namespace ToolsViewWidgets
