// UDP ports for daemons started by tests: one that is free now, and whether a given process has
// bound it (a free port may be handed to another test before the daemon binds it).
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace UdpPorts
{
// A port nobody holds at this moment; 0 when none could be had.
uint16_t freePort();
// Whether the process has a UDP socket bound to the port (from /proc/net/udp and its descriptors).
bool bHeldBy(pid_t pid, uint16_t port);
} // namespace UdpPorts
