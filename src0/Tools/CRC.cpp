/*
 * Computes checksums with two separate engines. CRC shifts data through its register one bit at a
 * time for a width of 1 to 32 bits, and applies output reflection, final XOR and mask only when
 * the value is read. It has no reset, so a new message needs a new object. CCRC32 takes a byte per
 * step from a table built at compile time, and counts the bytes because one of its types adds the
 * length to the checksum.
 */
#include "Tools/CRC.h"

#include "Tools/SvAssert.h"

#include <array>

CRC::CRC(const char* name, int order, std::uint32_t polynomial, std::uint32_t init, bool reflectInput,
         bool reflectOutput, std::uint32_t finalXOR)
    : m_name(name), m_order(order), m_highBit(0), m_mask(0), m_polynomial(polynomial), m_init(init),
      m_bReflectInput(reflectInput), m_bReflectOutput(reflectOutput), m_finalXOR(finalXOR), m_register(init)
{
    // clang-format off
    SV_ASSERT(m_name!=0);
    SV_ASSERT((m_order>=1)&&(m_order<=32));
    m_highBit = 1U << (m_order - 1);
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Order 15 gives 0x8000 -
    // 1 = 0x7FFF.
    m_mask = m_order == 32 ? 0xFFFFFFFFU : (1U << m_order) - 1U;
    SV_ASSERT(m_highBit>0x00U);
    SV_ASSERT(m_polynomial<=m_mask);
    SV_ASSERT(m_init<=m_mask);
    SV_ASSERT(m_finalXOR<=m_mask);
    // clang-format on
}

std::unique_ptr<CRC> CRC::pclCRC32K()
{
    return std::make_unique<CRC>("CRC-32K", 32, 0x741B8CD7U, 0xFFFFFFFFU, true, true, 0xFFFFFFFFU);
}

std::unique_ptr<CRC> CRC::pclCRC32()
{
    return std::make_unique<CRC>("CRC-32", 32, 0x04C11DB7U, 0xFFFFFFFFU, true, true, 0xFFFFFFFFU);
}

std::unique_ptr<CRC> CRC::pclCRC24()
{
    return std::make_unique<CRC>("CRC-24", 24, 0x5D6DCBU, 0xFFFFFFU, true, true, 0xFFFFFFU);
}

// Starting from 0 with no final XOR, a message of zero bytes alone gives 0 whatever its length.
std::unique_ptr<CRC> CRC::pclCRC16()
{
    return std::make_unique<CRC>("CRC-16", 16, 0x8005U, 0x0000U, true, true, 0x0000U);
}

std::unique_ptr<CRC> CRC::pclCRC16CCITT()
{
    return std::make_unique<CRC>("CRC-16-CCITT", 16, 0x1021U, 0xFFFFU, false, false, 0x0000U);
}

std::unique_ptr<CRC> CRC::pclCRC15CAN()
{
    return std::make_unique<CRC>("CRC-15-CAN", 15, 0x4599U, 0x7FFFU, true, true, 0x7FFFU);
}

std::unique_ptr<CRC> CRC::pclCRC8()
{
    return std::make_unique<CRC>("CRC-8", 8, 0xD5U, 0xFFU, true, true, 0xFFU);
}

// The top bit must be taken before the shift moves it out. Bits above the width stay in the
// register but are not tested again, and uiGetValue drops them. With CRC-8, register 0xFF and a 0
// bit give 0x1FE ^ 0xD5 = 0x12B, of which 0x2B counts.
void CRC::vAddBit(bool bit)
{
    const std::uint32_t t = m_register & m_highBit;
    m_register <<= 1;
    if (bit != (t != 0))
        m_register ^= m_polynomial;
}

void CRC::vAddByte(std::uint8_t byte)
{
    for (int i = 0; i < 8; ++i)
    {
        // Reflected input sends the lowest bit first: 0x01 then feeds its 1 bit first instead of
        // last.
        const int bit = m_bReflectInput ? i : 7 - i;
        vAddBit(((byte >> bit) & 1U) != 0);
    }
}

