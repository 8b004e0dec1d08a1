// The main implement page: rows that follow the section module, the section count check, the
// offset and its direction, units, the width row's two ways and the lock while a job runs.
#include "ImplementFixture.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/JobLock.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewConfigImplement_Standard.h"

#include <QTest>

namespace ImplementMainPageTestFile {

namespace CS = ConfigSettings;
using ToolsViewWidgets::ToolsViewConfigImplement;
using ToolsViewWidgets::ToolsViewConfigImplement_Standard;

namespace
{
// Exercises the main implement page by choosing combo items, typing on the keypad and emitting the
// widgets' signals, then checks the stored settings, the row texts and which rows are shown or
// enabled. The fake services feed in the section module and the job state, and record messages in
// services.shown, confirmation tones in services.tones and module look-ups in
// services.boomQueries. Tests that need settings in place before the page exists call start()
// first, then store them, then build(). Counters are compared with a snapshot where earlier steps
// may already have raised them.
const QString kCountRefused = "error|Current number of sections would result in an invalid total section width.  "
                              "Please select valid number of sections.";

class ImplementMain : public ImplementTest::Fixture
{
protected:
    // Page id 0 is also the page the area has current after build(), so these tests need no
    // open().
    ToolsViewConfigImplement_Standard* main() const { return page<ToolsViewConfigImplement_Standard>(0); }
    bool shown(QWidget* w) const { return !w->isHidden(); }
    // Stores widths in metres from section 1 onwards; sections beyond the list keep the width they
    // had.
    void setWidths(std::initializer_list<float> widths)
    {
        int i = 0;
        for (float w : widths)
            CS::BoomCommon::sectionWidth(i++)->setValue(w);
    }
};
} // namespace

TEST_F(ImplementMain, WithoutAModuleTheImplementIsOneSection)
{
    // The unit is stored before build(), so the page has to come up in metres from its first fill.
    start();
    CS::Culture::metric()->setValue(true);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    EXPECT_EQ(area->header()->context(), "Implement");
    EXPECT_FALSE(shown(p->symmetricHelp()));
    EXPECT_FALSE(shown(p->symmetricCombo()));
    EXPECT_FALSE(shown(p->sectionsHelp()));
    EXPECT_FALSE(shown(p->sectionsCombo()));
    EXPECT_EQ(items(p->boomTypeCombo()), (QStringList{"Straight", "Spreader"}));
    EXPECT_EQ(p->widthHelp()->text(), "Application Width");
    // 3.6576 m rounded to two decimals. The five default sections are not added up, since without
    // a module the implement counts as one.
    EXPECT_EQ(p->widthLabel()->text(), "3.66 m"); // one of the five default sections
    EXPECT_EQ(items(p->vehicleTypeCombo()), (QStringList{"Front Wheel", "Articulated", "Tracked"}));
    // The alert is the console's own without a module; its times show once it is enabled.
    EXPECT_TRUE(shown(p->alertCombo()));
    EXPECT_FALSE(shown(p->alertEntryRow()->valueLabel()));
    choose(p->alertCombo(), "Enabled");
    EXPECT_TRUE(CS::BoomCommon::appliedAlertEnable()->value());
    EXPECT_TRUE(shown(p->alertEntryRow()->valueLabel()));
    EXPECT_TRUE(shown(p->alertExitRow()->valueLabel()));
    EXPECT_EQ(p->alertEntryRow()->valueLabel()->text(), "0.0 sec");
    // Enabling the alert is the only choice made in this test, and it is confirmed by exactly one
    // tone.
    EXPECT_EQ(services.tones, 1);
}

TEST_F(ImplementMain, AntennaHeightInFeet)
{
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // The stored height is 3.81 m, and 3.81 / 0.3048 = 12.5 ft.
    EXPECT_EQ(p->heightRow()->valueLabel()->text(), "12.50 ft");
    emit p->heightRow()->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(p->keypad()), "GPS Antenna Height (ft)");
    EXPECT_EQ(p->keypad()->lineEdit()->text(), "12.5");
    // Entering the value already shown must not shift the stored one through the conversion to
    // feet and back.
    enter(p->keypad(), "12.5");
    EXPECT_EQ(CS::Vehicle::antennaHeight()->value(), 3.81f);
    enter(p->keypad(), "11"); // the keypad answers once per showing
    EXPECT_EQ(CS::Vehicle::antennaHeight()->value(), 3.81f);
    emit p->heightRow()->valueLabel()->takeAction();
    enter(p->keypad(), "11");
    // 11 x 0.3048 = 3.3528 has no exact float form, so the comparison allows a small tolerance.
    EXPECT_NEAR(CS::Vehicle::antennaHeight()->value(), 3.3528, 1e-6);
    EXPECT_EQ(p->heightRow()->valueLabel()->text(), "11.00 ft");
    // Keypad entries are not confirmed by a tone, unlike choices in a combo.
    EXPECT_EQ(services.tones, 0);
}

