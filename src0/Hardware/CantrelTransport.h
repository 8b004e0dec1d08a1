// The steering controller's packet layer.
#pragma once

#include "Hardware/PacketTransport.h"

namespace CantrelProtocol
{
using SRawPacket = PacketTransport::Packet;
using CTransport = PacketTransport::LookAhead<SRawPacket>;
} // namespace CantrelProtocol
