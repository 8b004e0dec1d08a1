// The whole console as three processes on one simulated board: the board daemon replaying the
// field drive, the module daemon with the modules on the virtual bus, and the console on the
// offscreen platform, left to run on its own until it hangs itself up.
#include "PythonOracle.h"
#include "AgData/AppliedRegionsFile.h"
#include "TestEnv.h"
#include "boardsim/BoardServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/can.h>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace WholeConsoleTestFile {

namespace
{
using namespace std::chrono_literals;

// How long the console runs: a minute of the drive, replayed in real time.
constexpr int kRunSeconds = 60;

std::string driveFile()
{
    return TestEnv::strBesideSource(__FILE__, "../../data/drives/field.nmea");
}

// A child process of the test, ended with SIGTERM (then killed) when the test leaves.
class CChild
{
public:
    CChild(const QString& program, const QStringList& args, const QProcessEnvironment& env = sandboxEnv())
    {
        m_process.setProgram(program);
        m_process.setArguments(args);
        m_process.setProcessEnvironment(env);
        m_process.start();
    }
    ~CChild()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(20000))
        {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    static QProcessEnvironment sandboxEnv() { return QProcessEnvironment::systemEnvironment(); }

    QProcess& process() { return m_process; }

    // Waits for the daemons' "ready" line; empty when it never came.
    std::string strReadyLine()
    {
        std::string line;
        TestEnv::bEventually([&] {
            if (m_process.canReadLine() || m_process.waitForReadyRead(100))
                if (m_process.canReadLine())
                    line = m_process.readLine().trimmed().toStdString();
            return !line.empty() || m_process.state() == QProcess::NotRunning;
        });
        return line;
    }

private:
    QProcess m_process;
};

std::unique_ptr<CChild> startBoard(const std::string& folder, const std::string& trace)
{
    auto board = std::make_unique<CChild>(SV_SVBOARDD, QStringList{"--folder", QString::fromStdString(folder), "--gps",
                                                                    QString::fromStdString(driveFile()), "--trace",
                                                                    QString::fromStdString(trace)});
    EXPECT_EQ(board->strReadyLine(), "ready " + folder) << board->process().readAllStandardError().toStdString();
    return board;
}

std::unique_ptr<CChild> startModules(const std::string& folder)
{
    auto modules = std::make_unique<CChild>(SV_SIMMODULES_DAEMON, QStringList{"--folder", QString::fromStdString(folder)});
    EXPECT_EQ(modules->strReadyLine(), "ready " + folder) << modules->process().readAllStandardError().toStdString();
    return modules;
}

// One frame of a candump trace: id in hex and the data bytes.
struct SFrame
{
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

// The trace as python-can reads it, so the trace format is checked by a reader not written here.
std::vector<SFrame> readTrace(const std::string& trace)
{
    const PythonOracle::SResult r = PythonOracle::runScript("import sys, can\n"
                                                            "for m in can.CanutilsLogReader(sys.argv[1]):\n"
                                                            "    print('%08X %s' % (m.arbitration_id, m.data.hex()))\n",
                                                            {trace});
    EXPECT_TRUE(r.bOk()) << r.text;
    std::vector<SFrame> frames;
    for (const std::string& l : r.lines())
    {
        SFrame f;
        f.id = static_cast<uint32_t>(std::stoul(l.substr(0, 8), nullptr, 16));
        for (size_t i = 9; i + 1 < l.size(); i += 2)
            f.data.push_back(static_cast<uint8_t>(std::stoul(l.substr(i, 2), nullptr, 16)));
        frames.push_back(f);
    }
    return frames;
}

bool bHasFrame(const std::vector<SFrame>& frames, uint32_t id, uint8_t first)
{
    return std::any_of(frames.begin(), frames.end(),
                       [&](const SFrame& f) { return f.id == id && !f.data.empty() && f.data[0] == first; });
}

// What a whole-console run leaves behind.
struct SConsoleRun
{
    bool bFinished = false;
    QProcess::ExitStatus eStatus = QProcess::CrashExit;
    int iExit = -1;
    std::string log;
    QStringList shots; // file names, sorted
    std::string shotDir;
    std::string settingsFile;
    std::vector<SFrame> frames;
    std::chrono::nanoseconds clockJump{0};
};

// The console sets the system clock from the first GPS date it reads, and it thinks it runs on the
// console board: as root it would set the host's clock to the drive's date. Without the right to
// set the clock that request fails, and the console goes on as it would.
const QString kConsoleProgram = ::geteuid() == 0 ? QStringLiteral("/usr/bin/setpriv") : QStringLiteral(SV_QUENMARK);

QStringList consoleArgs(const QStringList& options)
{
    if (::geteuid() == 0)
        return QStringList{"--bounding-set=-sys_time", "--", SV_QUENMARK} + options;
    return options;
}

std::string strSettingsFile()
{
    return TestEnv::installRoot() + "/quenmark/data/settings.conf";
}

// The three processes on the field drive until the console hangs itself up. A user's setting is
// on disk before the start, as on a console that ran before. With a job name, the run harness
// starts that job with automatic sections as soon as the window shows; options go to the console.
SConsoleRun runWholeConsole(const QString& job = QString(), const QStringList& options = QStringList())
{
    SConsoleRun run;
    const std::string folder = TestEnv::root() + "/board";
    const std::string trace = TestEnv::root() + "/can0.log";
    run.shotDir = TestEnv::root() + "/shots";
    run.settingsFile = strSettingsFile();
    std::filesystem::create_directories(TestEnv::installRoot() + "/quenmark/data");
    std::ofstream(run.settingsFile) << "[Console]\nlcdBrightness=37\n";

    auto board = startBoard(folder, trace);
    auto modules = startModules(folder);
    if (::testing::Test::HasFailure())
        return run;

    QProcessEnvironment env = CChild::sandboxEnv();
    env.insert("SV_BOARDSIM", QString::fromStdString(folder));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SV_DISPLAY", "vga");
    env.insert("SV_RUN_SHOT_DIR", QString::fromStdString(run.shotDir));
    env.insert("SV_RUN_SECONDS", QString::number(kRunSeconds));
    if (!job.isEmpty())
        env.insert("SV_RUN_JOB", job);
    const auto wallBefore = std::chrono::system_clock::now();
    const auto monoBefore = std::chrono::steady_clock::now();
    {
        CChild console(kConsoleProgram, consoleArgs(options), env);
        // Start-up under the sanitizers takes a while; the bound only stops a console that hangs.
        run.bFinished = console.process().waitForFinished(static_cast<int>((kRunSeconds + 120) * 1000));
        run.eStatus = console.process().exitStatus();
        run.iExit = console.process().exitCode();
        run.log = console.process().readAllStandardOutput().toStdString();
        run.log += console.process().readAllStandardError().toStdString();
    }
    // Wall time that ran away from the monotonic clock means the host clock was set.
    run.clockJump = (std::chrono::system_clock::now() - wallBefore) - (std::chrono::steady_clock::now() - monoBefore);
    modules.reset();
    board.reset();
    run.shots = QDir(QString::fromStdString(run.shotDir)).entryList({"*.png"}, QDir::Files, QDir::Name);
    run.frames = readTrace(trace);
    return run;
}

// Distinct colours on a coarse grid of the picture: one for a blank picture.
int iColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

class WholeConsole : public ::testing::Test
{
protected:
    // QProcess wants an application object for its notifiers.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};
} // namespace

TEST_F(WholeConsole, ModuleDaemonRefusesABadCommandLine)
{
    const std::string folder = TestEnv::root() + "/board";
    auto board = startBoard(folder, TestEnv::root() + "/can0.log");
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{}, "--folder is required"},
        {{"--folder"}, "unexpected argument '--folder'"},
        {{"--bogus"}, "unexpected argument '--bogus'"},
        {{"--folder", QString::fromStdString(folder), "extra"}, "unexpected argument 'extra'"},
        {{"--folder", QString::fromStdString(folder), "--folder", QString::fromStdString(folder)},
         "unexpected argument '--folder'"},
        {{"--folder", QString::fromStdString(TestEnv::root() + "/nowhere")}, "no board bus at"},
    };
    for (const auto& c : cases)
    {
        CChild modules(SV_SIMMODULES_DAEMON, c.args);
        ASSERT_TRUE(modules.process().waitForFinished(20000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(modules.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(modules.process().exitCode(), 1) << c.args.join(' ').toStdString();
        const std::string err = modules.process().readAllStandardError().toStdString();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(modules.process().readAllStandardOutput().isEmpty());
    }
}

// Every module answers its version request on the board's bus, and SIGTERM ends the daemon with 0.
TEST_F(WholeConsole, ModuleDaemonAnswersOnTheBoardBus)
{
    const std::string folder = TestEnv::root() + "/board";
    auto board = startBoard(folder, TestEnv::root() + "/can0.log");
    auto modules = startModules(folder);
    ASSERT_FALSE(HasFailure());

    const int fd = BoardSim::iConnect(folder + "/can0");
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Command id to the module, the reply id from it and the first byte of its version reply.
    const struct
    {
        uint32_t command;
        uint32_t reply;
        uint8_t version;
    } modulesOnBus[] = {
        {0x18EFFFC0u, 0x18EFC0B4u, 1}, // section driver module, 180
        {0x18EFD0C0u, 0x18EFC0D0u, 2}, // steering controller, 208
        {0x18EFA2C0u, 0x18EFC0A2u, 1}, // input/output module, 162
        {0x18EFB5C0u, 0x18EFC0B5u, 1}, // video selector, 181
    };
    for (const auto& m : modulesOnBus)
    {
        can_frame f{};
        f.can_id = m.command | CAN_EFF_FLAG;
        f.can_dlc = 1;
        f.data[0] = 1;
        ASSERT_EQ(write(fd, &f, sizeof(f)), static_cast<ssize_t>(sizeof(f)));
    }
    std::set<uint32_t> answered;
    TestEnv::bEventually([&] {
        pollfd p{fd, POLLIN, 0};
        can_frame f{};
        if (poll(&p, 1, 100) == 1 && read(fd, &f, sizeof(f)) == static_cast<ssize_t>(sizeof(f)))
            for (const auto& m : modulesOnBus)
                if ((f.can_id & CAN_EFF_MASK) == m.reply && f.can_dlc >= 1 && f.data[0] == m.version)
                    answered.insert(m.reply);
        return answered.size() == std::size(modulesOnBus);
    });
    close(fd);
    EXPECT_EQ(answered.size(), std::size(modulesOnBus));

    modules->process().terminate();
    ASSERT_TRUE(modules->process().waitForFinished(20000));
    EXPECT_EQ(modules->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(modules->process().exitCode(), 0);
}

// A minute of the field drive: the console talks to the modules, saves pictures of its main window
// and, hung up by the run harness, ends through its own shutdown with its settings on disk.
TEST_F(WholeConsole, MinuteOfTheFieldDriveEndsCleanlyOnHangUp)
{
    const SConsoleRun run = runWholeConsole();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(run.bFinished) << run.log;
    EXPECT_EQ(run.eStatus, QProcess::NormalExit) << run.log;
    EXPECT_EQ(run.iExit, 0) << run.log;
    for (const char* line : {"$DUDO,INF,RunHarness,First frame", "$DUDO,INF,RunHarness,time is up, hanging up",
                             "$DUDO,INF,SigHup,Exiting application", "$DUDO,INF,Bye bye!"})
        EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;

    // One picture every 10 s: five at least before the hang-up (a sixth may just beat it).
    ASSERT_GE(run.shots.size(), 5) << run.shots.join(' ').toStdString();
    EXPECT_LE(run.shots.size(), 6);
    for (int i = 0; i < run.shots.size(); ++i)
    {
        EXPECT_EQ(run.shots[i], QString("mainview_%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        const QImage shot(QString::fromStdString(run.shotDir) + "/" + run.shots[i]);
        ASSERT_FALSE(shot.isNull()) << run.shots[i].toStdString();
        // The screen alone, at its size: no band of the window or the platform's screen around it.
        EXPECT_EQ(shot.size(), QSize(640, 480)) << run.shots[i].toStdString();
        EXPECT_GE(iColours(shot), 8) << run.shots[i].toStdString() << " looks blank";
    }

    // The settings were flushed and backed up: the user's value kept, the console's own beside it.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(run.settingsFile)));
    {
        QSettings settings(QString::fromStdString(run.settingsFile), QSettings::IniFormat);
        EXPECT_EQ(settings.value("Console/lcdBrightness").toInt(), 37);
        EXPECT_TRUE(settings.contains("Misc/demoModeEnabled"));
    }
    EXPECT_EQ(TestEnv::readFile(run.settingsFile + ".back"), TestEnv::readFile(run.settingsFile));

    EXPECT_LT(std::chrono::abs(run.clockJump), 5s) << "the host clock was changed";

    // The console probed the modules on the shared bus and they answered it.
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFFFC0u, 1)) << "no version request to the section module";
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFC0B4u, 1)) << "no answer from the section module";
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFD0C0u, 1)) << "no version request to the steering controller";
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFC0D0u, 2)) << "no answer from the steering controller";
    // It keeps the section module told of its desired sections, and the module reports back.
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFFFC0u, 0)) << "no desired sections sent";
    EXPECT_TRUE(bHasFrame(run.frames, 0x18EFC0B4u, 0)) << "no section status from the module";

    // Every handled fix sends the desired sections and, to the steering controller, the engage
    // permission (twice) and a curvature; the modules' own 1 Hz refresh alone would be a tenth.
    // No job runs: every section stays off and steering may not engage.
    int states = 0;
    int permissions = 0;
    int curvatures = 0;
    for (const SFrame& f : run.frames)
    {
        if (f.id == 0x18EFFFC0u && f.data.size() >= 4 && f.data[0] == 0)
        {
            ++states;
            EXPECT_EQ(f.data[1] | f.data[2] | f.data[3], 0);
        }
        if (f.id != 0x18EFD0C0u || f.data.empty())
            continue;
        if (f.data[0] == 20 && f.data.size() >= 2)
        {
            ++permissions;
            EXPECT_EQ(f.data[1], 0);
        }
        if (f.data[0] == 102 && f.data.size() >= 3)
        {
            ++curvatures;
            EXPECT_EQ(f.data[1] << 8 | f.data[2], 32128); // zero curvature
        }
    }
    EXPECT_GE(curvatures, 200);
    EXPECT_GE(permissions, 2 * curvatures);
    EXPECT_GE(states, curvatures);
}