TEST_F(ImplementMain, AModuleOffersAtMostFifteenSections)
{
    // 60 is well above the limit of the page, so the list must stop at 15 and not follow the
    // module.
    withModule(60);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    EXPECT_TRUE(shown(p->sectionsCombo()));
    EXPECT_TRUE(shown(p->symmetricCombo()));
    QStringList expected;
    for (int n = 1; n <= 15; ++n)
        expected << QString::number(n);
    EXPECT_EQ(items(p->sectionsCombo()), expected);
    EXPECT_EQ(p->sectionsCombo()->currentText(), "5");
    EXPECT_EQ(items(p->boomTypeCombo()), (QStringList{"Straight", "Spreader", "Staggered"}));
    // A module runs its own applied-area handling.
    EXPECT_FALSE(shown(p->alertCombo()));
    EXPECT_FALSE(shown(p->alertHelp()));

    // Below the limit the module decides: six sections give six items. The list is refilled on the
    // page as it stands, without a new build().
    services.probeBoomSection(true, true, 6);
    EXPECT_EQ(items(p->sectionsCombo()).size(), 6);
    // Losing the module brings back the one-section layout: the count goes, the alert returns and
    // Staggered is no longer offered.
    services.probeBoomSection(false, false, 0);
    EXPECT_FALSE(shown(p->sectionsCombo()));
    EXPECT_TRUE(shown(p->alertCombo()));
    EXPECT_EQ(items(p->boomTypeCombo()), (QStringList{"Straight", "Spreader"}));
}

TEST_F(ImplementMain, ACountBelowTheNarrowestGuidanceWidthIsRefused)
{
    start();
    CS::Culture::metric()->setValue(true);
    CS::BoomCommon::boomSections()->setValue(3);
    // Three sections of 0.4 m make 1.2 m, just above the 1 m that the total has to exceed.
    setWidths({0.4f, 0.4f, 0.4f});
    withModule(60);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    EXPECT_EQ(p->widthLabel()->text(), "1.20 m");
    const int tonesBefore = services.tones;

    // Two sections would make 0.8 m, below the limit. The choice is undone in the combo as well as
    // kept out of the setting, so the two cannot disagree.
    choose(p->sectionsCombo(), "2");
    EXPECT_EQ(services.shown, QStringList{kCountRefused});
    EXPECT_EQ(CS::BoomCommon::boomSections()->value(), 3);
    EXPECT_EQ(p->sectionsCombo()->currentText(), "3");
    EXPECT_EQ(services.tones, tonesBefore); // a refusal is not confirmed

    // Section 4 is not counted yet; its width is set first so that the new total is a known 4 x
    // 0.4 = 1.6 m.
    CS::BoomCommon::sectionWidth(3)->setValue(0.4f);
    choose(p->sectionsCombo(), "4");
    EXPECT_EQ(CS::BoomCommon::boomSections()->value(), 4);
    EXPECT_EQ(p->widthLabel()->text(), "1.60 m");
    EXPECT_EQ(services.tones, tonesBefore + 1);
    // Still only the message from the refused choice: the accepted one adds none.
    EXPECT_EQ(services.shown.size(), 1);
}

TEST_F(ImplementMain, ACountChangedElsewhereIsCheckedLikeAChoice)
{
    withModule(15);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // 7 is among the 15 counts on offer, so the combo simply moves to it.
    CS::BoomCommon::boomSections()->setValue(7);
    EXPECT_EQ(p->sectionsCombo()->currentText(), "7");
    // Not on offer: no selection, which the check reads as no sections at all.
    CS::BoomCommon::boomSections()->setValue(18);
    EXPECT_EQ(services.shown, QStringList{kCountRefused});
}

