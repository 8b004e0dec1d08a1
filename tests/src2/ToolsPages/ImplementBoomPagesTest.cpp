// The straight and staggered implement pages and the staggered section offsets: where the boom
// lies, overlap and delays with a section module, and the offsets list.
#include "ImplementFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewConfigImplement_Staggered.h"
#include "ToolsPages/ToolsViewConfigImplement_StaggeredOffsets.h"
#include "ToolsPages/ToolsViewConfigImplement_Straight.h"

#include <QScrollBar>

namespace ImplementBoomPagesTestFile {

namespace CS = ConfigSettings;
using namespace ToolsViewWidgets;

namespace
{
// Drives a built implement area through its widgets and compares the texts on screen with the
// stored settings, for both boom pages and the offsets list. Settings hold metres while the pages
// show feet or metres, so many expected values are a conversion at 0.3048 m per foot. Module state
// goes in through withModule() before build(), or through services.probeBoomSection() on a built
// area, and job state through the jobStateChanged signal. Messages are read back from
// services.shown and confirmations counted in services.tones. The page getters cast by page id and
// fail an expectation if the id holds another type.
class BoomPages : public ImplementTest::Fixture
{
protected:
    ToolsViewConfigImplement_Straight* straight() const
    {
        return page<ToolsViewConfigImplement_Straight>(ToolsViewConfigImplement::StraightPage);
    }
    ToolsViewConfigImplement_Staggered* staggered() const
    {
        return page<ToolsViewConfigImplement_Staggered>(ToolsViewConfigImplement::StaggeredPage);
    }
    ToolsViewConfigImplement_StaggeredOffsets* offsets() const
    {
        return page<ToolsViewConfigImplement_StaggeredOffsets>(ToolsViewConfigImplement::StaggeredOffsetsPage);
    }
    // isHidden() is true only for a widget that is hidden itself, while isVisible() would also be
    // false for a row whose page is not open. The tests ask about rows on pages that are not
    // current, so isVisible() would give the wrong answer here.
    static bool shown(QWidget* w) { return !w->isHidden(); }
};
} // namespace

// Nothing is stored before build(), so the first expectations read the defaults. withModule() has
// to come before them, because the overlap and delay rows are hidden without a module.
TEST_F(BoomPages, ANewConsoleInUsUnits)
{
    withModule();
    build();
    open(ToolsViewConfigImplement::StraightPage);
    ToolsViewConfigImplement_Straight* p = straight();
    EXPECT_EQ(area->header()->context(), "Implement->Straight");
    EXPECT_EQ(p->directionHelp()->text(), "Boom Offset Direction");
    EXPECT_EQ(p->directionCombo()->currentText(), "Backward");
    EXPECT_EQ(p->distanceRow()->valueLabel()->text(), "0.00 ft");
    EXPECT_EQ(items(p->overlapCombo()), (QStringList{"0%", "50%", "100%"}));
    EXPECT_EQ(p->overlapCombo()->currentText(), "50%");
    EXPECT_EQ(p->delayOnRow()->valueLabel()->text(), "1.00 sec");
    EXPECT_EQ(p->delayOffRow()->valueLabel()->text(), "1.00 sec");
    emit p->delayOnRow()->helpButton()->takeAction(1);
    EXPECT_TRUE(services.shown.last().endsWith("Range is 0 through 10 seconds."))
        << services.shown.last().toStdString();
    emit p->delayOnRow()->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(p->keypad()), "Delay On Time (sec)");
    // 11 is above the 10 second limit, so the entry must be refused and the stored 1.0 kept.
    enter(p->keypad(), "11");
    // The test holds no pointer to the refusal, so it looks for a CFormWidget with that text among
    // all widgets of the application.
    bool told = false;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<CFormWidget*>(w))
            told = told || form->text() == "Invalid value!  Value must be between 0 and 10 seconds.";
    EXPECT_TRUE(told);
    EXPECT_EQ(CS::StraightBoom::delayOn()->value(), 1.0);
    // The keypad takes one answer per showing, so it is opened again before the valid entry.
    emit p->delayOnRow()->valueLabel()->takeAction();
    enter(p->keypad(), "1.5");
    EXPECT_EQ(CS::StraightBoom::delayOn()->value(), 1.5);
    EXPECT_EQ(p->delayOnRow()->valueLabel()->text(), "1.50 sec");
}

