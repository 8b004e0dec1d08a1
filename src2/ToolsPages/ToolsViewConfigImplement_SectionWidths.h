// The width of every section of the boom, one at a time, with the resulting total above the list.
// No entry may bring the total below the narrowest guidance width.
#pragma once

#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"

class QLabel;

namespace ToolsViewWidgets
{
class ToolsViewConfigImplement_SectionWidths : public ToolsViewConfigImplement_SectionList
{
    Q_OBJECT

public:
    explicit ToolsViewConfigImplement_SectionWidths(QWidget* parent);
    QString title() const override;

    QLabel* totalLabel() const { return m_total; }

protected slots:
    void retranslate() override;

private slots:
    void editSectionWidth();
    void commitSectionWidth(double value);

private:
    NumericSetting sectionSetting(int index) const override;
    // In US units the sections read in inches unless the implement is a spreader.
    DisplayUnit unit() const override;
    QString keypadTitle(int row, const QString& abbreviation) const override;
    bool rowLocked(int index, int count) const override;
    QString refusal(int row, double stored) const override;
    void updateWidthLabel();

    QLabel* m_total;
};
} // namespace ToolsViewWidgets
