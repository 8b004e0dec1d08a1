// The camera side panel: its pages and buttons, which main buttons a video selector and the tab
// allow, the camera choice as settings written, the overlay controls, the snapshot button with
// and without a USB drive, and the stills it saves.
#include "../../src1/Model/ModelTestSupport.h"

#include "Capture/GeoTag.h"
#include "Capture/Snapshots.h"
#include "Common/ScreenMetrics.h"
#include "Common/ScreenScaling.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "HardwareQt/CameraSelector.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelPosition.h"
#include "Platform/DeviceIo.h"
#include "Screens/CameraButtonPanel.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "Tools/CommandRunner.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/FlowLayout.h"
#include "Widgets/QuenmarkPushButton.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimVideoSelector.h"
#include "simservices/SimDisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using CBP = CameraButtonPanel;

namespace
{
// The folder that plays the USB drive. Tests pull the drive by removing this folder and plug it in
// again by creating it.
QString usb()
{
    return QString::fromStdString(TestEnv::usbRoot());
}

// Creates an empty file; the numbering of snapshots goes by the names on the drive, so the content
// does not matter.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Holds the simulated board, display and optional selector together with the application and the
// panel under test. Nothing is shown or probed until a test calls start(), because the display
// class and the selector have to be chosen before the application exists. Members are destroyed in
// reverse order, so the board outlives everything built on it.
class CameraPanel : public testing::Test
{
protected:
    // With selector, a video selector module answers on the bus.
    void start(const char* display = "qvga", bool selector = false)
    {
        setenv("SV_DISPLAY", display, 1);
        TestEnv::vFreshServices();
        // The backend and the module are in place before the application starts, so the first
        // probe already sees the bus as the test wants it.
        LibPlatform::Device::vSetBackend(&sim);
        if (selector)
            module = std::make_unique<SimModules::CSimVideoSelector>(board.folder());
        app = std::make_unique<QApplication>(m_argc, m_argv);
        auto* provider = VaxmorModules::cameraSelector();
        // A spy counts only the signals sent after it was made, so it is created before the loop
        // below handles any events. The signal also comes when no module answers, which is why
        // start() can wait for it with and without a selector.
        QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return probes.count() >= 1;
            }));
        holder = std::make_unique<QWidget>();
        holder->resize(Geometry::screenWidth(), Geometry::screenHeight());
        // The holder owns the panel as its Qt parent, so the panel must not be deleted separately.
        panel = new CBP(holder.get());
        panel->resize(Geometry::scaleSize(113, 140));
    }
    // The order matters. The overlay manager, which only some tests initialise, was given the
    // holder and goes first; the holder then deletes the panel, as widgets must be gone before the
    // QApplication. The backend pointer is cleared last because sim is a member and dies with the
    // fixture.
    void TearDown() override
    {
        if (COverlayManager::bIsInitialized())
            COverlayManager::vDestroy();
        holder.reset();
        app.reset();
        module.reset();
        LibPlatform::Device::vSetBackend(nullptr);
    }

    // Ids are those of the page's button group. On the main page 0, 1 and 2 open the single
    // camera, quad and controls pages and 3 takes a snapshot; on the other three pages 0 is the
    // back button.
    QAbstractButton* button(CBP::Pages page, int id) const { return panel->buttons(page)->button(id); }
    int currentPage() const { return panel->pages()->currentIndex(); }

    // The indexes of the cameras that are on, read from the settings; 0 to 7 are the cameras A to
    // H.
    static std::set<int> activeCameras()
    {
        std::set<int> out;
        for (int i = 0; i < 8; ++i)
            if (ConfigSettings::Cameras::activated(i)->value())
                out.insert(i);
        return out;
    }
    // Writes all eight settings, so cameras left out of the set are switched off. These writes can
    // raise changed signals too.
    static void setActive(const std::set<int>& cameras)
    {
        for (int i = 0; i < 8; ++i)
            ConfigSettings::Cameras::activated(i)->setValue(cameras.count(i) != 0);
    }

    // The text of the message the overlay manager shows, once it shows one.
    static QString shownMessage()
    {
        CPopupMessage* message = nullptr;
        // The cast gives null both when there is no overlay and when another kind is showing, so
        // the wait goes on in either case. After five seconds without a message the function
        // returns an empty text, and the caller's comparison fails.
        TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents();
                message = dynamic_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent());
                return message != nullptr;
            },
            std::chrono::seconds(5));
        return message ? message->pclGetForm()->text() : QString();
    }

    BoardSim::CSimBoard board;
    // Wraps the board's simulated backend and adds an 800 x 600 picture at 32 bits, the size the
    // saved stills are checked against. Tests can change its capabilities to make a capture fail.
    SimServices::CSimDisplay sim{800, 600, 32, &LibPlatform::Device::simBackend()};
    std::unique_ptr<SimModules::CSimVideoSelector> module;
    // QApplication keeps references to argc and argv for its whole life, so they are members
    // declared before app.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> holder;
    CBP* panel = nullptr;
};

