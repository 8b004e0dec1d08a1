/*
 * Lets the offset of a spreader's sections be entered on the shared section list page, to which
 * this class supplies a row's setting, unit, keypad title and lock. The edit button leads to
 * editStartOffset, which hands editRow the slot for the typed value, and that slot passes the
 * value to commitRow. A change to a section's setting leads back to retranslate.
 */
#include "ToolsPages/ToolsViewConfigImplement_SpreaderBacksets.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

namespace ToolsViewWidgets
{

// The loop below covers maximumSections() settings and not just those in use, so a larger section
// count needs no new connections.
ToolsViewConfigImplement_SpreaderBacksets::ToolsViewConfigImplement_SpreaderBacksets(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, false)
{
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_SpreaderBacksets::editStartOffset));
    // Entries made elsewhere, such as the symmetric copy, show at once.
    for (int i = 0; i < ImplementSections::maximumSections(); ++i)
        svCheckConnected(connect(ConfigSettings::SpreaderBoom::sectionBackset(i),
                                 qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed), this,
                                 &ToolsViewConfigImplement_SpreaderBacksets::retranslate));
    // Called in this constructor because virtual calls made while the base is being built do not
    // reach this class's overrides.
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_SpreaderBacksets::title() const
{
    return tr("Section Offsets", "pathway text");
}

NumericSetting ToolsViewConfigImplement_SpreaderBacksets::sectionSetting(int index) const
{
    return NumericSetting::of(ConfigSettings::SpreaderBoom::sectionBackset(index));
}

DisplayUnit ToolsViewConfigImplement_SpreaderBacksets::unit() const
{
    return displayUnit(UnitKind::Length);
}

QString ToolsViewConfigImplement_SpreaderBacksets::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 Offset (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

// Index 0 is section 1, the zero line, so it is locked whatever the count; takenFromPartner
// decides from index 1 on.
bool ToolsViewConfigImplement_SpreaderBacksets::rowLocked(int index, int count) const
{
    return index == 0 || ImplementSections::takenFromPartner(index, count);
}

void ToolsViewConfigImplement_SpreaderBacksets::editStartOffset()
{
    editRow(&ToolsViewConfigImplement_SpreaderBacksets::commitSpreaderBackset);
}

void ToolsViewConfigImplement_SpreaderBacksets::commitSpreaderBackset(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
