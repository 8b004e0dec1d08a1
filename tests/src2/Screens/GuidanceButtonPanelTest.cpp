// The guidance button panel: which buttons each state shows and greys out, every press reaching
// the guidance or boundary arbitrator, the pattern page, the press-and-hold section mode button
// with its log lines, naming a new guideline, the azimuth keypad and the job stop.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "AgData/CGuideline.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Jobs/JobManager.h"
#include "HardwareQt/ImpStatusProvider.h"
#include "Controllers/BoundaryArbitrator.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Controllers/PvaModeController.h"
#include "Jobs/QMDataController.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuidanceButtonPanel.h"

#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelGuidance.h"
#include "TestEnv.h"
#include "TextPattern.h"
#include "boardsim/SimBoard.h"

#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace GuidanceButtonPanelTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;
using GBP = GuidanceButtonPanel;
using QMGuidanceArbitrator::arbitrator;
using namespace std::chrono_literals;

namespace
{

// The tests share one simulated drive and one panel. Call start() first: refresh(), buttons() and
// press() all use panel, which is null until start() creates it.
class Panel : public OverlayTest::Fixture
{
public:
    Panel() { ModelTest::vUseDriveZone(); }

    // sectionModule decides what the probe answers, which changes the buttons on offer. The probe
    // and the job directory are in place before the panel is constructed, so it can rely on both
    // from its first moment.
    void start(bool sectionModule = false)
    {
        // The C locale keeps number formatting independent of the machine the test runs on.
        QLocale::setDefault(QLocale::c());
        // The lambda reads the member at the time of the call, not a copy, so assigning module on
        // the next line is early enough.
        GBP::setSectionModuleProbe([this] { return module; });
        module = sectionModule;
        vStart(Geometry::QVGA);
        job = TestEnv::root() + "/job";
        // The directory has to exist before the data controller is pointed at it; later tests read
        // guidelines.gln from here.
        std::filesystem::create_directories(job);
        QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(job));
        panel = new GuidanceButtonPanel(window.get());
        panel->resize(Geometry::scaleSize(150, 140));
        panel->show();
    }
    void TearDown() override
    {
        // The probe is set through the class, not on one panel, and it captures this fixture. Left
        // in place it would point to a destroyed object once the test is over.
        GBP::setSectionModuleProbe({});
        OverlayTest::Fixture::TearDown();
    }

    // The slot is called by its name, so a renamed slot still compiles and fails only at run time.
    // The direct connection runs it before invokeMethod returns, so callers can look at the
    // buttons straight away.
    void refresh() { QMetaObject::invokeMethod(panel, "refreshButtons", Qt::DirectConnection); }

    // The shown main buttons by id, in id order; "x" marks a greyed one.
    std::string buttons()
    {
        refresh();
        std::string out;
        for (int id = 0; id < GBP::MainButtonCount; ++id)
        {
            QuenmarkPushButton* b = panel->mainButton(id);
            // isHidden() tells whether the button itself was hidden. isVisible() would also depend
            // on its parents being on screen.
            if (b->isHidden())
                continue;
            // A space goes before each entry but the first. With 2 enabled, 3 disabled and the
            // others hidden the result is "2 3x".
            out += (out.empty() ? "" : " ") + std::to_string(id) + (b->isEnabled() ? "" : "x");
        }
        return out;
    }

    // As the operator sees it: the buttons as the last refresh left them, then the press.
    void press(int id)
    {
        // The refresh matters because click() does nothing on a disabled button: after a state
        // change the button could still be grey from before, and the press would be lost without
        // an error.
        refresh();
        panel->mainButton(id)->click();
    }

    std::string overlayText()
    {
        COverlayManager* m = COverlayManager::pclGetInstance();
        auto* q = qobject_cast<CPopupQuery*>(m->pclGetCurrent() != nullptr ? m->pclGetCurrent()
                                             : m->pending().isEmpty()      ? nullptr
                                                                           : m->pending().first());
        return q != nullptr ? q->pclGetForm()->text().toStdString() : std::string("<none>");
    }

    // Answers the query by emitting the form's own signal instead of clicking a button. In the
    // naming question index 0 accepts and 1 declines.
    void answer(int index)
    {
        COverlayManager* m = COverlayManager::pclGetInstance();
        // A query that is still pending cannot be answered, so wait until it is the current
        // overlay. A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return qobject_cast<CPopupQuery*>(m->pclGetCurrent()) != nullptr; }));
        auto* q = qobject_cast<CPopupQuery*>(m->pclGetCurrent());
        emit q->pclGetForm()->ButtonReleased(q->pclGetForm(), index);
        OverlayTest::vPasses();
    }