void CRC::vAddBytes(const void* data, int length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (int i = 0; i < length; ++i)
        vAddByte(p[i]);
}

void CRC::vAddString(const char* text)
{
    while (*text)
        vAddByte(static_cast<std::uint8_t>(*text++));
}

std::uint32_t CRC::uiGetValue() const
{
    const std::uint32_t reg = m_bReflectOutput ? uiReflect(m_register) : m_register;
    return (reg ^ m_finalXOR) & m_mask;
}

// Bits above the width are ignored; for order 15, 0x0001 becomes 0x4000.
std::uint32_t CRC::uiReflect(std::uint32_t value) const
{
    std::uint32_t r = 0;
    for (int i = 0; i < m_order; ++i)
    {
        if ((value >> i) & 1U)
            r |= 1U << (m_order - 1 - i);
    }
    return r;
}

namespace
{
// Built at compile time from the polynomial, so no table of magic numbers to mistype.
constexpr std::array<std::uint32_t, 256> kCksumTable = []
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        // Each entry is the effect of eight bit steps on a top byte of i. For i = 1 the bit
        // reaches the top after seven shifts and the eighth replaces it with the polynomial; for i
        // = 2 that happens one step sooner, so the polynomial is doubled once more.
        std::uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000U) ? (c << 1) ^ 0x04C11DB7U : c << 1;
        table[i] = c;
    }
    return table;
}();

static_assert(kCksumTable[1] == 0x04C11DB7U && kCksumTable[2] == 0x09823B6EU);

std::uint32_t update(std::uint8_t byte, std::uint32_t crc, const std::uint32_t* table)
{
    SV_ASSERT(table != nullptr);
    // The top byte of the register, combined with the input, picks the entry that stands for eight
    // single shifts.
    return table[(byte ^ (crc >> 24)) & 0xFFU] ^ (crc << 8);
}
} // namespace

const std::uint32_t* CCRC32::paulTable()
{
    return kCksumTable.data();
}

CCRC32::CCRC32(ETypeOfCRC eType) : eCRCType(eType)
{
    // An eType outside the two enumerators leaves the table null, and the assertion below catches
    // it.
    if (eType == I_POSIX_CKSUM || eType == I_POSIX_CRC32)
        paulCRCTable = kCksumTable.data();
    SV_ASSERT(paulCRCTable != nullptr);
    vReset();
}

void CCRC32::vReset()
{
    SV_ASSERT(paulCRCTable != nullptr);
    ulCRC = 0;
    ulLength = 0;
}

void CCRC32::vAddByte(std::uint8_t byte)
{
    SV_ASSERT(paulCRCTable != nullptr);
    ulCRC = update(byte, ulCRC, paulCRCTable);
    ++ulLength;
}

void CCRC32::vAddBytes(const std::uint8_t* data, int count)
{
    for (int i = 0; i < count; ++i)
        vAddByte(data[i]);
}

std::uint32_t CCRC32::ulGetCRC() const
{
    std::uint32_t c = ulCRC;
    // A length of 300 (0x12C) feeds 0x2C, then 0x01. A length of 0 feeds nothing, so empty input
    // gives 0xFFFFFFFF for both types.
    if (eCRCType == I_POSIX_CKSUM)
    {
        // The length in as few bytes as it needs, least significant first.
        for (std::uint32_t n = ulLength; n != 0; n >>= 8)
            c = update(static_cast<std::uint8_t>(n & 0xFFU), c, paulCRCTable);
    }
    return ~c;
}

std::uint32_t CCRC32::ulCompute(const std::uint8_t* data, int count, ETypeOfCRC eType)
{
    CCRC32 crc(eType);
    crc.vAddBytes(data, count);
    return crc.ulGetCRC();
}
