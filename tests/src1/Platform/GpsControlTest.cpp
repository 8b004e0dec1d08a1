/*
 * Drives the GPS control functions with a command runner that records each command line instead of
 * executing it, then compares the recorded calls, their order and the resulting state. Device
 * paths are redirected into the test's own root, where plain files, symlinks and pseudo-terminals
 * stand for the real nodes. The replay tests add a fake clock and a hook that runs in place of the
 * replay tool, so the wait for the device can be steered from the test.
 */
#include "Platform/GpsControl.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace GPS = LibPlatform::GPS;
using Argv = std::vector<std::string>;

namespace
{
class GpsControlTest : public testing::Test
{
protected:
    void SetUp() override { setCommandRunner(&runner); }
    void TearDown() override
    {
        // Direct mode and its descriptor outlive a single call, and some tests end with the mode
        // still on, so they are reset before the next test.
        GPS::vResetForTest();
        setCommandRunner(nullptr);
    }
    RecordingCommandRunner runner;
};

// Records the calls like the recording runner and lets a test act as the replay tool would.
class CReplayRunner : public ICommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override
    {
        m_calls.push_back(argv);
        // The suffix keeps the driver binary apart from the init script /etc/init.d/S96-tovrin,
        // whose stop call must not count as a start.
        if (argv[0].ends_with("/drivers/tovrin"))
            m_bServiceStarted = true;
        // The hook runs inside the call, so whatever it does is done before the code under test
        // sees the command return.
        if (argv[0].ends_with("/bin/sarnet") && m_onReplay)
            m_onReplay();
        return 0;
    }
    std::vector<Argv> m_calls;
    std::function<void()> m_onReplay;
    // Atomic because a test's replay thread reads it while the main thread may be setting it.
    std::atomic<bool> m_bServiceStarted{false};
};

std::string demoDevice()
{
    const std::string path = HostPaths::device("/dev/demogps");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

void vMakeNode(const std::string& path)
{
    std::filesystem::remove(path);
    std::ofstream(path) << "";
}

class GpsDemoReplayTest : public testing::Test
{
protected:
    void SetUp() override { setCommandRunner(&runner); }
    void TearDown() override { setCommandRunner(nullptr); }
    // The clock moves only when a test moves it: a wait that ran into its limit would not end.
    SvClock::ScopedFakeClock clock;
    CReplayRunner runner;
};
} // namespace

