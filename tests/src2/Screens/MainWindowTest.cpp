/*
 * Drives the main window through Qt and GoogleTest against a simulated board, checking its layout,
 * its screenshot button, window dragging, the staged power-down and the tab bar. The shared
 * fixture sets the display name, renews the services and puts a recording fake in place of the
 * system calls before a test body builds its window. Tests then change settings or emit signals,
 * process events where the window needs them to settle, and read geometry, rendered pixels, files
 * or captured output. The parameterised fixtures repeat this for several displays and put the
 * device presence checks back afterwards.
 */
#include "Screens/MainWindow.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "Common/UsbFolders.h"
#include "Capture/Snapshots.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "HardwareQt/PowerNotifier.h"
#include "Jobs/JobManager.h"
#include "Model/FieldApplicationModel.h"
#include "Model/RateControlModel.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Platform/BoardDevices.h"
#include "Platform/PowerDown.h"
#include "QtConfig/SettingsManager.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuiArbitrator.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CSplashButtonWidget.h"
#include "Widgets/OverlayLook.h"
#include "OperatorRecorder.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "Model/FieldModelBoom.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace QC = Quenmark::Common;
namespace PD = LibPlatform::PowerDown;

namespace
{
// Stands in for the machine at stage 0: records the flush and the pause instead of doing them.
class CFakeSystem : public PD::ISystem
{
public:
    // Apart from the flush and the pause, the overrides just return a fixed result and leave no
    // entry in calls. A test comparing calls therefore proves the order of sync and sleep, and
    // says nothing about kills, mounts or the power device.
    int iDaemon() override { return 0; }
    bool bSetDirtyExpire() override { return true; }
    void vSync() override { calls.push_back("sync"); }
    int iKill(pid_t, int) override { return 0; }
    int iUmount2(const std::string&, int) override { return 0; }
    int iMount(const std::string&, const std::string&, const std::string&, unsigned long) override { return 0; }
    int iStatvfs(const std::string&, unsigned long&) override { return 0; }
    // The duration becomes part of the entry, so a pause of 1000 ms is compared as "sleep 1000",
    // and the test does not really wait for it.
    void vSleepMs(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }
    int iOpenPowerDevice() override { return -1; }
    int iPowerOffRequest(int) override { return 0; }
    void vClosePowerDevice(int) override {}
    std::vector<std::string> calls;
};

// GoogleTest builds a new fixture for each test, so each one gets its own QApplication, board and
// fake system. The members exist before the constructor body runs, which is why the services can
// be renewed there with the application already up.
class MainWindowTest : public ::testing::Test
{
protected:
    explicit MainWindowTest(const char* display = "qvga")
    {
        // The variable has to be set before the services are renewed, because they take the
        // display from it. The last argument makes setenv replace the value left by an earlier
        // test in the same process.
        setenv("SV_DISPLAY", display, 1);
        vFreshServices();
        PD::setSystem(&system);
        initScreenShots();
    }
    // The destructor body runs before the members are destroyed, so the pointer to the fake is
    // withdrawn while the fake still exists.
    ~MainWindowTest() override { PD::setSystem(nullptr); }

    // New services for the display named in SV_DISPLAY, with the command line parsed again: the
    // window's own behaviour needs no map drawn.
    static void vFreshServices()
    {
        TestEnv::vFreshServices();
        QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
    }

    // Runs fn from inside an event loop and returns the loop's exit code (-1: it did not end).
    static int iExitCodeOf(const std::function<void()>& fn)
    {
        // fn is started by a zero timer so that it runs once exec() is under way; an exit
        // requested before the loop runs would have no effect. QCoreApplication::exit ends the
        // nested loops of its thread too, so a code the window passes to it comes back from this
        // local loop.
        QEventLoop loop;
        QTimer::singleShot(0, fn);
        // The loop is the timer's context object, so a limit still pending when this function
        // returns is dropped together with the loop and its lambda never touches a dead reference.
        // Whatever fn sets off has 20 seconds to end the loop.
        QTimer::singleShot(20000, &loop, [&] { loop.exit(-1); });
        return loop.exec();
    }

    // Reads the file from disk and not the settings in memory, which lets a test tell a value that
    // was merely set from one that was committed.
    static std::string strSettingsFile()
    {
        return TestEnv::readFile(ConfigSettings::manager()->fileName().toStdString());
    }

    static void vMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint global)
    {
        // The local position is worked out from where the widget is now, so it stays right while a
        // drag moves the window. With the window at (110, 95), the global point (170, 165) becomes
        // the local point (60, 70).
        QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
        // sendEvent delivers straight to w and returns after it was handled, so the result can be
        // checked at once. It bypasses Qt's choice of the widget under the pointer.
        QApplication::sendEvent(w, &e);
    }

