#include "AddrClaim.h"

#include "AddressClaimer.h"
#include "DaemonStart.h"

#include <cstdio>
#include <unistd.h>

namespace
{
void vUsage(const char* pcProgram)
{
    std::fprintf(stderr, "Usage: %s [-n] [-q]\n   -n  Don't detach \n", pcProgram);
}
} // namespace

int AddrClaim::iRun(int argc, char** argv)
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
    if (bDetach && !DaemonStart::bDetach(!bQuiet))
        return 1;

    CAddressClaimer claimer;
    claimer.vClaimAll();
    for (;;)
    {
        CAddressClaimer::SFrame frame;
        if (claimer.bReceiveForUs(frame))
            claimer.vHandle(frame);
    }
}