TEST_F(ImplementMain, EachCountedWidthIsFollowedOnce)
{
    start();
    CS::Culture::metric()->setValue(true);
    withModule(15);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // Probing the module and changing the count over and over gives the page many chances to start
    // following the same width twice. A second connection would show up below as an extra refresh.
    for (int i = 0; i < 3; ++i)
    {
        services.probeBoomSection(true, true, 15);
        choose(p->sectionsCombo(), "4");
        choose(p->sectionsCombo(), "5");
    }
    // Read after the loop, so that only the look-ups caused by the single width change are
    // counted.
    const int before = services.boomQueries;
    CS::BoomCommon::sectionWidth(0)->setValue(1.0f);
    // 1.0 + 4 x 3.6576 = 15.6304 m, the changed section plus four at the default width.
    EXPECT_EQ(p->widthLabel()->text(), "15.63 m");
    // One refresh of the width row: one look at the module.
    EXPECT_EQ(services.boomQueries - before, 1);
}

TEST_F(ImplementMain, OffsetMagnitudeAndDirection)
{
    start();
    CS::Culture::metric()->setValue(true);
    // One signed setting holds both rows: the distance row shows its magnitude and the direction
    // combo its sign, negative for Left.
    auto* offset = CS::BoomCommon::lateralImplementOffset();
    offset->setValue(-1.5f);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    EXPECT_EQ(p->offsetRow()->valueLabel()->text(), "1.50 m");
    EXPECT_EQ(p->offsetDirectionCombo()->currentText(), "Left");

    // Changing the direction flips the sign and keeps the magnitude, from -1.5 to 1.5.
    choose(p->offsetDirectionCombo(), "Right");
    EXPECT_EQ(offset->value(), 1.5f);
    choose(p->offsetDirectionCombo(), "Left");
    emit p->offsetRow()->valueLabel()->takeAction();
    EXPECT_EQ(keypadTitle(p->keypad()), "Implement Offset Distance (m)");
    // The keypad takes only the magnitude. The direction chosen before it supplies the sign, so 2
    // is stored as -2.
    enter(p->keypad(), "2");
    EXPECT_EQ(offset->value(), -2.0f);
    EXPECT_EQ(p->offsetRow()->valueLabel()->text(), "2.00 m");

    offset->setValue(0.0f);
    // Zero has no side and is shown as Right.
    EXPECT_EQ(p->offsetDirectionCombo()->currentText(), "Right");
    choose(p->offsetDirectionCombo(), "Left");
    EXPECT_EQ(offset->value(), 0.0f);
    // -0.0f compares equal to 0.0f, so the check above cannot tell them apart. Negating a zero
    // offset for Left would leave the sign bit set.
    EXPECT_FALSE(std::signbit(offset->value()));

    emit p->offsetRow()->helpButton()->takeAction(3);
    EXPECT_EQ(services.shown.last(), "info|Implement Offset Distance|The distance from the centerline of the machine "
                                     "to the center of the implement. Range is 0 through 10 meters.");
}

TEST_F(ImplementMain, TheWidthRowOpensTheWidthsPageOnlyWithAModule)
{
    start();
    CS::Culture::metric()->setValue(true);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // Without a module there is a single width to edit, so the row opens the keypad and the area
    // stays on the main page.
    emit p->widthLabel()->takeAction();
    EXPECT_EQ(area->currentIndex(), 0);
    EXPECT_TRUE(p->keypad()->isVisible());
    EXPECT_EQ(keypadTitle(p->keypad()), "Application Width (m)");
    // The keypad starts from the stored width in full, not from the 3.66 that the row shows.
    EXPECT_EQ(p->keypad()->lineEdit()->text(), "3.6576");
    enter(p->keypad(), "6");
    // The whole application width goes into the first section, the only one that counts here.
    EXPECT_EQ(CS::BoomCommon::sectionWidth(0)->value(), 6.0f);
    EXPECT_EQ(p->widthLabel()->text(), "6.00 m");

    // The same tap on the same page now leads elsewhere: the choice is made at the time of the
    // tap, not when the page is built.
    services.probeBoomSection(true, true, 15);
    emit p->widthLabel()->takeAction();
    EXPECT_EQ(area->currentIndex(), ToolsViewConfigImplement::SectionWidthsPage);
    EXPECT_EQ(area->header()->context(), "Implement->Section Widths");
}