    // Declaration order matters here: QApplication keeps a reference to m_argc and uses m_argv, so
    // both come before app and outlive it. Since destruction runs in reverse, the application goes
    // first and the simulated board last.
    BoardSim::CSimBoard board;
    CFakeSystem system;
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

QImage imgRender(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and render() leaves the area outside the widget's mask
    // unpainted. Clearing the image first keeps those pixels transparent and the result
    // repeatable.
    image.fill(Qt::transparent);
    w->render(&image);
    return image;
}

// Shown, the screenshot button sits at the right end of the tab bar's row, 3 scaled pixels from
// the screen's right edge, right of the tabs and centred on the bar's height.
void vExpectButtonBesideTheTabs(MainWindow& w)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    w.show();
    // Showing the button changes the row's layout, and layout requests are posted events. Geometry
    // read before they are processed could be the old one.
    QCoreApplication::processEvents();
    const QRect screen = w.getContentWidget()->geometry();
    const QRect shot = w.screenShotButton()->geometry();
    const QTabBar* bar = w.mainView()->tabWidget()->tabBar();
    // The tab bar sits several widgets deep, so its rectangle is mapped into window coordinates,
    // the ones the button's own geometry uses.
    const QRect tabs(bar->mapTo(&w, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(screen.contains(shot));
    // QRect::right() is left + width - 1 for both rectangles, so the difference is exactly the
    // gap. On a 320 pixel wide screen starting at x = 42 the right edge is 361, and a scaled gap
    // of 3 puts the button's right edge at 358.
    EXPECT_EQ(shot.right(), screen.right() - Geometry::scale(3));
    EXPECT_GT(shot.left(), tabs.right());
    EXPECT_NEAR(shot.center().y(), tabs.center().y(), 1);
    EXPECT_EQ(shot.size(), QC::iconSize());
    // Leaves the setting off, so a caller that goes on to another window starts without the
    // button.
    ConfigSettings::Console::screenShotEnabled()->setValue(false);
}
} // namespace

TEST_F(MainWindowTest, DesktopSkinFramesTheScreenAtEachStandardSize)
{
    struct Case
    {
        // For qvga the screen is 320 x 240 and an eighth of the width is 40, giving 320 + 80 by
        // 240 + 80, or 400 x 320. The narrowest margin in the table is this 40, so the lower limit
        // of 24 does not come into play.
        const char* display;
        QSize skin;
    };
    // Skins are the screen plus an eighth of its width on each side (at least 24 pixels).
    const Case cases[] = {{"qvga", {400, 320}}, {"hsvga", {500, 400}}, {"vga", {800, 640}}, {"svga", {1000, 800}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.display);
        setenv("SV_DISPLAY", c.display, 1);
        // The services must be renewed after the variable changes and before the window is built,
        // since the window and the QC sizes below depend on the display. The window lives for one
        // pass of the loop, so no two sizes overlap.
        vFreshServices();
        MainWindow w(nullptr, false);
        const QSize screen(QC::screenWidth(), QC::screenHeight());
        ASSERT_TRUE(w.hasSkin());
        EXPECT_EQ(w.size(), c.skin);
        // Equal minimum and maximum sizes fix the window, so the skin cannot be stretched away
        // from its outline.
        EXPECT_EQ(w.minimumSize(), c.skin);
        EXPECT_EQ(w.maximumSize(), c.skin);
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);

        // Half of what the skin adds is the margin on one side: (400 - 320) / 2 = 40 across and
        // (320 - 240) / 2 = 40 down for qvga. The content is expected 2 pixels further in, at (42,
        // 42).
        const QPoint offset((c.skin.width() - screen.width()) / 2, (c.skin.height() - screen.height()) / 2);
        QWidget* content = w.getContentWidget();
        EXPECT_EQ(content->size(), screen);
        EXPECT_EQ(content->pos(), offset + QPoint(2, 2));
        EXPECT_EQ(content->property("hasBackground"), QVariant(true));

        QuenmarkPushButton* shot = w.screenShotButton();
        EXPECT_EQ(shot->property("transparent"), QVariant(true));

        // The corners outside the console's outline are cut away; the middle is drawn.
        const QRegion mask = w.mask();
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(c.skin.width() - 1, c.skin.height() - 1)));
        EXPECT_TRUE(mask.contains(QPoint(c.skin.width() / 2, 2)));
        EXPECT_TRUE(mask.contains(QPoint(c.skin.width() / 2, c.skin.height() / 2)));

        // The button is switched on before rendering so that the saved pictures include it. The
        // setting goes off again before the shared check, which switches it on for itself.
        ConfigSettings::Console::screenShotEnabled()->setValue(true);
        const QImage image = imgRender(&w);
        if (std::string(c.display) == "qvga" || std::string(c.display) == "svga")
            image.save(TestShots::dir("Screens") + QString("/main_window_%1.png").arg(c.display));
        // The housing is painted from the skin around the screen.
        EXPECT_EQ(image.pixelColor(offset.x() / 2, c.skin.height() / 2), QColor(52, 56, 60));
        ConfigSettings::Console::screenShotEnabled()->setValue(false);
        vExpectButtonBesideTheTabs(w);
    }
}

