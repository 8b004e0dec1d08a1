// The main view: which tabs each job state and device set gives and in what order, what a page
// shows around it, the side panel each page remembers, the hard keys, and its pictures.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/SoundTestRig.h"

#include "Controllers/KV9100Settings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Jobs/JobManager.h"
#include "HardwareQt/KV9100Provider.h"
#include "HardwareQt/RateControlProvider.h"
#include "Controllers/GuidanceArbitrator.h"
#include "MapBinding/MapViewDriver.h"
#include "Jobs/QMDataController.h"
#include "Platform/DeviceIo.h"
#include "Platform/SoundThread.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Screens/CameraButtonPanel.h"
#include "Screens/FieldReviewView.h"
#include "Screens/GovGuidelineWidget.h"
#include "Screens/GuidanceVideoView.h"
#include "Screens/GuidanceBar.h"
#include "Screens/GuidanceButtonPanel.h"
#include "Screens/GuiArbitrator.h"
#include "ToolsPages/ToolsView.h"
#include "Screens/PanButtonPanel.h"
#include "Screens/StatusBar.h"
#include "Screens/BoomViewWidget.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"
#include "boardsim/SimBoard.h"
#include "simservices/SimDisplay.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"

#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace GuiArbitratorTestFile {

using GA = GuiArbitrator;
using namespace std::chrono_literals;