    // Marks through the arbitrator, not the buttons, so it works whatever the panel shows. Driving
    // 30 between A and B is enough for a line, whereas StraightRecordingTooShort drives 5 and
    // still has a greyed button.
    void straightLine()
    {
        guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
        drive.vDrive(20);
        arbitrator()->markA();
        drive.vDrive(30);
        arbitrator()->markB();
    }

    // Members are built in the order of declaration, and drive takes clock in its initialiser, so
    // clock has to stay above it.
    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    ModelTest::StraightDrive drive{clock, ModelTest::kE0, ModelTest::kN0, 0.0, 5.0};
    std::string job;
    bool module = false;
    // Created by start(); the fixture does not delete it itself.
    GuidanceButtonPanel* panel = nullptr;
};

// One row of the table: the two flags are applied first, then enter brings the running fixture
// into the state, and buttons is the expected text in the format of Panel::buttons().
struct StateCase
{
    const char* name;
    bool sectionModule;
    bool zoom;
    std::function<void(Panel&)> enter;
    const char* buttons;
};

// Deriving from Panel lets the test hand itself to enter as a Panel&, so the lambdas can use drive
// and straightLine().
class ButtonStates : public Panel, public testing::WithParamInterface<StateCase>
{
};

// Without usable GPS every button that acts at the vehicle's position is greyed; the pattern,
// cancel, next-guideline, delete-boundaries and look-ahead buttons stay usable.
TEST_P(ButtonStates, ShownAndGreyedByState)
{
    const StateCase& c = GetParam();
    start(c.sectionModule);
    panel->setZoomButtonsVisible(c.zoom);
    c.enter(*this);
    EXPECT_EQ(buttons(), c.buttons);
}

// Neighbouring rows are meant to be compared. The first two differ only in their flags: zoom adds
// 0 and 1, and the section module puts 22 in the place of 23. Neither row drives, so no position
// has arrived.
INSTANTIATE_TEST_SUITE_P(
    GuidancePanel, ButtonStates,
    testing::Values(
        StateCase{"NoGps", false, false, [](Panel&) { guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB); },
                  "2 3x 6x 11x 18x 23x 24"},
        StateCase{"NoGpsWithSectionModuleAndZoom", true, true,
                  [](Panel&) { guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB); }, "0 1 2 3x 6x 11x 18x 22x 24"},
        StateCase{"StraightIdle", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                      t.drive.vDrive(20);
                  },
                  "2 3 6 11 18 23 24"},
        StateCase{"StraightRecordingTooShort", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                      t.drive.vDrive(20);
                      arbitrator()->markA();
                      // Too short a stretch for a line: 4 is shown but greyed, while 5 can already
                      // be used. Both replace 3 and 6 of the idle state.
                      t.drive.vDrive(5);
                  },
                  "2 4x 5 11 18 23 24"},
        StateCase{"StraightMarked", false, false, [](Panel& t) { t.straightLine(); }, "2 3 6 10 11 18 23 24"},
        StateCase{"ReturnPointSet", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                      t.drive.vDrive(20);
                      // Setting the point swaps 18 for 19 and 20; the rest of the idle list stays.
                      arbitrator()->markR2PLocation();
                  },
                  "2 3 6 11 19 20 23 24"},
        StateCase{"GuidingToThePoint", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                      t.drive.vDrive(20);
                      arbitrator()->markR2PLocation();
                      // The mode needs the point marked just before. While guiding to it, 21
                      // stands in place of 19 and 20.
                      arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
                  },
                  "2 3 6 11 21 23 24"},
        StateCase{"MarkingTheFieldBoundary", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
                      t.drive.vDrive(20);
                      QMBoundaryArbitrator::arbitrator()->startExtBoundary();
                  },
                  "2 12 13 18 23 24"},
        StateCase{"MarkingTheFieldBoundaryGpsLost", false, false,
                  [](Panel& t)
                  {
                      guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
                      t.drive.vDrive(20);
                      QMBoundaryArbitrator::arbitrator()->startExtBoundary();
                      // Marking starts with a good position and loses it only in this last step,
                      // so the same buttons stay on show as in the case before and just the
                      // greying changes.
                      t.drive.vDrive(1, {2, 500, false});
                  },
                  "2 12x 13x 18x 23x 24"}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(Panel, ARefreshThatFindsNothingNewTouchesNoButton)
{
    start();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    refresh();
    // A button put out of step by hand stays so until the rules change.
    panel->mainButton(GBP::MarkA)->setEnabled(false);
    panel->mainButton(GBP::MarkR2P)->hide();
    refresh();
    EXPECT_FALSE(panel->mainButton(GBP::MarkA)->isEnabled());
    EXPECT_TRUE(panel->mainButton(GBP::MarkR2P)->isHidden());
    // A real change of state. MarkR2P was already hidden by hand, so its check alone would pass
    // without any update; DeleteR2P appearing shows that the new rules were applied.
    arbitrator()->markR2PLocation();
    refresh();
    EXPECT_TRUE(panel->mainButton(GBP::MarkR2P)->isHidden()) << "now hidden by the rule";
    EXPECT_FALSE(panel->mainButton(GBP::DeleteR2P)->isHidden());
    EXPECT_EQ(panel->refreshTimer()->interval(), 1000);
    EXPECT_TRUE(panel->refreshTimer()->isActive());
    panel->hide();
    // The direct call stands in for the next tick of the timer, so the test need not wait a real
    // second.
    refresh();
    EXPECT_FALSE(panel->refreshTimer()->isActive()) << "the first refresh after hiding stops the timer";
}

