// The section modules' packet layer: a packet of up to eight bytes, and a transport with a
// one-packet look-ahead so a codec can peek before it takes.
#pragma once

#include <array>
#include <cstdint>

namespace BoomControlProtocol
{
struct RawPacket
{
    // '0' fill: bytes past a short received frame read as the character '0'.
    std::array<uint8_t, 8> data{0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    // Bytes to transmit.
    int length = 8;
};

class Transport
{
public:
    virtual ~Transport() = default;

    // Peeks: a received packet stays pending until getPacket hands it out.
    virtual bool hasPacket(int waitMs);
    virtual bool getPacket(RawPacket& packet, int waitMs);
    virtual bool sendPacket(const RawPacket& packet, int waitMs) = 0;
    virtual bool receivePacket(RawPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    RawPacket m_pending;
};
} // namespace BoomControlProtocol
