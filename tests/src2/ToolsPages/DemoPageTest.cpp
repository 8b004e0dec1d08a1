// The demo mode page: the warning each time the area is opened, the definition, and the replay
// started on the simulated board, with no command run on the host, again on every press.
#include "ToolsPagesFixture.h"

#include "ConsoleAreaShots.h"

#include "Widgets/SettingWidgets.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/HostPaths.h"
#include "ToolsPages/ToolsViewConsoleDemo.h"
#include "ToolsPages/ToolsViewConsoleDemo_MainPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <string>
#include <vector>

namespace DemoPageTestFile {

using namespace ToolsViewWidgets;

namespace
{
const char* const kWarning = "warning|This tool will disable incoming GPS positions and begin playing back "
                             "simulated data.  A console restart is necessary in order to restore real GPS.";

// Records the calls; the replay tool's stand-in makes its device anew, as the real one does.
class ReplayRunner : public RecordingCommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override
    {
        if (!argv.empty() && argv[0].size() >= 7 && argv[0].compare(argv[0].size() - 7, 7, "/sarnet") == 0)
        {
            const QString device = QString::fromStdString(HostPaths::device("/dev/demogps"));
            QDir().mkpath(QFileInfo(device).path());
            QFile::remove(device);
            QFile f(device);
            f.open(QIODevice::WriteOnly);
        }
        return RecordingCommandRunner::iRun(argv);
    }
};

class Demo : public ToolsTest::Fixture
{
protected:
    void SetUp() override { setCommandRunner(&runner); }
    void TearDown() override
    {
        setCommandRunner(nullptr);
        Fixture::TearDown();
    }
    ReplayRunner runner;
};
} // namespace

TEST_F(Demo, OpeningTheAreaWarnsEveryTime)
{
    start();
    ToolsViewConsoleDemo area(nullptr, nullptr);
    EXPECT_TRUE(services.shown.isEmpty()); // built, not yet shown
    area.show();
    EXPECT_EQ(services.shown, QStringList{kWarning});
    area.hide();
    area.show();
    EXPECT_EQ(services.shown, (QStringList{kWarning, kWarning}));
    EXPECT_TRUE(runner.m_calls.empty()); // warned before anything started
}

TEST_F(Demo, StartReplaysTheDemoOnTheSimulatedBoardAgainOnEveryPress)
{
    start();
    ToolsViewConsoleDemo_MainPage page(nullptr);
    page.show();
    services.shown.clear();
    const std::string demo = AppPaths::strRootDir() + "/share/gps/demo.raw";
    QDir().mkpath(QFileInfo(QString::fromStdString(demo)).path());
    QFile drive(QString::fromStdString(demo));
    ASSERT_TRUE(drive.open(QIODevice::WriteOnly));
    drive.write("$GPGGA,150000.00,3824.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138*44\r\n");
    drive.close();
    const std::vector<std::string> request = {"replay-demo", demo};

    emit page.startButton()->takeAction(0);
    EXPECT_TRUE(page.startButton()->isEnabled());
    emit page.startButton()->takeAction(0);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.control.m_commands, (std::vector<std::vector<std::string>>{request, request}));
        EXPECT_EQ(board.gps.m_eService, BoardSim::CGpsModel::SERVICE_DEMO);
    }
    // Off the console's board no service is stopped and nothing is killed by name.
    EXPECT_TRUE(runner.m_calls.empty());
    EXPECT_TRUE(services.shown.isEmpty()); // no question before, no message after
}

TEST_F(Demo, LabelShowsTheDefinition)
{
    start();
    ToolsViewConsoleDemo_MainPage page(nullptr);
    EXPECT_EQ(page.helpButton()->text(), "Demo Mode");
    EXPECT_EQ(page.startButton()->text(), "Start");
    emit page.helpButton()->takeAction(0);
    EXPECT_EQ(services.shown, QStringList{"info|Demo Mode|Starts playback of simulated GPS data."});
}

namespace
{
class DemoShots : public ConsoleShots::AreaShot
{
};
} // namespace

TEST_P(DemoShots, PageFitsItsScreen)
{
    const QStringList found = shoot("demo", &ToolsViewWidgets::ToolsViewConsole::demoButton);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, DemoShots, ConsoleShots::displays(), ConsoleShots::caseName);

}  // namespace DemoPageTestFile
