/*
 * Lets the distance of a staggered implement's sections from section 1's line be entered on the
 * shared section list page. The overrides give that page a row's setting, unit, title and lock.
 * The edit button leads through editRow to commitOffset, which passes the typed value to
 * commitRow, and offsets changed elsewhere lead to retranslate.
 */
#include "ToolsPages/ToolsViewConfigImplement_StaggeredOffsets.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

namespace ToolsViewWidgets
{

// The connections run over the highest possible number of sections, so they still hold after the
// count in use has changed.
ToolsViewConfigImplement_StaggeredOffsets::ToolsViewConfigImplement_StaggeredOffsets(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, false)
{
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_StaggeredOffsets::editOffset));
    // Offsets changed elsewhere, such as by the symmetric copy, show at once.
    for (int i = 0; i < ImplementSections::maximumSections(); ++i)
        svCheckConnected(connect(ConfigSettings::StaggeredBoom::sectionOffset(i),
                                 qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                                 &ToolsViewConfigImplement_StaggeredOffsets::retranslate));
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_StaggeredOffsets::title() const
{
    return tr("Section Offsets", "pathway text");
}

NumericSetting ToolsViewConfigImplement_StaggeredOffsets::sectionSetting(int index) const
{
    return NumericSetting::of(ConfigSettings::StaggeredBoom::sectionOffset(index));
}

DisplayUnit ToolsViewConfigImplement_StaggeredOffsets::unit() const
{
    return displayUnit(UnitKind::Length);
}

// Row 0 is titled as section 1. The chained arg calls depend on their order: number first, unit
// second.
QString ToolsViewConfigImplement_StaggeredOffsets::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

// Section 1 is the zero point the other offsets are measured from, so an entry there would have no
// meaning; takenFromPartner decides for the other rows.
bool ToolsViewConfigImplement_StaggeredOffsets::rowLocked(int index, int count) const
{
    return index == 0 || ImplementSections::takenFromPartner(index, count);
}

void ToolsViewConfigImplement_StaggeredOffsets::editOffset()
{
    editRow(&ToolsViewConfigImplement_StaggeredOffsets::commitOffset);
}

void ToolsViewConfigImplement_StaggeredOffsets::commitOffset(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