// The window's second constructor argument selects the form: true gives the full-screen console,
// false the desktop window used in the test above.
TEST_F(MainWindowTest, ConsoleHardwareFillsTheScreenWithoutSkinOrPointer)
{
    MainWindow w(nullptr, true);
    EXPECT_FALSE(w.hasSkin());
    EXPECT_TRUE(w.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(w.cursor().shape(), Qt::BlankCursor);
    // The override cursor belongs to the application and wins over cursors set on single widgets,
    // so it is checked besides the window's own. overrideCursor() returns null when none is set,
    // hence the assertion before it is dereferenced.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(w.getContentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(w.getContentWidget()->size(), QSize(QC::screenWidth(), QC::screenHeight()));
    // The main view lives on the content widget; the window itself holds only it and the button.
    ASSERT_NE(w.mainView(), nullptr);
    EXPECT_EQ(w.mainView()->parentWidget(), w.getContentWidget());
    EXPECT_EQ(w.screenShotButton()->parentWidget(), &w);
    vExpectButtonBesideTheTabs(w);
}

TEST_F(MainWindowTest, CustomDisplayOnADesktopHasNoSkinAndTheScreenAtTheCorner)
{
    // This size must be set after the fixture has renewed the services and before the window is
    // built. The assertion confirms that 500 x 350 counts as a custom display; otherwise the test
    // would exercise a standard size.
    Geometry::setScreenSize(500, 350, Geometry::Standard);
    ASSERT_EQ(Geometry::displayType(), Geometry::Custom);
    MainWindow w(nullptr, false);
    EXPECT_FALSE(w.hasSkin());
    EXPECT_EQ(w.getContentWidget()->pos(), QPoint(0, 0));
    // An empty mask means nothing is cut from the window, which fits a window without a skin
    // outline.
    EXPECT_TRUE(w.mask().isEmpty());
    vExpectButtonBesideTheTabs(w);
}

TEST_F(MainWindowTest, ScreenshotButtonFollowsTheSettingAtOnce)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(false);
    MainWindow w(nullptr, false);
    // The window has to be shown first, because isVisible() is false for a child of a hidden
    // window whatever its own state. No events are processed after the later setting changes, so
    // the button must react within setValue itself.
    w.show();
    EXPECT_FALSE(w.screenShotButton()->isVisible());
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    EXPECT_TRUE(w.screenShotButton()->isVisible());
    ConfigSettings::Console::screenShotEnabled()->setValue(false);
    EXPECT_FALSE(w.screenShotButton()->isVisible());
}

TEST_F(MainWindowTest, OnTheConsoleTheButtonNeedsTheDrive)
{
    const QString usb = QC::usbPath();
    ASSERT_TRUE(QDir(usb).exists());
    MainWindow console(nullptr, true);
    EXPECT_TRUE(console.screenShotButton()->isEnabled());

    // The drive leaves and the button greys out; it comes back and so does the button.
    ASSERT_TRUE(QDir(usb).removeRecursively());
    // The test holds the main thread, so the condition processes events itself, for up to 50 ms a
    // try. Without that, timers and notifications in the window could not run and the button would
    // keep its state.
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return !console.screenShotButton()->isEnabled();
        }));
    ASSERT_TRUE(QDir().mkpath(usb));
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return console.screenShotButton()->isEnabled();
        }));
}

TEST_F(MainWindowTest, OnADesktopTheButtonWorksWithoutADrive)
{
    // The folder is removed before the window exists, so this covers the state at start-up and not
    // a drive that leaves later.
    ASSERT_TRUE(QDir(QC::usbPath()).removeRecursively());
    MainWindow desktop(nullptr, false);
    EXPECT_TRUE(desktop.screenShotButton()->isEnabled());
}

namespace
{
// Notes, at each hide and show of the button, whether the picture is on the drive yet.
class CShotWitness : public QObject
{
public:
    // The file name must be the one the next shot will get, since the witness judges before and
    // after purely by whether that file exists.
    explicit CShotWitness(QString file) : m_file(std::move(file)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            seen.push_back(QFile::exists(m_file) ? "hidden after the shot" : "hidden before the shot");
        else if (e->type() == QEvent::Show)
            seen.push_back(QFile::exists(m_file) ? "shown after the shot" : "shown before the shot");
        // Returning false lets the event go on to the button, so watching does not change how it
        // hides or shows.
        return false;
    }
    std::vector<std::string> seen;

private:
    QString m_file;
};
} // namespace

TEST_F(MainWindowTest, ScreenshotGoesToTheDriveWithoutTheButtonInIt)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    MainWindow w(nullptr, false);
    w.show();
    // With shot001.png taken, the next picture has to use the next free number, shot002.png, and
    // the earlier one is not replaced.
    ASSERT_TRUE(QFile::copy(":/images/device_skin_qvga.png", QC::usbPath() + "/shot001.png")); // an earlier shot
    const QString file = QC::usbPath() + "/shot002.png";
    // Declared after the window, the witness is destroyed first and Qt drops its filter then. The
    // hiding of the button during the window's destruction is therefore not recorded.
    CShotWitness witness(file);
    w.screenShotButton()->installEventFilter(&witness);
    w.screenShotButton()->click();
    ASSERT_TRUE(QFile::exists(file));
    // The picture has the size of the screen and not of the skinned window: 320 x 240 on qvga,
    // where the window measures 400 x 320.
    EXPECT_EQ(QImage(file).size(), QSize(QC::screenWidth(), QC::screenHeight()));
    // The exact list also proves that the button is hidden once and shown once during the click,
    // with the file written in between.
    EXPECT_EQ(witness.seen, (std::vector<std::string>{"hidden before the shot", "shown after the shot"}));
    EXPECT_TRUE(w.screenShotButton()->isVisible());
}

