// The valve test pages and valve diagnostics against a simulated steering controller: what each
// touch and each leave puts on the bus, how the timed test follows the controller's test-mode bit,
// and the duty-cycle editors.
#include "AutoSteerTestBus.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MaxDuty.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MinDuty.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveDiagnostics.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveTest.h"

#include <QLabel>

#include <chrono>
#include <functional>

namespace AutoSteerValveTestTestFile {

using namespace ToolsViewWidgets;
using namespace std::chrono_literals;

namespace
{
// Fixture for the valve test and diagnostics pages. Each test builds its page after startBus,
// touches it, plays the controller's answer with reportStatus, and reads back the requests that
// reached the module. Time comes from a fake clock, so a test advances it and then calls tick to
// have the label redrawn.
class ValvePages : public ToolsTest::SteerBus
{
protected:
    // The 500 ms tick of the count, without waiting for it.
    static void tick(QObject* page) { QMetaObject::invokeMethod(page, "updateTime"); }

    // In force for the whole test. Nothing moves it but advance, so elapsed times come out exact.
    SvClock::ScopedFakeClock clock;
};
} // namespace

TEST_F(ValvePages, TimedTestFollowsTheTestModeBit)
{
    startBus();
    ToolsViewConfigAutoSteer_ValveTest page(nullptr);
    page.show();
    EXPECT_EQ(page.timeLabel()->text(), "0 sec");
    EXPECT_TRUE(page.leftButton()->text().isEmpty());

    // Releasing left only arms the test.
    clock.advance(3s);
    // The three seconds that passed before this touch must not show up in the count, so the label
    // reads 0.0.
    emit page.leftButton()->takeAction(0);
    EXPECT_EQ(page.timeLabel()->text(), "0.0 sec");
    EXPECT_FALSE(page.timing());
    EXPECT_EQ(valveTests(), twice({1}));

    // Bit 0x80 is the test-mode bit. The count begins when the controller sets it, not at the
    // touch, and both buttons stay disabled until it clears.
    reportStatus(0x80);
    EXPECT_TRUE(page.timing());
    EXPECT_EQ(page.timeLabel()->text(), "0 sec");
    EXPECT_FALSE(page.leftButton()->isEnabled());
    EXPECT_FALSE(page.rightButton()->isEnabled());
    clock.advance(1200ms);
    tick(&page);
    // While the test runs the label shows whole seconds, cut off: 1200 ms reads 1 sec.
    EXPECT_EQ(page.timeLabel()->text(), "1 sec");

    // Another bit changing while the test runs starts the count again.
    reportStatus(0x81);
    EXPECT_EQ(page.timeLabel()->text(), "0 sec");

    // Counted from the restart at 0x81: 4320 ms reads 4 sec while running and 4.3 sec once the
    // test has ended. Without the restart the 1200 ms before it would be included and the end
    // would read 5.5 sec.
    clock.advance(4320ms);
    tick(&page);
    EXPECT_EQ(page.timeLabel()->text(), "4 sec");
    reportStatus(0x01);
    EXPECT_FALSE(page.timing());
    EXPECT_EQ(page.timeLabel()->text(), "4.3 sec");
    EXPECT_TRUE(page.leftButton()->isEnabled());
    EXPECT_TRUE(page.rightButton()->isEnabled());
    // The page answers the end of the test with a stop of its own, state 0. Left was state 1;
    // right, further down, is state 2.
    EXPECT_EQ(valveTests(), twice({1, 0}));

    // A clear bit with no test running changes nothing.
    reportStatus(0x00);
    EXPECT_EQ(valveTests(), twice({1, 0}));

    emit page.rightButton()->takeAction(0);
    EXPECT_EQ(valveTests(), twice({1, 0, 2}));
}

TEST_F(ValvePages, LeavingTheTestEndsItOnceAndHiddenReportsAreIgnored)
{
    startBus();
    ToolsViewConfigAutoSteer_ValveTest page(nullptr);
    page.show();
    emit page.leftButton()->takeAction(0);
    reportStatus(0x80);
    clock.advance(2s);
    page.hide();
    // Hiding ends the test without waiting for the controller, whose bit is still set. The label
    // goes back to 0.0 instead of keeping the two seconds.
    EXPECT_FALSE(page.timing());
    EXPECT_EQ(page.timeLabel()->text(), "0.0 sec");
    EXPECT_TRUE(page.leftButton()->isEnabled());
    EXPECT_EQ(valveTests(), twice({1, 0}));

    // The controller reports a test while the page is away: nothing counts.
    reportStatus(0x00);
    // The bit was last reported as set, so it is cleared and set again to give the hidden page a
    // fresh start of a test to ignore.
    reportStatus(0x80);
    EXPECT_FALSE(page.timing());
    EXPECT_TRUE(page.leftButton()->isEnabled());
    EXPECT_EQ(valveTests(), twice({1, 0}));

    // Armed and left: one stop as well.
    page.show();
    emit page.rightButton()->takeAction(0);
    page.hide();
    // The second pair comes from a test that was armed but never began: leaving still sends one
    // stop.
    EXPECT_EQ(valveTests(), twice({1, 0, 2, 0}));
}

TEST_F(ValvePages, NoteGivesTheSpeedWindowInTheUnitSystem)
{
    startBus();
    ToolsViewConfigAutoSteer_ValveTest page(nullptr);
    const QString lead = "Note: Press engage/disengage switch to activate valve test.\n";
    EXPECT_EQ(page.noteLabel()->text(), lead + "Vehicle speed must be between 1.0 and 8.0 mph.");
    ConfigSettings::Culture::metric()->setValue(true);
    // The metric limits are the mph ones times 1.6: 1.0 gives 1.6 and 8.0 gives 12.8. A factor of
    // 1.609 would show 12.9. The label changes on an existing page, without being rebuilt.
    EXPECT_EQ(page.noteLabel()->text(), lead + "Vehicle speed must be between 1.6 and 12.8 km/h.");
    EXPECT_TRUE(page.noteLabel()->wordWrap());
}

TEST_F(ValvePages, MaximumDutyIsTimedAndWrittenAtEveryStep)
{
    startBus();
    ToolsViewConfigAutoSteer_MaxDuty page(nullptr);
    page.show();
    SettingDoubleSpinBox* box = page.maxDutySpinBox();
    EXPECT_EQ(box->minimum(), 25.0);
    EXPECT_EQ(box->maximum(), 100.0);
    EXPECT_EQ(box->text(), "50.0%");

    auto* maxDuty = ConfigSettings::AutoSteer::maxDuty();
    emit box->upButton()->takeAction(0);
    EXPECT_EQ(maxDuty->value(), 50.1f);
    EXPECT_EQ(box->value(), 50.1);

    // A value with more digits from elsewhere is shown, not written back rounded.
    QSignalSpy writes(maxDuty, qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    maxDuty->setValue(37.54f);
    // The box rounds 37.54 to its one decimal. The single signal counted below is the setValue
    // call itself, so the rounded 37.5 never reached the setting.
    EXPECT_EQ(box->value(), 37.5);
    EXPECT_EQ(maxDuty->value(), 37.54f);
    EXPECT_EQ(writes.count(), 1);

    // The editor stays at its limits.
    box->setValue(200.0);
    // The box cuts 200 down to its maximum of 100 and that is what gets written.
    EXPECT_EQ(maxDuty->value(), 100.0f);

    emit page.leftButton()->takeAction(0);
    reportStatus(0x80);
    EXPECT_TRUE(page.timing());
    // Only the two buttons are locked during a test; the duty cycle can still be changed while the
    // valve is being driven.
    EXPECT_TRUE(box->isEnabled());
    reportStatus(0x00);
    EXPECT_EQ(valveTests(), twice({1, 0}));
    EXPECT_EQ(page.title(), "Maximum Duty Cycle");
}

TEST_F(ValvePages, MinimumDutyTestsEachSideWhileTheBitIsClear)
{
    startBus();
    ToolsViewConfigAutoSteer_MinDuty page(nullptr);
    page.show();
    EXPECT_EQ(page.leftButton()->text(), "Test Left");
    EXPECT_EQ(page.rightButton()->text(), "Test Right");
    EXPECT_EQ(page.noteLabel()->text(), "Note: Press engage/disengage switch to activate valve test.");
    for (SettingDoubleSpinBox* box : {page.minDutyLeftSpinBox(), page.minDutyRightSpinBox()})
    {
        EXPECT_EQ(box->minimum(), 0.0);
        EXPECT_EQ(box->maximum(), 50.0);
        EXPECT_EQ(box->text(), "20.0%");
    }

    emit page.leftButton()->takeAction(0);
    // As on the timed pages, the set bit locks both buttons, whichever side was started.
    reportStatus(0x80);
    EXPECT_FALSE(page.leftButton()->isEnabled());
    EXPECT_FALSE(page.rightButton()->isEnabled());
    reportStatus(0x00);
    EXPECT_TRUE(page.leftButton()->isEnabled());
    emit page.rightButton()->takeAction(0);
    reportStatus(0x80);

    page.hide();
    EXPECT_TRUE(page.leftButton()->isEnabled());
    EXPECT_TRUE(page.rightButton()->isEnabled());
    // This page has its own requests, 3 for left and 4 for right. The first test ended with the
    // bit clearing and sent nothing; the only 0 comes from leaving the page during the second.
    EXPECT_EQ(valveTests(), twice({3, 4, 0}));

    emit page.minDutyRightSpinBox()->downButton()->takeAction(0);
    // One step down on the right gives 19.9 and leaves the left at 20.0: each side has its own
    // setting.
    EXPECT_EQ(ConfigSettings::AutoSteer::minDutyRight()->value(), 19.9f);
    EXPECT_EQ(ConfigSettings::AutoSteer::minDutyLeft()->value(), 20.0f);
    QSignalSpy writes(ConfigSettings::AutoSteer::minDutyLeft(),
                      qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    ConfigSettings::AutoSteer::minDutyLeft()->setValue(12.34f);
    EXPECT_EQ(page.minDutyLeftSpinBox()->value(), 12.3);
    EXPECT_EQ(writes.count(), 1);
}

namespace
{
// One change to the toggles and what must follow from it. The steps build on each other, since
// each begins with the toggles as the one before left them.
struct DiagnosticsStep
{
    const char* what;
    std::function<void(ToolsViewConfigAutoSteer_ValveDiagnostics&)> act;
    std::vector<int> sends; // the states this step sends, each once
    bool leftEnabled;
    bool rightEnabled;
};
} // namespace

TEST_F(ValvePages, DiagnosticsSendTheCheckedCombination)
{
    using Page = ToolsViewConfigAutoSteer_ValveDiagnostics;
    // Turns a toggle's getter and the wanted state into a step, so most rows of the table need no
    // lambda of their own.
    const auto set = [](CustomCheckBox* (Page::*toggle)() const, bool on)
    { return [toggle, on](Page& p) { (p.*toggle)()->setChecked(on); }; };
    const auto leave = [](Page& p) { p.hide(); };
    // The state sent stands for the whole combination: left 10, left with master 7, right 11,
    // right with master 8, master alone 9, none 0. A checked side disables the other one. Leaving
    // with left and master on unchecks left (9), then master (0); right is already off and sends
    // nothing, and the closing stop adds the second 0. The last row shows the page first, because
    // only a visible page can be left.
    const DiagnosticsStep steps[] = {
        {"left", set(&Page::leftToggle, true), {10}, true, false},
        {"master with left", set(&Page::masterToggle, true), {7}, true, false},
        {"master off", set(&Page::masterToggle, false), {10}, true, false},
        {"left off", set(&Page::leftToggle, false), {0}, true, true},
        {"master", set(&Page::masterToggle, true), {9}, true, true},
        {"right with master", set(&Page::rightToggle, true), {8}, false, true},
        {"right off", set(&Page::rightToggle, false), {9}, true, true},
        {"right alone",
         [](Page& p) { p.masterToggle()->setChecked(false), p.rightToggle()->setChecked(true); },
         {0, 11},
         false,
         true},
        {"right off again", set(&Page::rightToggle, false), {0}, true, true},
        {"left and master",
         [](Page& p) { p.leftToggle()->setChecked(true), p.masterToggle()->setChecked(true); },
         {10, 7},
         true,
         false},
        // Leaving unchecks left, master and right in turn and then stops.
        {"leave", leave, {9, 0, 0}, true, true},
        {"leave with nothing on", [](Page& p) { p.show(), p.hide(); }, {0}, true, true},
    };

    startBus();
    Page page(nullptr);
    page.show();
    EXPECT_EQ(page.masterLabel()->text(), "Master Valve");
    EXPECT_TRUE(valveTests().empty()); // building the page sends nothing
    // Grows with each step, because valveTests() returns all requests since the start; each state
    // is added twice, as it goes out.
    std::vector<int> expected;
    for (const DiagnosticsStep& step : steps)
    {
        step.act(page);
        for (int s : step.sends)
            expected.insert(expected.end(), {s, s});
        EXPECT_EQ(valveTests(), expected) << step.what;
        EXPECT_EQ(page.leftToggle()->isEnabled(), step.leftEnabled) << step.what;
        EXPECT_EQ(page.rightToggle()->isEnabled(), step.rightEnabled) << step.what;
        EXPECT_TRUE(page.masterToggle()->isEnabled()) << step.what;
    }
    // The last steps hid the page, so this shows that leaving also clears the toggles and not just
    // the valves.
    EXPECT_FALSE(page.leftToggle()->isChecked() || page.masterToggle()->isChecked() || page.rightToggle()->isChecked());
}

}  // namespace AutoSteerValveTestTestFile
