// The section widths page: units by implement type, the rows a symmetric boom takes over, the
// total-width check (with the mirrored partner counted) and the place kept after an entry.
#include "ImplementFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Widgets/QuenmarkPushButton.h"
#include "ToolsPages/ToolsViewConfigImplement_SectionWidths.h"

#include <QScrollBar>

namespace ImplementSectionWidthsTestFile {

namespace CS = ConfigSettings;
using ToolsViewWidgets::ToolsViewConfigImplement;
using ToolsViewWidgets::ToolsViewConfigImplement_SectionWidths;

namespace
{
// Exercises the page the way an operator would: a row is selected, the edit button opens the
// keypad, and an entry is typed. The results are then read in three places: the stored setting in
// metres, the row and total texts in the chosen units, and the messages collected in
// services.shown. Most of the tests write their settings first and then call openWidths(), so the
// page is built on them. This string is the message expected when an entry is refused, with its
// kind in front of the bar.
const QString kWidthRefused = "error|Entered value would result in an invalid width.  Please enter valid value.";

class SectionWidths : public ImplementTest::Fixture
{
protected:
    // Sets p, which is null until then, so edit() and any other use of p must come after this
    // call.
    void openWidths()
    {
        withModule();
        build();
        open(ToolsViewConfigImplement::SectionWidthsPage);
        p = page<ToolsViewConfigImplement_SectionWidths>(ToolsViewConfigImplement::SectionWidthsPage);
    }
    // Takes the section number as the captions show it, counted from 1, while the list counts from
    // 0. Emitting the signal directly passes over the button's enabled state, so edit() says
    // nothing about whether the button could be pressed.
    void edit(int row, const QString& entry)
    {
        p->list()->setCurrentRow(row - 1);
        emit p->editButton()->takeAction(0);
        enter(p->keypad(), entry);
    }

    ToolsViewConfigImplement_SectionWidths* p = nullptr;
};

// One combination of units and implement type, with the exact texts expected for row 1 and for the
// total. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct UnitCase
{
    const char* name;
    bool metric;
    AppliedPaths::BoomType type;
    const char* first;
    const char* total;
};

// Adds only the parameter interface, because SectionWidths already brings in the test base class.
class SectionWidthUnits : public SectionWidths, public ::testing::WithParamInterface<UnitCase>
{
};
} // namespace

// Each default section is 3.6576 m, which is 144 in or 12 ft, so five make 18.288 m, shown as
// 18.29 m, or 60 ft. Only the spreader lists its US widths in feet; the total is in feet for all
// three US cases. The widths are equal, so row 5 differs from row 1 only in its number.
TEST_P(SectionWidthUnits, FiveDefaultSections)
{
    const UnitCase& c = GetParam();
    start();
    CS::Culture::metric()->setValue(c.metric);
    CS::BoomCommon::boomType()->setValue(c.type);
    CS::BoomCommon::symmetricBoom()->setValue(false);
    openWidths();
    ASSERT_EQ(p->list()->count(), 5);
    EXPECT_EQ(p->list()->item(0)->text(), c.first);
    EXPECT_EQ(p->list()->item(4)->text(), QString(c.first).replace("Section 1", "Section 5"));
    EXPECT_EQ(p->totalLabel()->text(), c.total);
}

INSTANTIATE_TEST_SUITE_P(Units, SectionWidthUnits,
                         ::testing::Values(UnitCase{"metric", true, AppliedPaths::StraightType, "Section 1: 3.66 m",
                                                    "Application Width: 18.29 m"},
                                           UnitCase{"straightUs", false, AppliedPaths::StraightType,
                                                    "Section 1: 144.00 in", "Application Width: 60.00 ft"},
                                           UnitCase{"staggeredUs", false, AppliedPaths::StaggeredType,
                                                    "Section 1: 144.00 in", "Application Width: 60.00 ft"},
                                           UnitCase{"spreaderUs", false, AppliedPaths::SpreaderType,
                                                    "Section 1: 12.00 ft", "Working Width: 60.00 ft"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected rows are numbered from 1. With five sections, 4 and 5 mirror 2 and 1 while the
// middle one stays editable; a single section has no partner, so nothing is greyed. The page stays
// built throughout, so each case leaves it and comes back to make the list follow the new
// settings.
TEST_F(SectionWidths, ASymmetricBoomGreysTheMirroredSections)
{
    struct Case
    {
        int count;
        bool symmetric;
        QList<int> greyed;
    };
    // With an even count the section just past the middle takes its partner's width as well.
    const Case cases[] = {{5, false, {}}, {5, true, {4, 5}}, {6, true, {4, 5, 6}}, {1, true, {}}, {2, true, {2}}};
    openWidths();
    for (const Case& c : cases)
    {
        CS::BoomCommon::boomSections()->setValue(c.count);
        CS::BoomCommon::symmetricBoom()->setValue(c.symmetric);
        open(ToolsViewConfigImplement::MainPage);
        open(ToolsViewConfigImplement::SectionWidthsPage); // a show rebuilds the list
        EXPECT_EQ(p->list()->count(), c.count);
        EXPECT_EQ(greyed(p->list()), c.greyed) << c.count << " " << c.symmetric;
    }
}

// With one section the total is that section's width: 0.5 m is refused and leaves both setting and
// row as they were, while 1 m is accepted. The message list only grows, so a size of 1 at the end
// shows that the second entry raised nothing.
TEST_F(SectionWidths, TheTotalMayNotFallBelowTheNarrowestGuidanceWidth)
{
    start();
    CS::Culture::metric()->setValue(true);
    CS::BoomCommon::boomSections()->setValue(1);
    openWidths();
    edit(1, "0.5");
    EXPECT_EQ(services.shown, QStringList{kWidthRefused});
    EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 3.6576f);
    EXPECT_EQ(rows(p->list()), QStringList{"Section 1: 3.66 m"});
    edit(1, "1");
    EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 1.0f);
    EXPECT_EQ(rows(p->list()), QStringList{"Section 1: 1.00 m"});
    EXPECT_EQ(p->totalLabel()->text(), "Application Width: 1.00 m");
    EXPECT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.tones, 1); // the count accepted on building; entries play nothing
}

TEST_F(SectionWidths, TheMirroredPartnerCountsTowardsTheTotal)
{
    start();
    CS::Culture::metric()->setValue(true);
    CS::BoomCommon::boomSections()->setValue(3);
    CS::BoomCommon::symmetricBoom()->setValue(true);
    for (int i = 0; i < 3; ++i)
        CS::BoomCommon::sectionWidth(i)->setValue(i == 1 ? 0.2f : 0.6f);
    openWidths();
    // 0.3 + 0.2 + 0.6 would pass, but section 3 becomes 0.3 as well: 0.8 m.
    edit(1, "0.3");
    EXPECT_EQ(services.shown, QStringList{kWidthRefused});
    EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 0.6f);
    // 0.4 + 0.2 + 0.4 is exactly the minimum.
    edit(1, "0.4");
    // A total equal to the limit has to pass, so this pins the lower bound as inclusive.
    EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 0.4f);
    EXPECT_EQ(services.shown.size(), 1);
}