TEST_F(MainWindowTest, DraggingTheDesktopWindow)
{
    MainWindow w(nullptr, false);
    w.move(100, 100);
    struct Step
    {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        QPoint global;
        bool dragging;
        QPoint windowPos;
    };
    // The press at (150, 150) on a window at (100, 100) fixes a grip of (50, 50). A move to (160,
    // 145) then puts the window at (110, 95), and one to (170, 165) at (120, 115). The steps share
    // one window, so each expected position builds on those before it and the order must stay.
    const Step steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {150, 150}, true, {100, 100}},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {160, 145}, true, {110, 95}},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {170, 165}, true, {120, 115}},
        // A move without the left button held does not drag.
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {200, 200}, true, {120, 115}},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {200, 200}, false, {120, 115}},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {210, 210}, false, {120, 115}},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {130, 130}, true, {120, 115}},
        // Another button during a drag ends it.
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, {130, 130}, false, {120, 115}},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {180, 180}, false, {120, 115}},
    };
    int i = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(i++);
        vMouse(&w, s.type, s.button, s.held, s.global);
        EXPECT_EQ(w.dragging(), s.dragging);
        EXPECT_EQ(w.pos(), s.windowPos);
    }
}

TEST_F(MainWindowTest, OnTheConsoleThePointerNeverMovesTheWindow)
{
    MainWindow console(nullptr, true);
    // The starting position is read and not assumed, because a full-screen window is placed by the
    // platform.
    const QPoint before = console.pos();
    vMouse(&console, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10});
    vMouse(&console, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {60, 60});
    EXPECT_FALSE(console.dragging());
    EXPECT_EQ(console.pos(), before);
}

TEST_F(MainWindowTest, StageTenDarkensAndSettlesBeforeTheLaterStages)
{
    MainWindow w(nullptr, true);
    // Sections, light bar and LEDs are first put in an active state; if they were already off, the
    // zeros expected later would prove nothing.
    FieldApplicationModel::boomPart().setPvaMode(FieldApplicationModel::Auto);
    QMGuidanceArbitrator::arbitrator()->setLightbarMode(QMGuidanceArbitrator::LightbarAllOn);
    for (int i = 0; i < LibPlatform::Leds::LED_COUNT; ++i)
        LibPlatform::Leds::setLed(i, true, 0);
    LibPlatform::Leds::update();
    ConfigSettings::Console::lcdBrightness()->setValue(77);
    // The new brightness is still in memory alone at this point. This makes the later "committed"
    // entry evidence that the power-down wrote it.
    ASSERT_EQ(strSettingsFile().find("lcdBrightness=77"), std::string::npos);

    // A receiver connected after the window sees each stage after the window has handled it.
    std::vector<std::string> seen;
    auto* notifier = LibPlatformHardware::powerNotifier();
    QObject::connect(
        notifier, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown),
        [&](int stage)
        {
            // Stage 9 is the first moment after stage 10 has been handled in full, so the state
            // noted here is what stage 10 left behind. Noting it at other stages would add entries
            // to the exact list compared below.
            if (stage != 9)
                return;
            seen.push_back("pva " + std::to_string(FieldApplicationModel::boomPart().pvaMode()));
            seen.push_back("lightbar mode " + std::to_string(QMGuidanceArbitrator::arbitrator()->lightbarMode()));
            seen.push_back("leds " + std::to_string(LibPlatform::Leds::uiMask()));
            seen.push_back(strSettingsFile().find("lcdBrightness=77") != std::string::npos ? "committed" : "pending");
        });
    testing::internal::CaptureStdout();
    const int code = iExitCodeOf(
        [&]
        {
            // The stages follow one another without a return to the event loop, so stage 10 must
            // have finished its work before its signal handlers return. Events posted for later
            // would come after stage 0.
            for (int stage = 10; stage >= 0; --stage)
                emit notifier->powerDown(stage);
        });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, MainWindow::kExitPowerOff);
    EXPECT_EQ(seen, (std::vector<std::string>{"pva 0", "lightbar mode 0", "leds 0", "committed"}));
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        // The last LED request that reached the simulated board must be zero too: uiMask() shows
        // the library's own state, and this shows what was sent to the device.
        EXPECT_EQ(board.leds.llLast(LibPlatform::Leds::SVLED_IOCT_SETLEDS), 0);
    }
    // Stage 0: its lines in order, the flush and a second's pause through the machine's seam.
    const std::vector<std::string> lines = {"$DUDO,INF,MainWindow,Stage0\n",
                                            "$DUDO,INF,MainWindow,Stage0,committed settings in ",
                                            "$DUDO,INF,MainWindow,Stage0,About to sync and sleep\n",
                                            "$DUDO,INF,MainWindow,Stage0,About to exit QApplication\n"};
    // Each search starts behind the previous match, so the lines must appear in this order and not
    // merely somewhere in the log. The second entry stops before the elapsed time, which varies,
    // and so has no line end.
    size_t at = 0;
    for (const std::string& l : lines)
    {
        const size_t found = log.find(l, at);
        ASSERT_NE(found, std::string::npos) << l << " in\n" << log;
        at = found + l.size();
    }
    EXPECT_EQ(system.calls, (std::vector<std::string>{"sync", "sleep 1000"}));
}

