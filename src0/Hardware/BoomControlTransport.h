// The section modules' packet layer.
#pragma once

#include "Hardware/PacketTransport.h"

namespace BoomControlProtocol
{
using RawPacket = PacketTransport::Packet;
using Transport = PacketTransport::LookAhead<RawPacket>;
} // namespace BoomControlProtocol
