/*
 * Runs the power-down code against a fake system interface and a process and mount table written
 * below the test's device root. The fake records the kill, unmount and mount requests and can fail
 * them with a chosen errno, so the tests can compare both the requests and the log text made from
 * the errors. The fixture installs the fake before a test and takes it out afterwards. The last
 * test installs no fake and instead reads the record that a simulated power-down leaves behind.
 */
#include "Platform/PowerDown.h"
#include "TestEnv.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

namespace PD = LibPlatform::PowerDown;

namespace
{
// Thrown by the fake's sleep to get out of a retry loop that does not return. A type of its own
// keeps other exceptions from passing for the expected one.
struct SEndOfTest
{
};

// Records what the power-down asks of the machine.
class CFakeSystem : public PD::ISystem
{
public:
    int iDaemon() override { return 0; }
    bool bSetDirtyExpire() override { return true; }
    void vSync() override {}
    // The request is recorded even when it is set to fail. On failure errno must be set as the
    // real call would, because the logged reason comes from it.
    int iKill(pid_t pid, int sig) override
    {
        kills.push_back({pid, sig});
        if (killErrno)
        {
            errno = killErrno;
            return -1;
        }
        return 0;
    }
    // Target and flags go into one string, so a single comparison covers the order of the calls
    // and the flags of each. A busy target fails whatever the flags, forced unmount included,
    // which drives the code through each of its steps.
    int iUmount2(const std::string& target, int flags) override
    {
        umounts.push_back(target + " " + std::to_string(flags));
        if (busy.count(target))
        {
            errno = EBUSY;
            return -1;
        }
        return 0;
    }
    int iMount(const std::string& device, const std::string& target, const std::string& type,
               unsigned long flags) override
    {
        mounts.push_back(device + " " + target + " " + type + " " + std::to_string(flags));
        return 0;
    }
    int iStatvfs(const std::string&, unsigned long& flags) override
    {
        // With no flag bits set, the file system does not look read-only.
        flags = 0;
        return 0;
    }
    void vSleepMs(int ms) override
    {
        // Only the 5000 ms sleeps are counted; others return at once. The second one throws, so
        // two rounds of the loop are seen without any real waiting.
        if (ms == 5000 && ++powerSleeps == 2)
            throw SEndOfTest{};
    }
    int iOpenPowerDevice() override
    {
        errno = ENOENT;
        return -1;
    }
    int iPowerOffRequest(int) override { return 0; }
    void vClosePowerDevice(int) override {}

    std::vector<std::pair<pid_t, int>> kills;
    int killErrno = 0;
    std::set<std::string> busy;
    std::vector<std::string> umounts, mounts;
    int powerSleeps = 0;
};

// Writes the status fields in the layout of Linux's /proc. The Uid line holds the real id first
// and the effective id second; 1000 and 1001 differ so that a mix-up would show.
void vWriteProcess(const std::string& dir, int pid, int ppid, const char* name)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/status") << "Name:\t" << name << "\nState:\tS (sleeping)\nPid:\t" << pid << "\nPPid:\t"
                                   << ppid << "\nUid:\t1000\t1001\t1000\t1000\n";
}

std::string proc()
{
    return TestEnv::deviceRoot() + "/proc";
}

class PowerDownTest : public testing::Test
{
protected:
    void SetUp() override { PD::setSystem(&sys); }
    // The fake is a member of the fixture, so the pointer to it has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { PD::setSystem(nullptr); }
    CFakeSystem sys;
};
} // namespace

TEST_F(PowerDownTest, SignalsOnlyOrdinaryProcessesOtherThanItself)
{
    vWriteProcess(proc() + "/1", 1, 0, "init");
    vWriteProcess(proc() + "/2", 2, 0, "kthreadd");
    vWriteProcess(proc() + "/33", 33, 2, "kworker");
    vWriteProcess(proc() + "/" + std::to_string(getpid()), getpid(), 1, "self");
    vWriteProcess(proc() + "/500", 500, 1, "quenmark");
    std::filesystem::create_directories(proc() + "/77"); // vanished: no status file, reads as pid -1
    std::filesystem::create_directories(proc() + "/self");

    const auto list = PD::listProcesses();
    // The six are 1, 2, 33, this process, 500 and 77. The directory "self" is not a number and is
    // left out, while 77 counts although its status cannot be read.
    EXPECT_EQ(list.size(), 6U);
    const PD::ProcessInfo p500 = PD::readProcessStatus(500);
    EXPECT_EQ(p500.name, "quenmark");
    EXPECT_EQ(p500.ppid, 1);
    EXPECT_EQ(p500.uid, 1000);
    EXPECT_EQ(p500.euid, 1001);
    EXPECT_EQ(PD::readProcessStatus(77).pid, -1);

    std::ostringstream log;
    PD::stopProcess(log, list, SIGTERM);
    // Only 500 is left: 1 is init, 2 and its child 33 are kernel threads, and one entry is the
    // test itself. The entry with pid -1 must be skipped too, since kill with -1 signals every
    // process the caller may signal.
    ASSERT_EQ(sys.kills.size(), 1U);
    EXPECT_EQ(sys.kills[0], (std::pair<pid_t, int>{500, SIGTERM}));
    EXPECT_EQ(log.str(), "");
}

