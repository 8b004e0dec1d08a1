// svperipherals: the console's peripherals that are not on its CAN bus, for whole-console runs: a
// WLAN supplicant stand-in with a few access points of each security kind (a network the console
// joins shows as joined), and the serial rate controller on a pseudo-terminal. Their board paths
// are mapped under SV_DEVICE_ROOT:
//   /var/run/wpa_supplicant/wlan0   the supplicant's control socket
//   /dev/ttyspi0 (or --rate-port)   the rate controller's port (the console's TPRC_TTY default)
// It prints "ready" once both answer and ends on SIGTERM or SIGINT.
#include "simserial/SimRateController.h"
#include "simservices/SimAccessPoints.h"
#include "simservices/TestSupplicant.h"

#include "Tools/HostPaths.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <string>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}

const char* const kUsage = "usage: svperipherals [--rate-port PATH]\n"
                           "  --rate-port PATH  board path of the rate controller's port (default /dev/ttyspi0)\n";
} // namespace

int main(int argc, char** argv)
{
    std::string ratePort = "/dev/ttyspi0";
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--rate-port" && i + 1 < argc)
            ratePort = argv[++i];
        else
        {
            std::cerr << kUsage;
            return a == "-h" || a == "--help" ? 0 : 2;
        }
    }
    if (std::getenv(HostPaths::ENV_DEVICE_ROOT) == nullptr)
    {
        // Never in the host's own /var/run or /dev.
        std::cerr << "svperipherals: " << HostPaths::ENV_DEVICE_ROOT << " must name the board's device folder\n";
        return 2;
    }

    SimServices::CTestSupplicant supplicant(HostPaths::device("/var/run/wpa_supplicant"));
    if (!supplicant.bRunning())
    {
        std::cerr << "svperipherals: cannot open the supplicant's control socket\n";
        return 1;
    }
    SimServices::vScriptAccessPoints(supplicant, SimServices::fieldAccessPoints());
    SimServices::CJoinFollower joins(supplicant, SimServices::fieldAccessPoints());

    const std::string port = HostPaths::device(ratePort);
    SimSerial::SimRateController rate(port);
    if (!rate.bOk())
    {
        std::cerr << "svperipherals: no pseudo-terminal for the rate controller\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "ready wlan0 " << SimServices::fieldAccessPoints().size() << " access points, rate controller on "
              << port << std::endl;
    while (!g_stop)
    {
        pollfd p{rate.peer().masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 200) > 0)
            rate.vService();
        joins.vPoll();
    }
    return 0;
}
