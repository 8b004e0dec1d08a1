// The video selector's packet layer: the shared look-ahead transport, and its CAN form with a
// receive queue of 20 that sends to the selector.
#pragma once

#include "Hardware/PacketTransport.h"

namespace VideoSelectorProtocol
{
using SRawPacket = PacketTransport::Packet;
using CTransport = PacketTransport::LookAhead<SRawPacket>;
} // namespace VideoSelectorProtocol

// Priority 6, PF 0xEF, destination the selector (181), source the console (192).
class CVideoSelectorCanTransport : public PacketTransport::CanQueue<0x18EFB5C0u, 20>
{
};
