/*
 * Detaches before the claimer is built and sends anything; the endless loop then passes each frame
 * that bReceiveForUs accepts to vHandle, so the process has no normal exit.
 */
#include "AddrClaim.h"

#include "AddressClaimer.h"
#include "DaemonStart.h"

int AddrClaim::iRun(int argc, char** argv)
{
    DaemonStart::SOptions options;
    if (const auto exitCode = DaemonStart::oiParseOptions(argc, argv, "[-n] [-q]\n   -n  Don't detach \n", options))
        return *exitCode;
    if (options.bDetach && !DaemonStart::bDetach(!options.bQuiet))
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
