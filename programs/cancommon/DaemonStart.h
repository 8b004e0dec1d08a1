// The daemons' start: leave the terminal unless told to stay.
#pragma once

namespace DaemonStart
{
// Prints "Detaching" when bAnnounce, then detaches keeping the working folder, with the standard
// streams on /dev/null. False, after the system's reason on standard error, when that failed.
bool bDetach(bool bAnnounce);
} // namespace DaemonStart