TEST_F(BoomPages, DistanceToTheBoomInFeet)
{
    // Called by hand so that the distance can be stored before the pages exist; build() then skips
    // its own start().
    start();
    CS::StraightBoom::implementBackset()->setValue(3.0f);
    build();
    ToolsViewConfigImplement_Straight* p = straight();
    // 3 m / 0.3048 = 9.8425, shown with two decimals.
    EXPECT_EQ(p->distanceRow()->valueLabel()->text(), "9.84 ft");
    // The limit in the help follows the unit in use: 164.042 feet is 50 m.
    emit p->distanceRow()->helpButton()->takeAction(4);
    EXPECT_EQ(services.shown.last(), "info|Antenna to Boom Distance|Defines the distance from the GPS antenna to the "
                                     "boom in feet and tenths of feet.  Range is 0 through 164.042 feet.");
    emit p->distanceRow()->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(p->keypad()), "Antenna to Boom Distance (ft)");
    enter(p->keypad(), "10");
    // 10 ft x 0.3048 = 3.048 m: the entry is converted before it is stored.
    EXPECT_EQ(CS::StraightBoom::implementBackset()->value(), 3.048f);
    EXPECT_EQ(p->distanceRow()->valueLabel()->text(), "10.00 ft");
    // Changing the unit alone must relabel the row. The stored 3.048 m stays as it is and is shown
    // rounded to 3.05 m.
    CS::Culture::metric()->setValue(true);
    EXPECT_EQ(p->distanceRow()->valueLabel()->text(), "3.05 m");
}

TEST_F(BoomPages, DirectionAndOverlapStoreTheirChoices)
{
    withModule();
    build();
    ToolsViewConfigImplement_Straight* p = straight();
    // The direction is stored as a single flag: Forward clears implementBehindAntenna and Backward
    // sets it.
    choose(p->directionCombo(), "Forward");
    EXPECT_FALSE(CS::StraightBoom::implementBehindAntenna()->value());
    choose(p->directionCombo(), "Backward");
    EXPECT_TRUE(CS::StraightBoom::implementBehindAntenna()->value());
    choose(p->overlapCombo(), "100%");
    EXPECT_EQ(CS::StraightBoom::overlapMode()->value(), CSwathManager::Overlap100);
    EXPECT_EQ(CS::StaggeredBoom::overlapMode()->value(), CSwathManager::Overlap50); // its own group
    // Taken after the choices above, so that only the changes that follow are counted.
    const int tones = services.tones;
    // A change made elsewhere selects the item and is confirmed once.
    CS::StraightBoom::overlapMode()->setValue(CSwathManager::Overlap0);
    EXPECT_EQ(p->overlapCombo()->currentText(), "0%");
    EXPECT_EQ(services.tones, tones + 1);
    CS::StraightBoom::implementBehindAntenna()->setValue(false);
    EXPECT_EQ(p->directionCombo()->currentText(), "Forward");
    // Still one above the snapshot: a direction changed elsewhere moves the combo without a tone,
    // unlike the overlap.
    EXPECT_EQ(services.tones, tones + 1);
}

