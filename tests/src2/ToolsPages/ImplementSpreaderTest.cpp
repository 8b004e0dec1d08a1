// The spreader page and its four per-section lists: rows by setup type and module, units, the
// rows each list greys and the place kept after an entry.
#include "ImplementFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewConfigImplement_SectionList.h"
#include "ToolsPages/ToolsViewConfigImplement_Spreader.h"

#include <QScrollBar>

namespace ImplementSpreaderTestFile {

namespace CS = ConfigSettings;
namespace SB = ConfigSettings::SpreaderBoom;
using namespace ToolsViewWidgets;
using Spreader = ToolsViewConfigImplement_Spreader;

namespace
{
// Drives the spreader page and its section lists through their signals and keypads, then compares
// the texts shown with the stored spreader settings, which are in metres and seconds.
// services.probeBoomSection() plays the part of a section module coming or going, and
// services.jobStateChanged() that of a job starting or ending. The spreader page follows a changed
// setting or probe at once, whereas a list is rebuilt when it is shown, so the tests open a list
// after changing the section count or symmetry.
class SpreaderPages : public ImplementTest::Fixture
{
protected:
    Spreader* spreader() const { return page<Spreader>(ToolsViewConfigImplement::SpreaderPage); }
    ToolsViewConfigImplement_SectionList* list(int id) const { return page<ToolsViewConfigImplement_SectionList>(id); }
    // The captions of the rows shown.
    QStringList shownRows() const
    {
        QStringList out;
        for (int row = 0; row < Spreader::RowCount; ++row)
        {
            // isHidden() reports only whether the row itself was hidden, so the answer holds even
            // while the spreader page is not the one on view. Caption and control must agree, or a
            // row would be left half shown.
            const bool help = !spreader()->rowHelp(row)->isHidden();
            EXPECT_EQ(help, !spreader()->rowControl(row)->isHidden()) << row;
            if (help)
                out << spreader()->rowHelp(row)->text();
        }
        return out;
    }
    QString value(int row) const { return spreader()->valueRow(row)->valueLabel()->text(); }
    // The rows share the page's one keypad, so the label's signal has to come first to tie the
    // keypad to this row.
    void editValue(int row, const QString& entry)
    {
        emit spreader()->valueRow(row)->valueLabel()->takeAction();
        enter(spreader()->keypad(), entry);
    }
};

// The order matters: the tests below index this array side by side with their own expectations,
// given as offsets, lengths, starts, stops.
constexpr int kListPages[] = {
    ToolsViewConfigImplement::SpreaderBacksetsPage, ToolsViewConfigImplement::SpreaderLengthsPage,
    ToolsViewConfigImplement::SpreaderStartOffsetsPage, ToolsViewConfigImplement::SpreaderStopOffsetsPage};
} // namespace

// Without a module the page offers one spread length for the whole boom. With one, that row gives
// way to the section offsets and lengths buttons, and overlap and the delays appear. The OEM setup
// trades overlap and delays for start and stop distances, which remain when the module goes, while
// the two per-section buttons vanish.
TEST_F(SpreaderPages, RowsFollowTheSetupTypeAndTheModule)
{
    build();
    EXPECT_EQ(shownRows(),
              (QStringList{"Setup Type", "Antenna to Disks Distance", "Spread Offset Distance", "Spread Length"}));
    services.probeBoomSection(true, true, 15); // found on a later probe: no need to leave the page
    // Taken after the probe, so the last check counts only the tones from choosing the setup type
    // and losing the module: one between them.
    const int tones = services.tones;
    EXPECT_EQ(shownRows(),
              (QStringList{"Setup Type", "Antenna to Disks Distance", "Overlap", "Delay On Time", "Delay Off Time",
                           "Spread Offset Distance", "Section Offsets", "Section Lengths"}));
    choose(spreader()->setupTypeCombo(), "OEM");
    EXPECT_EQ(SB::setupType()->value(), AppliedPaths::OEMSetup);
    EXPECT_EQ(shownRows(), (QStringList{"Setup Type", "Antenna to Disks Distance", "Start Distance", "Stop Distance",
                                        "Section Start Offsets", "Section Stop Offsets"}));
    services.probeBoomSection(false, false, 0);
    EXPECT_EQ(shownRows(), (QStringList{"Setup Type", "Antenna to Disks Distance", "Start Distance", "Stop Distance"}));
    EXPECT_EQ(items(spreader()->setupTypeCombo()), (QStringList{"Vaxmor", "OEM"}));
    EXPECT_EQ(services.tones, tones + 1);
}

// 75 m is 246.063 ft: the label shows two decimals and the keypad three here. Typing the keypad's
// own figure back gives about 75.000002 m, yet exactly 75 must be stored, so opening and
// confirming a value does not shift it. Delays are in seconds in either system, so the switch to
// metric changes the distance text but not theirs.
TEST_F(SpreaderPages, DistancesInFeetAndDelaysInSeconds)
{
    start();
    SB::startDistance()->setValue(75.0f);
    SB::delayOn()->setValue(1.5);
    SB::delayOff()->setValue(1.5);
    build();
    EXPECT_EQ(value(Spreader::StartDistanceRow), "246.06 ft");
    EXPECT_EQ(value(Spreader::DelayOnRow), "1.50 sec");
    EXPECT_EQ(value(Spreader::DelayOffRow), "1.50 sec");
    emit spreader()->valueRow(Spreader::StartDistanceRow)->valueLabel()->takeAction();
    EXPECT_EQ(spreader()->keypad()->lineEdit()->text(), "246.063");
    EXPECT_EQ(keypadTitle(spreader()->keypad()), "Start Distance (ft)");
    enter(spreader()->keypad(), "246.063");
    EXPECT_EQ(SB::startDistance()->value(), 75.0f);
    // The signal carries the row number, and the help text must give its range in the units in
    // force.
    emit spreader()->rowHelp(Spreader::StartDistanceRow)->takeAction(Spreader::StartDistanceRow);
    EXPECT_EQ(services.shown.last(), "info|Start Distance|Sets the start distance when exiting an applied area. "
                                     "Consult spreader manufacturer for value. Range is 0 through 246.063 feet.");

    emit spreader()->valueRow(Spreader::DelayOffRow)->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(spreader()->keypad()), "Delay Off Time (sec)");
    enter(spreader()->keypad(), "2.25");
    EXPECT_EQ(SB::delayOff()->value(), 2.25);
    CS::Culture::metric()->setValue(true);
    EXPECT_EQ(value(Spreader::DelayOffRow), "2.25 sec");
    EXPECT_EQ(value(Spreader::StartDistanceRow), "75.00 m");
}

