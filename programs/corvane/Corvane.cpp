#include "Corvane.h"

#include "DaemonStart.h"
#include "Hardware/CCantrelCanDevice.h"
#include "LibSVFamily/SvGps.h"
#include "SteeringHelper.h"

#include <cstdio>
#include <sys/select.h>
#include <unistd.h>

namespace
{
void vUsage(const char* pcProgram)
{
    std::fprintf(stderr, "Usage: %s [-n]\n   -n  Don't detach \n", pcProgram);
}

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
    bool bQuiet = false;
    bool bDetach = true;
    opterr = 0;
    int c;
    while ((c = getopt(argc, argv, "qnh")) != -1)
    {
        switch (c)
        {
        case 'q':
            bQuiet = true;
            break;
        case 'n':
            bDetach = false;
            break;
        case 'h':
            vUsage(argv[0]);
            return 0;
        default:
            vUsage(argv[0]);
            return 1;
        }
    }
    if (!bQuiet)
    {
        std::printf("Starting corvane\n");
        std::fflush(stdout);
    }
    if (bDetach && !DaemonStart::bDetach(!bQuiet))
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