TEST_F(GpsControlTest, MissingSelectorReadsInternalAndStillRestartsTheService)
{
    EXPECT_EQ(GPS::getMountingLocation(), GPS::Internal);
    testing::internal::CaptureStdout();
    runner.m_iStatus = 3;
    // The status 3 of the restart command is handed back to the caller unchanged.
    EXPECT_EQ(GPS::setMountingLocation(GPS::External), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set state 0\n");
    ASSERT_EQ(runner.m_calls.size(), 1U);
    EXPECT_EQ(runner.m_calls[0], (Argv{"/etc/init.d/S96-tovrin", "restart"}));
}

TEST_F(GpsDemoReplayTest, ServiceStartsOnTheDeviceOnceTheReplayToolHasMadeIt)
{
    const std::string device = demoDevice();
    runner.m_onReplay = [&] { vMakeNode(device); };
    GPS::startDemoReplay();
    const std::string root = AppPaths::strRootDir();
    const std::vector<Argv> expect = {{"/etc/init.d/S96-tovrin", "stop"},
                                      {"killall", "sarnet"},
                                      {root + "/bin/sarnet", root + "/share/gps/demo.raw", "/dev/demogps"},
                                      {root + "/drivers/tovrin", "-q", "/dev/demogps"}};
    EXPECT_EQ(runner.m_calls, expect);
}

TEST_F(GpsDemoReplayTest, DeviceLeftByAnEndedReplayDoesNotCount)
{
    const std::string device = demoDevice();
    vMakeNode(device);
    // Starts as true so that the test fails if the thread never stores its own reading.
    std::atomic<bool> bStartedEarly{true};
    std::thread replayTool;
    // The new replay makes its device while the console waits; it must find the service not yet
    // started on the old one.
    runner.m_onReplay = [&]
    {
        replayTool = std::thread(
            [&]
            {
                bStartedEarly = runner.m_bServiceStarted.load();
                // The new file is built beside the old one and renamed over it. Both exist at
                // once, so they cannot share an inode number, and the path is never absent in
                // between.
                vMakeNode(device + ".new");
                std::filesystem::rename(device + ".new", device);
            });
    };
    GPS::startDemoReplay();
    replayTool.join();
    EXPECT_FALSE(bStartedEarly);
    EXPECT_TRUE(runner.m_bServiceStarted);
}

TEST_F(GpsDemoReplayTest, ServiceStartsAnywayTwoSecondsAfterTheReplay)
{
    std::filesystem::remove(demoDevice());
    // Time moves only here, while the replay command is still running. The two-second limit must
    // therefore count from before that command returns, or the wait would never end.
    runner.m_onReplay = [&] { clock.advance(std::chrono::seconds(2)); };
    GPS::startDemoReplay();
    EXPECT_TRUE(runner.m_bServiceStarted);
    ASSERT_EQ(runner.m_calls.size(), 4U);
}

TEST_F(GpsControlTest, DemoReplayStopsWhenTheReplayToolCannotStart)
{
    runner.m_iStatus = -1;
    GPS::startDemoReplay();
    // Every command reports -1, yet stop and killall do not end the sequence; only the failed
    // replay does, so the fourth call, the service start, is missing.
    EXPECT_EQ(runner.m_calls.size(), 3U);
}

TEST_F(GpsControlTest, DirectModeOpensThePortRawAt19200)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string port = TestEnv::deviceRoot() + "/dev/ttymxc0";
    // A pseudo-terminal accepts termios calls, which a plain file would reject. symlink() fails if
    // the name exists, so the device root must not hold this port yet.
    ASSERT_EQ(symlink(ttyname(slave), port.c_str()), 0);

    GPS::setDirectGpsBaud(B9600); // outside direct mode: nothing
    testing::internal::CaptureStdout();
    GPS::enableDirectGpsMode();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Opened GPS port\n");
    EXPECT_TRUE(GPS::isDirectGpsModeEnabled());
    const int fd = GPS::getDirectGpsPortFd();
    ASSERT_NE(fd, -1);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    // With ICANON and ECHO off, bytes arrive without waiting for a line end and are not sent back.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0U);
    GPS::setDirectGpsBaud(B38400);
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B38400));

    EXPECT_EQ(GPS::disableDirectGpsMode(), 0);
    EXPECT_FALSE(GPS::isDirectGpsModeEnabled());
    EXPECT_EQ(GPS::getDirectGpsPortFd(), -1);
    const std::vector<Argv> expect = {{"/etc/init.d/S96-tovrin", "stop"}, {"/etc/init.d/S96-tovrin", "start"}};
    EXPECT_EQ(runner.m_calls, expect);
    close(master);
    close(slave);
}

TEST_F(GpsControlTest, DirectModeWithoutPortStaysOnWithNoDescriptor)
{
    GPS::enableDirectGpsMode();
    // The mode flag does not prove that a port is open: callers must also check the descriptor for
    // -1.
    EXPECT_TRUE(GPS::isDirectGpsModeEnabled());
    EXPECT_EQ(GPS::getDirectGpsPortFd(), -1);
    GPS::setDirectGpsBaud(B9600);
}

TEST_F(GpsControlTest, DisableWithoutEnableOnlyStartsTheService)
{
    GPS::disableDirectGpsMode();
    ASSERT_EQ(runner.m_calls.size(), 1U);
    EXPECT_EQ(runner.m_calls[0], (Argv{"/etc/init.d/S96-tovrin", "start"}));
}

TEST(GpsControlDeathTest, EnablingTwiceIsAProgrammingError)
{
    RecordingCommandRunner runner;
    setCommandRunner(&runner);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(symlink(ttyname(slave), (TestEnv::deviceRoot() + "/dev/ttymxc0").c_str()), 0);
    // The first call must really open the port, since the assertion tests the descriptor and not
    // the mode flag. EXPECT_DEATH runs the second call in a child process, so its abort leaves
    // this one running.
    GPS::enableDirectGpsMode();
    EXPECT_DEATH(GPS::enableDirectGpsMode(), "portFd == -1");
    setCommandRunner(nullptr);
}
