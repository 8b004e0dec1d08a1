// svmodules: the modules a sprayer's bus carries, for whole-console runs. It joins the can0 of a
// board daemon's folder with a section driver module, the steering controller, the input/output
// module and the video selector, and answers the console until SIGTERM or SIGINT.
#include "simmodules/SimIoModule.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"
#include "simmodules/SimVideoSelector.h"

#include <csignal>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/stat.h>

namespace
{
const char* const kUsage = "usage: svmodules --folder DIR\n"
                           "  --folder DIR  folder of a running svboardd; its can0 gets a section driver\n"
                           "                module (180), the steering controller (208), the input/output\n"
                           "                module (162) and the video selector (181)\n";

// The section driver module serves up to 15 sections, enough for every boom the console sets up.
constexpr uint8_t kSectionModule = 180;
constexpr uint8_t kSteeringController = 208;

struct SModules
{
    std::unique_ptr<SimModules::CSimSectionModule> sections;
    std::unique_ptr<SimModules::CSimSteeringController> steering;
    std::unique_ptr<SimModules::CSimIoModule> io;
    std::unique_ptr<SimModules::CSimVideoSelector> video;
};
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help")
        {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--folder" && i + 1 < argc && folder.empty())
            folder = argv[++i];
        else
        {
            std::cerr << "svmodules: unexpected argument '" << a << "'\n" << kUsage;
            return 1;
        }
    }
    if (folder.empty())
    {
        std::cerr << "svmodules: --folder is required\n" << kUsage;
        return 1;
    }
    // Give a clear message for the common mistake of starting before the board is up.
    struct stat st{};
    if (stat((folder + "/can0").c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
    {
        std::cerr << "svmodules: no board bus at " << folder << "/can0 (is svboardd running?)\n";
        return 1;
    }

    // The end signal is taken synchronously, so it never lands in a module's reader thread.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    SModules m;
    m.sections = std::make_unique<SimModules::CSimSectionModule>(folder, kSectionModule);
    m.steering = std::make_unique<SimModules::CSimSteeringController>(folder, kSteeringController);
    m.io = std::make_unique<SimModules::CSimIoModule>(folder);
    m.video = std::make_unique<SimModules::CSimVideoSelector>(folder);
    if (!m.sections->bAttached() || !m.steering->bAttached())
    {
        std::cerr << "svmodules: cannot join the bus at " << folder << "/can0\n";
        return 1;
    }
    std::cout << "ready " << folder << std::endl;
    int sig = 0;
    sigwait(&set, &sig);
    return 0;
}
