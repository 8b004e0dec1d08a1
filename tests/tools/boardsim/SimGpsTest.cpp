#include "LibSVFamily/libsvfamily.h"
#include "Platform/GpsControl.h"
#include "Platform/SimBackend.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"
#include "boardsim/Nmea.h"
#include "boardsim/SimBoard.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace SimGpsTestFile {

using SVFamily::CInputPoller;
namespace GPS = SVFamily::GPS;

namespace
{
std::string sentence(const std::string& body)
{
    return "$" + body + "*" + BoardSim::Nmea::strChecksum(body);
}

std::string gga(int tenth, int quality)
{
    char t[32];
    std::snprintf(t, sizeof(t), "1200%02d.%02d", tenth / 10, (tenth % 10) * 10);
    return sentence(std::string("GPGGA,") + t + ",4807.0380,N,01131.0000,E," + std::to_string(quality) +
                    ",12,0.9,545.4,M,46.9,M,1.0,0131");
}

double seconds(const SVFamily::STimeval32& t)
{
    return t.tv_sec + t.tv_usec / 1e6;
}

// The board's commands, with the replay tool's device made as the real tool makes it once it has
// started: the console's service start waits for that device.
class CReplayToolRunner : public ICommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override
    {
        const int status = m_board.iRun(argv);
        if (status == 0 && argv.size() == 3 && argv[0].ends_with("/bin/sarnet"))
        {
            const std::string device = HostPaths::device(argv[2]);
            std::filesystem::create_directories(std::filesystem::path(device).parent_path());
            std::filesystem::remove(device);
            std::ofstream(device) << "";
        }
        return status;
    }

private:
    LibPlatform::Device::CBoardCommandRunner m_board;
};
} // namespace

TEST(SimGps, InjectedSentenceWakesThePollOnceAndReadsBack)
{
    BoardSim::CSimBoard board;
    CInputPoller poller;
    poller.vClear();
    poller.vAdd(CInputPoller::I_SRC_GPS);
    ASSERT_NE(GPS::iGetFd(), -1);

    std::thread feeder([&] { board.bInjectNmea(gga(0, 2)); });
    ASSERT_EQ(poller.iPoll(0, 20000), SVFamily::POLL_READY);
    feeder.join();
    EXPECT_TRUE(poller.bHasInput(CInputPoller::I_SRC_GPS));
    EXPECT_FALSE(poller.bHasInput(CInputPoller::I_SRC_CAN));
    GPS::SGGA g{};
    ASSERT_TRUE(GPS::bGetGga(g));
    EXPECT_EQ(g.ucValid, 1);
    EXPECT_EQ(g.iQuality, 2);
    EXPECT_EQ(1000 / g.iIntervalMs, 10);
    EXPECT_EQ(g.iSatellites, 12);
    EXPECT_EQ(g.iDiffPrn, 131);
    EXPECT_NEAR(g.dLatitude, 48.1173, 1e-9);
    EXPECT_NEAR(g.dLongitude, 11.516666666666667, 1e-9);
    EXPECT_EQ(g.stFixTime.tv_sec % 86400, 12 * 3600);
    // Once read, the sentence does not wake the poll again.
    EXPECT_NE(poller.iPoll(0, 100), SVFamily::POLL_READY);
    // A sentence with a bad checksum never reaches the driver.
    EXPECT_FALSE(board.bInjectNmea(gga(1, 2).substr(0, gga(1, 2).size() - 1) + "0"));
}

TEST(SimGps, VelocityCourseAndRepeatedStamp)
{
    BoardSim::CSimBoard board;
    ASSERT_TRUE(board.bInjectNmea(sentence("GPVTG,90.0,T,88.0,M,5.4,N,10.0,K,D")));
    GPS::SVTG a{}, b{};
    ASSERT_TRUE(GPS::bGetVelocity(a));
    ASSERT_TRUE(GPS::bGetVelocity(b));
    EXPECT_EQ(a.ucValid, 1);
    EXPECT_NEAR(a.dSpeed, 10.0 / 3.6, 1e-12);
    EXPECT_NEAR(a.dCourseRad, M_PI / 2, 1e-12);
    EXPECT_NEAR(a.dMathAngle, 2 * M_PI, 1e-12);
    EXPECT_EQ(std::memcmp(&a.stArrival, &b.stArrival, sizeof(a.stArrival)), 0);
}