// The spread offset reaches down to -75 m, entered as -246.063 ft. For the antenna distance an
// entry of -1 must leave 0 stored, not a negative distance; its upper end of 164.042 ft is 50 m.
TEST_F(SpreaderPages, OnlyTheSpreadOffsetGoesBelowZero)
{
    build();
    editValue(Spreader::SpreadBacksetRow, "-246.063");
    EXPECT_EQ(SB::spreadBackset()->value(), -75.0);
    EXPECT_EQ(value(Spreader::SpreadBacksetRow), "-246.06 ft");
    editValue(Spreader::DispersalDistanceRow, "-1");
    EXPECT_EQ(SB::antennaToDispersalMechanismDistance()->value(), 0.0f);
    emit spreader()->rowHelp(Spreader::DispersalDistanceRow)->takeAction(Spreader::DispersalDistanceRow);
    EXPECT_TRUE(services.shown.last().endsWith("Range is 0 through 164.042 feet."));
}

TEST_F(SpreaderPages, SpreadLengthIsTheFirstSectionsLength)
{
    start();
    CS::Culture::metric()->setValue(true);
    withModule();
    build();
    CS::BoomCommon::symmetricBoom()->setValue(false);
    // The spread length row is shown only without a module, so the module present at building is
    // taken away again before the row is used.
    services.probeBoomSection(false, false, 0);
    editValue(Spreader::SpreadLengthRow, "12.5");
    EXPECT_EQ(SB::sectionLength(0)->value(), 12.5);
    open(ToolsViewConfigImplement::SpreaderLengthsPage);
    EXPECT_EQ(list(ToolsViewConfigImplement::SpreaderLengthsPage)->list()->item(0)->text(), "Section 1: 12.50 m");
    SB::sectionLength(0)->setValue(3.0);
    // The lengths page is the open one here, yet the spreader page's label follows the setting
    // without being shown again.
    EXPECT_EQ(value(Spreader::SpreadLengthRow), "3.00 m");
}