TEST_F(BoomPages, OverlapAndDelaysNeedACompatibleModule)
{
    // Built without withModule(), so the area starts with no section module and the later states
    // are reached by probing.
    build();
    ToolsViewConfigImplement_Straight* s = straight();
    ToolsViewConfigImplement_Staggered* g = staggered();
    // Reads the six widgets anew on each call, three from each page, so that one comparison covers
    // both pages. Combos, value labels, help buttons and the offsets button are mixed because each
    // is a widget that has to be hidden in its own right.
    const auto moduleRows = [&]
    {
        QList<bool> out;
        for (QWidget* w : std::initializer_list<QWidget*>{s->overlapCombo(), s->delayOnRow()->valueLabel(),
                                                          s->delayOffRow()->helpButton(), g->overlapCombo(),
                                                          g->offsetsHelp(), g->offsetsButton()})
            out << shown(w);
        return out;
    };
    EXPECT_EQ(moduleRows(), QList<bool>(6, false));
    EXPECT_TRUE(shown(s->directionCombo()));
    EXPECT_TRUE(shown(s->distanceRow()->valueLabel()));
    // With the first flag set but not the second, the module does not count and the rows stay
    // hidden; both flags are needed.
    services.probeBoomSection(true, false, 15);
    EXPECT_EQ(moduleRows(), QList<bool>(6, false));
    services.probeBoomSection(true, true, 15);
    EXPECT_EQ(moduleRows(), QList<bool>(6, true));
}

TEST_F(BoomPages, ARunningJobLocksOnlyTheGeometry)
{
    withModule();
    build();
    emit services.jobStateChanged(true);
    // Both pages share the base ToolsViewConfigImplement_LinearBoom, so the same checks run on
    // each through its accessors.
    for (ToolsViewConfigImplement_LinearBoom* p :
         std::initializer_list<ToolsViewConfigImplement_LinearBoom*>{straight(), staggered()})
    {
        EXPECT_FALSE(p->directionCombo()->isEnabled());
        EXPECT_FALSE(p->distanceRow()->valueLabel()->isEnabled());
        EXPECT_TRUE(p->overlapCombo()->isEnabled());
        EXPECT_TRUE(p->delayOnRow()->valueLabel()->isEnabled());
        EXPECT_TRUE(p->delayOffRow()->valueLabel()->isEnabled());
    }
    // The section offsets belong to the geometry, so both the button that leads to the list and
    // the edit button on it are locked.
    EXPECT_FALSE(staggered()->offsetsButton()->isEnabled());
    EXPECT_FALSE(offsets()->editButton()->isEnabled());
    emit services.jobStateChanged(false);
    EXPECT_TRUE(staggered()->offsetsButton()->isEnabled());
    EXPECT_TRUE(offsets()->editButton()->isEnabled());
}

TEST_F(BoomPages, TheStaggeredPageWorksOnItsOwnGroup)
{
    withModule();
    build();
    open(ToolsViewConfigImplement::StaggeredPage);
    ToolsViewConfigImplement_Staggered* p = staggered();
    EXPECT_EQ(p->directionHelp()->text(), "Section 1 Offset Direction");
    EXPECT_EQ(p->distanceRow()->helpButton()->text(), "Antenna to Section 1 Distance");
    EXPECT_EQ(p->offsetsHelp()->text(), "Section Offsets");
    choose(p->directionCombo(), "Forward");
    EXPECT_FALSE(CS::StaggeredBoom::implementBehindAntenna()->value());
    // The straight group must keep its default, Backward; the same check is made for the distance
    // below.
    EXPECT_TRUE(CS::StraightBoom::implementBehindAntenna()->value());
    emit p->distanceRow()->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(p->keypad()), "Antenna to Section 1 Distance (ft)");
    enter(p->keypad(), "10");
    EXPECT_EQ(CS::StaggeredBoom::implementBackset()->value(), 3.048f);
    EXPECT_EQ(CS::StraightBoom::implementBackset()->value(), 0.0f);

    emit p->offsetsHelp()->takeAction(5);
    EXPECT_TRUE(services.shown.last().startsWith("info|Section Offsets|Sets the offset distance from Section 1"));
    EXPECT_TRUE(services.shown.last().endsWith("Section 1 is always 0 feet. All other sections can be a different "
                                               "distances. Sections are numbered from left to right while facing in "
                                               "the machine's forward direction. Range is -246.063 through 246.063 "
                                               "feet."))
        << services.shown.last().toStdString();

    p->offsetsButton()->click();
    EXPECT_EQ(area->currentIndex(), ToolsViewConfigImplement::StaggeredOffsetsPage);
    EXPECT_EQ(area->header()->context(), "Implement->Staggered->Section Offsets");
}

