// The address-claim daemon's entry: options, detach, then claims and answers for ever.
#pragma once

namespace AddrClaim
{
int iRun(int argc, char** argv);
} // namespace AddrClaim
