#include "TsCal.h"
#include "CMainWindow.h"

#include "Platform/DeviceIo.h"
#include "Platform/backlight_svbacklight.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/CTouchScreenCalibration.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <link.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
const QString kInstruction = "Touch Screen Calibration\n\nPlease press once at each of the marks shown in the next "
                             "screen.  The calibration will start automatically in 10 seconds.";
const QString kCompleted = "Calibration completed!\n\nPlease press OK to finish the calibration and exit.  If you "
                           "are unable to press the OK button, this message will timeout in 10 seconds and restart "
                           "the calibration process.";

// Where the dialog hands its points: the pointer calibration, recorded.
class Recorder : public CTouchScreenCalibration::IPointerCalibration
{
public:
    void clearCalibration() override { log.push_back("clear"); }
    bool calibrate(const CTouchScreenCalibration::CalibrationData& d) override
    {
        log.push_back("calibrate");
        data.push_back(d);
        return true;
    }
    std::vector<std::string> log;
    std::vector<CTouchScreenCalibration::CalibrationData> data;
};

// The board's devices, recorded: only the backlight is asked for.
class DeviceRecorder : public LibPlatform::Device::IBackend
{
public:
    int iOpen(const std::string& path, int) override
    {
        opened.push_back(path);
        return 42;
    }
    int iClose(int) override { return 0; }
    int iIoctlValue(int fd, unsigned long request, unsigned long value) override
    {
        if (fd == 42 && request == LibPlatform::Backlight::SVBKLT_IOCT_SET)
            values.push_back(value);
        return 0;
    }
    int iIoctlPtr(int, unsigned long, void*) override { return -1; }
    ssize_t iRead(int, void*, size_t) override { return -1; }
    ssize_t iWrite(int, const void*, size_t) override { return -1; }
    int iOpenCan(const std::string&) override { return -1; }
    int iSetCanErrorFilter(int, uint32_t) override { return -1; }

    std::vector<std::string> opened;
    std::vector<unsigned long> values;
};

// A panel whose raw positions are an offset picture of the screen.
QPoint rawOf(QPoint screen)
{
    return QPoint(20 + screen.x(), 10 + screen.y());
}

std::set<std::string> filesUnder(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        files.insert(e.path().string());
    return files;
}

class TsCalProgram : public ::testing::Test
{
protected:
    TsCalProgram()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TSLIB_CALIBFILE", (TestEnv::root() + "/pointercal").c_str(), 1);
        CTouchScreenCalibration::setPointerCalibration(&recorder);
    }
    ~TsCalProgram() override { CTouchScreenCalibration::setPointerCalibration(nullptr); }

    // Lets the 10 s pass on the process clock. When a calibration dialog opens, its five marks are
    // pressed; returns how many dialogs opened.
    int passTenSeconds()
    {
        int dialogs = 0;
        QTimer::singleShot(0, [this, &dialogs] { pressMarks(&dialogs); });
        clock.advance(std::chrono::milliseconds(9999));
        EXPECT_EQ(COverlayTimer::iFireDue(), 0);
        clock.advance(std::chrono::milliseconds(1));
        // The dialog prints the raw points; the failures reported meanwhile go with them.
        testing::internal::CaptureStdout();
        const int fired = COverlayTimer::iFireDue();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fired, 1) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 5 * dialogs) << printed;
        return dialogs;
    }

    void pressMarks(int* dialogs)
    {
        auto* dialog = qobject_cast<CTouchScreenCalibration*>(QApplication::activeModalWidget());
        if (!dialog)
        {
            ADD_FAILURE() << "no calibration dialog is open";
            return;
        }
        ++*dialogs;
        EXPECT_TRUE(dialog->isModal());
        const QSize screen = QGuiApplication::primaryScreen()->size();
        EXPECT_EQ(dialog->size(), screen);
        const int dx = screen.width() / 10;
        const int dy = screen.height() / 10;
        const std::vector<QPoint> targets = {{dx, dy},
                                             {dx, screen.height() - dy},
                                             {screen.width() - dx, screen.height() - dy},
                                             {screen.width() - dx, dy},
                                             {screen.width() / 2, screen.height() / 2}};
        for (size_t i = 0; i < targets.size(); ++i)
        {
            EXPECT_EQ(dialog->data().screenPoints[i], targets[i]) << i;
            const QPoint at = rawOf(targets[i]);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), dialog->mapToGlobal(QPointF(at)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &release);
        }
    }

    static void expectCursorless(const CMainWindow& window)
    {
        EXPECT_EQ(window.cursor().shape(), Qt::BlankCursor);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    }

    SvClock::ScopedFakeClock clock;
    Recorder recorder;
};
} // namespace