TEST_F(SectionWidths, InchesAreStoredInMetres)
{
    start();
    CS::BoomCommon::symmetricBoom()->setValue(false);
    openWidths();
    edit(2, "100");
    EXPECT_NEAR(CS::BoomCommon::sectionWidth(1)->value(), 2.54, 1e-6);
    EXPECT_EQ(p->list()->item(1)->text(), "Section 2: 100.00 in");
    EXPECT_EQ(p->list()->currentRow(), 1);
    // 2952.76 in is about 75.0001 m, slightly past the 75 m maximum because the shown figure is
    // rounded up. It must still be accepted and stored as exactly 75.
    edit(3, "2952.76"); // the shown top of the range
    EXPECT_EQ(CS::BoomCommon::sectionWidth(2)->value(), 75.0f);
    EXPECT_EQ(keypadTitle(p->keypad()), "Section 3 Width (in)");
}

TEST_F(SectionWidths, AnEntryKeepsTheRowAndTheScrollPlace)
{
    start();
    CS::BoomCommon::boomSections()->setValue(15);
    CS::BoomCommon::symmetricBoom()->setValue(false);
    openWidths();
    QScrollBar* bar = p->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list must scroll for this test";
    p->list()->setCurrentRow(11);
    // The bar is set after the row, since changing the current row can scroll the list by itself.
    // One step short of the end also tells a kept place from a jump to either end.
    bar->setValue(bar->maximum() - 1);
    const int scroll = bar->value();
    emit p->editButton()->takeAction(0);
    EXPECT_EQ(keypadTitle(p->keypad()), "Section 12 Width (in)");
    enter(p->keypad(), "120");
    EXPECT_NEAR(CS::BoomCommon::sectionWidth(11)->value(), 3.048, 1e-6);
    EXPECT_EQ(p->list()->currentRow(), 11);
    EXPECT_EQ(bar->value(), scroll);
    EXPECT_EQ(p->list()->item(11)->text(), "Section 12: 120.00 in");
}

// Only editing is locked during a job; the list stays enabled so the widths can still be read and
// scrolled.
TEST_F(SectionWidths, ARunningJobDisablesTheEditButton)
{
    openWidths();
    emit services.jobStateChanged(true);
    EXPECT_FALSE(p->editButton()->isEnabled());
    EXPECT_TRUE(p->list()->isEnabled());
    emit services.jobStateChanged(false);
    EXPECT_TRUE(p->editButton()->isEnabled());
}

}  // namespace ImplementSectionWidthsTestFile