namespace
{
// The main window's content widget, held at the screen size as on the console: a layout for the
// tabs, and a record of the keys that the main view handed on.
class Content : public QWidget
{
public:
    // The zero margins let whatever the layout holds cover the whole fixed-size widget, so
    // geometry read in the tests starts at the screen's own edges.
    Content()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The key presses that got as far as this widget, oldest first; consumed() compares the length
    // before and after a press.
    std::vector<int> keys;

protected:
    // Qt offers a key press that a child ignores to its parent. This override records it and
    // leaves the event accepted, so the press ends here.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// What the main view is told about its devices. The functions that start() installs read these
// flags at each call, so a test may change them while the view lives and see the effect at the
// next query.
struct Devices
{
    bool video = false;
    bool serialRate = false;
    bool canRate = false;
};

// The fixture sets nothing up on its own: a test fills in devices, calls start(), then moves the
// view with job() and go(). Devices that the first tab set should show must be set before start(),
// because the view builds its tabs while it is constructed.
class MainView : public testing::Test
{
protected:
    // The map pages draw only where a test looks at the map.
    void start(const char* display = "qvga", bool multiJob = false, bool openGL = false)
    {
        // Set before the services, the application and the view come up, so they find this test's
        // display. The last argument makes setenv replace the value that an earlier test left in
        // the process.
        setenv("SV_DISPLAY", display, 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        QStringList args{"quenmark"};
        if (!openGL)
            args << "--no-ogl";
        ASSERT_TRUE(QMArgumentParser::parser()->parse(args));
        if (openGL)
            MapView::Driver::SetOptions({true, 0x2A});
        // The mode comes before the view is made, so the first tab set already has the matching
        // job page: 1 instead of 0 in multi-job mode.
        ConfigSettings::Console::multiJobMode()->setValue(multiJob);
        // Installed before the view is constructed, since the constructor's first tab build
        // already asks for the video signal. The lambdas capture the fixture, so TearDown() has to
        // take them out again.
        GA::setDevicePresence({[this] { return devices.video; }, [this] { return devices.serialRate; },
                               [this] { return devices.canRate; }});
        content = std::make_unique<Content>();
        content->setFixedSize(Geometry::screenWidth(), Geometry::screenHeight());
        // The view is created under the content widget, and TearDown() deletes just that widget.
        // The raw pointer is therefore dead once content is reset.
        view = new GuiArbitrator(content.get());
        content->show();
    }
    void TearDown() override
    {
        // The order matters: widgets must be gone before their QApplication, and the presence
        // functions point into this fixture, so they are dropped after the view that calls them
        // and before the fixture dies. For a test that has already reset content, this first step
        // does nothing.
        content.reset();
        GA::setDevicePresence({});
        app.reset();
    }

    // The job manager's word on the job state, as a start or stop ends.
    static void job(bool running) { emit QMJM::manager().jobStateChanged(running); }

    // Translates the tab bar into page numbers by matching each tab's widget against the view's
    // pages. The result keeps the order of the tabs, so {0, 3} is JobSinglePage followed by
    // ToolsPage. A widget that is none of the pages adds no entry.
    std::vector<int> tabs() const
    {
        std::vector<int> out;
        for (int i = 0; i < view->tabWidget()->count(); ++i)
            for (int p = 0; p < GA::PageCount; ++p)
                if (view->tabWidget()->widget(i) == view->page(static_cast<GA::TabPages>(p)))
                    out.push_back(p);
        return out;
    }
    // A parked page has no index in the tab widget, and Qt then leaves the current tab alone.
    // Tests whose page depends on the devices therefore assert lookupCurrentTabPage() afterwards.
    // Going to the page already shown raises no change signal either.
    void go(GA::TabPages page) { view->tabWidget()->setCurrentWidget(view->page(page)); }

    // The key went through the main view when it is consumed; else the content widget saw it.
    bool consumed(int key, bool autoRepeat = false)
    {
        const size_t before = content->keys.size();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        // sendEvent() delivers at once and includes the hand-over to the parent widget, so the
        // record can be compared right after it without running the event loop.
        QApplication::sendEvent(view, &press);
        return content->keys.size() == before;
    }

    // The tones played since the last call: a marker tone is queued behind them, and the sound
    // thread reads its commands in order.
    std::vector<int> tonesSinceLastLook()
    {
        // Tone 2 is reserved as the marker. If the code under test played it too, the wait below
        // could end before the real tones had arrived.
        LibPlatform::SoundThread::playTone(2);
        ++m_markers;
        EXPECT_TRUE(TestEnv::bEventually(
            [&]
            {
                const std::vector<int> all = rig.tones();
                return std::count(all.begin(), all.end(), 2) >= m_markers;
            }));
        const std::vector<int> all = rig.tones();
        // Takes what came after the last look and drops the marker at the end. With {0, 2}
        // recorded and m_seen at 0 the result is {0} and m_seen becomes 2; a second look with
        // nothing played finds {0, 2, 2} and returns an empty list.
        std::vector<int> since(all.begin() + static_cast<long>(m_seen), all.end() - 1);
        m_seen = all.size();
        return since;
    }

    // Members are destroyed from the bottom up, so the sound rig and the simulated board, declared
    // first, outlive the application and the widgets.
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    Devices devices;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // members and not locals of start(). The name is a writable array because argv holds non-const
    // pointers.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Content> content;
    GuiArbitrator* view = nullptr;
    // Markers queued so far by this test. The wait compares against this total, since rig.tones()
    // also still holds the markers of earlier looks.
    long m_markers = 0;
    // How many entries of rig.tones() earlier looks have already covered, markers included.
    size_t m_seen = 0;
};

// One row of the tab table: the state to set up, then the page numbers expected in tab order and
// the page expected in front.
struct TabSetCase
{
    // Becomes part of the test's name, so it must be unique within the table and made of letters,
    // digits or underscores.
    const char* name;
    bool jobRunning;
    bool multiJob;
    Devices devices;
    std::vector<int> tabs;
    GA::TabPages current;
};

class TabSets : public MainView, public testing::WithParamInterface<TabSetCase>
{
};

TEST_P(TabSets, PagesInOrderAndTheCurrentPage)
{
    const TabSetCase& c = GetParam();
    // The devices are in place before start(), because the idle cases look at the tabs the
    // constructor built.
    devices = c.devices;
    start("qvga", c.multiJob);
    // Idle cases send no job signal at all, so they also prove that a new view comes up in the
    // idle state by itself.
    if (c.jobRunning)
        job(true);
    EXPECT_EQ(tabs(), c.tabs);
    EXPECT_EQ(view->lookupCurrentTabPage(), c.current);
    // Every page lives in one of the two holders, and the visible tabs carry a picture.
    EXPECT_EQ(view->tabWidget()->count() + view->parkingTabWidget()->count(), GA::PageCount);
    for (int i = 0; i < view->tabWidget()->count(); ++i)
        EXPECT_FALSE(view->tabWidget()->tabIcon(i).isNull()) << "tab " << i;
}

// The initialisers are positional: video, serial rate controller, CAN rate controller.
const Devices kNone{};
const Devices kVideo{true, false, false};
const Devices kSerial{false, true, false};
const Devices kCan{false, false, true};
const Devices kAll{true, true, true};

// The rows spell out the rules. Idle gives the job page of the current mode, then 3, and 7 with a
// video signal. A running job gives 2, 3, 4 and 5, adds 6 with video, 8 with either rate
// controller and 9 with the CAN one alone. JobVideo and JobAll run in multi-job mode to show that
// the mode does not alter a running job's tabs.
INSTANTIATE_TEST_SUITE_P(
    MainView, TabSets,
    testing::Values(TabSetCase{"IdleSingle", false, false, kNone, {0, 3}, GA::JobSinglePage},
                    TabSetCase{"IdleMulti", false, true, kNone, {1, 3}, GA::JobMultiPage},
                    TabSetCase{"IdleSingleVideo", false, false, kVideo, {0, 3, 7}, GA::JobSinglePage},
                    // Rate controllers matter only while a job runs.
                    TabSetCase{"IdleMultiAll", false, true, kAll, {1, 3, 7}, GA::JobMultiPage},
                    TabSetCase{"JobBare", true, false, kNone, {2, 3, 4, 5}, GA::PerspectivePage},
                    TabSetCase{"JobSerialRate", true, false, kSerial, {2, 3, 4, 5, 8}, GA::PerspectivePage},
                    TabSetCase{"JobCanRate", true, false, kCan, {2, 3, 4, 5, 8, 9}, GA::PerspectivePage},
                    TabSetCase{"JobVideo", true, true, kVideo, {2, 3, 4, 5, 6}, GA::PerspectivePage},
                    TabSetCase{"JobAll", true, true, kAll, {2, 3, 4, 5, 6, 8, 9}, GA::PerspectivePage}),
    [](const testing::TestParamInfo<TabSetCase>& info) { return std::string(info.param.name); });

TEST_F(MainView, JobModeSwapsTheJobPageOnlyBetweenJobs)
{
    start();
    ASSERT_EQ(tabs(), (std::vector<int>{0, 3}));
    // Between jobs the setting acts at once: page 1 takes the place of page 0 and is also the page
    // in front.
    ConfigSettings::Console::multiJobMode()->setValue(true);
    EXPECT_EQ(tabs(), (std::vector<int>{1, 3}));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::JobMultiPage);

    job(true);
    go(GA::FieldReviewPage);
    // During a job the change has to leave both the tab set and the page in front alone.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::FieldReviewPage);

