#include "Platform/GpsControl.h"

#include "Platform/DeviceIo.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/SvAssert.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <time.h>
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

void vSleepSeconds(int s)
{
    timespec req{s, 0};
    timespec rem{};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &req, &rem) == EINTR)
        req = rem;
}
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

void LibPlatform::GPS::startDemoReplay()
{
    stopGpsService();
    commandRunner().iRun({"killall", "sarnet"});
    if (commandRunner().iRun(replayCommand()) < 0)
    {
        perror("sarnet");
        return;
    }
    // The replay tool needs a moment to create its device before the service opens it.
    vSleepSeconds(2);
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
