/*
 * Lets the length of a spreader's sections be entered on the shared section list page. The
 * overrides tell that page which setting, unit, title and lock belong to a row, while the edit
 * button starts editRow with commitSpreaderLength as the receiver of the typed value. Length
 * changes from other places arrive at retranslate.
 */
#include "ToolsPages/ToolsViewConfigImplement_SpreaderLengths.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

namespace ToolsViewWidgets
{

ToolsViewConfigImplement_SpreaderLengths::ToolsViewConfigImplement_SpreaderLengths(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, false)
{
    // The signal carries an int that this page has no use for; Qt lets a slot take fewer arguments
    // than its signal.
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_SpreaderLengths::editStartOffset));
    // Entries made elsewhere, such as the symmetric copy, show at once.
    for (int i = 0; i < ImplementSections::maximumSections(); ++i)
        svCheckConnected(connect(ConfigSettings::SpreaderBoom::sectionLength(i),
                                 qOverload<double>(&ConfigSettings::SettingsValueRangeDouble::changed), this,
                                 &ToolsViewConfigImplement_SpreaderLengths::retranslate));
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_SpreaderLengths::title() const
{
    return tr("Section Lengths", "pathway text");
}

NumericSetting ToolsViewConfigImplement_SpreaderLengths::sectionSetting(int index) const
{
    return NumericSetting::of(ConfigSettings::SpreaderBoom::sectionLength(index));
}

DisplayUnit ToolsViewConfigImplement_SpreaderLengths::unit() const
{
    return displayUnit(UnitKind::Length);
}

// Rows count from 0 and titles from 1, so row 2 is titled as section 3. The number goes in first
// because arg fills the lowest marker left.
QString ToolsViewConfigImplement_SpreaderLengths::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 Length (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

// A length is not measured from section 1, so index 0 has no lock of its own here, unlike in the
// offset lists.
bool ToolsViewConfigImplement_SpreaderLengths::rowLocked(int index, int count) const
{
    return ImplementSections::takenFromPartner(index, count);
}

void ToolsViewConfigImplement_SpreaderLengths::editStartOffset()
{
    editRow(&ToolsViewConfigImplement_SpreaderLengths::commitSpreaderLength);
}

void ToolsViewConfigImplement_SpreaderLengths::commitSpreaderLength(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