    // The mode chosen during the job takes effect now: single-job mode brings back page 0,
    // although page 1 was there before the job.
    job(false);
    EXPECT_EQ(tabs(), (std::vector<int>{0, 3}));
}

// One row: the state to reach, then what must surround the page. The five flags at the end are all
// bool, so a swapped pair compiles without complaint.
struct LayoutCase
{
    const char* name;
    bool jobRunning;
    bool videoWhenShown; // the signal may go after the tab set was built
    GA::TabPages page;
    // bars stands for the guidance bar, the status bar and the boom view together; frame is the
    // side button frame, and the last three are the show buttons.
    bool bars, frame, showGuidance, showCamera, showPan;
};

class PageLayout : public MainView, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(PageLayout, BarsFrameAndShowButtons)
{
    const LayoutCase& c = GetParam();
    // With every device present each page in the table has a tab in its job state, so go() can
    // reach it.
    devices = kAll;
    start();
    job(c.jobRunning);
    // Steps to a different page first, so that the later go(c.page) is a real page change.
    // PerspectivePage, for example, is already in front when a job starts, and going to it
    // directly would signal nothing. ToolsPage itself is approached from the home or job page.
    go(c.page == GA::ToolsPage ? (c.jobRunning ? GA::HomePage : GA::JobSinglePage) : GA::ToolsPage);
    // Changed after the tabs were built and before the page is shown. The video tab thus stays in
    // place, and the page has to ask for the signal again as it comes up.
    devices.video = c.videoWhenShown;
    go(c.page);
    ASSERT_EQ(view->lookupCurrentTabPage(), c.page);

    EXPECT_EQ(view->guidanceBar()->isVisible(), c.bars);
    EXPECT_EQ(view->statusBar()->isVisible(), c.bars);
    EXPECT_EQ(view->boomView()->isVisible(), c.bars);
    EXPECT_EQ(view->sideButtonFrame()->isVisible(), c.frame);
    // isHidden() gives the button's own state. isVisible() would also be false under any hidden
    // parent, so it could not tell a button switched off from one whose surroundings are hidden.
    EXPECT_EQ(!view->showGuidanceButton()->isHidden(), c.showGuidance);
    EXPECT_EQ(!view->showCameraButton()->isHidden(), c.showCamera);
    EXPECT_EQ(!view->showPanButton()->isHidden(), c.showPan);
    EXPECT_FALSE(view->hideButton()->isVisible());
    EXPECT_FALSE(view->panPanel()->isVisible());
}

// The Lost rows keep the page and the frame and lose just the camera button, so IdleVideoLost ends
// with a frame that offers none of the three. RateDash is the one row with bars but no frame.
INSTANTIATE_TEST_SUITE_P(
    MainView, PageLayout,
    testing::Values(LayoutCase{"Home", true, true, GA::HomePage, false, false, false, false, false},
                    LayoutCase{"Tools", true, true, GA::ToolsPage, false, false, false, false, false},
                    LayoutCase{"Perspective", true, true, GA::PerspectivePage, true, true, true, false, false},
                    LayoutCase{"FieldReview", true, true, GA::FieldReviewPage, true, true, true, false, true},
                    LayoutCase{"GuidanceVideo", true, true, GA::GuidanceVideoPage, true, true, true, true, false},
                    LayoutCase{"GuidanceVideoLost", true, false, GA::GuidanceVideoPage, true, true, true, false, false},
                    LayoutCase{"RateDash", true, true, GA::RateControlDashPage, true, false, false, false, false},
                    LayoutCase{"RateMap", true, true, GA::RateControlRxPage, true, true, true, false, true},
                    LayoutCase{"IdleJobPage", false, true, GA::JobSinglePage, false, false, false, false, false},
                    LayoutCase{"IdleTools", false, true, GA::ToolsPage, false, false, false, false, false},
                    LayoutCase{"IdleVideo", false, true, GA::NormalVideoPage, false, true, false, true, false},
                    LayoutCase{"IdleVideoLost", false, false, GA::NormalVideoPage, false, true, false, false, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(MainView, EachPageRemembersItsPanelAcrossPageChangesAndRebuilds)
{
    devices = kAll;
    start();
    job(true);
    go(GA::FieldReviewPage);
    // Opening a panel swaps it and the hide button in for the frame of show buttons; hiding the
    // panel swaps them back.
    view->showPanButton()->click();
    EXPECT_TRUE(view->panPanel()->isVisible());
    EXPECT_TRUE(view->hideButton()->isVisible());
    EXPECT_FALSE(view->sideButtonFrame()->isVisible());

    // The second page gets a different panel, so a single memory shared by the pages would fail
    // the checks further down.
    go(GA::RateControlRxPage);
    view->showGuidanceButton()->click();
    EXPECT_TRUE(view->guidancePanel()->isVisible());
    EXPECT_FALSE(view->panPanel()->isVisible());

    go(GA::ToolsPage);
    // qobject_cast gives null for any other class, so this also proves that the page is the real
    // tools view and no placeholder.
    EXPECT_NE(qobject_cast<ToolsView*>(view->page(GA::ToolsPage)), nullptr);
    EXPECT_TRUE(view->page(GA::ToolsPage)->isVisible());
    // ToolsPage shows neither panel, although two other pages remember one at this moment.
    EXPECT_FALSE(view->panPanel()->isVisible());
    EXPECT_FALSE(view->guidancePanel()->isVisible());
    EXPECT_FALSE(view->hideButton()->isVisible());
    EXPECT_FALSE(view->sideButtonFrame()->isVisible());

    go(GA::FieldReviewPage);
    EXPECT_TRUE(view->panPanel()->isVisible());
    EXPECT_FALSE(view->guidancePanel()->isVisible());

    // A page that remembers nothing shows the frame, and the memory outlives a new job.
    go(GA::PerspectivePage);
    EXPECT_FALSE(view->panPanel()->isVisible());
    EXPECT_TRUE(view->sideButtonFrame()->isVisible());
    // Stopping and starting rebuilds the tabs twice, and the map pages leave the tab bar in
    // between. What they remember must not hang on their being in the tab widget.
    job(false);
    job(true);
    go(GA::RateControlRxPage);
    EXPECT_TRUE(view->guidancePanel()->isVisible());
    go(GA::FieldReviewPage);
    EXPECT_TRUE(view->panPanel()->isVisible());

    // Only the hide button forgets, and only for its page.
    view->hideButton()->click();
    EXPECT_FALSE(view->panPanel()->isVisible());
    EXPECT_TRUE(view->sideButtonFrame()->isVisible());
    // The memory is read directly as well, to show that the click cleared the entry of this page
    // and left the other page's entry alone.
    EXPECT_EQ(view->rememberedPanel(GA::FieldReviewPage), GA::NoPanel);
    EXPECT_EQ(view->rememberedPanel(GA::RateControlRxPage), GA::GuidancePanel);
    // Leaving and coming back shows that the panel was forgotten, not merely closed until the next
    // visit.
    go(GA::HomePage);
    go(GA::FieldReviewPage);
    EXPECT_FALSE(view->panPanel()->isVisible());
}

TEST_F(MainView, StoppingTheJobClearsTheMapBarsEvenWhenTheTabIndexStays)
{
    start();
    job(true);
    // PerspectivePage is already in front after the start, so the detour makes the return a real
    // page change that puts up the bars.
    go(GA::HomePage);
    go(GA::PerspectivePage);
    ASSERT_TRUE(view->guidanceBar()->isVisible());
    ASSERT_TRUE(view->sideButtonFrame()->isVisible());
    job(false); // the rebuild leaves the job page at the old index: no change signal follows
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::JobSinglePage);
    // With no change signal to rely on, the end of the job must itself clear everything that
    // surrounded the map.
    EXPECT_FALSE(view->guidanceBar()->isVisible());
    EXPECT_FALSE(view->statusBar()->isVisible());
    EXPECT_FALSE(view->boomView()->isVisible());
    EXPECT_FALSE(view->sideButtonFrame()->isVisible());
}

TEST_F(MainView, PageChangesClickButRebuildsStaySilentAndLeaveTheBars)
{
    devices = kAll;
    start();
    job(true);
    go(GA::FieldReviewPage);
    // Discards the tones of the start and of the page change above, so that the next look holds
    // one page change and nothing else.
    tonesSinceLastLook();
    go(GA::PerspectivePage);
    EXPECT_EQ(tonesSinceLastLook(), std::vector<int>{0});

    // The rebuild moves the tab widget through other pages; none of them counts as a page change.
    view->rebuildTabs((1U << GA::ToolsPage) | (1U << GA::PerspectivePage));
    // An empty list is a real result here: the marker came through, so any click queued before it
    // would have been recorded.
    EXPECT_EQ(tonesSinceLastLook(), std::vector<int>{});
    // The rebuild ends on ToolsPage, yet the bars and the frame of PerspectivePage are still up.
    // rebuildTabs() on its own does not update what surrounds the page; that belongs to a page
    // change or to the handling of the job and device states.
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::ToolsPage);
    EXPECT_TRUE(view->guidanceBar()->isVisible());
    EXPECT_TRUE(view->sideButtonFrame()->isVisible());
}

// The serial controller's protocol comes on some 20 s after start-up, also under a job the console
// started with, and a CAN module may answer or fall silent at any time: the running job's tabs
// follow them, the page shown stays unless it went with its controller, and nothing clicks.
TEST_F(MainView, RatePagesFollowTheControllersWhileAJobRuns)
{
    start();
    // The timer is looked up by object name, so renaming it in the view breaks this test and the
    // one with the real devices.
    auto* timer = view->findChild<QTimer*>(QStringLiteral("rateControllerTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // Fires the timer's signal by name through the meta-object, since timeout is a private signal
    // that cannot be emitted from outside. The view's handler runs before the call returns, and it
    // works on a stopped timer too, so no test has to wait for the interval.
    const auto check = [timer] { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); };

    // Between jobs the controllers change nothing.
    devices.serialRate = true;
    // The timer is stopped between jobs; firing it by hand shows that its handler also leaves the
    // idle tabs alone.
    check();
    EXPECT_EQ(tabs(), (std::vector<int>{0, 3}));
    // Taken away again, so that the job below starts with the bare set and the tabs can be seen to
    // grow.
    devices.serialRate = false;

    job(true);
    ASSERT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(timer->isActive());
    go(GA::FieldReviewPage);
    tonesSinceLastLook();

    devices.serialRate = true;
    check();
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 8}));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::FieldReviewPage);
    // The rebuild must leave the page's surroundings as they were, not just its number.
    EXPECT_TRUE(view->showPanButton()->isVisible());
    devices.canRate = true;
    check();
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(tonesSinceLastLook(), std::vector<int>{});

