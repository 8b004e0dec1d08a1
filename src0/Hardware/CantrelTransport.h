// The steering controller's packet layer: a packet of up to eight bytes, and a transport with a
// one-packet look-ahead so the engine can peek before it takes.
#pragma once

#include <array>
#include <cstdint>

namespace CantrelProtocol
{
struct SRawPacket
{
    // '0' fill: bytes past a short received frame read as the character '0'.
    std::array<uint8_t, 8> data{0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    // Bytes to transmit.
    int length = 8;
};

class CTransport
{
public:
    virtual ~CTransport() = default;

    // Peeks: a received packet stays pending until getPacket hands it out.
    virtual bool hasPacket(int waitMs);
    virtual bool getPacket(SRawPacket& packet, int waitMs);
    virtual bool sendPacket(const SRawPacket& packet, int waitMs) = 0;
    virtual bool receivePacket(SRawPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    SRawPacket m_pending;
};
} // namespace CantrelProtocol
