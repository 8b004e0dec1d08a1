#include "Tools/CRC.h"

#include "Tools/SvAssert.h"

CRC::CRC(const char* name, int order, std::uint32_t polynomial, std::uint32_t init, bool reflectInput,
         bool reflectOutput, std::uint32_t finalXOR)
    : m_name(name), m_order(order), m_highBit(0), m_mask(0), m_polynomial(polynomial), m_init(init),
      m_bReflectInput(reflectInput), m_bReflectOutput(reflectOutput), m_finalXOR(finalXOR), m_register(init)
{
    // clang-format off
    SV_ASSERT(m_name!=0);
    SV_ASSERT((m_order>=1)&&(m_order<=32));
    m_highBit = 1U << (m_order - 1);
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