// One continuous story: each press leaves the state the next one needs, and press() refreshes
// first, so a button that is wrongly greyed shows up as a missing effect.
TEST_F(Panel, PressesReachTheArbitrators)
{
    start();
    QSignalSpy zoomIn(panel, &GBP::zoomInPressed);
    QSignalSpy zoomOut(panel, &GBP::zoomOutPressed);
    panel->setZoomButtonsVisible(true);
    refresh();
    press(GBP::ZoomIn);
    press(GBP::ZoomOut);
    // Pressing one zoom button once and the other twice makes the counts differ, so swapped
    // signals would be noticed.
    press(GBP::ZoomOut);
    EXPECT_EQ(zoomIn.count(), 1);
    EXPECT_EQ(zoomOut.count(), 2);
    // click() fires once whatever this property says, so the repeat is checked as a setting and
    // not by holding the button.
    EXPECT_TRUE(panel->mainButton(GBP::ZoomIn)->autoRepeat()) << "held, it keeps zooming";
    EXPECT_FALSE(panel->mainButton(GBP::ZoomIn)->clickSound());

    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    press(GBP::MarkA);
    EXPECT_TRUE(guidancePart().collectingGuideline(Guidance::I_PATTERN_AB));
    press(GBP::CancelMarkAB);
    EXPECT_FALSE(guidancePart().collectingGuideline(Guidance::I_PATTERN_AB));
    press(GBP::MarkA);
    drive.vDrive(30);
    press(GBP::MarkB);
    EXPECT_TRUE(guidancePart().haveGuideline());
    // Declining the name closes the question that mark B raised; the line must be in the file even
    // so.
    answer(1); // no name
    EXPECT_NE(TestEnv::readFile(job + "/guidelines.gln"), "") << "mark B saves the line";

    press(GBP::MarkR2P);
    EXPECT_TRUE(guidancePart().haveReturnToPoint());
    press(GBP::GuideToPoint);
    EXPECT_EQ(arbitrator()->guidanceMode(), QMGuidanceArbitrator::GuidanceToPoint);
    // Guiding ends before the point is deleted, because the panel does not show the delete button
    // while guiding to the point.
    press(GBP::CancelGuideToPoint);
    EXPECT_EQ(arbitrator()->guidanceMode(), QMGuidanceArbitrator::GuidanceToLine);
    press(GBP::DeleteR2P);
    EXPECT_FALSE(guidancePart().haveReturnToPoint());

    press(GBP::MarkExtBoundary);
    EXPECT_TRUE(model().boundariesPart().boundaryCollectionActive(FieldApplicationModel::External));
    press(GBP::CancelExtBoundary);
    EXPECT_FALSE(model().boundariesPart().boundaryCollectionActive());

    // The starting value is read, not assumed. The second press must bring it back, which proves a
    // toggle and leaves the setting as it was.
    const bool before = ConfigSettings::GenericGuidance::showCurvedLookAhead()->value();
    press(GBP::CurvedLookAhead);
    EXPECT_NE(ConfigSettings::GenericGuidance::showCurvedLookAhead()->value(), before);
    press(GBP::CurvedLookAhead);
    EXPECT_EQ(ConfigSettings::GenericGuidance::showCurvedLookAhead()->value(), before);
}

