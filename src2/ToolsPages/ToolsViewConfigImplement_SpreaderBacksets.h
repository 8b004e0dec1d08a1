// The section offsets of a spreader set up by the console: how far behind section 1's line
// each section starts. Section 1 is that line, so its row is greyed.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_SpreaderBacksets : public ToolsViewConfigImplement_SectionList
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_SpreaderBacksets(QWidget* parent);
    QString title() const override;

private slots:
    void editStartOffset();
    void commitSpreaderBackset(double value);

private:
    NumericSetting sectionSetting(int index) const override;
    DisplayUnit unit() const override;
    QString keypadTitle(int row, const QString& abbreviation) const override;
    bool rowLocked(int index, int count) const override;
};
} // namespace ToolsViewWidgets
