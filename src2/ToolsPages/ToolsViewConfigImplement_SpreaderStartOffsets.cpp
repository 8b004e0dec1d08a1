/*
 * Lets the start offset of sections be entered for a spreader described by its manufacturer's
 * figures. The shared list page gets its setting, unit, title and locks from the overrides here;
 * an edit runs from the button through editRow to commitSpreaderStartOffset and on to commitRow.
 * Offsets changed elsewhere lead to retranslate.
 */
#include "ToolsPages/ToolsViewConfigImplement_SpreaderStartOffsets.h"

#include "ConfigSettings/ImplementSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement_Sections.h"

namespace ToolsViewWidgets
{

// The start offsets signal their changes as float, where the section backsets and lengths use
// double; qOverload has to name the type the signal carries.
ToolsViewConfigImplement_SpreaderStartOffsets::ToolsViewConfigImplement_SpreaderStartOffsets(QWidget* parent)
    : ToolsViewConfigImplement_SectionList(parent, false)
{
    svCheckConnected(connect(editButton(), qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigImplement_SpreaderStartOffsets::editStartOffset));
    // Entries made elsewhere, such as the symmetric copy, show at once.
    for (int i = 0; i < ImplementSections::maximumSections(); ++i)
        svCheckConnected(connect(ConfigSettings::SpreaderBoom::sectionStartOffset(i),
                                 qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                                 &ToolsViewConfigImplement_SpreaderStartOffsets::retranslate));
    retranslate();
    jobStateChanged(ToolsServices::instance().jobActive());
}

QString ToolsViewConfigImplement_SpreaderStartOffsets::title() const
{
    return tr("Section Start Offsets", "pathway text");
}

NumericSetting ToolsViewConfigImplement_SpreaderStartOffsets::sectionSetting(int index) const
{
    return NumericSetting::of(ConfigSettings::SpreaderBoom::sectionStartOffset(index));
}

DisplayUnit ToolsViewConfigImplement_SpreaderStartOffsets::unit() const
{
    return displayUnit(UnitKind::Length);
}

QString ToolsViewConfigImplement_SpreaderStartOffsets::keypadTitle(int row, const QString& abbreviation) const
{
    return tr("Section %L1 Start (%2)", "keyboard header. %2 will be the units").arg(row + 1).arg(abbreviation);
}

// With 6 sections, indexes 0 and 5 are locked as the reference and takenFromPartner decides for 1
// to 4. With one or two sections no row is left to edit.
bool ToolsViewConfigImplement_SpreaderStartOffsets::rowLocked(int index, int count) const
{
    return index == 0 || index == count - 1 || ImplementSections::takenFromPartner(index, count);
}

void ToolsViewConfigImplement_SpreaderStartOffsets::editStartOffset()
{
    editRow(&ToolsViewConfigImplement_SpreaderStartOffsets::commitSpreaderStartOffset);
}

// editRow is given this slot's address, so it keeps the form of one double and no result.
void ToolsViewConfigImplement_SpreaderStartOffsets::commitSpreaderStartOffset(double value)
{
    commitRow(value);
}

} // namespace ToolsViewWidgets