TEST_F(Panel, PatternPageSetsThePatternAndAlwaysReturns)
{
    start();
    ASSERT_EQ(panel->currentPage(), GBP::MainPage);
    press(GBP::GuidePattern);
    EXPECT_EQ(panel->currentPage(), GBP::PatternPage);
    panel->patternButton(GBP::PatternBack)->click();
    EXPECT_EQ(panel->currentPage(), GBP::MainPage);

    // Each row differs from the one before it, so a value left over from the previous round cannot
    // pass the check.
    const struct
    {
        int id;
        Guidance::EGuidePattern pattern;
    } cases[] = {{GBP::PatternCircle, Guidance::I_PATTERN_CIRCLE}, {GBP::PatternNextRow, Guidance::I_PATTERN_NEXTROW},
                 {GBP::PatternCurvedAB, Guidance::I_PATTERN_CURVE_AB}, {GBP::PatternFreeform, Guidance::I_PATTERN_FREEFORM},
                 {GBP::PatternNone, Guidance::I_PATTERN_NONE}, {GBP::PatternStraightAB, Guidance::I_PATTERN_AB}};
    for (const auto& c : cases)
    {
        // Every choice jumps back to the main page, so the pattern page has to be opened again in
        // each round.
        press(GBP::GuidePattern);
        panel->patternButton(c.id)->click();
        EXPECT_EQ(ConfigSettings::GenericGuidance::guidancePattern()->value(), c.pattern) << c.id;
        EXPECT_EQ(panel->currentPage(), GBP::MainPage) << c.id;
    }
}

TEST_F(Panel, MarkBShowsTheRowEndInTheNextRowPattern)
{
    start();
    // Compares the icons by their rendered pixels at the same size, since QIcon has no comparison
    // of its own. No refresh() is called between the checks, so the icon has to follow the pattern
    // change by itself.
    const auto looksLike = [&](const char* file)
    {
        const QSize size = Quenmark::Common::iconSize();
        return panel->mainButton(GBP::MarkB)->icon().pixmap(size).toImage() ==
               QIcon(QString(":/images/") + file).pixmap(size).toImage();
    };
    EXPECT_TRUE(looksLike("mark_b.svg"));
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
    EXPECT_TRUE(looksLike("mark_row_end.svg"));
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    EXPECT_TRUE(looksLike("mark_b.svg"));
}

// The log line of a mode change: "$DUDO,User changed PVA mode to <mode>,t=<local ISO time>".
std::vector<std::string> modeLines(const std::string& out)
{
    // Group 1 is the mode, returned in the order of the log. The time is matched by its shape
    // only, as its value varies from run to run.
    static const TestEnv::CTextPattern line(R"(\$DUDO,User changed PVA mode to (\w+),t=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)");
    std::vector<std::string> modes;
    for (const TestEnv::CTextPattern::Match& m : line.all(out))
        modes.push_back(m[1]);
    return modes;
}

TEST_F(Panel, TapTogglesManualAndAutoAndHoldingSwitchesAllOn)
{
    start(true);
    drive.vDrive(20);
    refresh();
    QuenmarkPushButton* pva = panel->mainButton(GBP::PvaModeHold);
    ASSERT_TRUE(pva->isVisible());
    ASSERT_TRUE(pva->isEnabled());
    ASSERT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);

    // Capturing starts after the setup, so the lines compared at the end come from the taps and
    // holds below.
    testing::internal::CaptureStdout();
    pva->click();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);
    pva->click();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);

    // AllOn from elsewhere: a tap goes back to the mode the last hold saved, Manual before any.
    boomPart().setPvaMode(FieldApplicationModel::AllOn);
    pva->click();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);

    // Held for a second in Auto: all on while held, Auto again on release.
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    // setDown() changes the look without emitting pressed(), so the signal is sent by hand. No
    // clicked() follows, which keeps the hold apart from a tap.
    pva->setDown(true);
    emit pva->pressed();
    const QTimer* hold = pvaModeController().holdTimer(PvaModeController::Key::Panel);
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(hold->isActive());
    EXPECT_EQ(hold->interval(), 1000);
    // QTimer runs on real time, not on the fake clock, so this really waits about a second, with
    // 3000 ms as the limit. wait() needs a new timeout on each call, so the same spy serves the
    // second hold too.
    QSignalSpy fired(hold, &QTimer::timeout);
    ASSERT_TRUE(fired.wait(3000));
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::AllOn);
    EXPECT_FALSE(hold->isActive());
    emit pva->released();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);

    // Sliding off the button ends a hold the same way.
    emit pva->pressed();
    ASSERT_TRUE(fired.wait(3000));
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::AllOn);
    emit pva->Cancelled(GBP::PvaModeHold);
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);

    // Only changes made through the button are logged. The two direct setPvaMode() calls leave no
    // line, so the third entry, Manual, is the tap that left AllOn.
    EXPECT_EQ(modeLines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Auto", "Manual", "Manual", "AllOn", "Auto", "AllOn", "Auto"}));
}

