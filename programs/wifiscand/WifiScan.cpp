/*
 * Keeps WiFi scans going by forking one worker after another. iMain reads the options, checks for
 * the supplicant through a short-lived child, detaches if wanted and stays in iSupervise, which
 * forks a worker, waits for its end and forks the next. The worker's routine reaches the
 * supplicant and the clock only through two interfaces, so it can run without either. Standard
 * output and error are flushed around each fork, since buffered text would otherwise be repeated
 * or lost.
 */
#include "WifiScan.h"

#include "Platform/WLanControl.h"
#include "Tools/UnixShims.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class CSupplicantScanner : public WifiScan::IScanner
{
public:
    void vScan() override { LibPlatform::WLan::scan(); }
    void vReassociate() override { LibPlatform::WLan::reassociate(); }
};

class CSleeper : public WifiScan::ISleeper
{
public:
    void vSleepSeconds(unsigned seconds) override { Shims::Sleep(seconds * 1000U); }
};

// A forked child must not write out what the parent still had buffered.
void vFlushAll()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

// Gives the raw wait status, to be decoded with WIFEXITED and WEXITSTATUS. A wait interrupted by a
// signal is taken up again; another error gives -1.
int iWait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

// The supplicant is asked from a child, so the supervisor holds no connection of its own and its
// workers each start afresh. -1 when the child could not be made.
int iCheckSupplicant()
{
    vFlushAll();
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        const bool present = LibPlatform::WLan::isPresent();
        // _exit writes out no buffers and runs no exit handlers, so the flush must be explicit.
        vFlushAll();
        ::_exit(present ? 0 : WifiScan::ExitNoSupplicant);
    }
    const int status = iWait(pid);
    // Only a normal exit with 0 counts as present; a child killed by a signal or a failed wait is
    // reported as no supplicant.
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : WifiScan::ExitNoSupplicant;
}

[[noreturn]] void vWorker(bool quiet)
{
    CSupplicantScanner scanner;
    CSleeper sleeper;
    const int rc = WifiScan::iRunWorker(scanner, sleeper, quiet, std::cout);
    vFlushAll();
    ::_exit(rc);
}

// Never returns but for a failed fork.
int iSupervise(bool quiet)
{
    CSleeper sleeper;
    for (;;)
    {
        vFlushAll();
        const pid_t pid = ::fork();
        if (pid < 0)
            return WifiScan::ExitForkFailed;
        if (pid == 0)
            vWorker(quiet);
        iWait(pid);
        // The pause also keeps workers that end at once from being forked in a tight loop.
        sleeper.vSleepSeconds(WifiScan::RESTART_DELAY_S);
    }
}
} // namespace

WifiScan::SOptions WifiScan::parseOptions(int argc, char** argv)
{
    SOptions o;
    ::opterr = 0;
    int c = 0;
    while ((c = ::getopt(argc, argv, "nhq")) != -1)
    {
        if (c == 'n')
            o.bDetach = false;
        else if (c == 'q')
            o.bQuiet = true;
        else if (c == 'h')
        {
            o.bHelp = true;
            return o;
        }
        else
        {
            o.bBadOption = true;
            return o;
        }
    }
    o.bOperands = ::optind < argc;
    return o;
}

void WifiScan::vPrintUsage(const char* program, std::ostream& out)
{
    out << "Usage: " << program << "                          \n"
        << "  This runs a background scan for access points.   \n"
        << "  Options-                                         \n"
        << "     -n    Don't detach                            \n"
        << "     -q    quiet (only valid when -n is used)      \n"
        << "\n";
}

int WifiScan::iRunWorker(IScanner& scanner, ISleeper& sleeper, bool quiet, std::ostream& out)
{
    scanner.vScan();
    sleeper.vSleepSeconds(SETTLE_S);
    scanner.vReassociate();
    sleeper.vSleepSeconds(SETTLE_S);
    // The budget counts only the sleeps of this loop. After 53 rounds 3600 - 53 * 67 = 49 is left,
    // so a 54th runs in full: 3618 s of sleep, plus the two settling pauses of 4 s before it.
    for (int budget = static_cast<int>(WORKER_BUDGET_S); budget > 0; budget -= static_cast<int>(SCAN_PERIOD_S))
    {
        if (!quiet)
            out << "Initiating scan..." << std::endl;
        scanner.vScan();
        if (!quiet)
            out << "Back from initiating scan." << std::endl;
        sleeper.vSleepSeconds(SCAN_PERIOD_S);
    }
    return ExitOkay;
}

int WifiScan::iMain(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "wifiscand";
    const SOptions o = parseOptions(argc, argv);
    if (o.bHelp)
    {
        vPrintUsage(program, std::cout);
        return ExitOkay;
    }
    if (o.bBadOption)
    {
        std::cerr << "Unrecognized option\n";
        vPrintUsage(program, std::cerr);
        return ExitBadOption;
    }
    if (o.bOperands)
    {
        std::cerr << "Error:  Too many arguments\n\n";
        vPrintUsage(program, std::cerr);
        return ExitOperands;
    }

    // Done before detaching, so the message and the exit code still reach the caller.
    const int check = iCheckSupplicant();
    if (check < 0)
        return ExitForkFailed;
    if (check != 0)
    {
        std::cerr << "Could not connect to supplicant.  Exiting." << std::endl;
        return ExitNoSupplicant;
    }
    if (o.bDetach)
    {
        // daemon forks and points the standard streams at /dev/null, so pending text has to go out
        // first.
        vFlushAll();
        if (::daemon(0, 0) != 0)
        {
            std::perror("detaching ctty");
            return ExitDetachFailed;
        }
    }
    return iSupervise(o.bQuietWorker());
}
