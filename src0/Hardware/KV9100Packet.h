// The serial rate controller's packet record and the transport interface under its protocol engine.
#pragma once

#include <cstdint>

namespace KV9100Protocol
{
struct Packet
{
    Packet() = default;
    // Identifier low byte first; the caller sets the length byte and the length.
    explicit Packet(unsigned identifier);

    std::uint8_t data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Meaningful bytes of data; -1 marks a one-byte error answer (the byte in data[1]).
    int length = 8;

    // Received values are most significant byte first, sent ones least significant first.
    unsigned u16Msb(int offset) const;
    std::uint32_t u32Msb(int offset) const;
    unsigned u16Lsb(int offset) const;
    std::uint32_t u32Lsb(int offset) const;
    void vPutU32Lsb(int offset, std::uint32_t v);
};

class Transport
{
public:
    virtual ~Transport() = default;
    virtual bool isPacketAvailable(int timeoutMs);
    virtual bool getPacket(Packet& packet, int timeoutMs);
    virtual void sendPacket(const Packet& packet) = 0;
    virtual bool receivePacket(Packet& packet, int timeoutMs) = 0;

private:
    bool m_bWaiting = false;
    Packet m_waiting;
};
} // namespace KV9100Protocol
