/*
 * Splits a section status into six numbered packets of 24 sections for sending, and merges each
 * status packet that comes back into m_reported. Both directions use the same layout of kind,
 * block number and 24 state bits; a received packet adds 24 hold bits. messageKind sorts raw bytes
 * by the first one and gives 255 for empty input or an unlisted kind.
 */
#include "Hardware/DynamicSdmProtocol.h"

namespace DynamicSdmProtocol
{
uint8_t messageKind(const uint8_t* data, int length)
{
    if (length < 1)
        return 255;
    const uint8_t k = data[0];
    return (k == 1 || k == 2 || k == kKindStatus) ? k : 255;
}

void DynamicSdm::setSectionStatus(SwathManager::SectionsStatus status)
{
    for (int block = 0; block < kBlocks; ++block)
    {
        BoomControlProtocol::RawPacket packet;
        packet.data[0] = kKindStatus;
        packet.data[1] = static_cast<uint8_t>(block);
        BoomControlProtocol::vPut24(packet, 2, status.getBits(static_cast<unsigned>(block * kBlockSections), 24));
        packet.length = 5;
        send(packet);
    }
}

bool DynamicSdm::bHandleSectionPacket(const BoomControlProtocol::RawPacket& packet)
{
    if (packet.data[0] != kKindStatus)
        return false;
    const int first = packet.data[1] * kBlockSections;
    const uint32_t state = BoomControlProtocol::uiGet24(packet, 2);
    const uint32_t hold = BoomControlProtocol::uiGet24(packet, 5);
    SwathManager::SectionsStatus status = m_reported;
    for (int j = 0; j < kBlockSections; ++j)
    {
        // Block 5 covers sections 120 to 143; block 6 would start at 144, so the loop ends before
        // it writes a bit.
        const int n = first + j;
        if (n >= kMaxSections)
            break;
        // A set hold bit keeps the state the section already had in m_reported.
        if (((hold >> j) & 1u) == 0)
            status.setBit(static_cast<unsigned>(n), ((state >> j) & 1u) != 0);
    }
    m_reported = status;
    return true;
}
} // namespace DynamicSdmProtocol