// The start and stop offset buttons belong to the OEM rows, but the setup type is left alone:
// click() works on an enabled button even when it is hidden. Resetting the stack each time makes
// the header path come from this button alone.
TEST_F(SpreaderPages, TheListButtonsOpenTheirPages)
{
    withModule();
    build();
    const std::pair<int, const char*> buttons[] = {
        {Spreader::SectionOffsetsRow, "Implement->Spreader->Section Offsets"},
        {Spreader::SectionLengthsRow, "Implement->Spreader->Section Lengths"},
        {Spreader::StartOffsetsRow, "Implement->Spreader->Section Start Offsets"},
        {Spreader::StopOffsetsRow, "Implement->Spreader->Section Stop Offsets"}};
    for (const auto& [row, path] : buttons)
    {
        area->resetStack();
        open(ToolsViewConfigImplement::SpreaderPage);
        auto* button = qobject_cast<QuenmarkPushButton*>(spreader()->rowControl(row));
        ASSERT_NE(button, nullptr);
        button->click(); // the button's own id names the page
        EXPECT_EQ(area->header()->context(), path);
    }
}

// What describes the machine's geometry is locked during a job, the per-section lists included,
// while overlap and the delays can still be adjusted. Help stays available on each row, also on
// the locked ones.
TEST_F(SpreaderPages, ARunningJobLocksTheGeometryAndTheLists)
{
    withModule();
    build();
    emit services.jobStateChanged(true);
    for (int row :
         {Spreader::SetupTypeRow, Spreader::DispersalDistanceRow, Spreader::StartDistanceRow, Spreader::StopDistanceRow,
          Spreader::StartOffsetsRow, Spreader::StopOffsetsRow, Spreader::SpreadBacksetRow, Spreader::SectionOffsetsRow,
          Spreader::SectionLengthsRow, Spreader::SpreadLengthRow})
        EXPECT_FALSE(spreader()->rowControl(row)->isEnabled()) << row;
    for (int row : {Spreader::OverlapRow, Spreader::DelayOnRow, Spreader::DelayOffRow})
        EXPECT_TRUE(spreader()->rowControl(row)->isEnabled()) << row;
    for (int row = 0; row < Spreader::RowCount; ++row)
        EXPECT_TRUE(spreader()->rowHelp(row)->isEnabled()) << row;
    for (int id : kListPages)
        EXPECT_FALSE(list(id)->editButton()->isEnabled()) << id;
    emit services.jobStateChanged(false);
    for (int id : kListPages)
        EXPECT_TRUE(list(id)->editButton()->isEnabled()) << id;
    EXPECT_TRUE(spreader()->setupTypeCombo()->isEnabled());
}

// Expected greyed rows for each list, numbered from 1. Offsets lose the first row, starts and
// stops the first and the last, and lengths none; a symmetric boom adds the mirrored half. For six
// sections that half is 4, 5, 6, so starts become 1, 4, 5, 6. With a single section the first row
// is also the last and is listed once.
struct GreyCase
{
    const char* name;
    int count;
    bool symmetric;
    QList<int> offsets, lengths, starts, stops;
};

class SpreaderListRows : public SpreaderPages, public ::testing::WithParamInterface<GreyCase>
{
};

TEST_P(SpreaderListRows, GreyedRows)
{
    const GreyCase& c = GetParam();
    withModule();
    build();
    CS::BoomCommon::boomSections()->setValue(c.count);
    CS::BoomCommon::symmetricBoom()->setValue(c.symmetric);
    const QList<int> expected[] = {c.offsets, c.lengths, c.starts, c.stops};
    for (int i = 0; i < 4; ++i)
    {
        open(kListPages[i]); // a show rebuilds the list
        EXPECT_EQ(list(kListPages[i])->list()->count(), c.count);
        EXPECT_EQ(greyed(list(kListPages[i])->list()), expected[i]) << kListPages[i];
        open(ToolsViewConfigImplement::MainPage);
    }
}