TEST_F(Panel, NamingAGuidelineAsksFirst)
{
    start();
    straightLine();
    EXPECT_EQ(overlayText(), "Would you like to name this guideline?");
    // Copied into a string, because the pointer from pcGetName() could show a later name and the
    // comparison would then prove nothing.
    const std::string given = guidancePart().straightABGuidance()->pcGetName();
    answer(1);
    EXPECT_FALSE(panel->keyboard()->isVisible());
    EXPECT_EQ(guidancePart().straightABGuidance()->pcGetName(), given);

    // A second line is marked so that the question comes up again, this time to be accepted.
    drive.vDrive(5);
    arbitrator()->markA();
    drive.vDrive(30);
    arbitrator()->markB();
    answer(0);
    KeyboardWidget* keyboard = panel->keyboard();
    ASSERT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->lineEdit()->text(), "");
    // Emitting the signal replaces typing. The name must then reach both the guideline in memory
    // and the saved file.
    emit keyboard->commitValue("Zaun Nord");
    EXPECT_STREQ(guidancePart().straightABGuidance()->pcGetName(), "Zaun Nord");
    EXPECT_NE(TestEnv::readFile(job + "/guidelines.gln").find("Zaun Nord"), std::string::npos);
}

TEST_F(Panel, AzimuthKeypadMakesAStraightLine)
{
    start();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    press(GBP::MarkAAzimuth);
    NumericKeypadWidget* keypad = panel->azimuthKeypad();
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(keypad->isVisible());
    // An azimuth counts clockwise from north, so 90 is east although the vehicle itself drives
    // with heading 0.
    emit keypad->commitValue(90.0);
    ASSERT_TRUE(guidancePart().haveGuideline());
    // Due east: A and B share their northing.
    const CPosition a = guidancePart().startOfStraightABLine();
    const CPosition b = guidancePart().endOfStraightABLine();
    EXPECT_NEAR(a.dGetNorthing(), b.dGetNorthing(), 0.01);
    // Equal northings would also hold if A and B were the same point; a gap in easting rules that
    // out. fabs accepts either order of the two ends.
    EXPECT_GT(std::fabs(b.dGetEasting() - a.dGetEasting()), 1.0);
}

TEST_F(Panel, WithoutASectionModuleTheManualButtonSwitchesTheImplementAndAJobStopEndsIt)
{
    start(false);
    drive.vDrive(20);
    refresh();
    ASSERT_TRUE(panel->mainButton(GBP::PvaModeHold)->isHidden());
    ASSERT_TRUE(panel->mainButton(GBP::PvaModeManual)->isVisible());
    LibPlatformHardware::ImpStatusProvider* imp = LibPlatformHardware::impStatusProvider();
    const auto before = imp->state();
    press(GBP::PvaModeManual);
    ASSERT_NE(imp->state(), before);
    ASSERT_EQ(imp->state(), 1);
    // Only the signal is sent; no job is really stopped.
    emit QMJM::manager().aboutToStopJob();
    EXPECT_EQ(imp->state(), 0);
    // The repeat tells switching off from toggling: a toggle would bring the state back to 1 here.
    emit QMJM::manager().aboutToStopJob();
    EXPECT_EQ(imp->state(), 0) << "an implement that is off stays off";
}

} // namespace

}  // namespace GuidanceButtonPanelTestFile
