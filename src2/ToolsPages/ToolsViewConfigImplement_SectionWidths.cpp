/*
 * Edits the boom's section widths through the shared list and keeps a line with the total above
 * it. The base class asks the overrides here for a row's setting, unit, keypad title, lock and
 * refusal. An edit runs from the button through editRow and the keypad to commitRow, and
 * retranslate refreshes the total and the rows together. Widths are stored in metres and converted
 * for display.
 */
#include "ToolsPages/ToolsViewConfigImplement_SectionWidths.h"

#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

#include <QLabel>

namespace ToolsViewWidgets
{
namespace
{
bool spreader()
{
    return ConfigSettings::BoomCommon::boomType()->value() == AppliedPaths::SpreaderType;
}
} // namespace

ToolsViewConfigImplement_SectionWidths::ToolsViewConfigImplement_SectionWidths(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, true), m_total(new QLabel(nullptr))
{
    placeAboveList(m_total);
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_SectionWidths::editSectionWidth));
    // The first fill has to wait for this constructor: while the base constructor runs, virtual
    // calls do not reach the overrides of this class, and the total label does not exist yet.
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_SectionWidths::title() const
{
    return tr("Section Widths", "pathway text");
}

void ToolsViewConfigImplement_SectionWidths::retranslate()
{
    updateWidthLabel();
    populateList();
}

NumericSetting ToolsViewConfigImplement_SectionWidths::sectionSetting(int index) const
{
    return NumericSetting::of(ConfigSettings::BoomCommon::sectionWidth(index));
}

DisplayUnit ToolsViewConfigImplement_SectionWidths::unit() const
{
    return displayUnit(spreader() ? UnitKind::Length : UnitKind::ShortLength);
}

QString ToolsViewConfigImplement_SectionWidths::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 Width (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

bool ToolsViewConfigImplement_SectionWidths::rowLocked(int index, int count) const
{
    // Locks the mirrored half of a symmetric boom, where a keyed width would give way to the
    // partner's.
    return ImplementSections::takenFromPartner(index, count);
}

QString ToolsViewConfigImplement_SectionWidths::refusal(int row, double stored) const
{
    // On a symmetric boom the partner takes the same width, so it counts as well.
    if (ImplementSections::widthTotalWith(row, stored) >= ConfigSettings::GenericGuidance::guidanceWidth()->minimum())
        return QString();
    // A non-empty text refuses the entry. With a minimum of 3 m, a total of exactly 3 m still
    // passes, because the test above is >=.
    return tr("Entered value would result in an invalid width.  Please enter valid value.", "error message");
}

void ToolsViewConfigImplement_SectionWidths::updateWidthLabel()
{
    // The total reads in metres or feet, whatever unit the sections use.
    const DisplayUnit shown = displayUnit(UnitKind::Length);
    // Adds up the stored metres first and converts once: 12 m with a factor of 3.28084 reads
    // 39.37.
    const double total =
        ImplementSections::storedWidthTotal(ConfigSettings::BoomCommon::boomSections()->value()) * shown.factor;
    const QString text = spreader() ? tr("Working Width: %L1 %2", "total width. %2 will be the units")
                                    : tr("Application Width: %L1 %2", "total width. %2 will be the units");
    m_total->setText(text.arg(total, 0, 'f', 2).arg(shown.abbreviation));
}

void ToolsViewConfigImplement_SectionWidths::editSectionWidth()
{
    editRow(&ToolsViewConfigImplement_SectionWidths::commitSectionWidth);
}

void ToolsViewConfigImplement_SectionWidths::commitSectionWidth(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
