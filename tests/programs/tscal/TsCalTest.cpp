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
#include <memory>
#include <set>
#include <string>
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
