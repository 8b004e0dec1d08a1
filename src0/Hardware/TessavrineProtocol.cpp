/*
 * Packs 24 section bits into one outgoing status frame and merges each incoming status frame into
 * m_reported, the section state the base class holds.
 */
#include "Hardware/TessavrineProtocol.h"

namespace TessavrineProtocol
{
uint8_t messageKind(const uint8_t* data, int length)
{
    if (length < 1)
        return 255;
    return data[0] <= 2 ? data[0] : 255;
}

void Tessavrine::setSectionStatus(SwathManager::SectionsStatus status)
{
    BoomControlProtocol::RawPacket packet;
    packet.data[0] = kKindStatus;
    BoomControlProtocol::vPut24(packet, 1, status.getBits(0, 24));
    packet.length = 4;
    send(packet);
}

bool Tessavrine::bHandleSectionPacket(const BoomControlProtocol::RawPacket& packet)
{
    if (packet.data[0] != kKindStatus)
        return false;
    const uint32_t state = BoomControlProtocol::uiGet24(packet, 1);
    const uint32_t hold = BoomControlProtocol::uiGet24(packet, 4);
    // The final mask limits the result to 24 sections. With current 0101, hold 0001 and state
    // 0010, section 0 keeps its 1 and the result is 0011.
    const uint32_t current = m_reported.getBits(0, 32);
    // A hold bit keeps the section's last report.
    const uint32_t value = ((current & hold) | (state & ~hold)) & 0xFFFFFFu;
    m_reported = SwathManager::SectionsStatus(value);
    return true;
}
} // namespace TessavrineProtocol