class CameraPanelDisplays : public CameraPanel, public testing::WithParamInterface<const char*>
{
};

TEST_P(CameraPanelDisplays, PagesButtonsAndPicture)
{
    start(GetParam(), true);
    EXPECT_TRUE(panel->property("hasBackground").toBool());
    EXPECT_TRUE(panel->property("hasBorder").toBool());
    ASSERT_EQ(panel->pages()->count(), 4);
    // Each count includes the back button where the page has one: eight cameras plus back make 9,
    // two quads plus back 3, four controls plus back 5. The main page has four buttons and no
    // back.
    const struct
    {
        CBP::Pages page;
        int buttons;
    } pages[] = {{CBP::MainPage, 4}, {CBP::SingleCameraPage, 9}, {CBP::QuadPage, 3}, {CBP::CameraControlsPage, 5}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.page);
        QButtonGroup* group = panel->buttons(p.page);
        ASSERT_EQ(group->buttons().size(), p.buttons);
        for (int id = 0; id < p.buttons; ++id)
        {
            // The cast fails for an ordinary button, so this also checks that the panel uses its
            // own button class.
            auto* b = qobject_cast<QuenmarkPushButton*>(group->button(id));
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->parentWidget(), panel->pages()->widget(p.page));
            EXPECT_FALSE(b->icon().isNull()) << id;
            EXPECT_EQ(b->iconSize(), Quenmark::Common::iconSize());
            // That is ids 3 and 4 of the controls page. The comparison covers the other buttons as
            // well, so one that repeats by mistake fails too.
            EXPECT_TRUE(b->property("transparent").toBool());
            // Only the tilt keys repeat.
            EXPECT_EQ(b->autoRepeat(), p.page == CBP::CameraControlsPage && id >= 3) << id;
        }
    }
    auto* mainBox = qobject_cast<QVBoxLayout*>(panel->pages()->widget(CBP::MainPage)->layout());
    ASSERT_NE(mainBox, nullptr);
    EXPECT_EQ(mainBox->alignment(), Qt::AlignRight | Qt::AlignTop);
    for (CBP::Pages flowPage : {CBP::SingleCameraPage, CBP::QuadPage})
    {
        auto* flow = dynamic_cast<FlowLayout*>(panel->pages()->widget(flowPage)->layout());
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->contentsMargins().left(), Quenmark::Common::scaled2());
    }
    // The controls: guideline over arrow on the left, tilt up over down on the right.
    auto* grid = panel->pages()->widget(CBP::CameraControlsPage)->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    // Each row is a button id with its row and column in the grid.
    const int cells[][3] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}};
    for (const auto& c : cells)
    {
        // A button that is not in the grid has index -1, and getItemPosition then leaves these
        // values alone; starting row and column at -1 makes that case fail.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(button(CBP::CameraControlsPage, c[0])), &row, &column, &rows, &columns);
        EXPECT_EQ(row, c[1]) << c[0];
        EXPECT_EQ(column, c[2]) << c[0];
    }

    // Brings up the controls button, so the first picture has all four main buttons in it.
    panel->setOnGuidanceVideoPage(true);
    holder->show();
    const QString dir = TestShots::dir("Screens");
    const QImage main = panel->grab().toImage();
    main.save(dir + QString("/CameraButtonPanel_%1.png").arg(GetParam()));
    // The snapshot button's lens is blue in the middle of its icon.
    const QColor lens = main.pixelColor(button(CBP::MainPage, 3)->geometry().center());
    EXPECT_GT(lens.blue(), lens.red());
    button(CBP::MainPage, 0)->click();
    panel->grab().toImage().save(dir + QString("/CameraButtonPanel_cameras_%1.png").arg(GetParam()));
    // Back to the main page first, then on to the controls page for the last picture.
    button(CBP::SingleCameraPage, 0)->click();
    button(CBP::MainPage, 2)->click();
    panel->grab().toImage().save(dir + QString("/CameraButtonPanel_controls_%1.png").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Displays, CameraPanelDisplays, testing::Values("qvga", "svga"));

// Camera buttons need a video selector; the controls button needs the guidance video tab.
class CameraPanelProbe : public CameraPanel, public testing::WithParamInterface<bool>
{
};