TEST_F(PowerDownTest, GoneProcessIsQuietOtherFailuresAreLogged)
{
    vWriteProcess(proc() + "/500", 500, 1, "x");
    std::ostringstream log;
    // ESRCH means the process ended between the listing and the signal, which is the aim anyway,
    // so nothing is logged.
    sys.killErrno = ESRCH;
    PD::stopProcess(log, PD::listProcesses(), SIGKILL);
    EXPECT_EQ(log.str(), "");
    sys.killErrno = EPERM;
    PD::stopProcess(log, PD::listProcesses(), SIGKILL);
    EXPECT_EQ(log.str(), "$DUDO,ERR,stopping pid 500 with 9 : Operation not permitted\n");
}

TEST_F(PowerDownTest, BusyFlashMountIsForcedThenRemountedReadOnly)
{
    std::filesystem::create_directories(proc());
    // Two flash mounts stand between a root and a tmpfs entry, neither of which may be unmounted.
    // The blank line must not upset the parsing.
    std::ofstream(proc() + "/mounts") << "rootfs / rootfs rw 0 0\n"
                                      << "\n"
                                      << "/dev/mtdblock3 /data jffs2 rw 0 0\n"
                                      << "/dev/mtdblock4 /cfg jffs2 rw 0 0\n"
                                      << "tmpfs /tmp tmpfs rw 0 0\n";
    sys.busy = {"/data"};
    std::ostringstream log;
    PD::unmountAll(log);
    // Both flash mounts get a plain unmount first. Only /data is still busy, so it alone goes on
    // to MNT_EXPIRE, tried twice because on Linux the first such call merely marks the mount and a
    // second one unmounts it, and then to MNT_FORCE.
    const std::vector<std::string> expectUmounts = {"/data 0", "/cfg 0", "/data " + std::to_string(MNT_EXPIRE),
                                                    "/data " + std::to_string(MNT_EXPIRE),
                                                    "/data " + std::to_string(MNT_FORCE)};
    EXPECT_EQ(sys.umounts, expectUmounts);
    const std::string ro = std::to_string(MS_RDONLY | MS_REMOUNT);
    // /data could not be unmounted even by force, so it is remounted read-only before the root;
    // /cfg is gone and needs no remount.
    const std::vector<std::string> expectMounts = {"/dev/mtdblock3 /data jffs2 " + ro, "rootfs / rootfs " + ro};
    EXPECT_EQ(sys.mounts, expectMounts);
    const std::string text = log.str();
    EXPECT_NE(text.find("$DUDO,INF,unmount /data: Device or resource busy\n"), std::string::npos);
    EXPECT_NE(text.find("$DUDO,INF,MNT_EXPIRE /data: "), std::string::npos);
    EXPECT_NE(text.find("$DUDO,ERR,MNT_FORCE /data: "), std::string::npos);
    EXPECT_EQ(text.find("unmount /cfg"), std::string::npos);
    EXPECT_NE(text.find("$DUDO,INF,remount / as read-only\n"), std::string::npos);
    // The last occurrence starts exactly its own length before the end, so this line closes the
    // log.
    EXPECT_EQ(text.rfind("$DUDO,INF,Finished unmounting file systems\n"),
              text.size() - std::string("$DUDO,INF,Finished unmounting file systems\n").size());
}

TEST_F(PowerDownTest, WithoutFlashMountsOnlyRootIsRemounted)
{
    std::filesystem::create_directories(proc());
    std::ofstream(proc() + "/mounts") << "/dev/root / ext4 rw 0 0\n";
    std::ostringstream log;
    PD::unmountAll(log);
    EXPECT_TRUE(sys.umounts.empty());
    ASSERT_EQ(sys.mounts.size(), 1U);
    // The first 17 characters run up to the space after the type, which leaves the flags out of
    // the comparison.
    EXPECT_EQ(sys.mounts[0].substr(0, 17), "/dev/root / ext4 ");
}

TEST_F(PowerDownTest, MissingPowerDeviceIsRetriedWithoutEnd)
{
    EXPECT_THROW(PD::powerOff(), SEndOfTest);
    // The log goes to the console file below the device root, so it can still be read after the
    // exception has ended the call.
    const std::string text = TestEnv::readFile(TestEnv::deviceRoot() + "/dev/console");
    EXPECT_EQ(text.find("$DUDO,INF,Sync'ing\n"), 0U);
    EXPECT_NE(text.find("$DUDO,INF,Sending SIGKILL to 0 remaining processes\n"), std::string::npos);
    EXPECT_NE(text.find("$DUDO,INF,Powering down.  \n \n \n"), std::string::npos);
    const std::string openFail = "$DUDO,ERR,Could not open /dev/svpow: No such file or directory\n";
    const size_t first = text.find(openFail);
    ASSERT_NE(first, std::string::npos);
    // The search starts at the first failure, so a match proves that a second attempt to open the
    // device followed the "still on" message.
    EXPECT_NE(text.find("$DUDO,ERR,Power is still on\n" + openFail, first), std::string::npos);
}

TEST(PowerDownSimulated, RecordsAndEndsTheProgramWithoutTouchingTheHost)
{
    // With a device root the power-down only records what the board would do.
    EXPECT_EXIT(PD::powerOff(), testing::ExitedWithCode(0), "");
    // The exit test ran the power-down in a child process, so its result can come back only
    // through the file.
    const std::string record = TestEnv::readFile(PD::strRecordPath());
    EXPECT_NE(record.find("detach\n"), std::string::npos);
    EXPECT_NE(record.find("\nmount "), std::string::npos);
    EXPECT_EQ(record.substr(record.size() - 10), "power off\n");
}