TEST_F(MainWindowTest, StagesNineToOneChangeNothingHere)
{
    MainWindow w(nullptr, true);
    FieldApplicationModel::boomPart().setPvaMode(FieldApplicationModel::Auto);
    LibPlatform::Leds::setLed(3, true, 1);
    auto* notifier = LibPlatformHardware::powerNotifier();
    // Stage 10 is left out on purpose, because it is the one that darkens and commits, and stage 0
    // because it flushes and exits. What remains must leave the sections, the LEDs and the system
    // untouched.
    for (int stage = 9; stage >= 1; --stage)
        emit notifier->powerDown(stage);
    EXPECT_EQ(FieldApplicationModel::boomPart().pvaMode(), FieldApplicationModel::Auto);
    EXPECT_NE(LibPlatform::Leds::uiMask(), 0u);
    EXPECT_TRUE(system.calls.empty());
}

TEST_F(MainWindowTest, HangUpCommitsAndEndsTheLoop)
{
    MainWindow w(nullptr, true);
    ConfigSettings::Console::lcdBrightness()->setValue(33);
    // The default action of SIGHUP ends the process, so reaching the next line already shows that
    // the signal is handled. The signal is raised inside the loop because the handling has to end
    // that loop with its own exit code.
    const int code = iExitCodeOf([] { ::raise(SIGHUP); });
    EXPECT_EQ(code, MainWindow::kExitHangUp);
    EXPECT_NE(strSettingsFile().find("lcdBrightness=33"), std::string::npos);
}

TEST_F(MainWindowTest, PowerOffFromTheMenuRunsTheStagedPowerDown)
{
    MainWindow w(nullptr, false);
    w.show();
    auto* notifier = LibPlatformHardware::powerNotifier();
    notifier->enable(true);
    // Here the notifier runs the stages itself, started by the window, whereas the tests above
    // emit them by hand. The spies must be connected before the loop starts to catch the first
    // stage.
    QSignalSpy stages(notifier, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown));
    QSignalSpy power(&w, &MainWindow::powerDevice);
    testing::internal::CaptureStdout();
    // The slot is invoked by name through the meta-object, so it must stay a slot or invokable
    // method under that name. The whole staged run has to fit in the limit of iExitCodeOf, or the
    // code is -1.
    const int code = iExitCodeOf([&] { QMetaObject::invokeMethod(&w, "powerOffDevice"); });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, MainWindow::kExitPowerOff);
    ASSERT_EQ(power.count(), 1);
    EXPECT_EQ(power.at(0).at(0), QVariant(false));
    EXPECT_TRUE(w.getContentWidget()->isHidden());
    // Stages 10 down to 0 make eleven signals. The count is asserted first because first() and
    // last() need a non-empty list.
    ASSERT_EQ(stages.count(), 11);
    EXPECT_EQ(stages.first().at(0).toInt(), 10);
    EXPECT_EQ(stages.last().at(0).toInt(), 0);
    EXPECT_NE(log.find("$DUDO,INF,PowerDown10\n"), std::string::npos);
    EXPECT_NE(log.find("$DUDO,INF,MainWindow,Stage0,About to exit QApplication\n"), std::string::npos);
}

