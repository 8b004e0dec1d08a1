// svboardd: the simulated board for several programs at once. Programs started with SV_BOARDSIM
// naming the board folder share its devices and its can0.
#include "boardsim/SimBoard.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Returns 2 so that main can end with return iUsage(). Failures after the command line has been
// accepted return 1, which lets a calling script tell the two apart.
int iUsage()
{
    std::cerr << "usage: svboardd --folder DIR [--gps FILE] [--external FILE] [--trace FILE]\n"
                 "                [--timing FILE] [--section-module ADDR]...\n"
                 "  --gps FILE       NMEA recording the internal receiver plays\n"
                 "  --external FILE  NMEA recording on the external GPS input\n"
                 "  --trace FILE     candump log of every frame on can0\n"
                 "  --timing FILE    monotonic times (us) of each GPS fix sent and each can0 frame\n"
                 "  --section-module ADDR  a simulated section module on can0 (176..180, 182..191)\n"
                 "  --steering-module ADDR  the steering controller (208) or articulated gyro (209)\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // A repeated path option replaces the earlier value, while each module option adds one more
    // entry to its list.
    std::string folder, gpsFile, externalFile, trace, timing;
    std::vector<uint8_t> sectionModules;
    std::vector<uint8_t> steeringModules;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // Each option takes a value, so an argument in last place cannot be complete. Testing this
        // first keeps every argv[++i] below in range.
        if (i + 1 >= argc)
            return iUsage();
        if (a == "--folder")
            folder = argv[++i];
        else if (a == "--gps")
            gpsFile = argv[++i];
        else if (a == "--external")
            externalFile = argv[++i];
        else if (a == "--trace")
            trace = argv[++i];
        else if (a == "--timing")
            timing = argv[++i];
        else if (a == "--section-module")
        {
            // atoi gives 0 for text that is not a number, and 0 fails the range test, so such
            // input ends in the usage text. What passes fits in a uint8_t.
            const int addr = std::atoi(argv[++i]);
            if (addr < 176 || addr > 191 || addr == 181)
                return iUsage();
            sectionModules.push_back(static_cast<uint8_t>(addr));
        }
        else if (a == "--steering-module")
        {
            const int addr = std::atoi(argv[++i]);
            if (addr != 208 && addr != 209)
                return iUsage();
            steeringModules.push_back(static_cast<uint8_t>(addr));
        }
        else
            return iUsage();
    }
    if (folder.empty())
        return iUsage();

    // Wait for the end signal synchronously, so it never interrupts the board's thread.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    // Threads inherit the signal mask of their creator, so this must run before the board and the
    // modules are built. A signal that arrives during start-up stays pending until sigwait takes
    // it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    try
    {
        BoardSim::CSimBoard board(folder, false);
        {
            // The board already exists, so its GPS state is changed under its mutex. The inner
            // block releases the lock before the log files are set up.
            std::lock_guard<std::mutex> lock(board.mutex());
            board.gps.m_strInternalFile = gpsFile;
            board.gps.m_strExternalFile = externalFile;
            // A recording without a sentence is only reported; the board still starts.
            if (!gpsFile.empty() && !board.gps.bReplay(gpsFile))
                std::cerr << "svboardd: no NMEA sentence in " << gpsFile << "\n";
        }
        // Both logs are opened before the modules are created, so a path that cannot be written
        // ends the program before it says it is ready.
        if (!timing.empty() && !board.bSetTimingLog(timing))
        {
            std::cerr << "svboardd: cannot write " << timing << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        if (!trace.empty() && !board.bSetCanTrace(trace))
        {
            std::cerr << "svboardd: cannot write " << trace << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        std::vector<std::unique_ptr<SimModules::CSimSectionModule>> modules;
        for (uint8_t addr : sectionModules)
            modules.push_back(std::make_unique<SimModules::CSimSectionModule>(board.folder(), addr));
        std::vector<std::unique_ptr<SimModules::CSimSteeringController>> steering;
        for (uint8_t addr : steeringModules)
        {
            SimModules::CSimSteeringController::SFaults faults;
            // The check on the command line lets only 208 and 209 through, so the value 1 here
            // belongs to 208.
            faults.moduleType = addr == 209 ? 3 : 1;
            steering.push_back(std::make_unique<SimModules::CSimSteeringController>(board.folder(), addr, faults));
        }
        // Printed once the board and all modules exist. endl flushes, so a program reading this
        // through a pipe can wait for the line.
        std::cout << "ready " << board.folder() << std::endl;
        int sig = 0;
        // Either signal ends the wait and the exit code is 0 for both. Leaving the block destroys
        // the steering controllers first, then the section modules, then the board whose folder
        // they were given.
        sigwait(&set, &sig);
    }
    catch (const std::exception& e)
    {
        std::cerr << "svboardd: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
