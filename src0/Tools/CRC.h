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
