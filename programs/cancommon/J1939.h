// Identifiers and NAMEs of the tractor bus (ISO 11783 / J1939): priority in bits 26-28, the
// parameter group in bits 8-24, the source address in bits 0-7; a group whose PDU format byte is
// below 240 carries its destination in its low byte.
#pragma once

#include <cstdint>

namespace J1939
{
constexpr uint8_t kGlobal = 255;      // destination: every node
constexpr uint8_t kNullAddress = 254; // source of a node that holds no address
constexpr uint32_t kPgnRequest = 0xEA00;
constexpr uint32_t kPgnAddressClaimed = 0xEE00;
constexpr uint32_t kPgnProprietaryA = 0xEF00;

struct SId
{
    uint8_t priority = 0;
    uint32_t pgn = 0; // destination byte cleared for PDU1 groups
    uint8_t destination = kGlobal;
    uint8_t source = 0;
};

// The 29-bit identifier; the destination is used only for PDU1 groups.
uint32_t uiMakeId(uint8_t priority, uint32_t pgn, uint8_t destination, uint8_t source);
SId stSplitId(uint32_t id);

// The fields of a NAME; every value is cut to its field's width.
struct SName
{
    uint32_t identity = 0;           // 21 bits
    uint16_t manufacturer = 0;       // 11 bits
    uint8_t ecuInstance = 0;         // 3 bits
    uint8_t functionInstance = 0;    // 5 bits
    uint8_t function = 0;            // 8 bits
    uint8_t deviceClass = 0;         // 7 bits
    uint8_t deviceClassInstance = 0; // 4 bits
    uint8_t industryGroup = 0;       // 3 bits
    bool selfConfigurable = false;
};

// NAMEs order as unsigned 64-bit numbers: the lower one has the higher priority.
uint64_t uiPackName(const SName& name);
// On the wire: the low 32-bit word first, each word little-endian.
void vNameToBytes(uint64_t name, uint8_t* pOut8);
uint64_t uiNameFromBytes(const uint8_t* pIn8);
} // namespace J1939