namespace
{
// What the button must not hide on the page shown: every visible text, picture and control of the
// content (the guidance bar's figures, the status cells, the pages' values and keys) and every tab.
QStringList hiddenUnder(MainWindow& w)
{
    QWidget* content = w.getContentWidget();
    // The button is a child of the window and not of the content, so its position has to be
    // mapped. For the same reason the search through the content's children does not find the
    // button and report it as hiding itself.
    const QRect button(content->mapFrom(&w, w.screenShotButton()->pos()), w.screenShotButton()->size());
    QStringList hidden;
    for (QWidget* child : content->findChildren<QWidget*>())
    {
        // Pop-ups are windows of their own, and widgets held by helper objects are not on the page.
        if (!child->isVisible() || !content->isAncestorOf(child))
            continue;
        auto* label = qobject_cast<QLabel*>(child);
        auto* control = qobject_cast<QAbstractButton*>(child);
        // An empty label is just layout space and may lie under the button. A button counts even
        // without text, because it can still be pressed.
        const bool shows = (label != nullptr && (!label->text().isEmpty() || !label->pixmap().isNull())) ||
                           control != nullptr;
        const QRect area(child->mapTo(content, QPoint(0, 0)), child->size());
        if (shows && area.intersects(button))
            hidden << QString("%1 '%2' at %3,%4 %5x%6")
                          .arg(child->metaObject()->className(),
                               label != nullptr ? label->text() : (control != nullptr ? control->text() : QString()))
                          .arg(area.x())
                          .arg(area.y())
                          .arg(area.width())
                          .arg(area.height());
    }
    QTabBar* bar = w.mainView()->tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
    {
        // The part of the tab the bar shows: a scrolled bar cuts its tabs at its ends.
        const QRect shown = bar->tabRect(i) & bar->rect();
        // Tabs are drawn by the bar and are not child widgets, so the search above cannot find
        // them. A tab scrolled out completely yields an empty rectangle, which intersects nothing.
        const QRect tab(bar->mapTo(content, shown.topLeft()), shown.size());
        if (tab.intersects(button))
            hidden << QString("tab %1").arg(i);
    }
    // And the button itself is on the screen, whole.
    if (!QRect(QPoint(0, 0), content->size()).contains(button))
        hidden << "the button off the screen";
    return hidden;
}

// Indexed directly with the value of GuiArbitrator::TabPages, so the entries must keep the order
// of that enumeration and a new page needs its name at its own value. The names also go into the
// picture file names and must be usable there.
const char* const kPageNames[] = {"job_single",     "job_multi",    "home",         "tools",
                                  "perspective",    "field_review", "guidance_video", "normal_video",
                                  "rate_dashboard", "rate_prescription"};

class ScreenshotButtonPlace : public MainWindowTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // GetParam() is static, so it can be used here although the parameter interface is constructed
    // after MainWindowTest.
    ScreenshotButtonPlace() : MainWindowTest(GetParam()) {}
    // The presence checks are static state of GuiArbitrator and would outlast the test. Resetting
    // them keeps one test's devices out of the next.
    ~ScreenshotButtonPlace() override { GuiArbitrator::setDevicePresence({}); }
};
} // namespace

