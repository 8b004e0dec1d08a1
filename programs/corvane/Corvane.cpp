#include "Corvane.h"

#include "DaemonStart.h"
#include "HardwareQt/CCantrelCanDevice.h"
#include "LibSVFamily/SvGps.h"
#include "SteeringHelper.h"

#include <cstdio>
#include <sys/select.h>
#include <unistd.h>

namespace
{
// Up to a second for the GPS device's next notification; true when one came.
bool bWaitForGps()
{
    const int fd = SVFamily::GPS::iGetFd();
    const bool bHaveFd = fd >= 0 && fd < FD_SETSIZE;
    fd_set set;
    FD_ZERO(&set);
    if (bHaveFd)
        FD_SET(fd, &set);
    timeval tv{1, 0};
    if (select(bHaveFd ? fd + 1 : 0, &set, nullptr, nullptr, &tv) <= 0 || !bHaveFd)
        return false;
    // Take the notification; the records are read whether or not that worked.
    char note = 0;
    const ssize_t got = ::read(fd, &note, 1);
    static_cast<void>(got);
    return true;
}
} // namespace

int Corvane::iRun(int argc, char** argv)
{
    DaemonStart::SOptions options;
    if (const auto exitCode = DaemonStart::oiParseOptions(argc, argv, "[-n]\n   -n  Don't detach \n", options))
        return *exitCode;
    if (!options.bQuiet)
    {
        std::printf("Starting corvane\n");
        std::fflush(stdout);
    }
    if (options.bDetach && !DaemonStart::bDetach(!options.bQuiet))
        return 1;

    CCantrelCanDevice device;
    CSteeringHelper helper(device);
    for (;;)
    {
        if (!bWaitForGps())
            continue;
        SVFamily::GPS::SGGA gga{};
        if (!SVFamily::GPS::bGetGga(gga))
            gga.ucValid = 0;
        helper.bCycle(gga);
    }
}
