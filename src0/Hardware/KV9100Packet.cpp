/*
 * Reads and writes multi-byte numbers in a packet in either byte order, and gives a transport a
 * one-packet look-ahead. isPacketAvailable stores what receivePacket brings in m_waiting, and
 * getPacket hands it out and frees the place. Offsets are not checked: two-byte reads need an
 * offset of at most 6, four-byte access at most 4.
 */
#include "Hardware/KV9100Packet.h"

namespace KV9100Protocol
{
Packet::Packet(unsigned identifier)
{
    data[0] = static_cast<std::uint8_t>(identifier & 0xFF);
    data[1] = static_cast<std::uint8_t>((identifier >> 8) & 0xFF);
}

unsigned Packet::u16Msb(int o) const
{
    return static_cast<unsigned>(data[o] << 8 | data[o + 1]);
}

std::uint32_t Packet::u32Msb(int o) const
{
    // Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<std::uint32_t>(data[o]) << 24 | static_cast<std::uint32_t>(data[o + 1]) << 16 |
           static_cast<std::uint32_t>(data[o + 2]) << 8 | data[o + 3];
}

unsigned Packet::u16Lsb(int o) const
{
    return static_cast<unsigned>(data[o] | data[o + 1] << 8);
}

std::uint32_t Packet::u32Lsb(int o) const
{
    return static_cast<std::uint32_t>(data[o]) | static_cast<std::uint32_t>(data[o + 1]) << 8 |
           static_cast<std::uint32_t>(data[o + 2]) << 16 | static_cast<std::uint32_t>(data[o + 3]) << 24;
}

void Packet::vPutU32Lsb(int o, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool Transport::isPacketAvailable(int timeoutMs)
{
    // A packet already waiting is kept and the time-out is not used; receiving again would
    // overwrite it.
    if (!m_bWaiting)
        m_bWaiting = receivePacket(m_waiting, timeoutMs);
    return m_bWaiting;
}

bool Transport::getPacket(Packet& packet, int timeoutMs)
{
    if (!isPacketAvailable(timeoutMs))
        return false;
    packet = m_waiting;
    m_bWaiting = false;
    return true;
}
} // namespace KV9100Protocol