// With a job running and every device present, each tab in turn: the button hides no figure, no
// control and no tab, and stays on the screen, on the console and on a desktop.
TEST_P(ScreenshotButtonPlace, HidesNothingOnAnyPage)
{
    // The three checks stand for video, the serial rate controller and the CAN rate module, in
    // that order. They are set before the window is built so that its tabs can take them into
    // account from the start.
    GuiArbitrator::setDevicePresence({[] { return true; }, [] { return true; }, [] { return true; }});
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    // The console's own text size, scaled with the screen: the Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    // A first size is set just to measure the alphabet, then corrected in proportion. If the
    // alphabet measures 350 pixels at size 10 and the target is 322, the result is 10 * 322 / 350
    // = 9.2, cut to 9. Multiplying before dividing keeps the fraction until the end.
    font.setPixelSize(Geometry::scaleWidth(10));
    const int alphabet = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / alphabet);
    QApplication::setFont(font);
    for (bool console : {true, false})
    {
        SCOPED_TRACE(console ? "console" : "desktop");
        MainWindow w(nullptr, console);
        w.show();
        emit QMJM::manager().jobStateChanged(true);
        RateControlModel::model().setTripHectares(0.98);
        QTabWidget* tabs = w.mainView()->tabWidget();
        // Guards the loop below: with fewer tabs it would pass without having looked at the
        // optional pages.
        ASSERT_GE(tabs->count(), 7);
        for (int i = 0; i < tabs->count(); ++i)
        {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const GuiArbitrator::TabPages page = w.mainView()->lookupCurrentTabPage();
            SCOPED_TRACE(kPageNames[page]);
            const QStringList hidden = hiddenUnder(w);
            EXPECT_TRUE(hidden.isEmpty()) << hidden.join("\n").toStdString();
            // Both forms are checked, but pictures are kept for the console alone. Their names
            // hold just the display and the page, so desktop pictures would overwrite them.
            if (!console)
                continue;
            // The window is rendered and then cropped to the screen area, because rendering the
            // content widget alone would leave out the button, which is the window's child.
            const QImage image = imgRender(&w).copy(QRect(w.getContentWidget()->pos(), w.getContentWidget()->size()));
            EXPECT_TRUE(image.save(TestShots::dir("Screens") +
                                   QString("/screenshot_button_%1_%2.png").arg(GetParam(), kPageNames[page])));
        }
        // Switched off, the tabs take the room back; switched on again, the button returns to it.
        const QPoint at = w.screenShotButton()->pos();
        // Position and width are taken while the button is shown, as the reference for switching
        // it off and on. The bar must grow by at least the width of an icon, which proves that the
        // reserved room is really released.
        const int barWidth = tabs->tabBar()->width();
        ConfigSettings::Console::screenShotEnabled()->setValue(false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.screenShotRoom()->isVisible());
        EXPECT_GE(tabs->tabBar()->width(), barWidth + QC::iconSize().width());
        ConfigSettings::Console::screenShotEnabled()->setValue(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.screenShotButton()->pos(), at);
        EXPECT_TRUE(hiddenUnder(w).isEmpty());
        // The job manager is shared by both windows of this loop, so the job is ended before the
        // next one is built.
        emit QMJM::manager().jobStateChanged(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenshotButtonPlace, ::testing::Values("qvga", "hsvga", "vga", "svga"));

namespace
{
class TabsOneTapAway : public MainWindowTest, public ::testing::WithParamInterface<const char*>
{
protected:
    TabsOneTapAway() : MainWindowTest(GetParam()) {}
    ~TabsOneTapAway() override { GuiArbitrator::setDevicePresence({}); }
};
} // namespace

// Every combination of the optional tabs (video, the serial rate controller, the CAN rate module),
// with and without the screenshot button: the bar never scrolls, every tab lies whole on the
// screen beside the button, and one tap at its middle shows its page.
TEST_P(TabsOneTapAway, InEveryCombinationOfOptionalTabs)
{
    // The presence checks capture these flags by reference. Declared before the window, they
    // outlive it, and the fixture's destructor then removes the checks.
    bool video = false;
    bool serial = false;
    bool can = false;
    GuiArbitrator::setDevicePresence({[&] { return video; }, [&] { return serial; }, [&] { return can; }});
    ConfigSettings::Console::screenShotEnabled()->setValue(false);
    MainWindow w(nullptr, true);
    w.show();
    QTabWidget* tabs = w.mainView()->tabWidget();
    QTabBar* bar = tabs->tabBar();
    QWidget* content = w.getContentWidget();
    // Each bit of the counter switches one option: 1 the button, 2 video, 4 serial, 8 CAN.
    // Combination 13 is 8 + 4 + 1, so the button, serial and CAN are on and video is off, and with
    // a job running its name is "job_shot_serial_can".
    for (int combination = 0; combination < 16; ++combination)
    {
        const bool shot = (combination & 1) != 0;
        video = (combination & 2) != 0;
        serial = (combination & 4) != 0;
        can = (combination & 8) != 0;
        ConfigSettings::Console::screenShotEnabled()->setValue(shot);
        for (bool running : {false, true})
        {
            const QString name = QString("%1%2%3%4%5")
                                     .arg(running ? "job" : "idle", shot ? "_shot" : "", video ? "_video" : "",
                                          serial ? "_serial" : "", can ? "_can" : "");
            SCOPED_TRACE(name.toStdString());
            // Changing the flags sends no signal, so they have to be set before this emission,
            // which gives the window an occasion to look at them again. Events are then processed
            // so that the tabs are laid out before they are measured.
            emit QMJM::manager().jobStateChanged(running);
            QCoreApplication::processEvents();
            // QTabBar keeps its scroll arrows as QToolButton children and shows them when the tabs
            // do not fit. A visible arrow therefore means that the bar scrolls.
            for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible()) << "scroll arrow at " << arrow->x();
            const QRect button(content->mapFrom(&w, w.screenShotButton()->pos()), w.screenShotButton()->size());
            for (int i = 0; i < bar->count(); ++i)
            {
                SCOPED_TRACE(i);
                const QRect tab = bar->tabRect(i);
                EXPECT_TRUE(bar->rect().contains(tab));
                const QRect onScreen(bar->mapTo(content, tab.topLeft()), tab.size());
                EXPECT_TRUE(QRect(QPoint(0, 0), content->size()).contains(onScreen));
                // The overlap matters just while the button is shown; a hidden button still has a
                // position, which the tabs may then use.
                if (shot)
                {
                    EXPECT_FALSE(onScreen.intersects(button));
                }
                // Wide enough for its icon, the finger's target.
                EXPECT_GE(tab.width(), Geometry::scaleWidth(25));
                // The click goes to the bar at the tab's middle, in the bar's own coordinates, so
                // tab.center() needs no mapping. The current index must then be the tapped tab.
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, tab.center());
                EXPECT_EQ(tabs->currentIndex(), i);
            }
            // Keeps pictures of the extremes: everything on (15), every optional tab without the
            // button (14) and the button alone (1). With idle and job that makes six for each
            // display.
            if (combination == 15 || combination == 14 || combination == 1)
            {
                const QImage image = imgRender(&w).copy(QRect(content->pos(), content->size()));
                EXPECT_TRUE(image.save(TestShots::dir("Screens") + QString("/tabs_%1_%2.png").arg(GetParam(), name)));
            }
        }
        emit QMJM::manager().jobStateChanged(false);
    }
    ConfigSettings::Console::screenShotEnabled()->setValue(false);
}

INSTANTIATE_TEST_SUITE_P(Displays, TabsOneTapAway, ::testing::Values("qvga", "svga"));

// A screenshot says where it went, or that it could not be saved, once the picture is taken.
TEST_F(MainWindowTest, ScreenshotSaysWhereItWentOrThatItFailed)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    // The desktop form is needed here: its button stays enabled without a drive, so the second
    // click can reach the failing save. On the console the button would be disabled and click()
    // would do nothing.
    MainWindow w(nullptr, false);
    w.show();
    // Created after the window is shown, so the counts below start from the first click.
    OperatorRecorder port;
    w.screenShotButton()->click();
    ASSERT_TRUE(QFile::exists(QC::usbPath() + "/shot001.png"));
    ASSERT_EQ(port.told().size(), 1U);
    EXPECT_EQ(port.told().back().kind, Operator::Kind::Information);
    EXPECT_EQ(port.told().back().text, "Screenshot saved as shot001.png.");
    EXPECT_GT(port.told().back().showFor, 0.0F) << "it goes by itself";

    // With the folder gone the picture has nowhere to go. The second message must be an error, and
    // it is added behind the first, so the count goes from 1 to 2.
    ASSERT_TRUE(QDir(QC::usbPath()).removeRecursively());
    w.screenShotButton()->click();
    ASSERT_EQ(port.told().size(), 2U);
    EXPECT_EQ(port.told().back().kind, Operator::Kind::Error);
    EXPECT_EQ(port.told().back().text, "The screenshot could not be saved.");
}