TEST_P(CameraPanelProbe, MainButtonsFollowTheSelectorAndTheTab)
{
    const bool have = GetParam();
    start("qvga", have);
    // Confirms that the probe found what the parameter asked for; otherwise the checks below would
    // test the wrong case.
    ASSERT_EQ(VaxmorModules::cameraSelector()->haveDevice(false, -1), have);
    // isVisible() is false for any widget whose window is not shown, so without this line the
    // expected hidden buttons would prove nothing.
    holder->show();
    // Ends on false again to check that leaving the tab hides the controls button, not only that
    // entering shows it.
    for (bool onGuidanceVideo : {false, true, false})
    {
        SCOPED_TRACE(onGuidanceVideo);
        panel->setOnGuidanceVideoPage(onGuidanceVideo);
        EXPECT_EQ(button(CBP::MainPage, 0)->isVisible(), have);
        EXPECT_EQ(button(CBP::MainPage, 1)->isVisible(), have);
        EXPECT_EQ(button(CBP::MainPage, 2)->isVisible(), onGuidanceVideo);
        EXPECT_TRUE(button(CBP::MainPage, 3)->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Selector, CameraPanelProbe, testing::Values(false, true));

// Each press: the settings it changes, in order, and the cameras on afterwards.
TEST_F(CameraPanel, CameraChoiceIsWrittenToTheSettings)
{
    start();
    std::vector<std::pair<int, bool>> changes;
    // Records every change of the eight settings in the order it happens, which the final state
    // alone could not show.
    for (int i = 0; i < 8; ++i)
        QObject::connect(ConfigSettings::Cameras::activated(i), &ConfigSettings::SettingsValueBool::changed,
                         [&changes, i](bool v) { changes.emplace_back(i, v); });
    using Changes = std::vector<std::pair<int, bool>>;
    // Unwanted cameras go off before the wanted ones come on, each group in ascending order, and a
    // camera already in the right state reports nothing. With A and F on, EFGH gives A off, then
    // E, G and H on; F is left out because it stays on. Pressing the active camera again gives an
    // empty list and leaves it on.
    const struct
    {
        const char* name;
        std::set<int> before;
        CBP::Pages page;
        int id;
        Changes expected;
        std::set<int> after;
    } cases[] = {
        {"C while E is on", {4}, CBP::SingleCameraPage, 3, {{4, false}, {2, true}}, {2}},
        {"C again", {2}, CBP::SingleCameraPage, 3, {}, {2}},
        {"H after a quad",
         {0, 1, 2, 3},
         CBP::SingleCameraPage,
         8,
         {{0, false}, {1, false}, {2, false}, {3, false}, {7, true}},
         {7}},
        {"A with none on", {}, CBP::SingleCameraPage, 1, {{0, true}}, {0}},
        {"ABCD with none on", {}, CBP::QuadPage, 1, {{0, true}, {1, true}, {2, true}, {3, true}}, {0, 1, 2, 3}},
        {"EFGH with A and F on", {0, 5}, CBP::QuadPage, 2, {{0, false}, {4, true}, {6, true}, {7, true}}, {4, 5, 6, 7}},
        {"ABCD with EFGH on",
         {4, 5, 6, 7},
         CBP::QuadPage,
         1,
         {{4, false}, {5, false}, {6, false}, {7, false}, {0, true}, {1, true}, {2, true}, {3, true}},
         {0, 1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setActive(c.before);
        // Opens the page directly, because no selector is present in this test and the main page's
        // camera buttons are therefore hidden.
        panel->pages()->setCurrentIndex(c.page);
        // setActive() has just added its own changes to the list; without this they would count as
        // caused by the press.
        changes.clear();
        button(c.page, c.id)->click();
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(activeCameras(), c.after);
        EXPECT_EQ(currentPage(), c.page); // the page stays open
    }
}

TEST_F(CameraPanel, PagesOpenAndBackButtonsReturn)
{
    start("qvga", true);
    panel->setOnGuidanceVideoPage(true);
    holder->show();
    EXPECT_EQ(currentPage(), CBP::MainPage);
    // Main button id and the page it opens.
    const std::pair<int, CBP::Pages> ways[] = {
        {0, CBP::SingleCameraPage}, {1, CBP::QuadPage}, {2, CBP::CameraControlsPage}};
    for (const auto& [id, page] : ways)
    {
        button(CBP::MainPage, id)->click();
        EXPECT_EQ(currentPage(), page);
        button(page, 0)->click();
        EXPECT_EQ(currentPage(), CBP::MainPage);
    }
    // Hiding and showing again opens on the main page, with the refresh timer running.
    button(CBP::MainPage, 1)->click();
    panel->hide();
    EXPECT_TRUE(panel->refreshTimer()->isActive());
    // Calls the refresh by name instead of waiting for a tick of the timer.
    QMetaObject::invokeMethod(panel, "refreshButtons");
    EXPECT_FALSE(panel->refreshTimer()->isActive()); // stopped by the first refresh while hidden
    panel->show();
    EXPECT_EQ(currentPage(), CBP::MainPage);
    // The timer stopped while hidden must be started again by showing the panel, or the buttons
    // would no longer be refreshed.
    EXPECT_TRUE(panel->refreshTimer()->isActive());
    EXPECT_EQ(panel->refreshTimer()->interval(), 1000);
}

TEST_F(CameraPanel, ControlsDriveTheOverlays)
{
    start();
    holder->show();
    using Signal = void (CBP::*)();
    // In the order of the button ids 1 to 4, so button id must raise entry id - 1 and no other.
    const Signal signalsInOrder[] = {&CBP::toggleGovGuidelinePressed, &CBP::toggleGovTurnIndicatorPressed,
                                     &CBP::govZoomInPressed, &CBP::govZoomOutPressed};
    panel->pages()->setCurrentIndex(CBP::CameraControlsPage);
    for (int id = 1; id <= 4; ++id)
    {
        // Fresh spies for each button start at zero, so signals from earlier presses are not
        // counted.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (Signal s : signalsInOrder)
            spies.push_back(std::make_unique<QSignalSpy>(panel, s));
        button(CBP::CameraControlsPage, id)->click();
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(spies[static_cast<size_t>(j)]->count(), j == id - 1 ? 1 : 0) << id << " -> " << j;
    }

    // Held, the tilt keys repeat.
    QAbstractButton* up = button(CBP::CameraControlsPage, 3);
    QSignalSpy zooms(panel, &CBP::govZoomInPressed);
    const QPointF at(up->width() / 2, up->height() / 2);
    // A press without its release keeps the button down, which click() cannot do, and so lets the
    // repeat timer run.
    QMouseEvent press(QEvent::MouseButtonPress, at, up->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(up, &press);
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            // Runs the event loop for up to 200 ms so the repeat timer can fire. Three signals
            // cannot come from a single press.
            zooms.wait(200);
            return zooms.count() >= 3;
        }));
    // Lets the button go, as it would otherwise keep repeating. The buttons argument is NoButton
    // because it gives the state after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, up->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(up, &release);
}

TEST_F(CameraPanel, PulledDriveGreysTheSnapshotButton)
{
    start();
    holder->show();
    QAbstractButton* snap = button(CBP::MainPage, 3);
    EXPECT_TRUE(snap->isEnabled());
    // Removing the folder pulls the drive. The panel has to notice this by itself, so the test
    // only runs the event loop; five seconds leave room for several ticks of the 1000 ms refresh
    // timer.
    ASSERT_TRUE(QDir(usb()).removeRecursively());
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return !snap->isEnabled();
        },
        std::chrono::seconds(5)));
    ASSERT_TRUE(QDir().mkpath(usb()));
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return snap->isEnabled();
        },
        std::chrono::seconds(5)));

    // Without a drive a press saves nothing and says nothing.
    COverlayManager::vInitialize(holder.get());
    ASSERT_TRUE(initCameraSnapshots());
    ASSERT_TRUE(QDir(usb()).removeRecursively());
    // Calls the slot directly, since click() does nothing on a disabled button and could not reach
    // the check inside it.
    QMetaObject::invokeMethod(panel, "snapVideoStill");
    EXPECT_EQ(COverlayManager::pclGetInstance()->pclGetCurrent(), nullptr);
    // A message could also be waiting in the queue, so having no current overlay is not enough.
    EXPECT_FALSE(COverlayManager::pclGetInstance()->bHasPendingOverlays());
    // The attempt must not create the drive's folder either, or it would look as if a drive were
    // plugged in.
    EXPECT_FALSE(QFile::exists(usb()));
}

