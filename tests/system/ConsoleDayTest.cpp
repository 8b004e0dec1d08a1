// The console as an operator uses it, in one process on the offscreen platform: the simulated board
// replays the field drive fix by fix, the simulated section module and steering controller sit on
// the virtual bus, the console's own stack of controllers, providers and main window runs on top,
// and the operator's taps reach the real buttons as mouse clicks: new job, automatic sections,
// mark A and B, close job. The bus trace, the model and the saved job are then checked.
#include "ConsoleStack.h"
#include "Startup.h"

#include "AgData/AppliedRegionsFile.h"
#include "App/QuenmarkArgumentParser.h"
#include "Data/JobManager.h"
#include "LibSVFamily/SvGps.h"
#include "MVC/FieldApplicationModel.h"
#include "Platform/PowerDown.h"
#include "QtGUI/Geometry.h"
#include "QtGUI/QuenmarkPushButton.h"
#include "Screens/GuiArbitrator.h"
#include "Screens/GuidanceButtonPanel.h"
#include "Screens/HomeView.h"
#include "Screens/JobView_Single.h"
#include "Screens/MainWindow.h"
#include "SweepUnion.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"

#include "../src2/Data/JobDataReader.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace PD = LibPlatform::PowerDown;
using FieldApplicationModel::model;
using GBP = GuidanceButtonPanel;

namespace
{
constexpr double kE0 = 534927.385; // near the field drive, to keep GEOS's numbers small
constexpr double kN0 = 4250273.097;

// The machine at power-down stage 0: nothing of the host is touched.
class CQuietSystem : public PD::ISystem
{
public:
    int iDaemon() override { return 0; }
    bool bSetDirtyExpire() override { return true; }
    void vSync() override {}
    int iKill(pid_t, int) override { return 0; }
    int iUmount2(const std::string&, int) override { return 0; }
    int iMount(const std::string&, const std::string&, const std::string&, unsigned long) override { return 0; }
    int iStatvfs(const std::string&, unsigned long&) override { return 0; }
    void vSleepMs(int) override {}
    int iOpenPowerDevice() override { return -1; }
    int iPowerOffRequest(int) override { return 0; }
    void vClosePowerDevice(int) override {}
};

std::vector<std::string> driveSentences(const char* kind)
{
    std::ifstream in(TestEnv::strBesideSource(__FILE__, "../../data/drives/field.nmea"));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 6 && line.compare(3, 3, kind) == 0)
            out.push_back(line);
    }
    return out;
}

// The desired section states the console sent to the section driver module, in order.
std::vector<uint32_t> desiredStates(const std::string& trace)
{
    std::vector<uint32_t> states;
    std::ifstream in(trace);
    std::string line;
    // candump lines: "(time) can0 18EFFFC0#00xxxxxx..."
    while (std::getline(in, line))
    {
        const size_t at = line.find("18EFFFC0#");
        if (at == std::string::npos || line.size() < at + 9 + 8)
            continue;
        const std::string data = line.substr(at + 9);
        if (data.compare(0, 2, "00") != 0)
            continue;
        const auto byte = [&](int i) { return static_cast<uint32_t>(std::stoul(data.substr(2 * i, 2), nullptr, 16)); };
        states.push_back(byte(1) | byte(2) << 8 | byte(3) << 16);
    }
    return states;
}

class ConsoleDay : public ::testing::Test
{
protected:
    ConsoleDay()
    {
        setenv("SV_DISPLAY", "svga", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Geometry::resetForTest();
        PD::setSystem(&m_system);
        m_board.bSetCanTrace(trace());
    }
    ~ConsoleDay() override { PD::setSystem(nullptr); }

    static std::string trace() { return TestEnv::root() + "/can0.log"; }

    // One sentence into the GPS device, then the event loop until the console has read it and the
    // modules' answers are in.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(m_board.bInjectNmea(line)) << line;
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    static void vTap(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCoreApplication::processEvents();
    }

    CQuietSystem m_system;
    BoardSim::CSimBoard m_board;
    SimModules::CSimSectionModule m_sections{m_board.folder(), 180};
    SimModules::CSimSteeringController m_steering{m_board.folder()};
    int m_argc = 1;
    char m_arg0[16] = "test_System";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app{m_argc, m_argv};
};
} // namespace

