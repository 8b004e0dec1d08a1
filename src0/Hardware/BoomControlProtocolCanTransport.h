// The section modules' transport over CAN: a receive queue of 20; sends go to every section
// module.
#pragma once

#include "Hardware/BoomControlTransport.h"

// Priority 6, PF 0xEF, destination global, source the console (192).
class BoomControlProtocolCanTransport : public PacketTransport::CanQueue<0x18EFFFC0u, 20>
{
};