    // The dashboard stays while either controller gives it.
    go(GA::RateControlDashPage);
    // Coming to the dashboard by hand does click; that tone is discarded so the silence check at
    // the end covers the rebuilds alone.
    tonesSinceLastLook();
    devices.serialRate = false;
    check();
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::RateControlDashPage);
    // With both controllers gone pages 8 and 9 leave the tab bar, the shown page among them, and
    // the view falls back to PerspectivePage.
    devices.canRate = false;
    check();
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::PerspectivePage);
    EXPECT_TRUE(view->guidanceBar()->isVisible());
    // The dashboard has bars but no show buttons, so a visible button proves that the fallback
    // also set up the surroundings of the new page.
    EXPECT_TRUE(view->showGuidanceButton()->isVisible());
    EXPECT_FALSE(view->page(GA::RateControlDashPage)->isVisible());
    EXPECT_EQ(tonesSinceLastLook(), std::vector<int>{});

    job(false);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainView, HomeKeyGoesToTheHomeOrJobPage)
{
    // Multi-job mode, so that the idle target is JobMultiPage and differs from the default job
    // page.
    start("qvga", true);
    go(GA::ToolsPage);
    EXPECT_TRUE(consumed(Qt::Key_Home));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::JobMultiPage);
    job(true);
    go(GA::FieldReviewPage);
    EXPECT_TRUE(consumed(Qt::Key_Home));
    EXPECT_EQ(view->lookupCurrentTabPage(), GA::HomePage);
    // A key the view has no use for must travel on to the content widget.
    EXPECT_FALSE(consumed(Qt::Key_Escape));
}

