/*
 * Packs and splits bus identifiers and NAMEs with shifts and masks, so an oversized value is cut
 * instead of spilling into the next field. uiMakeId and stSplitId mirror each other, as do the two
 * NAME byte functions, so a layout change must touch both sides.
 */
#include "J1939.h"

#include "Tools/Packing.h"

uint32_t J1939::uiMakeId(uint8_t priority, uint32_t pgn, uint8_t destination, uint8_t source)
{
    pgn &= 0x1FFFF;
    // 0xEE00 sent to 255 becomes 0xEEFF, while 0xFEF1 has format byte 254 and keeps its low byte.
    if (((pgn >> 8) & 0xFF) < 240)
        pgn = (pgn & 0x1FF00) | destination;
    return (static_cast<uint32_t>(priority & 7) << 26) | (pgn << 8) | source;
}

J1939::SId J1939::stSplitId(uint32_t id)
{
    SId s;
    s.priority = static_cast<uint8_t>((id >> 26) & 7);
    s.pgn = (id >> 8) & 0x1FFFF;
    s.source = static_cast<uint8_t>(id & 0xFF);
    if (((s.pgn >> 8) & 0xFF) < 240)
    {
        // Read before the next line clears it; the cleared group then compares equal to constants
        // such as kPgnRequest.
        s.destination = static_cast<uint8_t>(s.pgn & 0xFF);
        s.pgn &= 0x1FF00;
    }
    return s;
}

uint64_t J1939::uiPackName(const SName& n)
{
    // Bit 48 stays zero: the function ends at bit 47 and the device class starts at 49.
    return (static_cast<uint64_t>(n.identity & 0x1FFFFF)) | (static_cast<uint64_t>(n.manufacturer & 0x7FF) << 21) |
           (static_cast<uint64_t>(n.ecuInstance & 7) << 32) | (static_cast<uint64_t>(n.functionInstance & 0x1F) << 35) |
           (static_cast<uint64_t>(n.function) << 40) | (static_cast<uint64_t>(n.deviceClass & 0x7F) << 49) |
           (static_cast<uint64_t>(n.deviceClassInstance & 0xF) << 56) |
           (static_cast<uint64_t>(n.industryGroup & 7) << 60) |
           (static_cast<uint64_t>(n.selfConfigurable ? 1 : 0) << 63);
}

void J1939::vNameToBytes(uint64_t name, uint8_t* pOut8)
{
    Packing::bPack(pOut8, "<LL", static_cast<uint32_t>(name), static_cast<uint32_t>(name >> 32));
}

uint64_t J1939::uiNameFromBytes(const uint8_t* pIn8)
{
    // Unsigned words: a NAME with its top bit set is the highest, not a negative number.
    uint32_t low = 0, high = 0;
    Packing::bUnpack(pIn8, "<LL", &low, &high);
    return (static_cast<uint64_t>(high) << 32) | low;
}