TEST_F(TsCalProgram, WaitsCalibratesAndCalibratesAgain)
{
    int argc = 1;
    char arg0[] = "tscal";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    CMainWindow window;
    window.show();

    auto* label = window.findChild<QLabel*>();
    auto* ok = window.findChild<QPushButton*>();
    auto* content = window.findChild<QWidget*>("CTSCalibration");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->windowTitle(), "Form");
    EXPECT_EQ(label->text(), kInstruction);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_EQ(ok->iconSize(), QSize(50, 50));
    EXPECT_EQ(ok->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    expectCursorless(window);

    EXPECT_EQ(passTenSeconds(), 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"clear", "calibrate"}));
    ASSERT_EQ(recorder.data.size(), 1U);
    EXPECT_EQ(recorder.data[0].devPoints[4], rawOf(recorder.data[0].screenPoints[4]));
    EXPECT_EQ(label->text(), kCompleted);
    EXPECT_TRUE(ok->isVisible());
    expectCursorless(window);

    // No OK within 10 s: the calibration runs again; the button stays, connected once.
    EXPECT_EQ(passTenSeconds(), 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"clear", "calibrate", "clear", "calibrate"}));
    EXPECT_EQ(label->text(), kCompleted);
    EXPECT_TRUE(ok->isVisible());
    expectCursorless(window);
}

// The whole program: backlight, window, a calibration, a second one without OK, then OK ends it
// with exit code 0. The points go to the pointer calibration; the program writes no file.
TEST_F(TsCalProgram, RunsUntilOkAndExitsWithZero)
{
    DeviceRecorder devices;
    LibPlatform::Device::vSetBackend(&devices);
    const std::set<std::string> before = filesUnder(TestEnv::root());

    int argc = 1;
    char arg0[] = "tscal";
    char* argv[] = {arg0, nullptr};
    int rounds = 0;
    bool okWasVisible = false;
    const int code = TsCal::iRun(argc, argv,
                                 [&](CMainWindow& window)
                                 {
                                     // Should OK not end the program, this ends it with another code.
                                     QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
                                     QTimer::singleShot(0,
                                                        [&]
                                                        {
                                                            rounds += passTenSeconds();
                                                            rounds += passTenSeconds();
                                                            auto* ok = window.findChild<QPushButton*>();
                                                            okWasVisible = ok->isVisible();
                                                            QTest::mouseClick(ok, Qt::LeftButton);
                                                        });
                                 });
    LibPlatform::Device::vSetBackend(nullptr);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(okWasVisible);
    EXPECT_EQ(recorder.data.size(), 2U);
    EXPECT_EQ(devices.opened, std::vector<std::string>{"/dev/sv8051_backlite"});
    EXPECT_EQ(devices.values,
              std::vector<unsigned long>{static_cast<unsigned long>(LibPlatform::Backlight::iDriverValue(70))});
    EXPECT_EQ(filesUnder(TestEnv::root()), before);
}

// Where the touch library delivers the positions, it maps them by the calibration file it opened
// with: a new calibration must be fitted to the panel's own positions, so the program undoes that
// mapping. Whether the library is in the way is decided by what the program really loaded: its
// input plugin named on the command line (which Qt takes out of the arguments) or in the
// environment and found, not by a switch of another platform or a plugin folder nobody asked from.
namespace
{
struct SLoadedTouch
{
    const char* name;
    std::vector<const char*> arguments;
    std::vector<std::pair<const char*, const char*>> environment;
    bool rawRecovered;
};

class TsCalTouchLibrary : public TsCalProgram, public ::testing::WithParamInterface<SLoadedTouch>
{
};

std::vector<std::string> loadedObjects()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out)
        {
            if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}
} // namespace

