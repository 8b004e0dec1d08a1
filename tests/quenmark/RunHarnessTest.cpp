// The run harness's timed pictures: each shows the screen the operator sees at the screen's own
// size, whether the window around it fills the platform's screen (the console's form) or carries
// the desktop skin.
#include "RunHarness.h"

#include "Capture/Snapshots.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "Common/ScreenScaling.h"
#include "Platform/PowerDown.h"
#include "QuietPowerSystem.h"
#include "Screens/MainWindow.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace PD = LibPlatform::PowerDown;

namespace
{
struct ShotCase
{
    const char* name;
    const char* display;
    bool onConsoleHardware;
    QSize screen;
};

// The screen and the platform, chosen before anything reads them.
struct ShotEnvironment
{
    explicit ShotEnvironment(const char* display)
    {
        setenv("SV_DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("SV_RUN_SECONDS");
        unsetenv("SV_RUN_JOB");
        TestEnv::vFreshServices();
        QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
    }
};

class RunHarnessShots : public ::testing::TestWithParam<ShotCase>
{
protected:
    RunHarnessShots() { PD::setSystem(&m_system); }
    ~RunHarnessShots() override { PD::setSystem(nullptr); }

    ShotEnvironment m_environment{GetParam().display};
    TestEnv::CQuietSystem m_system;
    BoardSim::CSimBoard m_board;
    int m_argc = 1;
    char m_arg0[16] = "test_Quenmark";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app{m_argc, m_argv};
};

std::string caseName(const ::testing::TestParamInfo<ShotCase>& info)
{
    return info.param.name;
}
} // namespace

TEST_P(RunHarnessShots, PictureIsExactlyTheScreen)
{
    initScreenShots();
    MainWindow window(nullptr, GetParam().onConsoleHardware);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.getContentWidget()->size(), GetParam().screen);

    const QString folder = QString::fromStdString(TestEnv::root()) + "/shots";
    setenv(RunHarness::ENV_SHOT_DIR, folder.toLocal8Bit().constData(), 1);
    RunHarness::vArm(&window, window.getContentWidget());
    // The picture's timer, made quick: nothing here waits the ten seconds of a run.
    auto* timer = window.findChild<QTimer*>(QStringLiteral("RunHarnessShotTimer"));
    ASSERT_NE(timer, nullptr);
    timer->setInterval(1);
    const QString file = folder + "/mainview_001.png";
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return QFile::exists(file);
        }));
    timer->stop();
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), GetParam().screen) << "window " << window.width() << "x" << window.height();
    // The screen's own pixels, not a part of the window around it.
    const QImage screen = window.getContentWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32), screen);
}

const ShotCase kShotCases[] = {{"qvga_console", "qvga", true, {320, 240}},
                               {"svga_console", "svga", true, {800, 600}},
                               {"svga_desktop", "svga", false, {800, 600}}};

INSTANTIATE_TEST_SUITE_P(Screens, RunHarnessShots, ::testing::ValuesIn(kShotCases), caseName);