TEST_F(ConsoleDay, TapsRunAJobOverTheFieldDriveAndItsCoverageIsSaved)
{
    fs::remove_all(TestEnv::usbRoot()); // no report question when the job closes
    ASSERT_TRUE(Startup::initializePlatform());
    QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
    auto controllers = std::make_unique<Startup::CConsoleControllers>();
    Startup::createHardwareSingletons();
    Startup::createProviders();
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();

    // The drive in real time, ten fixes a second, as the receiver gives it: the console's providers
    // wait on the process clock, so it cannot be a fake one here.
    const std::vector<std::string> ggas = driveSentences("GGA");
    ASSERT_GT(ggas.size(), 1300U);
    vFeed(driveSentences("ZDA").front());
    size_t fix = 0;
    const auto drive = [&](size_t until) {
        for (; fix < until && !::testing::Test::HasFatalFailure(); ++fix)
        {
            const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            vFeed(ggas[fix]);
            while (std::chrono::steady_clock::now() < next)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };

    // What the open sections swept while the job ran: the oracle for the saved coverage.
    QMJobManager::JobManager& jobs = QMJM::manager();
    SweepUnion::Sweeps sweeps(kE0, kN0);
    std::vector<line> prev;
    QObject::connect(&model(), &FieldApplicationModel::Model::positionHandled, [&] {
        const std::vector<line> now = model().sectionLines();
        const std::uint32_t open = model().estimatedSectionStatus().getBits(0, 32);
        if (jobs.jobActive() && !prev.empty() && prev.size() == now.size() && open != 0)
            sweeps.vAddOpenRuns(prev, now, open, static_cast<int>(now.size()));
        prev = jobs.jobActive() ? now : std::vector<line>();
    });

    drive(20);
    auto* single = window->findChild<JobView_Single*>();
    ASSERT_NE(single, nullptr);
    vTap(single->newJobButton());
    ASSERT_TRUE(jobs.jobActive());

    // To the map page, and its guidance buttons beside it.
    auto* gui = window->findChild<GuiArbitrator*>();
    ASSERT_NE(gui, nullptr);
    QTabBar* bar = gui->tabWidget()->tabBar();
    const int mapTab = gui->tabWidget()->indexOf(gui->page(GuiArbitrator::FieldReviewPage));
    ASSERT_GE(mapTab, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(mapTab).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(gui->tabWidget()->currentIndex(), mapTab);
    vTap(gui->showGuidanceButton());
    GuidanceButtonPanel* panel = gui->guidancePanel();
    ASSERT_TRUE(panel->isVisible());
    // The section button works once the section module has answered the console's probe.
    QWidget* pva = panel->mainButton(GBP::PvaModeHold);
    while (!pva->isEnabled() && fix < 200)
        drive(fix + 1);
    std::printf("sections button %s at fix %zu; mark A %s\n", pva->isEnabled() ? "enabled" : "disabled", fix,
                panel->mainButton(GBP::MarkA)->isEnabled() ? "enabled" : "disabled");
    vTap(pva);
    EXPECT_EQ(model().pvaMode(), FieldApplicationModel::Auto);

    drive(std::max<size_t>(fix, 60));
    vTap(panel->mainButton(GBP::MarkA));
    drive(400);
    vTap(panel->mainButton(GBP::MarkB));
    // The rest of pass 1 and the headland turn, where the boom swings over sprayed ground.
    drive(1050);

    auto* home = window->findChild<HomeView*>();
    ASSERT_NE(home, nullptr);
    const std::string folder = jobs.currentJobDirectory().toStdString();
    vTap(home->closeJobButton());
    EXPECT_FALSE(jobs.jobActive());
    window.reset();
    controllers.reset();
    Startup::shutdownPlatform();

    // The sections went on over new ground and off again where the boom met sprayed ground.
    const std::vector<uint32_t> states = desiredStates(trace());
    ASSERT_FALSE(states.empty());
    const auto firstOn = std::find_if(states.begin(), states.end(), [](uint32_t s) { return s != 0; });
    ASSERT_NE(firstOn, states.end()) << "no section ever switched on";
    EXPECT_NE(std::find_if(firstOn, states.end(), [&](uint32_t s) { return s != *firstOn; }), states.end())
        << "the sections never switched after they went on";

    // The saved coverage, read by a reader that shares no code with the console, against GEOS's
    // union of what the open sections swept.
    const JobDataReader::SApplied applied =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(folder, 0));
    ASSERT_EQ(applied.error, "");
    const double area = applied.area(kE0, kN0);
    const double oracle = sweeps.dUnionArea();
    std::printf("saved %.1f m2, union of the sweeps %.1f m2, %zu section frames\n", area, oracle, states.size());
    EXPECT_GT(oracle, 1000.0);
    EXPECT_NEAR(area, oracle, 0.01 * oracle);
}