TEST_P(TsCalTouchLibrary, FitsThePanelsOwnPositionsOnlyWhereTheLibraryMapsThem)
{
    const SLoadedTouch& c = GetParam();
    CTouchScreenCalibration::setPointerCalibration(nullptr); // the calibration file itself
    for (const auto& [name, value] : c.environment)
        setenv(name, value, 1);
    // The stand-in is found in every case; only those that ask for it load it.
    setenv("QT_PLUGIN_PATH", SV_TOUCH_PLUGIN_DIR, 1);
    // The file the library opened with: screen = (3 raw.x + raw.y + 40) / 4, (raw.y - raw.x + 8) / 2.
    PointerCalibrationFile::Linear opened;
    opened.coefficients = {6, 2, 80, -4, 4, 32, 8};
    opened.xres = 800;
    opened.yres = 600;
    ASSERT_TRUE(PointerCalibrationFile::write(opened, PointerCalibrationFile::path()));

    std::vector<std::string> words = {"tscal"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());

    // Two panels: as first touched, and drifted by the time of the second calibration, which runs
    // when OK is not pressed. The library still maps by the file it opened with.
    const QPoint drifts[] = {QPoint(0, 0), QPoint(7, -5)};
    std::vector<QPoint> targets;
    std::vector<std::vector<QPoint>> recorded;
    std::vector<std::optional<PointerCalibrationFile::Linear>> written;
    bool loaded = false;
    const auto pressMarks = [&](QPoint drift)
    {
        auto* dialog = qobject_cast<CTouchScreenCalibration*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const QPoint& target : dialog->data().screenPoints)
        {
            const QPointF delivered = opened.map(QPointF(rawOf(target) + drift));
            QMouseEvent release(QEvent::MouseButtonRelease, delivered, dialog->mapToGlobal(delivered),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &release);
        }
        targets.assign(dialog->data().screenPoints.begin(), dialog->data().screenPoints.end());
        recorded.emplace_back(dialog->data().devPoints.begin(), dialog->data().devPoints.end());
        written.push_back(PointerCalibrationFile::read(PointerCalibrationFile::path()));
    };
    const int code = TsCal::iRun(argc, argv.data(),
                                 [&](CMainWindow&)
                                 {
                                     QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
                                     QTimer::singleShot(0,
                                                        [&]
                                                        {
                                                            loaded = PointerCalibrationFile::touchPluginLoaded();
                                                            for (const QPoint& drift : drifts)
                                                            {
                                                                QTimer::singleShot(0, [&] { pressMarks(drift); });
                                                                clock.advance(std::chrono::milliseconds(10000));
                                                                testing::internal::CaptureStdout();
                                                                COverlayTimer::iFireDue();
                                                                testing::internal::GetCapturedStdout();
                                                            }
                                                            QCoreApplication::exit(0);
                                                        });
                                 });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(loaded, c.rawRecovered);
    // Only the stand-in was loaded, not a touch library the host may have installed.
    for (const std::string& object : loadedObjects())
    {
        const std::string base = object.substr(object.rfind('/') + 1);
        EXPECT_NE(base.rfind("libts.so", 0), 0U) << object;
        if (base.rfind("libqtslibplugin", 0) == 0)
        {
            EXPECT_EQ(object.rfind(SV_TOUCH_PLUGIN_DIR, 0), 0U) << object;
        }
    }
    EXPECT_EQ(argc, 1) << "Qt takes its own arguments";
    ASSERT_EQ(recorded.size(), 2U);
    for (size_t round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(written[round].has_value()) << round;
        for (size_t i = 0; i < targets.size(); ++i)
        {
            const QPoint raw = rawOf(targets[i]) + drifts[round];
            const QPoint delivered = opened.map(QPointF(raw)).toPoint();
            EXPECT_EQ(recorded[round][i], c.rawRecovered ? raw : delivered) << round << " " << i;
            if (c.rawRecovered)
            {
                // The new file puts the panel's touch on its mark.
                const QPointF mapped = written[round]->map(QPointF(raw));
                EXPECT_NEAR(mapped.x(), targets[i].x(), 1.5) << round << " " << i;
                EXPECT_NEAR(mapped.y(), targets[i].y(), 1.5) << round << " " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    LoadedOrNot, TsCalTouchLibrary,
    ::testing::Values(SLoadedTouch{"PluginOnTheCommandLine", {"-plugin", "tslib"}, {}, true},
                      SLoadedTouch{"PluginInTheEnvironment", {}, {{"QT_QPA_GENERIC_PLUGINS", "tslib"}}, true},
                      SLoadedTouch{"SwitchOfAnotherPlatform", {}, {{"QT_QPA_FB_TSLIB", "1"}}, false},
                      SLoadedTouch{"NoTouchLibrary", {}, {}, false}),
    [](const ::testing::TestParamInfo<SLoadedTouch>& info) { return std::string(info.param.name); });
