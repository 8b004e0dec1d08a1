// The section start offsets of a spreader set up by its manufacturer's figures. The first
// and last sections are the reference, so their rows are greyed.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_SpreaderStartOffsets : public ToolsViewConfigImplement_SectionList
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_SpreaderStartOffsets(QWidget* parent);
    QString title() const override;

private slots:
    void editStartOffset();
    void commitSpreaderStartOffset(double value);

private:
    NumericSetting sectionSetting(int index) const override;
    DisplayUnit unit() const override;
    QString keypadTitle(int row, const QString& abbreviation) const override;
    bool rowLocked(int index, int count) const override;
};
} // namespace ToolsViewWidgets