// One row: a page in its job state, and whether the view keeps both arrow keys there or hands them
// on.
struct ArrowCase
{
    const char* name;
    bool jobRunning;
    GA::TabPages page;
    bool consumed;
};

class ArrowKeys : public MainView, public testing::WithParamInterface<ArrowCase>
{
};

TEST_P(ArrowKeys, ConsumedOnlyWhereAPageZoomsOrSteps)
{
    const ArrowCase& c = GetParam();
    devices = kAll;
    start("qvga", true);
    job(c.jobRunning);
    go(c.page);
    ASSERT_EQ(view->lookupCurrentTabPage(), c.page);
    // Both are fresh presses, not auto-repeats, so the limit on held keys cannot refuse the second
    // one for following so closely.
    EXPECT_EQ(consumed(Qt::Key_Up), c.consumed);
    EXPECT_EQ(consumed(Qt::Key_Down), c.consumed);
}

// The pages that take the arrows are the multi-job page, the three map pages and the guidance
// video. The normal video page lets them through although it shows a picture too.
INSTANTIATE_TEST_SUITE_P(MainView, ArrowKeys,
                         testing::Values(ArrowCase{"MultiJob", false, GA::JobMultiPage, true},
                                         ArrowCase{"IdleTools", false, GA::ToolsPage, false},
                                         ArrowCase{"NormalVideo", false, GA::NormalVideoPage, false},
                                         ArrowCase{"Home", true, GA::HomePage, false},
                                         ArrowCase{"Tools", true, GA::ToolsPage, false},
                                         ArrowCase{"Perspective", true, GA::PerspectivePage, true},
                                         ArrowCase{"FieldReview", true, GA::FieldReviewPage, true},
                                         ArrowCase{"GuidanceVideo", true, GA::GuidanceVideoPage, true},
                                         ArrowCase{"RateDash", true, GA::RateControlDashPage, false},
                                         ArrowCase{"RateMap", true, GA::RateControlRxPage, true}),
                         [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(MainView, HeldArrowActsAtMostOncePerHundredMilliseconds)
{
    // The fake clock stands before the view is made, because the view notes its start time for the
    // first window while it is constructed.
    SvClock::ScopedFakeClock clock;
    start("qvga", false, true);
    job(true);
    go(GA::FieldReviewPage);
    auto* map = static_cast<FieldReviewView*>(view->page(GA::FieldReviewPage));
    QSignalSpy zooms(map, &FieldReviewView::zoomLevelChanged);
    // Each step says whether the key was taken; a taken key zoomed the map out once.
    const auto step = [&](SvClock::Duration d, bool autoRepeat)
    {
        // Time moves first and the key follows, so each duration below is the gap since the
        // previous step.
        clock.advance(d);
        const qsizetype before = zooms.count();
        const bool taken = consumed(Qt::Key_Down, autoRepeat);
        // Ties the two effects together: a taken key gives exactly one zoom, and a refused one
        // must not zoom on the quiet.
        EXPECT_EQ(zooms.count() - before, taken ? 1 : 0);
        return taken;
    };
    EXPECT_FALSE(step(100ms, true)); // the window starts when the view was made
    // Now 101 ms after the view was made, so the repeat counts and a new window starts at this
    // moment. The next two repeats come 60 and 100 ms into it and are refused; the one at 101 ms
    // is taken.
    EXPECT_TRUE(step(1ms, true));
    EXPECT_FALSE(step(60ms, true));
    EXPECT_FALSE(step(40ms, true)); // exactly 100 ms later is still too soon
    EXPECT_TRUE(step(1ms, true));
    // A fresh press always counts and does not restart the window.
    EXPECT_TRUE(step(50ms, false));
    // The last accepted repeat was 50 + 51 = 101 ms ago, so this one counts. Had the fresh press
    // in between restarted the window, just 51 ms would have passed and the key would be refused.
    EXPECT_TRUE(step(51ms, true));
    // No time has passed since the repeat just taken, so its new window refuses this one.
    EXPECT_FALSE(step(0ms, true));
}

TEST_F(MainView, PanPanelDrivesTheFieldReviewMap)
{
    start("qvga", false, true); // no hard keys: the panel has its zoom buttons
    job(true);
    go(GA::FieldReviewPage);
    view->showPanButton()->click();
    ASSERT_TRUE(view->panPanel()->isVisible());
    auto* map = static_cast<FieldReviewView*>(view->page(GA::FieldReviewPage));
    QSignalSpy zooms(map, &FieldReviewView::zoomLevelChanged);
    const auto press = [&](const char* name)
    {
        // The buttons are found by object name inside the panel, which makes those names part of
        // what the test relies on.
        auto* button = view->panPanel()->findChild<QuenmarkPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };
    press("btnZoomIn");
    press("btnZoomIn");
    ASSERT_EQ(zooms.count(), 2);
    // Each entry of the spy holds the arguments of one signal, here the new zoom level. Zooming in
    // makes the number smaller, so the second step must lie below the first.
    EXPECT_LT(zooms.at(1).at(0).toFloat(), zooms.at(0).at(0).toFloat());
    press("btnZoomExtents");
    ASSERT_EQ(zooms.count(), 3);
    // Showing the full extents sets the level to 1, whatever the steps before it were.
    EXPECT_EQ(zooms.at(2).at(0).toFloat(), 1.0F);
}

TEST_F(MainView, TakesTheKeyboardBackOnlyWhenNobodyHoldsIt)
{
    start();
    auto* timer = view->findChild<QTimer*>(QStringLiteral("grabKeyboardTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    // The popup is a local with the content widget as parent. It is destroyed at the end of the
    // test body, before TearDown(), and takes itself off its parent then, so it is not deleted
    // twice.
    QWidget popup(content.get());
    popup.show();
    popup.grabKeyboard();
    QSignalSpy ticks(timer, &QTimer::timeout);
    // The real timer runs here. The wait allows up to 3 s for a 1 s interval, and this first tick
    // must leave the keyboard with the popup.
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_EQ(QWidget::keyboardGrabber(), &popup);
    popup.releaseKeyboard();
    // The grab is free now, so the next tick has to give it to the view.
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_EQ(QWidget::keyboardGrabber(), view);
}

TEST_F(MainView, PanelsSitAtTheRightEdgeBelowTheGuidanceBar)
{
    start("svga"); // factors 2.5
    // On the 800 pixel wide screen x and width add up to the right edge: 675 + 125 for the frame,
    // 425 + 375 for the guidance panel, 517 + 283 for the pan panel and 725 + 75 for the hide
    // button.
    EXPECT_EQ(view->sideButtonFrame()->geometry(), QRect(675, 113, 125, 413));
    EXPECT_EQ(view->guidancePanel()->geometry(), QRect(425, 113, 375, 350));
    // Five rows of pan and zoom buttons, each a row of buttons (75) high.
    EXPECT_EQ(view->panPanel()->geometry(), QRect(517, 113, 283, 375));
    EXPECT_EQ(view->cameraPanel()->pos(), view->panPanel()->pos());
    EXPECT_EQ(view->hideButton()->geometry(), QRect(725, 463, 75, 75));
    // The status column from below the guidance bar down to the tab bar.
    EXPECT_EQ(view->statusBar()->geometry(), QRect(0, 113, 63, 402));
    // Centred to within a pixel: 218 pixels are free on the left and 800 - 218 - 363 = 219 on the
    // right.
    EXPECT_EQ(view->boomView()->geometry(), QRect(218, 93, 363, 30));
    EXPECT_EQ(view->tabWidget()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(view->parkingTabWidget()->isVisible(), false);
}

TEST_F(MainView, GuidancePanelZoomsBothMapsAndShowsZoomOnlyOnThem)
{
    start("qvga", false, true); // no hard keys: the panel has its zoom buttons
    job(true);
    const struct
    {
        GA::TabPages page;
        bool zoom;
    } pages[] = {{GA::PerspectivePage, true}, {GA::FieldReviewPage, true}, {GA::RateControlRxPage, false},
                 {GA::HomePage, false}};
    // The controller appears after the job has started, and the stop and start that follow rebuild
    // the tabs, so that RateControlRxPage can be reached without firing the controller timer.
    devices.canRate = true;
    job(false);
    job(true);
    for (const auto& p : pages)
    {
        go(p.page);
        // The panel has not been opened yet, so the page change itself must set the zoom buttons,
        // ready for the moment it is.
        EXPECT_EQ(view->guidancePanel()->zoomButtonsVisible(), p.zoom) << p.page;
    }

    go(GA::FieldReviewPage);
    view->showGuidanceButton()->click();
    ASSERT_TRUE(view->guidancePanel()->isVisible());
    auto* map = static_cast<FieldReviewView*>(view->page(GA::FieldReviewPage));
    QSignalSpy zooms(map, &FieldReviewView::zoomLevelChanged);
    QuenmarkPushButton* zoomIn = view->guidancePanel()->mainButton(GuidanceButtonPanel::ZoomIn);
    ASSERT_TRUE(zoomIn->isVisible());
    zoomIn->click();
    view->guidancePanel()->mainButton(GuidanceButtonPanel::ZoomOut)->click();
    ASSERT_EQ(zooms.count(), 2);
    // The level starts at 1 and falls when zooming in; the step out must raise it again.
    EXPECT_LT(zooms.at(0).at(0).toFloat(), 1.0F);
    EXPECT_GT(zooms.at(1).at(0).toFloat(), zooms.at(0).at(0).toFloat());
}

TEST_F(MainView, CameraPanelAndKeysDriveTheGuidanceVideoPage)
{
    devices = kVideo;
    start();
    job(true);
    go(GA::GuidanceVideoPage);
    auto* video = static_cast<GuidanceVideoView*>(view->page(GA::GuidanceVideoPage));
    GovWidgets::GovGuidelineWidget* line = video->guidelineOverlay();
    QSignalSpy zooms(line, &GovWidgets::GovGuidelineWidget::zoomLevelChanged);
    EXPECT_TRUE(consumed(Qt::Key_Up));
    ASSERT_EQ(zooms.count(), 1);
    // Emitting the panel's signal stands in for its button, so what is tested is the path from the
    // panel through the view to the overlay.
    emit view->cameraPanel()->govZoomOutPressed();
    ASSERT_EQ(zooms.count(), 2);
    EXPECT_GT(zooms.at(1).at(0).toFloat(), zooms.at(0).at(0).toFloat()) << "out after in";
    // isVisibleTo() tells whether the line would show if the video page did, so the toggle is
    // judged by the line's own state.
    const bool shown = line->isVisibleTo(video);
    emit view->cameraPanel()->toggleGovGuidelinePressed();
    EXPECT_NE(line->isVisibleTo(video), shown);

    // The overlay controls are offered on the guidance video page only.
    view->showCameraButton()->click();
    ASSERT_TRUE(view->cameraPanel()->isVisible());
    QAbstractButton* controls = view->cameraPanel()->buttons(CameraButtonPanel::MainPage)->button(2);
    EXPECT_FALSE(controls->isHidden());
    // The same camera panel serves both video pages, so the button found above can be checked
    // again on the other one, where it must be hidden.
    job(false);
    go(GA::NormalVideoPage);
    view->showCameraButton()->click();
    EXPECT_TRUE(controls->isHidden());
}

// The bars follow the model while a job runs: the guidance bar's prompt and cross-track error,
// the boom view's lamps.
TEST_F(MainView, BarsFollowTheDrive)
{
    // The clock is faked before the view and the drive exist, so that the model and the simulated
    // drive share one time.
    SvClock::ScopedFakeClock clock;
    ModelTest::vUseDriveZone();
    start();
    const std::string folder = TestEnv::root() + "/job";
    std::filesystem::create_directories(folder);
    // The folder is made and handed to the data controller before the job starts.
    QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(folder));
    job(true);
    go(GA::FieldReviewPage);
    ASSERT_TRUE(view->guidanceBar()->isVisible());
    ASSERT_TRUE(view->statusBar()->isVisible());
    ASSERT_TRUE(view->boomView()->isVisible());

    FieldApplicationModel::guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 5.0);
    drive.vDrive(20);
    const auto middle = [&]
    {
        // Calls the bar's refresh by name and at once, so the label shows the state of the model
        // now and the test need not wait for an update.
        QMetaObject::invokeMethod(view->guidanceBar(), "refresh", Qt::DirectConnection);
        return view->guidanceBar()->middleLabel()->text().toStdString();
    };
    EXPECT_EQ(middle(), "Mark A");
    // The boxes read the live model: 5 m/s, no area applied yet.
    EXPECT_EQ(view->guidanceBar()->leftValueLabel()->text(), "11.2");
    // 5 m/s is 5 x 2.237 = 11.18 miles per hour, which the box above rounds to one decimal.
    EXPECT_EQ(view->guidanceBar()->leftCaptionLabel()->text(), "mph");
    EXPECT_EQ(view->guidanceBar()->rightValueLabel()->text(), "0.00");
    // The two marks need ground between them to give the line a direction, hence the drive from A
    // to B. Driving straight on stays on that line, so the error reads 0.0 with an arrow on each
    // side.
    QMGuidanceArbitrator::arbitrator()->markA();
    drive.vDrive(30);
    QMGuidanceArbitrator::arbitrator()->markB();
    drive.vDrive(10);
    EXPECT_EQ(middle(), "> 0.0 <");
}

// The map and video pages' inputs: the real video device, the serial protocol switched on, and
// the CAN module in demo.
TEST_F(MainView, TabSetFollowsTheRealDevices)
{
    // Set up by hand and not through start(), which would put the fixture's flags in place of the
    // real device queries.
    SimServices::CSimDisplay display(800, 600, 32, &LibPlatform::Device::simBackend());
    LibPlatform::Device::vSetBackend(&display);
    setenv("SV_DISPLAY", "qvga", 1);
    TestEnv::vFreshServices();
    app = std::make_unique<QApplication>(m_argc, m_argv);
    ASSERT_TRUE(QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"}));
    ConfigSettings::Console::multiJobMode()->setValue(false);
    content = std::make_unique<Content>();
    content->setFixedSize(Geometry::screenWidth(), Geometry::screenHeight());
    view = new GuiArbitrator(content.get());
    // The simulated input reports a signal as it stands, so the idle video page 7 is there from
    // the beginning.
    EXPECT_EQ(tabs(), (std::vector<int>{0, 3, 7}));

    // A job open before the protocol comes on: the dashboard follows it.
    display.inputStatus = V4L2_IN_ST_NO_SIGNAL;
    // The signal is lost before the job starts, so page 6 is missing and any change that follows
    // comes from the rate controllers.
    job(true);
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5}));
    LibPlatformHardware::kv9100Provider()->enableProtocol(true);
    auto* timer = view->findChild<QTimer*>(QStringLiteral("rateControllerTimer"));
    ASSERT_NE(timer, nullptr);
    // The protocol switch alone is not expected to change the tabs; the timer's handler asks the
    // provider, so it is fired after each switch.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 8}));
    LibPlatformHardware::kv9100Provider()->enableProtocol(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5}));
    job(false);
    display.inputStatus = 0;

    // The rate control provider brings the CAN page 9, the serial protocol the dashboard 8. Both
    // are on before the job starts, so no timer is needed here.
    LibPlatformHardware::rateControlProvider()->setEnabled(true);
    LibPlatformHardware::kv9100Provider()->enableProtocol(true);
    display.inputStatus = V4L2_IN_ST_NO_SIGNAL;
    job(true);
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 8, 9}));
    job(false);
    // A status of 0 carries no fault flag, so the signal is back and the next job gets page 6 as
    // well.
    display.inputStatus = 0;
    job(true);
    EXPECT_EQ(tabs(), (std::vector<int>{2, 3, 4, 5, 6, 8, 9}));
    LibPlatformHardware::kv9100Provider()->enableProtocol(false);
    // The view goes while the local display is still the backend, and the backend is taken out
    // before that display leaves scope.
    content.reset();
    LibPlatform::Device::vSetBackend(nullptr);
}