TEST_F(CameraPanel, HeadingOfASnapshotInWholeDegrees)
{
    // Bearings are radians, rounded to the nearest degree, with 360 written as 0. 0.0087 is 0.498
    // degrees and gives 0, 0.0088 is 0.504 and gives 1. Near the full circle 6.27 is 359.2 and
    // stays 359, while 6.2745 is 359.502, rounds up to 360 and wraps to 0.
    const std::pair<double, int> cases[] = {{6.2831, 0}, {0.0087, 0}, {0.0088, 1}, {3.14159, 180},
                                            {6.2745, 0}, {6.27, 359}, {1.5708, 90}};
    for (const auto& [bearing, degrees] : cases)
        EXPECT_EQ(CBP::snapshotHeading(bearing), degrees) << bearing;
}

// A job source whose answers the test sets through its two fields; it starts with no job running.
class Jobs : public ISnapshotJobSource
{
public:
    bool bJobStarted() const override { return started; }
    QString currentJobDirectory() const override { return dir; }
    bool started = false;
    QString dir;
};

// The next free number on the drive; geo-tagged with whole degrees when the GPS is usable; a copy
// in the running job's folder; and an honest message when the camera fails.
TEST_F(CameraPanel, SnapshotsGoToTheDriveAsTheNextNumber)
{
    start();
    holder->show();
    COverlayManager::vInitialize(holder.get());
    ASSERT_TRUE(initCameraSnapshots());
    // Keeps the commands it is given so the test can look at their arguments. It is a local
    // object, so the pointer handed over here is taken back at the end of the test.
    RecordingCommandRunner runner;
    setCommandRunner(&runner);
    // Two numbers are already taken, so the first still must become camera003.jpg.
    touch(usb() + "/camera001.jpg");
    touch(usb() + "/camera002.jpg");

    button(CBP::MainPage, 3)->click();
    EXPECT_EQ(shownMessage(), "Camera image saved to USB drive.");
    ASSERT_TRUE(QFile::exists(usb() + "/camera003.jpg"));
    EXPECT_EQ(QImageReader(usb() + "/camera003.jpg").format(), "jpeg");
    EXPECT_EQ(QImage(usb() + "/camera003.jpg").size(), QSize(800, 600));
    EXPECT_TRUE(runner.m_calls.empty()); // no position, no tag
    // Closes the message so that the next shownMessage() cannot pick up this one, which has the
    // same text.
    COverlayManager::pclGetInstance()->vForceClose(COverlayManager::pclGetInstance()->pclGetCurrent());

    // With a usable fix the still carries the antenna position and the bearing.
    ModelTest::vUseDriveZone();
    SvClock::ScopedFakeClock clock;
    // Drives on a bearing of 1.0 radian, which is 57.3 degrees, so the tag should carry the
    // heading 57.
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 1.0, 3.0);
    drive.vDrive(20);
    FieldApplicationModel::Model& m = FieldApplicationModel::model();
    ASSERT_TRUE(m.positionPart().haveUsableGps());
    Jobs jobs;
    jobs.started = true;
    jobs.dir = QString::fromStdString(TestEnv::root()) + "/job";
    // The panel's snapshots now see a running job. The pointer is to a local object and is cleared
    // below, before that object goes away.
    setSnapshotJobSource(&jobs);
    button(CBP::MainPage, 3)->click();
    EXPECT_EQ(shownMessage(), "Camera image saved to USB drive.");
    EXPECT_TRUE(QFile::exists(usb() + "/camera004.jpg"));
    // The job's folder has its own numbering: the still that is 004 on the drive is 001 there.
    EXPECT_TRUE(QFile::exists(jobs.dir + "/camera001.jpg"));
    ASSERT_EQ(runner.m_calls.size(), 1u);
    // Only the heading at index 6 and the last argument are compared with this list, so the zeros
    // given for the other values have no effect on the result.
    const auto expected = geoTagArguments((usb() + "/camera004.jpg").toStdString(), 0, "",
                                          CBP::snapshotHeading(m.positionPart().dGetBearing()), 0, 0, 0);
    EXPECT_EQ(runner.m_calls[0][6], expected[6]); // the heading
    // Checks the heading against the bearing that was driven as well, so a wrong bearing in the
    // model could not pass by agreeing with itself.
    EXPECT_EQ(runner.m_calls[0][6], std::to_string(CBP::snapshotHeading(1.0)));
    EXPECT_EQ(runner.m_calls[0].back(), expected.back());
    COverlayManager::pclGetInstance()->vForceClose(COverlayManager::pclGetInstance()->pclGetCurrent());
    setSnapshotJobSource(nullptr);

    // A camera that cannot capture: no file, and the message says so.
    sim.capabilities = 0;
    button(CBP::MainPage, 3)->click();
    EXPECT_EQ(shownMessage(), "Unexpected camera error, image was not saved.");
    // 005 would have been the next number, so a failed capture leaves no file behind under that
    // name.
    EXPECT_FALSE(QFile::exists(usb() + "/camera005.jpg"));
    setCommandRunner(nullptr);
}
} // namespace
