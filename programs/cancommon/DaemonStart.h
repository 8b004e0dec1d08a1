// The daemons' start: the common options, then leave the terminal unless told to stay.
#pragma once

#include <optional>

namespace DaemonStart
{
struct SOptions
{
    bool bQuiet = false;  // -q
    bool bDetach = true;  // cleared by -n
};

// Reads -q, -n and -h. pcUsage is what follows "Usage: <program> " on standard error for -h and
// for an unknown option. Returns the exit code when the program must end here (0 after -h, 1
// after an unknown option); nullopt to go on. Operands are ignored.
std::optional<int> oiParseOptions(int argc, char** argv, const char* pcUsage, SOptions& options);

// Prints "Detaching" when bAnnounce, then detaches keeping the working folder, with the standard
// streams on /dev/null. False, after the system's reason on standard error, when that failed.
bool bDetach(bool bAnnounce);
} // namespace DaemonStart
