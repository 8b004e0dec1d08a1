// The WiFi scan daemon: a supervisor process that runs one scanning worker at a time and starts a
// new one when the last has ended (each lives about an hour). Only the supplicant is talked to.
#pragma once

#include <ostream>

namespace WifiScan
{
enum EExit : int
{
    ExitOkay = 0,
    ExitForkFailed = 1,
    ExitBadOption = 2,
    ExitOperands = 3,
    ExitNoSupplicant = 4,
    ExitDetachFailed = 5,
};

struct SOptions
{
    bool bDetach = true;
    bool bQuiet = false; // as given; it counts only without detaching
    bool bHelp = false;
    bool bBadOption = false;
    bool bOperands = false;

    bool bQuietWorker() const { return bQuiet && !bDetach; }
};

// getopt with "nhq" and its own messages off; stops at "-h" or the first unknown option.
SOptions parseOptions(int argc, char** argv);
void vPrintUsage(const char* program, std::ostream& out);

// What a worker asks of the supplicant.
class IScanner
{
public:
    virtual ~IScanner() = default;
    virtual void vScan() = 0;
    virtual void vReassociate() = 0;
};

class ISleeper
{
public:
    virtual ~ISleeper() = default;
    virtual void vSleepSeconds(unsigned seconds) = 0;
};

// One worker's life: a scan and a reassociation, then a scan every 67 s for an hour.
inline constexpr unsigned WORKER_BUDGET_S = 3600;
inline constexpr unsigned SCAN_PERIOD_S = 67;
inline constexpr unsigned SETTLE_S = 4;
inline constexpr unsigned RESTART_DELAY_S = 1;
int iRunWorker(IScanner& scanner, ISleeper& sleeper, bool quiet, std::ostream& out);

// The whole program.
int iMain(int argc, char** argv);
} // namespace WifiScan
