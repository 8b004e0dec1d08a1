/*
 * Lets the stop offset of sections be entered for a spreader described by its manufacturer's
 * figures. The overrides name the setting, unit, title and locks of a row for the shared list
 * page. The edit button starts editRow, and the typed value comes back through
 * commitSpreaderStopOffset to commitRow.
 */
#include "ToolsPages/ToolsViewConfigImplement_SpreaderStopOffsets.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

namespace ToolsViewWidgets
{

ToolsViewConfigImplement_SpreaderStopOffsets::ToolsViewConfigImplement_SpreaderStopOffsets(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, false)
{
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_SpreaderStopOffsets::editStopOffset));
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_SpreaderStopOffsets::title() const
{
    return tr("Section Stop Offsets", "pathway text");
}

NumericSetting ToolsViewConfigImplement_SpreaderStopOffsets::sectionSetting(int index) const
{
    // The index counts from 0, as in rowLocked, while the keypad title adds 1.
    return NumericSetting::of(ConfigSettings::SpreaderBoom::sectionStopOffset(index));
}

DisplayUnit ToolsViewConfigImplement_SpreaderStopOffsets::unit() const
{
    return displayUnit(UnitKind::Length);
}

QString ToolsViewConfigImplement_SpreaderStopOffsets::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 Stop (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

// The lock is the same as for the start offsets, so a section's start and stop are open or closed
// together: of 4 sections, indexes 0 and 3 are the reference, and 1 and 2 depend on
// takenFromPartner.
bool ToolsViewConfigImplement_SpreaderStopOffsets::rowLocked(int index, int count) const
{
    return index == 0 || index == count - 1 || ImplementSections::takenFromPartner(index, count);
}

void ToolsViewConfigImplement_SpreaderStopOffsets::editStopOffset()
{
    editRow(&ToolsViewConfigImplement_SpreaderStopOffsets::commitSpreaderStopOffset);
}

void ToolsViewConfigImplement_SpreaderStopOffsets::commitSpreaderStopOffset(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