TEST_F(ImplementMain, TheTypeNamesTheWidthAndChoosesTheSetupPage)
{
    withModule();
    build();
    ToolsViewConfigImplement_Standard* p = main();
    const int tonesBefore = services.tones;
    choose(p->boomTypeCombo(), "Spreader");
    EXPECT_EQ(CS::BoomCommon::boomType()->value(), AppliedPaths::SpreaderType);
    EXPECT_EQ(p->widthHelp()->text(), "Working Width");
    EXPECT_EQ(services.tones, tonesBefore + 1);
    emit p->setupButton()->takeAction(0);
    EXPECT_EQ(area->currentIndex(), ToolsViewConfigImplement::SpreaderPage);
    EXPECT_EQ(area->header()->context(), "Implement->Spreader");
    // Back to the main page, as the setup button is used again below and must be seen to change
    // the page.
    emit area->header()->goBack();

    choose(p->boomTypeCombo(), "Staggered");
    EXPECT_EQ(p->widthHelp()->text(), "Application Width");
    // Losing the module hides the type but keeps it stored; the arrow goes by the stored type.
    services.probeBoomSection(false, false, 0);
    EXPECT_EQ(p->boomTypeCombo()->currentText(), "Straight");
    EXPECT_EQ(CS::BoomCommon::boomType()->value(), AppliedPaths::StaggeredType);
    emit p->setupButton()->takeAction(0);
    EXPECT_EQ(area->currentIndex(), ToolsViewConfigImplement::StaggeredPage);
}

TEST_F(ImplementMain, WidthHelpStatesTheSectionUnit)
{
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // The help is asked for three times, with the type and then the unit changed in between. The
    // text must be put together at each request for the three entries to differ.
    emit p->widthHelp()->takeAction(8);
    CS::BoomCommon::boomType()->setValue(AppliedPaths::SpreaderType);
    emit p->widthHelp()->takeAction(8);
    CS::Culture::metric()->setValue(true);
    emit p->widthHelp()->takeAction(8);
    // Stops the test here if an entry is missing, since the checks below index into the list.
    ASSERT_EQ(services.shown.size(), 3);
    EXPECT_TRUE(services.shown[0].startsWith("info|Application Width|The total width of all sections"));
    // In US units this type gives section widths in inches: 75 m is 2952.76 in and 1 m is 39.3701
    // in.
    EXPECT_TRUE(services.shown[0].endsWith("Range for each section is 0 through 2952.76 inches. Total for all "
                                           "sections must be greater than 39.3701 inches."))
        << services.shown[0].toStdString();
    EXPECT_TRUE(services.shown[1].startsWith("info|Working Width|"));
    // A spreader's width is given in feet instead: 75 m is 246.063 ft and 1 m is 3.28084 ft.
    EXPECT_TRUE(services.shown[1].endsWith("Range for each section is 0 through 246.063 feet. Total for all sections "
                                           "must be greater than 3.28084 feet."));
    EXPECT_TRUE(services.shown[2].endsWith("Range for each section is 0 through 75 meters. Total for all sections "
                                           "must be greater than 1 meter."));
}

TEST_F(ImplementMain, HeightHelpKeepsItsParagraphs)
{
    build();
    // 32.8084 feet is the 10 m limit. The whole text is compared, so the blank line between the
    // paragraphs has to survive.
    emit main()->heightRow()->helpButton()->takeAction(5);
    EXPECT_EQ(services.shown.last(),
              "info|GPS Antenna Height|Measure the height of the antenna from the ground.  Enter the antenna height "
              "in feet and tenths of feet.  Range is 0 through 32.8084 feet.\n\nThis setting is required for "
              "Assisted/Auto Steering and Tilt Correction operation.");
}

TEST_F(ImplementMain, ARunningJobLocksTheImplementButNotTheAlert)
{
    build();
    ToolsViewConfigImplement_Standard* p = main();
    emit services.jobStateChanged(true);
    // Everything that shapes the implement is locked, including rows that are hidden without a
    // module, as isEnabled() does not depend on visibility.
    for (QWidget* w : std::initializer_list<QWidget*>{
             p->vehicleTypeCombo(), p->boomTypeCombo(), p->symmetricCombo(), p->sectionsCombo(),
             p->offsetRow()->valueLabel(), p->offsetDirectionCombo(), p->widthLabel(), p->heightRow()->valueLabel(),
             p->guidanceWidthRow()->valueLabel()})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // The alert, the way to the setup page and the help stay usable during a job.
    for (QWidget* w : std::initializer_list<QWidget*>{p->alertCombo(), p->alertEntryRow()->valueLabel(),
                                                      p->alertExitRow()->valueLabel(), p->setupButton(), p->widthHelp(),
                                                      p->heightRow()->helpButton()})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    emit services.jobStateChanged(false);
    EXPECT_TRUE(p->boomTypeCombo()->isEnabled());
}