// A job started at once, sections on automatic: the section frames switch sections on over the
// unsprayed field, and the hang-up saves the job with its coverage.
TEST_F(WholeConsole, SectionFramesSwitchSectionsOverTheField)
{
    // The map is drawn without GL: with coverage to draw, Mesa's software driver keeps allocations
    // that the leak checker of the sanitizer build reports at exit once the driver is unloaded.
    const SConsoleRun run = runWholeConsole("Field drive", {"--no-ogl"});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(run.bFinished) << run.log;
    EXPECT_EQ(run.iExit, 0) << run.log;
    // The folder the console chose, as it logged it.
    const std::string started = "$DUDO,INF,RunHarness,job Field drive started in ";
    const size_t at = run.log.find(started);
    ASSERT_NE(at, std::string::npos) << run.log;
    const size_t from = at + started.size();
    const std::string jobFolder = run.log.substr(from, run.log.find('\n', from) - from);
    EXPECT_EQ(jobFolder.rfind(TestEnv::installRoot(), 0), 0U) << jobFolder;
    // Desired states to the section driver module: byte 0 is 0, bytes 1..3 the sections.
    std::vector<uint32_t> states;
    for (const SFrame& f : run.frames)
        if (f.id == 0x18EFFFC0u && f.data.size() >= 4 && f.data[0] == 0)
            states.push_back(f.data[1] | f.data[2] << 8 | f.data[3] << 16);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(std::any_of(states.begin(), states.end(), [](uint32_t s) { return s != 0; }))
        << "no section ever switched on";
    EXPECT_NE(std::adjacent_find(states.begin(), states.end(), std::not_equal_to<>()), states.end())
        << "the sections never switched";
    // Most of the minute is spent spraying new ground.
    const auto on = std::count_if(states.begin(), states.end(), [](uint32_t s) { return s != 0; });
    EXPECT_GT(on, static_cast<long>(states.size() / 2)) << on << " of " << states.size();

    // The hang-up saved the job: its record and an applied file with coverage in it.
    const std::string info = TestEnv::readFile(jobFolder + "/Job.info");
    EXPECT_NE(info.find("Field drive"), std::string::npos) << info;
    const std::string applied = TestEnv::readFile(AppliedRegions::AppliedRegionsFile::fileName(jobFolder, 0));
    EXPECT_GT(applied.size(), 1000U);
}

}  // namespace WholeConsoleTestFile