// True if at least one pixel in the area passes the test. QRect's bottom() and right() are the
// last row and column inside it, hence the <= in both loops. Points outside the image are skipped,
// so an empty area or one off the picture gives false.
bool hasPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && test(image.pixelColor(x, y)))
                return true;
    return false;
}

class MainViewShots : public MainView, public testing::WithParamInterface<const char*>
{
};

TEST_P(MainViewShots, IdleAndRunning)
{
    devices = kVideo;
    start(GetParam());
    // Wide colour ranges and not exact values, so that smoothed icon edges and scaling between the
    // two displays do not matter.
    const auto orange = [](QColor c) { return c.red() > 150 && c.green() > 80 && c.green() < 140 && c.blue() < 80; };
    const auto green = [](QColor c) { return c.green() > 110 && c.red() < 90 && c.blue() < 90; };

    QCoreApplication::processEvents(); // the bars lay out their boxes on a posted event
    QImage idle = content->grab().toImage();
    idle.save(TestShots::dir("Screens") + QString("/MainView_idle_%1.png").arg(GetParam()));
    // The tab's rectangle is in the tab bar's own coordinates and is mapped to the content widget,
    // whose picture is searched.
    const QRect firstTab(
        view->tabWidget()->tabBar()->mapTo(content.get(), view->tabWidget()->tabBar()->tabRect(0).topLeft()),
        view->tabWidget()->tabBar()->tabRect(0).size());
    EXPECT_TRUE(hasPixel(idle, firstTab, orange)) << "the home icon on the job tab";
    EXPECT_GT(firstTab.top(), Geometry::screenHeight() / 2) << "tabs along the bottom";

    job(true);
    go(GA::FieldReviewPage);
    QCoreApplication::processEvents();
    QImage running = content->grab().toImage();
    running.save(TestShots::dir("Screens") + QString("/MainView_job_%1.png").arg(GetParam()));
    const QRect frame = view->sideButtonFrame()->geometry();
    EXPECT_TRUE(hasPixel(running, frame, green)) << "the show buttons on the right edge";
    // The counter-check: a strip of the same size at the left edge has no green, so the green
    // found on the right is not just map or background.
    EXPECT_FALSE(hasPixel(running, QRect(0, frame.top(), frame.width(), frame.height()), green));

    view->showPanButton()->click();
    QCoreApplication::processEvents();
    QImage panel = content->grab().toImage();
    panel.save(TestShots::dir("Screens") + QString("/MainView_panpanel_%1.png").arg(GetParam()));
    EXPECT_TRUE(hasPixel(panel, view->panPanel()->geometry(), green));
}