TEST(SimGps, ReceiverTypeAndDriverTexts)
{
    BoardSim::CSimBoard board;
    EXPECT_EQ(GPS::eGetReceiverType(), 0); // before the first open
    ASSERT_NE(GPS::iGetFd(), -1);
    struct Case
    {
        int driver, type;
        bool csi;
    };
    for (const Case& c : {Case{5, 4, true}, Case{6, 5, false}, Case{9, 0, false}, Case{0, 0, false},
                          Case{-1, 0, false}, Case{1, 0, false}, Case{8, 7, false}})
    {
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            board.gps.m_iReceiverType = c.driver;
        }
        EXPECT_EQ(GPS::eGetReceiverType(), c.type) << c.driver;
        EXPECT_EQ(GPS::bIsCsiReceiver(), c.csi) << c.driver;
    }
    EXPECT_STREQ(GPS::pcGetLogFileName(), "");
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        std::strcpy(board.gps.m_stConfig.acLogFile, "/tmp/gps.log");
        std::strcpy(board.gps.m_stConfig.acString2, "second");
        board.gps.m_strReceiverVersion = "FW 1.2";
    }
    EXPECT_STREQ(GPS::pcGetLogFileName(), "/tmp/gps.log");
    EXPECT_STREQ(GPS::pcGetDriverString2(), "second");
    EXPECT_EQ(GPS::strGetReceiverVersion(), "FW 1.2");
}

TEST(SimGps, MissingDeviceIsTriedAgainAtTheNextCall)
{
    BoardSim::CSimBoard board;
    board.vRemoveDevice("/dev/svgps");
    EXPECT_EQ(GPS::iGetFd(), -1);
    EXPECT_EQ(GPS::stGetGga().ucValid, 0);
    ASSERT_TRUE(board.bRestoreDevice("/dev/svgps"));
    EXPECT_NE(GPS::iGetFd(), -1);
    EXPECT_TRUE(board.bInjectNmea(gga(0, 1)));
    EXPECT_EQ(GPS::stGetGga().iQuality, 1);
}

namespace
{
// A fake clock the board's thread may read while the test moves it. Installed before the board
// starts its thread and removed after it stopped.
class CSharedFakeClock : public SvClock::IClock
{
public:
    CSharedFakeClock() { SvClock::setClock(this); }
    ~CSharedFakeClock() override { SvClock::setClock(nullptr); }
    CSharedFakeClock(const CSharedFakeClock&) = delete;
    CSharedFakeClock& operator=(const CSharedFakeClock&) = delete;

    SvClock::MonoTime monotonic() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clock.monotonic();
    }
    timeval wall() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clock.wall();
    }
    void advance(SvClock::Duration d)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clock.advance(d);
    }

private:
    mutable std::mutex m_mutex;
    SvClock::FakeClock m_clock;
};

// Every new GGA (by its arrival stamp) since the last call.
void vReadNew(CInputPoller& poller, std::vector<GPS::SGGA>& out, int timeoutMs)
{
    while (poller.iPoll(0, timeoutMs) == SVFamily::POLL_READY)
    {
        const GPS::SGGA g = GPS::stGetGga();
        if (g.ucValid && (out.empty() || std::memcmp(&g.stArrival, &out.back().stArrival, 8) != 0))
            out.push_back(g);
        timeoutMs = 0;
    }
}

// Plays the replay forward a tenth of a second at a time, reading each fix as it comes.
// The fixes of so many epochs; with bThenNothing, checks that none follows.
std::vector<GPS::SGGA> collect(BoardSim::CSimBoard& board, CSharedFakeClock& clock, int epochs, bool bThenNothing = true)
{
    std::vector<GPS::SGGA> out;
    CInputPoller poller;
    poller.vAdd(CInputPoller::I_SRC_GPS);
    for (int i = 0; i < epochs; ++i)
    {
        const auto wanted = static_cast<size_t>(i + 1);
        for (int tries = 0; tries < 200 && out.size() < wanted; ++tries)
            vReadNew(poller, out, 100);
        EXPECT_EQ(out.size(), wanted) << "epoch " << i;
        clock.advance(std::chrono::milliseconds(100));
        board.server().vWake();
    }
    // Nothing beyond the file's fixes.
    if (bThenNothing)
        vReadNew(poller, out, 200);
    return out;
}