namespace
{
class ScreenshotButtonUnderPopUp : public MainWindowTest, public ::testing::WithParamInterface<const char*>
{
protected:
    ScreenshotButtonUnderPopUp() : MainWindowTest(GetParam()) {}

    // A finger on the window at a point of the screen, through the window system as a touch comes.
    static void vTap(MainWindow& w, QPoint onScreen)
    {
        // The point is given in screen coordinates and mapped to the window, as the native window
        // expects. The window must have been shown, because windowHandle() is null until the
        // native window exists.
        const QPointF local(w.getContentWidget()->mapTo(&w, onScreen));
        const QPointF global(w.mapToGlobal(local));
        for (const bool press : {true, false})
        {
            // The event enters at the window, and Qt itself picks the receiving widget. That is
            // the point of the test: a click sent to the button directly would reach it even under
            // the plane. The first button argument is the state after the event, so it is empty on
            // release.
            qt_handleMouseEvent(w.windowHandle(), local, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                                press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier, 0);
            QCoreApplication::processEvents();
        }
    }
};
} // namespace

// Under the shaded plane of a message the button is shaded as the page is, and a touch on it goes
// to the plane like one anywhere else on the page (it closes the message) and takes no picture.
// With the message gone the button is bright and live again.
TEST_P(ScreenshotButtonUnderPopUp, IsShadedAndATouchReachesThePlane)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(true);
    MainWindow w(nullptr, true);
    w.show();
    QCoreApplication::processEvents();
    QWidget* content = w.getContentWidget();
    const QRect button(content->mapFrom(&w, w.screenShotButton()->pos()), w.screenShotButton()->size());
    // What the operator sees: the screen's part of the window, the button over the content.
    const auto screen = [&] { return imgRender(&w).copy(QRect(content->pos(), content->size())); };
    // Taken before the message appears, as the reference for both the shading and the return to
    // normal.
    const QImage bright = screen();
    // The icon's brightest pixel stands for its drawing.
    QPoint lit = button.topLeft();
    // Starts from the top left corner and replaces it by strictly brighter pixels, so the first of
    // several equals stays. A bright pixel is wanted because shading hardly changes a dark one.
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            if (bright.pixelColor(x, y).lightness() > bright.pixelColor(lit).lightness())
                lit = QPoint(x, y);

    CPopupMessage::pclShowInformation("A message over the page", 0.0F, 0.0F, -1.0F, Operator::PRIORITY_NORMAL);
    QCoreApplication::processEvents();
    CSplashButtonWidget* plane = COverlayManager::pclGetInstance()->pclGetBackPlane();
    ASSERT_TRUE(plane->isVisible());
    const QImage shaded = screen();
    EXPECT_TRUE(
        shaded.save(TestShots::dir("Screens") + QString("/screenshot_button_under_popup_%1.png").arg(GetParam())));
    // Drawing a black plane of opacity a over a colour leaves 1 - a of each channel: with a = 0.5
    // a red of 200 becomes 100. The formula has no term for the plane's own colour, so it holds
    // for a black shade. The tolerance of 3 absorbs rounding.
    const double keep = 1.0 - OverlayLook::backPlaneShade().alphaF();
    const QColor before = bright.pixelColor(lit);
    const QColor after = shaded.pixelColor(lit);
    EXPECT_NEAR(after.red(), before.red() * keep, 3) << "was " << before.lightness() << ", now " << after.lightness();
    EXPECT_NEAR(after.green(), before.green() * keep, 3);
    EXPECT_NEAR(after.blue(), before.blue() * keep, 3);

    // Counts the touches that reach the plane. One there and no file on the drive together show
    // that the tap went to the plane and not also to the button.
    QSignalSpy planeTouched(plane, &CSplashButtonWidget::Released);
    vTap(w, button.center());
    EXPECT_EQ(planeTouched.count(), 1);
    EXPECT_FALSE(QFile::exists(QC::usbPath() + "/shot001.png"));

    // The touch closed the message, as one anywhere on the page does.
    QCoreApplication::processEvents();
    // Asserted, because with the plane still up the second tap would test the wrong thing.
    ASSERT_FALSE(plane->isVisible());
    EXPECT_EQ(screen().pixelColor(lit), before);
    vTap(w, button.center());
    // The count stays at 1, so the second tap at the same point went past the plane, and the new
    // file shows that the button took it.
    EXPECT_EQ(planeTouched.count(), 1);
    EXPECT_TRUE(QFile::exists(QC::usbPath() + "/shot001.png"));
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenshotButtonUnderPopUp, ::testing::Values("qvga", "svga"));