// The main view while driving on a line: boom view, status bar and guidance bar over the map.
TEST_P(MainViewShots, Driving)
{
    SvClock::ScopedFakeClock clock;
    ModelTest::vUseDriveZone();
    start(GetParam());
    const std::string folder = TestEnv::root() + "/job";
    std::filesystem::create_directories(folder);
    QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(folder));
    ModelTest::vSetBoom({3.0, 3.0, 3.0, 3.0, 3.0});
    FieldApplicationModel::guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    // The mode is set before the job and the drive begin.
    FieldApplicationModel::boomPart().setPvaMode(FieldApplicationModel::Auto);
    job(true);
    go(GA::PerspectivePage);
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 5.0);
    drive.vDrive(20);
    QMGuidanceArbitrator::arbitrator()->markA();
    drive.vDrive(40);
    QMGuidanceArbitrator::arbitrator()->markB();
    drive.vDrive(20);
    // The new line goes unnamed.
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetCurrent()) != nullptr;
        }));
    // The wait reports just yes or no, so the query is fetched again here.
    auto* query = qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetCurrent());
    // Emits the form's own signal as if its button 1 had been released, which closes the query
    // without a mouse event.
    emit query->pclGetForm()->ButtonReleased(query->pclGetForm(), 1);
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return COverlayManager::pclGetInstance()->pclGetCurrent() == nullptr;
        }));
    // The popup has to be gone by now, or it would be in the picture in front of what the checks
    // look at.
    QMetaObject::invokeMethod(view->guidanceBar(), "refresh", Qt::DirectConnection);
    ASSERT_EQ(view->guidanceBar()->middleLabel()->text(), "> 0.0 <");

    QImage shot = content->grab().toImage();
    shot.save(TestShots::dir("Screens") + QString("/MainView_driving_%1.png").arg(GetParam()));
    // Each bar paints something of its own where it sits.
    const auto differs = [&](const QRect& area)
    {
        // The area's first pixel is the reference, so an area filled with one flat colour fails:
        // something must be painted on the background.
        const QColor first = shot.pixelColor(area.topLeft());
        return hasPixel(shot, area, [&](QColor c) { return c != first; });
    };
    EXPECT_TRUE(differs(view->guidanceBar()->geometry())) << "guidance bar";
    EXPECT_TRUE(differs(view->statusBar()->geometry())) << "status bar";
    EXPECT_TRUE(differs(view->boomView()->geometry())) << "boom view";
    // The bar spans the full width; at svga, with its factor of 2.5, the scaled height is 125
    // pixels.
    EXPECT_EQ(view->guidanceBar()->geometry(), QRect(0, 0, Geometry::screenWidth(), Geometry::scale(50)));
}

