// The console as an operator uses it, in one process on the offscreen platform: the simulated board
// replays the field drive fix by fix, the simulated section module and steering controller sit on
// the virtual bus, the console's own stack of controllers, providers and main window runs on top,
// and the operator's taps reach the real buttons as mouse clicks: new job, automatic sections,
// mark A and B, the field's edge, close job; the steering controller is engaged at its own
// switch. The frames the modules received, the model and the saved job are then checked.
#include "ConsoleStack.h"
#include "Startup.h"

#include "AgData/AppliedRegionsFile.h"
#include "Common/ScreenScaling.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "JobOutputs.h"
#include "Jobs/JobManager.h"
#include "LibSVFamily/SvGps.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelPosition.h"
#include "Platform/PowerDown.h"
#include "QuietPowerSystem.h"
#include "Screens/GuiArbitrator.h"
#include "Screens/GuidanceButtonPanel.h"
#include "Screens/HomeView.h"
#include "Screens/JobView_Single.h"
#include "Screens/MainWindow.h"
#include "Screens/StatusBar.h"
#include "SweepUnion.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "Tools/AppPaths.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QuenmarkPushButton.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimIoModule.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"

#include "../src2/Jobs/JobDataReader.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace ConsoleDayTestFile {

namespace fs = std::filesystem;
namespace PD = LibPlatform::PowerDown;
using FieldApplicationModel::model;
using GBP = GuidanceButtonPanel;

namespace
{
constexpr double kE0 = 534927.385; // near the field drive, to keep GEOS's numbers small
constexpr double kN0 = 4250273.097;

using TestEnv::CQuietSystem;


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
        TestEnv::vFreshServices();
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

    // The form of the pop-up on show, else of the first one waiting.
    static CFormWidget* overlayForm()
    {
        COverlayManager* m = COverlayManager::pclGetInstance();
        COverlayInterface* o = m->pclGetCurrent() != nullptr ? m->pclGetCurrent()
                               : m->pending().isEmpty()       ? nullptr
                                                              : m->pending().first();
        if (auto* query = qobject_cast<CPopupQuery*>(o))
            return query->pclGetForm();
        if (auto* message = qobject_cast<CPopupMessage*>(o))
            return message->pclGetForm();
        return nullptr;
    }
    static std::string overlayText() { return overlayForm() ? overlayForm()->text().toStdString() : "<none>"; }
    static std::string overlayTitle() { return overlayForm() ? overlayForm()->title().toStdString() : "<none>"; }
    static QWidget* overlayButton(int index) { return overlayForm() ? overlayForm()->pclGetButton(index) : nullptr; }

    CQuietSystem m_system;
    BoardSim::CSimBoard m_board;
    SimModules::CSimSectionModule m_sections{m_board.folder(), 180};
    SimModules::CSimSteeringController m_steering{m_board.folder()};
    SimModules::CSimIoModule m_io{m_board.folder()};
    int m_argc = 1;
    char m_arg0[16] = "test_System";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app{m_argc, m_argv};
};
} // namespace

