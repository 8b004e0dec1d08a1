// The input/output module's packet layer: the shared look-ahead transport, and its CAN form with a
// receive queue of 20 that sends to the module.
#pragma once

#include "Hardware/PacketTransport.h"

namespace VorraProtocol
{
using RawPacket = PacketTransport::Packet;
using Transport = PacketTransport::LookAhead<RawPacket>;
} // namespace VorraProtocol

// Priority 6, PF 0xEF, destination the module (162), source the console (192).
class VorraCanTransport : public PacketTransport::CanQueue<0x18EFA2C0u, 20>
{
};
