// A scripted GPS receiver for manual runs: serves one receiver kind on a pseudo-terminal linked at
// a board device path and prints every line it hears until it is interrupted.
#include "simgps/SimGpsReceiver.h"

#include "Tools/HostPaths.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t g_bStop = 0;
void vOnSignal(int)
{
    g_bStop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    SimGps::EKind eKind{};
    if (argc < 3 || !SimGps::CSimReceiver::bKindOfName(argv[1], eKind))
    {
        std::cerr << "usage: " << argv[0] << " csi|novatel|v1|oemstar|oemstarg /dev/ttymxcN [baud]" << std::endl;
        return 2;
    }
    const long lBaud = argc > 3 ? std::atol(argv[3]) : 19200;
    SimGps::CSimReceiver clReceiver(eKind, HostPaths::device(argv[2]), lBaud);
    if (!clReceiver.bOk())
    {
        std::cerr << "no pseudo-terminal" << std::endl;
        return 1;
    }
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    size_t uiShown = 0;
    while (!g_bStop)
    {
        const std::vector<SimGps::SReceived> got = clReceiver.received();
        for (; uiShown < got.size(); ++uiShown)
        {
            const SimGps::SReceived& r = got[uiShown];
            std::cout << r.dSeconds << " " << r.lLineBaud << (r.bHeard ? " " : " (unheard) ");
            if (r.bytes.empty())
                std::cout << r.text;
            else
                for (uint8_t b : r.bytes)
                    std::cout << std::hex << static_cast<int>(b) << std::dec << " ";
            std::cout << std::endl;
        }
        ::usleep(50000);
    }
    return 0;
}
