// A cyclic redundancy check in the usual catalogue model (width, polynomial, initial register,
// reflected input and output, final XOR), computed bit by bit without a table.
#pragma once

#include <cstdint>
#include <memory>

class CRC
{
public:
    CRC(const char* name, int order, std::uint32_t polynomial, std::uint32_t init, bool reflectInput,
        bool reflectOutput, std::uint32_t finalXOR);
    virtual ~CRC() = default;

    // Ready engines of the catalogue.
    static std::unique_ptr<CRC> pclCRC32K();
    static std::unique_ptr<CRC> pclCRC32();
    static std::unique_ptr<CRC> pclCRC24();
    static std::unique_ptr<CRC> pclCRC16();
    static std::unique_ptr<CRC> pclCRC16CCITT();
    static std::unique_ptr<CRC> pclCRC15CAN();
    static std::unique_ptr<CRC> pclCRC8();

    void vAddBit(bool bit);
    void vAddByte(std::uint8_t byte);
    void vAddBytes(const void* data, int length);
    // Up to the terminating zero, which is not included.
    void vAddString(const char* text);
    // The checksum so far; more data may follow.
    std::uint32_t uiGetValue() const;
    // The lowest width bits of value in reverse order.
    std::uint32_t uiReflect(std::uint32_t value) const;

    const char* name() const { return m_name; }

private:
    const char* m_name;
    int m_order;
    std::uint32_t m_highBit;
    std::uint32_t m_mask;
    std::uint32_t m_polynomial;
    std::uint32_t m_init;
    bool m_bReflectInput;
    bool m_bReflectOutput;
    std::uint32_t m_finalXOR;
    std::uint32_t m_register;
};

// The 32-bit CRC of the POSIX cksum utility, table-driven and most significant bit first
// (polynomial 0x04C11DB7, register starting at 0, result inverted). I_POSIX_CKSUM appends the byte
// count as cksum does; I_POSIX_CRC32 leaves it out (the catalogue's CRC-32/POSIX).
class CCRC32
{
public:
    enum ETypeOfCRC
    {
        I_POSIX_CKSUM = 0,
        I_POSIX_CRC32 = 1
    };

    explicit CCRC32(ETypeOfCRC eType);

    void vReset();
    void vAddByte(std::uint8_t byte);
    // Nothing for a count at or below 0.
    void vAddBytes(const std::uint8_t* data, int count);
    // Everything added since the reset; the state is kept, so more bytes may follow.
    std::uint32_t ulGetCRC() const;
    std::uint32_t ulGetLength() const { return ulLength; }

    static std::uint32_t ulCompute(const std::uint8_t* data, int count, ETypeOfCRC eType);
    // The byte table shared by both types.
    static const std::uint32_t* paulTable();

private:
    std::uint32_t ulCRC = 0;
    std::uint32_t ulLength = 0;
    ETypeOfCRC eCRCType;
    const std::uint32_t* paulCRCTable = nullptr;
};