TEST_F(ConsoleDay, TapsRunAJobOverTheFieldDriveAndItsCoverageIsSaved)
{
    // The report program where the console looks for it.
    fs::create_directories(AppPaths::strBinDir());
    fs::create_symlink(SV_DRAVEL, AppPaths::strBinDir() + "/dravel");
    ASSERT_TRUE(Startup::initializePlatform());
    QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
    // A 25 m boom on passes driven about 19 m apart: the headland turn swings its inner end over
    // the end of the first pass.
    for (int i = 0; i < 5; ++i)
        ConfigSettings::BoomCommon::sectionWidth(i)->setValue(5.0f);
    auto controllers = std::make_unique<Startup::CConsoleControllers>();
    Startup::createHardwareSingletons();
    Startup::createProviders();
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();

    // The drive in real time, ten fixes a second, as the receiver gives it: the console's providers
    // wait on the process clock, so it cannot be a fake one here.
    const std::vector<std::string> ggas = TestEnv::fieldDriveSentences("GGA");
    ASSERT_GT(ggas.size(), 1300U);
    vFeed(TestEnv::fieldDriveSentences("ZDA").front());
    size_t fix = 0;
    // Per fix, what the modules hold once it has been handled: the steering commands so far and
    // the sections the section module was told to open.
    std::vector<size_t> steeringCommandsAfter(ggas.size(), 0);
    std::vector<uint32_t> sectionsAfter(ggas.size(), 0);
    const auto drive = [&](size_t until) {
        for (; fix < until && !::testing::Test::HasFatalFailure(); ++fix)
        {
            const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            vFeed(ggas[fix]);
            while (std::chrono::steady_clock::now() < next)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            steeringCommandsAfter[fix] = m_steering.commands().size();
            const std::vector<bool> open = m_sections.desiredSections();
            for (size_t i = 0; i < open.size() && i < 32; ++i)
                sectionsAfter[fix] |= open[i] ? 1u << i : 0u;
        }
    };

    // What the open sections swept while the job ran: the oracle for the saved coverage.
    QMJobManager::JobManager& jobs = QMJM::manager();
    SweepUnion::Sweeps sweeps(kE0, kN0);
    std::vector<line> prev;
    // The guidance point, heading and speed of each handled fix, for the steering oracle.
    struct SPose
    {
        double e = 0.0, n = 0.0, bearing = 0.0, speed = 0.0;
    };
    std::vector<SPose> poses(ggas.size());
    // The model lives for the whole process: the slot goes with this test's locals, else the next
    // test's fixes would run it on a dead stack frame.
    QObject scope;
    QObject::connect(&model(), &FieldApplicationModel::Model::positionHandled, &scope, [&] {
        if (fix < poses.size())
        {
            const CPosition p = model().positionPart().position(2);
            poses[fix] = {p.dGetEasting(), p.dGetNorthing(), model().positionPart().dGetBearing(),
                          model().positionPart().dGetSpeed()};
        }
        const std::vector<line> now = model().boomPart().sectionLines();
        const std::uint32_t open = model().boomPart().estimatedSectionStatus().getBits(0, 32);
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
    EXPECT_EQ(model().boomPart().pvaMode(), FieldApplicationModel::Auto);

    drive(std::max<size_t>(fix, 60));
    vTap(panel->mainButton(GBP::MarkA));
    const SPose a = poses[fix - 1];
    drive(400);
    vTap(panel->mainButton(GBP::MarkB));
    const SPose b = poses[fix - 1];
    ASSERT_EQ(overlayText(), "Would you like to name this guideline?");
    vTap(overlayButton(1)); // no
    const size_t lineFrom = fix;
    const size_t sectionCount = model().boomPart().sectionLines().size();
    ASSERT_EQ(sectionCount, 5U);

    // The operator engages at the steering controller's own switch; it reports itself engaged.
    auto* status = window->findChild<StatusBar*>();
    ASSERT_NE(status, nullptr);
    m_steering.vReport({32, 0, 0, 0x04, 0x01});
    drive(fix + 5);
    EXPECT_EQ(status->iconPath(StatusBar::SteeringButton), ":/images/status_autosteer_engaged.svg");

    // The rest of pass 1; then the headland, where the boom swings over sprayed ground, is
    // recorded as the field's edge, and pass 2 lies outside it.
    drive(990);
    vTap(panel->mainButton(GBP::MarkExtBoundary));
    drive(1110);
    vTap(panel->mainButton(GBP::FinishExtBoundary));
    EXPECT_NE(overlayText().find("Would you like to save the marked boundary?"), std::string::npos) << overlayText();
    vTap(overlayButton(0)); // save
    EXPECT_TRUE(model().boundariesPart().haveValidBoundedRegion());
    drive(1250);
    EXPECT_EQ(status->iconPath(StatusBar::BoundaryButton), ":/images/status_out_of_bounds.svg");

    // Close Job: the console offers a report and the operator asks for every kind.
    auto* home = window->findChild<HomeView*>();
    ASSERT_NE(home, nullptr);
    const std::string folder = jobs.currentJobDirectory().toStdString();
    const QString jobId = jobs.internalItemList().value(jobs.currentJobIndex()).id();
    vTap(home->closeJobButton());
    EXPECT_FALSE(jobs.jobActive());
    ASSERT_EQ(overlayText(), "Do you want to create a report?");
    vTap(overlayButton(0));
    ASSERT_EQ(overlayTitle(), "Select type of report to create:");
    vTap(overlayButton(3));
    ASSERT_TRUE(TestEnv::bEventually(
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return overlayText() == "Saved data to USB drive.";
        },
        std::chrono::seconds(120)))
        << overlayText();

    // Then the job goes to the WiFi folder for the office to fetch.
    const JobDataReader::SApplied applied =
        JobDataReader::readApplied(AppliedRegions::AppliedRegionsFile::fileName(folder, 0));
    const JobOutputs::Files jobFiles = JobOutputs::filesUnder(folder);
    ASSERT_TRUE(jobs.moveJobToWifi(jobId));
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
    ASSERT_EQ(applied.error, "");
    const double area = applied.area(kE0, kN0);
    const double oracle = sweeps.dUnionArea();
    std::printf("saved %.1f m2, union of the sweeps %.1f m2, %zu section frames\n", area, oracle, states.size());
    EXPECT_GT(oracle, 1000.0);
    EXPECT_NEAR(area, oracle, 0.01 * oracle);

    // The reports on the USB drive, read back by poppler and GDAL, show that area.
    std::vector<fs::path> reportFolders;
    for (const auto& e : fs::directory_iterator(TestEnv::usbRoot() + "/Reports"))
        reportFolders.push_back(e.path());
    ASSERT_EQ(reportFolders.size(), 1U);
    const JobOutputs::SReports reports = JobOutputs::readReports(reportFolders.front().string());
    ASSERT_EQ(reports.error, "");
    std::printf("reports: PDF %s, KML %.1f m2, shapefile %.1f m2\n", reports.pdfArea.text.c_str(),
                reports.kmlArea.m2, reports.shapeArea.m2);
    EXPECT_NEAR(reports.pdfArea.m2, area, std::max(0.01 * area, reports.pdfArea.roundingM2)) << reports.pdfArea.text;
    EXPECT_NEAR(reports.kmlArea.m2, area, 0.01 * area);
    EXPECT_NEAR(reports.shapeArea.m2, area, 0.01 * area);

    // The transfer daemon hands the office an archive holding the job's files byte for byte.
    const JobOutputs::STransfer sent = JobOutputs::sendWifiFolderToOffice(SV_JOBXFER);
    ASSERT_EQ(sent.error, "") << sent.log;
    ASSERT_EQ(sent.archives.size(), 1U) << sent.log;
    const JobOutputs::SArchive& archive = sent.archives.front();
    EXPECT_EQ(archive.members, sent.staged);
    EXPECT_EQ(JobOutputs::strJobFilesInArchive(archive, jobFiles), "");

    // The input/output module was found and asked as well.
    EXPECT_FALSE(m_io.commands().empty());

    // Sections: all open over the new ground of pass 1, some closed where the headland turn
    // swings the boom over sprayed ground, all closed on pass 2 outside the recorded field.
    const uint32_t all = sectionCount == 32 ? ~0u : (1u << sectionCount) - 1u;
    const auto count = [&](size_t from, size_t to, auto pred) {
        return std::count_if(sectionsAfter.begin() + static_cast<long>(from),
                             sectionsAfter.begin() + static_cast<long>(to), [&](uint32_t s) { return pred(s & all); });
    };
    EXPECT_GT(count(100, 950, [&](uint32_t s) { return s == all; }), 800);
    EXPECT_GT(count(990, 1110, [&](uint32_t s) { return s != all && s != 0; }), 0);
    EXPECT_EQ(count(1160, 1250, [](uint32_t s) { return s != 0; }), 0);

    // Steering: per fix one permission and one curvature. Along pass 1 permission is given and
    // the curvature is the pure-pursuit one towards the line through A and B.
    const std::vector<std::vector<uint8_t>> commands = m_steering.commands();
    const double lookAhead = ConfigSettings::AutoSteer::lookAhead()->value();
    const double abE = b.e - a.e, abN = b.n - a.n, abLength = std::hypot(abE, abN);
    int permitted = 0, checked = 0, agreeing = 0;
    for (size_t k = lineFrom + 1; k < 950; ++k)
    {
        int permission = -1;
        double curvature = 0.0;
        for (size_t i = steeringCommandsAfter[k - 1]; i < steeringCommandsAfter[k]; ++i)
        {
            const std::vector<uint8_t>& c = commands[i];
            if (c.size() >= 2 && c[0] == 20)
                permission = c[1];
            if (c.size() >= 3 && c[0] == 102)
                curvature = (c[1] << 8 | c[2]) / 4.0 - 8032.0;
        }
        if (permission != 1)
            continue;
        ++permitted;
        const SPose& p = poses[k];
        const double length = lookAhead * p.speed;
        const double aheadE = p.e + length * std::sin(p.bearing), aheadN = p.n + length * std::cos(p.bearing);
        // Plus when left of the line, where the vehicle must turn right.
        const double e = (abE * (aheadN - a.n) - abN * (aheadE - a.e)) / abLength;
        const double expected = 2000.0 * e / (e * e + length * length);
        if (std::fabs(e) < 0.05)
            continue;
        ++checked;
        if (std::fabs(curvature - expected) <= 0.1 * std::fabs(expected) + 0.5)
            ++agreeing;
    }
    std::printf("steering: %d fixes permitted on pass 1, %d checked, %d agreeing\n", permitted, checked, agreeing);
    EXPECT_GT(permitted, 400);
    EXPECT_GT(checked, 50);
    EXPECT_GE(agreeing, checked * 9 / 10);
}

}  // namespace ConsoleDayTestFile