// Every test of the suite runs once per display, and the name also goes into the picture files so
// the two runs do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Displays, MainViewShots, testing::Values("qvga", "svga"));

// Re-run in a fresh process: a forked child can hang on a lock one of the fixture's threads held.
class MainViewDeathTest : public MainView
{
protected:
    void SetUp() override
    {
        MainView::SetUp();
        // Set per test: gtest restores its flags when the test ends, so other tests keep their own
        // style.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// Brings its own QApplication, because a widget cannot be made without one and the test does not
// call start(). The process then dies on the parent check and not on Qt's own complaint.
void vBuildWithoutParent()
{
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    GuiArbitrator view(nullptr);
}

TEST_F(MainViewDeathTest, NeedsItsContentWidget)
{
    // The pattern is searched in what the dying process writes to stderr. __null is what NULL
    // expands to with GCC's headers, so the text depends on the compiler.
    EXPECT_DEATH(vBuildWithoutParent(), "parent != __null");
}
TEST_F(MainViewDeathTest, ForeignCurrentPageIsAProgrammingError)
{
    start();
    QWidget stranger;
    // Signals are blocked so that the view does not handle the change to a page it does not know
    // before EXPECT_DEATH is reached.
    view->tabWidget()->blockSignals(true);
    view->tabWidget()->setCurrentIndex(view->tabWidget()->addTab(&stranger, QString()));
    EXPECT_DEATH(view->lookupCurrentTabPage(), "1==0");
    // The death happens in a child process; this one carries on and takes the local widget out of
    // the tabs before it goes out of scope.
    view->tabWidget()->removeTab(view->tabWidget()->indexOf(&stranger));
}
} // namespace

}  // namespace GuiArbitratorTestFile