// An even count also greys the section just past the middle: the symmetric copy replaces it.
INSTANTIATE_TEST_SUITE_P(
    Counts, SpreaderListRows,
    ::testing::Values(GreyCase{"fivePlain", 5, false, {1}, {}, {1, 5}, {1, 5}},
                      GreyCase{"fiveSymmetric", 5, true, {1, 4, 5}, {4, 5}, {1, 4, 5}, {1, 4, 5}},
                      GreyCase{"sixSymmetric", 6, true, {1, 4, 5, 6}, {4, 5, 6}, {1, 4, 5, 6}, {1, 4, 5, 6}},
                      GreyCase{"one", 1, true, {1}, {}, {1}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// No row is selected first, so the edit acts on row 1, which is greyed in the other three lists;
// an empty title means the keypad must stay closed there. 12.5 m is 41.0105 ft, which the keypad
// shows to four decimals and the list to two.
TEST_F(SpreaderPages, OnlyTheLengthsListEditsTheFirstRow)
{
    start();
    SB::sectionLength(0)->setValue(12.5);
    withModule();
    build();
    const QString titles[] = {"", "Section 1 Length (ft)", "", ""};
    for (int i = 0; i < 4; ++i)
    {
        open(kListPages[i]);
        ToolsViewConfigImplement_SectionList* p = list(kListPages[i]);
        emit p->editButton()->takeAction(0);
        EXPECT_EQ(p->keypad()->isVisible(), !titles[i].isEmpty()) << kListPages[i];
        if (!titles[i].isEmpty())
        {
            EXPECT_EQ(keypadTitle(p->keypad()), titles[i]);
            EXPECT_EQ(p->keypad()->lineEdit()->text(), "41.0105");
            EXPECT_EQ(p->list()->item(0)->text(), "Section 1: 41.01 ft");
            // Closed without an entry, so the stored length is left alone and no open keypad is
            // carried over to the next list.
            p->keypad()->close();
        }
        open(ToolsViewConfigImplement::MainPage);
    }
}

// Section 2 is used because, with five sections and no symmetry, its row can be edited in all four
// lists. Each list gets a different number, 1 to 4, and the settings are read only after the loop,
// so a list writing to another's setting would show up.
TEST_F(SpreaderPages, EachListStoresItsOwnSetting)
{
    start();
    CS::Culture::metric()->setValue(true);
    CS::BoomCommon::symmetricBoom()->setValue(false);
    withModule();
    build();
    const char* titles[] = {"Section 2 Offset (m)", "Section 2 Length (m)", "Section 2 Start (m)",
                            "Section 2 Stop (m)"};
    for (int i = 0; i < 4; ++i)
    {
        open(kListPages[i]);
        ToolsViewConfigImplement_SectionList* p = list(kListPages[i]);
        p->list()->setCurrentRow(1);
        emit p->editButton()->takeAction(0);
        EXPECT_EQ(keypadTitle(p->keypad()), titles[i]);
        enter(p->keypad(), QString::number(i + 1));
        EXPECT_EQ(p->list()->item(1)->text(), QStringLiteral("Section 2: %1.00 m").arg(i + 1));
        open(ToolsViewConfigImplement::MainPage);
    }
    EXPECT_EQ(SB::sectionBackset(1)->value(), 1.0);
    EXPECT_EQ(SB::sectionLength(1)->value(), 2.0);
    EXPECT_EQ(SB::sectionStartOffset(1)->value(), 3.0f);
    EXPECT_EQ(SB::sectionStopOffset(1)->value(), 4.0f);
}

TEST_F(SpreaderPages, AnEntryKeepsTheRowAndScrollPlaceOfALongList)
{
    start();
    withModule();
    build();
    CS::BoomCommon::symmetricBoom()->setValue(false);
    CS::BoomCommon::boomSections()->setValue(20);
    open(ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    ToolsViewConfigImplement_SectionList* p = list(ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    QScrollBar* bar = p->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Row 18 is section 19, the last one that can be edited, because the stops list greys section
    // 20.
    p->list()->setCurrentRow(18);
    bar->setValue(bar->maximum());
    const int scroll = bar->value();
    emit p->editButton()->takeAction(0);
    enter(p->keypad(), "246.063"); // the keypad's top end in feet is the setting's top end
    EXPECT_EQ(SB::sectionStopOffset(18)->value(), 75.0f);
    EXPECT_EQ(p->list()->currentRow(), 18);
    EXPECT_EQ(bar->value(), scroll);
    EXPECT_EQ(p->list()->item(18)->text(), "Section 19: 246.06 ft");
}

// The page object is kept between shows, so p stays valid while its list falls behind. The new
// count and the 1 m offset, 3.28 ft, appear together on the next show.
TEST_F(SpreaderPages, ListsCatchUpWhenShownAgain)
{
    withModule();
    build();
    open(ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    ToolsViewConfigImplement_SectionList* p = list(ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    open(ToolsViewConfigImplement::MainPage);
    CS::BoomCommon::boomSections()->setValue(7);
    SB::sectionStopOffset(2)->setValue(1.0f);
    EXPECT_EQ(p->list()->count(), 5); // hidden: not rebuilt yet
    open(ToolsViewConfigImplement::SpreaderStopOffsetsPage);
    EXPECT_EQ(p->list()->count(), 7);
    EXPECT_EQ(p->list()->item(2)->text(), "Section 3: 3.28 ft");
}

}  // namespace ImplementSpreaderTestFile