TEST_F(BoomPages, SectionOffsetsListAndEntries)
{
    start();
    // With symmetry off, Section 1 is the only greyed row. With it on, a boom of five sections
    // would grey rows 4 and 5 as well.
    CS::BoomCommon::symmetricBoom()->setValue(false);
    withModule();
    build();
    open(ToolsViewConfigImplement::StaggeredOffsetsPage);
    ToolsViewConfigImplement_StaggeredOffsets* p = offsets();
    EXPECT_EQ(rows(p->list()), (QStringList{"Section 1: 0.00 ft", "Section 2: 0.00 ft", "Section 3: 0.00 ft",
                                            "Section 4: 0.00 ft", "Section 5: 0.00 ft"}));
    EXPECT_EQ(greyed(p->list()), QList<int>{1});
    // Section 1 is the zero line: the edit button does nothing while no other row is chosen.
    emit p->editButton()->takeAction(0);
    EXPECT_FALSE(p->keypad()->isVisible());

    // List rows and sectionOffset() count from 0 while the titles count from 1, so row 1 is
    // Section 2 and is stored in sectionOffset(1).
    p->list()->setCurrentRow(1);
    emit p->editButton()->takeAction(0);
    EXPECT_TRUE(p->keypad()->isVisible());
    EXPECT_EQ(keypadTitle(p->keypad()), "Section 2 (ft)");
    enter(p->keypad(), "-10");
    EXPECT_EQ(CS::StaggeredBoom::sectionOffset(1)->value(), -3.048f);
    EXPECT_EQ(p->list()->item(1)->text(), "Section 2: -10.00 ft");
    // The row must stay chosen after its text changes, as the next edit starts without choosing it
    // again.
    EXPECT_EQ(p->list()->currentRow(), 1);
    // The far end as the keypad shows it stays within the setting.
    emit p->editButton()->takeAction(0);
    // -246.063 x 0.3048 = -75.0000024, a hair beyond -75 m because the shown limit is rounded. The
    // entry must still be accepted and stored as exactly -75.
    enter(p->keypad(), "-246.063");
    EXPECT_EQ(CS::StaggeredBoom::sectionOffset(1)->value(), -75.0f);

    CS::StaggeredBoom::sectionOffset(2)->setValue(1.0f); // made elsewhere: shown at once
    EXPECT_EQ(p->list()->item(2)->text(), "Section 3: 3.28 ft");
    // The list is relabelled on a unit change without being opened again.
    CS::Culture::metric()->setValue(true);
    EXPECT_EQ(p->list()->item(2)->text(), "Section 3: 1.00 m");
}

TEST_F(BoomPages, ASymmetricBoomGreysTheMirroredOffsets)
{
    withModule();
    build();
    CS::BoomCommon::symmetricBoom()->setValue(true);
    // Besides Section 1, the rows after the first (count + 1) / 2 are greyed. Five sections leave
    // rows 2 and 3 free, six leave the same two, and a single section has only its zero line.
    const std::pair<int, QList<int>> cases[] = {{5, {1, 4, 5}}, {6, {1, 4, 5, 6}}, {1, {1}}};
    for (const auto& [count, expected] : cases)
    {
        CS::BoomCommon::boomSections()->setValue(count);
        open(ToolsViewConfigImplement::StaggeredOffsetsPage);
        EXPECT_EQ(greyed(offsets()->list()), expected) << count;
        // Leaves the offsets page, so that the next round opens it anew with the new section
        // count.
        open(ToolsViewConfigImplement::MainPage);
    }
}

}  // namespace ImplementBoomPagesTestFile
