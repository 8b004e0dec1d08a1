// The hardware's overheat warnings and the power-down notice over the real main window: a sensor
// on the simulated board gets hot, the warning shows in front of the pages with its priority, and
// the staged power-down runs under its wait notice. Pictures at qvga and svga.
#include "Screens/MainWindow.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "Controllers/PowerWarningViewer.h"
#include "HardwareQt/PowerNotifier.h"
#include "Platform/BoardDevices.h"
#include "Platform/PowerDown.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CWaitMessage.h"
#include "Tools/SvClock.h"
#include "QuietPowerSystem.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace PowerWarningsTestFile {

namespace PD = LibPlatform::PowerDown;

namespace
{
using TestEnv::CQuietSystem;

// What the overlay manager shows now: kind, title and text.
struct SShown
{
    std::string kind;
    QString title;
    QString text;
    bool operator==(const SShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SShown& s)
{
    return out << s.kind << " \"" << s.title.toStdString() << "\" \"" << s.text.toStdString() << "\"";
}

SShown shown()
{
    if (!COverlayManager::bIsInitialized())
        return {"no manager", {}, {}};
    COverlayInterface* current = COverlayManager::pclGetInstance()->pclGetCurrent();
    if (auto* popup = qobject_cast<CPopupMessage*>(current))
        return {"popup", popup->pclGetForm()->title(), popup->pclGetForm()->text()};
    if (auto* wait = qobject_cast<CWaitMessage*>(current))
        return {"wait", wait->pclGetForm()->title(), wait->pclGetForm()->text()};
    return {current ? "other" : "none", {}, {}};
}

const QString kTitle = "Overheat Protection";
const QString kDimming = "Dimming backlight brightness to reduce heat.  Previous backlight brightness will be restored "
                         "when unit reaches a safe temperature.";
const QString kCritical = "Unit has reached exceeded critical temperature.  Powering off now!";

class PowerWarnings : public ::testing::TestWithParam<const char*>
{
protected:
    PowerWarnings()
    {
        setenv("SV_DISPLAY", GetParam(), 1);
        TestEnv::vFreshServices();
        QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
        PD::setSystem(&system);
    }
    ~PowerWarnings() override { PD::setSystem(nullptr); }

    // A reading of sensor 0 on the board, then the loop until the console has taken it.
    void vRead(double celsius)
    {
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            board.temp0.m_bFail = false;
            board.temp0.m_auiWords[3] = static_cast<uint32_t>(std::lround(celsius * 10) + 2730);
        }
        board.vNotify(board.temp0);
        const int fd = LibPlatform::Temperature::getFd(0);
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                pollfd p{fd, POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            }));
        QCoreApplication::processEvents();
    }

    // The overlay is a widget inside the window, shown, over the pages.
    static void vExpectInside(const MainWindow& w)
    {
        COverlayInterface* current = COverlayManager::pclGetInstance()->pclGetCurrent();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->window(), &w);
        EXPECT_TRUE(current->isVisible());
        const QRect r(current->mapTo(w.getContentWidget(), QPoint(0, 0)), current->size());
        EXPECT_TRUE(w.getContentWidget()->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x"
                                                             << r.height();
    }

    void vShot(MainWindow& w, const char* what)
    {
        QCoreApplication::processEvents();
        const QImage image = w.getContentWidget()->grab().toImage();
        image.save(TestShots::dir("Screens") + QString("/power_%1_%2.png").arg(what, GetParam()));
    }

    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    CQuietSystem system;
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication app{m_argc, m_argv};
};

TEST_P(PowerWarnings, OverheatWarningsAndThePowerDownNoticeShowOverTheMainWindow)
{
    MainWindow w(nullptr, true);
    w.show();
    auto* notifier = LibPlatformHardware::powerNotifier();
    notifier->enable(true);
    EXPECT_EQ(shown(), (SShown{"none", {}, {}}));

    // Warm: the screen dims and says why.
    vRead(66.0);
    EXPECT_EQ(shown(), (SShown{"popup", kTitle, kDimming}));
    vExpectInside(w);
    vShot(w, "dimming");

    // Critical: the power-off warning goes in front at once; the dimming one waits behind it.
    vRead(71.0);
    EXPECT_EQ(shown(), (SShown{"popup", kTitle, kCritical}));
    vExpectInside(w);
    ASSERT_FALSE(COverlayManager::pclGetInstance()->pending().isEmpty());
    auto* behind = qobject_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pending().first());
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->pclGetForm()->text(), kDimming);
    vShot(w, "critical");

    // Three seconds on, every stage runs under the wait notice, which goes when they are done.
    std::vector<SShown> during;
    QObject::connect(notifier, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown), &w,
                     [&](int stage)
                     {
                         if (stage == 10)
                         {
                             during.push_back(shown());
                             vExpectInside(w);
                             vShot(w, "wait");
                         }
                     });
    testing::internal::CaptureStdout();
    clock.advance(std::chrono::milliseconds(3000));
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return notifier->started();
        }));
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(during.size(), 1U);
    EXPECT_EQ(during[0], (SShown{"wait", "Please Wait",
                                 "Saving data and powering down.  Unit will turn off automatically."}));
    EXPECT_NE(log.find("$DUDO,INF,PowerDown0\n"), std::string::npos);
    EXPECT_FALSE(powerWarningViewer()->waitShown());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown().kind, "popup");
}

INSTANTIATE_TEST_SUITE_P(Screens, PowerWarnings, ::testing::Values("qvga", "svga"));
} // namespace

}  // namespace PowerWarningsTestFile
