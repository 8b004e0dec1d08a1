// svratectl: a scripted serial rate controller on a pseudo-terminal linked at the board's rate
// controller port (under SV_DEVICE_ROOT when set), so the console can be run against it.
//   svratectl [device-path]     default /dev/ttyspi0; ends on SIGINT or SIGTERM
#include "simserial/SimRateController.h"

#include "Tools/HostPaths.h"

#include <csignal>
#include <iostream>
#include <poll.h>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string path = HostPaths::device(argc > 1 ? argv[1] : "/dev/ttyspi0");
    SimSerial::SimRateController sim(path);
    if (!sim.bOk())
    {
        std::cerr << "svratectl: no pseudo-terminal" << std::endl;
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "svratectl: rate controller on " << path << " (" << sim.peer().terminalName() << ")" << std::endl;
    while (!g_stop)
    {
        pollfd p{sim.peer().masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 200) > 0)
            for (unsigned id : sim.vService())
                std::cout << "svratectl: request " << id << std::endl;
    }
    return 0;
}
