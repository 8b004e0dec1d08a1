#include "Platform/GpsControl.h"

#include "Platform/DeviceIo.h"
#include "Platform/SimBackend.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dev = LibPlatform::Device;

namespace
{
int g_iSelectorFd = -1;
int portFd = -1;
bool g_bDirectMode = false;

const char* const INIT_SCRIPT = "/etc/init.d/S96-tovrin";
const char* const DEMO_DEVICE = "/dev/demogps";
const char* const SERIAL_PORT = "/dev/ttymxc0";

// How long the service start waits for the replay tool to make its device.
constexpr std::chrono::seconds kReplayDeviceWait{2};

// Which node a path names, so a device made anew tells apart from one an ended replay left.
struct SNode
{
    bool bExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
};

SNode nodeAt(const std::string& path)
{
    struct stat st
    {
    };
    if (lstat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_ctim};
}

bool bSameNode(const SNode& a, const SNode& b)
{
    return a.bExists == b.bExists && a.device == b.device && a.inode == b.inode &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

// Watches the device's folder, so the wait wakes as soon as something there changes.
class CReplayDeviceWatch
{
public:
    explicit CReplayDeviceWatch(const std::string& path) : m_path(path), m_before(nodeAt(path))
    {
        const std::string folder = path.substr(0, path.rfind('/'));
        m_fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB) < 0)
        {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~CReplayDeviceWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CReplayDeviceWatch(const CReplayDeviceWatch&) = delete;
    CReplayDeviceWatch& operator=(const CReplayDeviceWatch&) = delete;

    // Until the device is there and is not the node seen at the start, or the deadline passes.
    // The deadline is on the process clock; the same span of real time bounds the wait as well,
    // so a clock that is held still (a test's) cannot hold the console.
    void vWait(SvClock::MonoTime deadline)
    {
        const auto realDeadline = std::chrono::steady_clock::now() + (deadline - SvClock::now());
        for (;;)
        {
            const SNode now = nodeAt(m_path);
            if (now.bExists && !bSameNode(now, m_before))
                return;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                std::min(deadline - SvClock::now(), realDeadline - std::chrono::steady_clock::now()));
            if (left.count() <= 0)
                return;
            // Without a watch the folder is looked at again every tenth of a second.
            const int ms = static_cast<int>(m_fd >= 0 ? left.count() : std::min<long long>(left.count(), 100));
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, m_fd >= 0 ? 1 : 0, ms) > 0)
            {
                char events[4096];
                while (read(m_fd, events, sizeof(events)) > 0)
                {
                }
            }
        }
    }

private:
    const std::string m_path;
    const SNode m_before;
    int m_fd = -1;
};
} // namespace

std::vector<std::string> LibPlatform::GPS::serviceCommand(const char* pcAction)
{
    return {INIT_SCRIPT, pcAction};
}

std::vector<std::string> LibPlatform::GPS::replayCommand()
{
    const std::string root = AppPaths::strRootDir();
    return {root + "/bin/sarnet", root + "/share/gps/demo.raw", DEMO_DEVICE};
}

std::vector<std::string> LibPlatform::GPS::demoServiceCommand()
{
    return {AppPaths::strRootDir() + "/drivers/tovrin", "-q", DEMO_DEVICE};
}

int LibPlatform::GPS::stopGpsService()
{
    return commandRunner().iRun(serviceCommand("stop"));
}

int LibPlatform::GPS::startGpsService()
{
    return commandRunner().iRun(serviceCommand("start"));
}

int LibPlatform::GPS::restartGpsService()
{
    return commandRunner().iRun(serviceCommand("restart"));
}

std::vector<std::string> LibPlatform::GPS::simulatedDemoCommand()
{
    return {"replay-demo", AppPaths::strRootDir() + "/share/gps/demo.raw"};
}

void LibPlatform::GPS::startDemoReplay()
{
    // Off the console's own board nothing may stop the host's services or kill processes by name:
    // the simulated board's receiver replays the demo drive itself.
    if (Dev::bIsSimulated())
    {
        const std::vector<std::string> command = simulatedDemoCommand();
        if (Dev::iRunOnBoard(command) != 0)
            std::cerr << "demo: the simulated board cannot replay " << command[1] << std::endl;
        return;
    }
    stopGpsService();
    commandRunner().iRun({"killall", "sarnet"});
    // The replay tool returns at once and makes its device a moment later; the service may open
    // the device only then. A replay that was just ended may leave its old device behind.
    CReplayDeviceWatch watch(HostPaths::device(DEMO_DEVICE));
    const SvClock::MonoTime deadline = SvClock::now() + kReplayDeviceWait;
    if (commandRunner().iRun(replayCommand()) < 0)
    {
        perror("sarnet");
        return;
    }
    watch.vWait(deadline);
    if (commandRunner().iRun(demoServiceCommand()) < 0)
        perror("tovrin");
}

void LibPlatform::GPS::openSelector()
{
    if (g_iSelectorFd != -1)
        return;
    g_iSelectorFd = Dev::iOpen("/dev/vxgpssel", O_RDWR);
    if (g_iSelectorFd == -1)
        perror("open /dev/vxgpssel");
}

LibPlatform::GPS::MountingLocation LibPlatform::GPS::getMountingLocation()
{
    openSelector();
    const int state = g_iSelectorFd == -1 ? -1 : Dev::iIoctlValue(g_iSelectorFd, VXGPSSEL_IOC_GETSTATE, 0);
    // The selector numbers the other way round: 1 is the internal receiver.
    return state == 0 ? External : Internal;
}

int LibPlatform::GPS::setMountingLocation(MountingLocation eLocation)
{
    openSelector();
    const int state = (eLocation == Internal || eLocation == External) ? 1 - static_cast<int>(eLocation) : 0;
    std::cout << "Set state " << state << "\n" << std::flush;
    if (g_iSelectorFd != -1)
        Dev::iIoctlValue(g_iSelectorFd, VXGPSSEL_IOC_SETSTATE, static_cast<unsigned long>(state));
    return restartGpsService();
}

bool setBaud(int fd, speed_t speed)
{
    SV_ASSERT(fd != -1);
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0)
        return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

void LibPlatform::GPS::enableDirectGpsMode()
{
    stopGpsService();
    SV_ASSERT(portFd == -1);
    const int fd = Dev::iOpen(SERIAL_PORT, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd == -1)
        perror("open rs232: failed");
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        perror("tcgetattr");
    cfmakeraw(&t);
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        perror("tcsetattr");
    if (fd != -1)
        setBaud(fd, B19200);
    portFd = fd;
    std::cout << "Opened GPS port\n" << std::flush;
    g_bDirectMode = true;
}

int LibPlatform::GPS::disableDirectGpsMode()
{
    if (portFd != -1)
    {
        if (Dev::iClose(portFd) != 0)
            std::cout << "Failed to close GPS port\n";
        portFd = -1;
    }
    const int r = startGpsService();
    g_bDirectMode = false;
    return r;
}

bool LibPlatform::GPS::isDirectGpsModeEnabled()
{
    return g_bDirectMode;
}

int LibPlatform::GPS::getDirectGpsPortFd()
{
    return portFd;
}

void LibPlatform::GPS::setDirectGpsBaud(speed_t speed)
{
    if (g_bDirectMode && portFd != -1)
        setBaud(portFd, speed);
}

void LibPlatform::GPS::vResetForTest()
{
    if (g_iSelectorFd != -1)
        Dev::iClose(g_iSelectorFd);
    if (portFd != -1)
        Dev::iClose(portFd);
    g_iSelectorFd = -1;
    portFd = -1;
    g_bDirectMode = false;
}
