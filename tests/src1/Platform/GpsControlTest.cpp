#include "Platform/GpsControl.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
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
        GPS::vResetForTest();
        setCommandRunner(nullptr);
    }
    RecordingCommandRunner runner;
};
} // namespace

TEST_F(GpsControlTest, MissingSelectorReadsInternalAndStillRestartsTheService)
{
    EXPECT_EQ(GPS::getMountingLocation(), GPS::Internal);
    testing::internal::CaptureStdout();
    runner.m_iStatus = 3;
    EXPECT_EQ(GPS::setMountingLocation(GPS::External), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set state 0\n");
    ASSERT_EQ(runner.m_calls.size(), 1U);
    EXPECT_EQ(runner.m_calls[0], (Argv{"/etc/init.d/S96-tovrin", "restart"}));
}

TEST_F(GpsControlTest, DemoReplayRunsTheBoardHelpersInOrder)
{
    GPS::startDemoReplay();
    const std::string root = AppPaths::strRootDir();
    const std::vector<Argv> expect = {{"/etc/init.d/S96-tovrin", "stop"},
                                      {"killall", "sarnet"},
                                      {root + "/bin/sarnet", root + "/share/gps/demo.raw", "/dev/demogps"},
                                      {root + "/drivers/tovrin", "-q", "/dev/demogps"}};
    EXPECT_EQ(runner.m_calls, expect);
}

TEST_F(GpsControlTest, DemoReplayStopsWhenTheReplayToolCannotStart)
{
    runner.m_iStatus = -1;
    GPS::startDemoReplay();
    EXPECT_EQ(runner.m_calls.size(), 3U);
}

TEST_F(GpsControlTest, DirectModeOpensThePortRawAt19200)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string port = TestEnv::deviceRoot() + "/dev/ttymxc0";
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
    GPS::enableDirectGpsMode();
    EXPECT_DEATH(GPS::enableDirectGpsMode(), "portFd == -1");
    setCommandRunner(nullptr);
}