void vWriteDrive(const std::string& path, int epochs)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path);
    f << sentence("GPZDA,120000.00,15,06,2023,00,00") << "\r\n";
    f << "garbage line\r\n";
    for (int i = 0; i < epochs; ++i)
        f << gga(i, 4) << "\r\n" << sentence("GPVTG,45.0,T,,M,5.0,N,9.3,K,D") << "\r\n";
}

void vExpectReplayed(const std::vector<GPS::SGGA>& got, int epochs)
{
    ASSERT_EQ(static_cast<int>(got.size()), epochs);
    for (int i = 0; i < epochs; ++i)
    {
        // In order, every fix of the file, on the recorded date.
        EXPECT_NEAR(seconds(got[i].stFixTime) - seconds(got[0].stFixTime), i * 0.1, 1e-6) << i;
        // Each at its recorded time after the first, and not before.
        const double arrived = seconds(got[i].stArrival) - seconds(got[0].stArrival);
        EXPECT_NEAR(arrived, i * 0.1, 1e-6) << i;
    }
    EXPECT_EQ(got[0].stFixTime.tv_sec, 1686830400); // 2023-06-15 12:00:00 UTC
}
} // namespace

TEST(SimGps, ReplayReproducesEveryFixAtItsRate)
{
    CSharedFakeClock clock;
    BoardSim::CSimBoard board;
    const std::string file = TestEnv::root() + "/drive.nmea";
    vWriteDrive(file, 20);
    ASSERT_NE(GPS::iGetFd(), -1);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        ASSERT_TRUE(board.gps.bReplay(file));
    }
    vExpectReplayed(collect(board, clock, 20), 20);
    std::lock_guard<std::mutex> lock(board.mutex());
    EXPECT_EQ(board.gps.m_iRejected, 1);
}

TEST(SimGps, DemoModeSwitchesTheBoardToTheRecording)
{
    CSharedFakeClock clock;
    BoardSim::CSimBoard board;
    RecordingCommandRunner runner;
    CReplayToolRunner boardRunner;
    setCommandRunner(&runner);
    const std::string demo = AppPaths::strRootDir() + "/share/gps/demo.raw";
    // No drive to play yet: the board says so and stays as it was.
    LibPlatform::GPS::startDemoReplay();
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.gps.m_eService, BoardSim::CGpsModel::SERVICE_RECEIVER);
    }
    vWriteDrive(demo, 10);
    ASSERT_NE(GPS::iGetFd(), -1);
    LibPlatform::GPS::startDemoReplay();
    // The demo lasts until the console restarts: after its last fix the drive starts again.
    const std::vector<GPS::SGGA> got = collect(board, clock, 25, false);
    vExpectReplayed(std::vector<GPS::SGGA>(got.begin(), got.begin() + 10), 10);
    ASSERT_EQ(got.size(), 25U);
    for (size_t i = 10; i < got.size(); ++i)
    {
        EXPECT_NEAR(seconds(got[i].stFixTime) - seconds(got[i % 10].stFixTime), 0.0, 1e-6) << i;
        EXPECT_NEAR(seconds(got[i].stArrival) - seconds(got[0].stArrival), i * 0.1, 1e-6) << i;
    }
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.gps.m_eService, BoardSim::CGpsModel::SERVICE_DEMO);
        const std::vector<std::string> request = {"replay-demo", demo};
        EXPECT_EQ(board.control.m_commands, (std::vector<std::vector<std::string>>{request, request}));
    }
    // Off the console's board nothing stops a service or kills a process by name.
    EXPECT_TRUE(runner.m_calls.empty());
    setCommandRunner(&boardRunner);
    // The service restarted on the receiver leaves the demo.
    EXPECT_EQ(LibPlatform::GPS::setMountingLocation(LibPlatform::GPS::External), 0);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.gps.m_eService, BoardSim::CGpsModel::SERVICE_RECEIVER);
        EXPECT_EQ(board.gps.m_iSelectorState, 0);
    }
    EXPECT_EQ(LibPlatform::GPS::getMountingLocation(), LibPlatform::GPS::External);
    setCommandRunner(nullptr);
}

}  // namespace SimGpsTestFile
