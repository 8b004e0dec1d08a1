// How far each section of a staggered implement lies behind section 1's line (ahead of it when
// negative). Section 1 is that line, so its row is greyed.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_StaggeredOffsets : public ToolsViewConfigImplement_SectionList
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_StaggeredOffsets(QWidget* parent);
    QString title() const override;

private slots:
    void editOffset();
    void commitOffset(double value);

private:
    NumericSetting sectionSetting(int index) const override;
    DisplayUnit unit() const override;
    QString keypadTitle(int row, const QString& abbreviation) const override;
    bool rowLocked(int index, int count) const override;
};
} // namespace ToolsViewWidgets