// A locked row looks locked to its keypad button, and a tap anywhere on it tells the operator
// why instead of doing nothing without a word; the same taps work again once the job is closed.
TEST_F(ImplementMain, ATapOnALockedRowSaysTheJobMustBeClosedFirst)
{
    start();
    // The alert's times show, as rows a job leaves usable.
    CS::BoomCommon::appliedAlertEnable()->setValue(true);
    build();
    ToolsViewConfigImplement_Standard* p = main();
    // Looks for any visible keypad among the top-level windows, by class name, so it also catches
    // one opened by a row other than the one tapped.
    const auto keypadShown = []
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("NumericKeypadWidget"))
                return true;
        return false;
    };
    const QString why = QStringLiteral("info|%1|%2").arg(ToolsViewWidgets::JobLock::title(),
                                                         ToolsViewWidgets::JobLock::reason());
    // The expected message is built from JobLock's own texts, so this makes sure that they really
    // tell the operator what to do.
    EXPECT_TRUE(why.contains("Close the job first")) << why.toStdString();
    emit services.jobStateChanged(true);
    QApplication::processEvents();
    SettingLabel* height = p->heightRow()->valueLabel();
    EXPECT_FALSE(height->keypadButton()->isEnabled());
    struct Tap
    {
        const char* name;
        QWidget* target;
    };
    // Inner buttons are tapped as well as the rows that hold them, because a click on a disabled
    // child could be lost before the row sees it.
    const Tap taps[] = {{"height keypad button", height->keypadButton()},
                        {"height value", height},
                        {"guidance width keypad button", p->guidanceWidthRow()->valueLabel()->keypadButton()},
                        {"width value", p->widthLabel()},
                        {"implement type", p->boomTypeCombo()},
                        {"implement type drop-down button", p->boomTypeCombo()->dropDownButton()}};
    for (const Tap& tap : taps)
    {
        // Emptied for each tap, so that the comparison demands exactly one message: none is a
        // failure, and so is the same one twice.
        services.shown.clear();
        QTest::mouseClick(tap.target, Qt::LeftButton, Qt::NoModifier, tap.target->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(services.shown, QStringList{why}) << tap.name;
        EXPECT_FALSE(keypadShown()) << tap.name;
    }
    // A usable row says nothing of the job.
    services.shown.clear();
    QTest::mouseClick(p->alertEntryRow()->valueLabel()->keypadButton(), Qt::LeftButton);
    EXPECT_TRUE(services.shown.isEmpty()) << services.shown.join("; ").toStdString();
    EXPECT_TRUE(keypadShown());
    // The keypad opened by the usable row is put away, or the last check would find it and pass
    // without the height row opening anything.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("NumericKeypadWidget"))
            top->hide();

    emit services.jobStateChanged(false);
    QApplication::processEvents();
    services.shown.clear();
    // The very button that only gave the reason during the job must now open the keypad, without a
    // message.
    QTest::mouseClick(height->keypadButton(), Qt::LeftButton);
    EXPECT_TRUE(services.shown.isEmpty()) << services.shown.join("; ").toStdString();
    EXPECT_TRUE(keypadShown());
}

TEST_F(ImplementMain, APageBuiltDuringAJobStartsLocked)
{
    start();
    // Set before build() and with no jobStateChanged emitted, so the page has to ask for the job
    // state itself while it is being built.
    services.job = true;
    build();
    EXPECT_FALSE(main()->boomTypeCombo()->isEnabled());
}

TEST_F(ImplementMain, ChoicesStoreTheirValuesAndRefillsWriteNothing)
{
    withModule();
    build();
    ToolsViewConfigImplement_Standard* p = main();
    choose(p->vehicleTypeCombo(), "Tracked");
    EXPECT_EQ(CS::AutoSteer::steerType()->value(), Tracked);
    choose(p->symmetricCombo(), "Disabled");
    EXPECT_FALSE(CS::BoomCommon::symmetricBoom()->value());
    // Taken after the two choices, which may sound tones; nothing that follows may add one.
    const int tones = services.tones;
    // A change made elsewhere moves the combo but is not confirmed as a choice would be.
    CS::BoomCommon::symmetricBoom()->setValue(true);
    EXPECT_EQ(p->symmetricCombo()->currentText(), "Enabled");
    CS::Culture::metric()->setValue(true);
    EXPECT_EQ(services.tones, tones);
    // Updating the combos after the unit change must not write a passing selection back over the
    // stored type.
    EXPECT_EQ(CS::AutoSteer::steerType()->value(), Tracked);
}

}  // namespace ImplementMainPageTestFile
