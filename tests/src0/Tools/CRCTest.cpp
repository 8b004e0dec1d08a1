/*
 * Checks the bitwise CRC class, which takes its width, polynomial, start value, bit order and
 * final XOR as parameters. One table describes the ready-made presets and feeds both the
 * check-value test and the comparison with Python's crcmod, which adds parameter sets of its own.
 * All crcmod calls go into a single script, and its output lines are matched by position, so the
 * loops that write the script and those that read the answers must run in the same order. The last
 * tests feed single bits and try parameters the constructor must refuse.
 */
#include "Tools/CRC.h"

#include "PythonOracle.h"
#include "TestEnv.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Pairs a factory with the parameters its CRC should have. The check field is the CRC of the text
// "123456789".
struct SPreset
{
    std::unique_ptr<CRC> (*make)();
    const char* name;
    int width;
    std::uint32_t poly;
    std::uint32_t init;
    bool reflected;
    std::uint32_t finalXOR;
    std::uint32_t check;
};

// Polynomials are written without their top term, highest power first, even for reflected presets.
// A new row is picked up by the preset test, and by the crcmod test if its width is whole bytes.
const SPreset kPresets[] = {
    {&CRC::pclCRC32K, "CRC-32K", 32, 0x741B8CD7U, 0xFFFFFFFFU, true, 0xFFFFFFFFU, 0x2D3DD0AEU},
    {&CRC::pclCRC32, "CRC-32", 32, 0x04C11DB7U, 0xFFFFFFFFU, true, 0xFFFFFFFFU, 0xCBF43926U},
    {&CRC::pclCRC24, "CRC-24", 24, 0x5D6DCBU, 0xFFFFFFU, true, 0xFFFFFFU, 0x2F27EEU},
    {&CRC::pclCRC16, "CRC-16", 16, 0x8005U, 0x0000U, true, 0x0000U, 0xBB3DU},
    {&CRC::pclCRC16CCITT, "CRC-16-CCITT", 16, 0x1021U, 0xFFFFU, false, 0x0000U, 0x29B1U},
    {&CRC::pclCRC15CAN, "CRC-15-CAN", 15, 0x4599U, 0x7FFFU, true, 0x7FFFU, 0x18D0U},
    {&CRC::pclCRC8, "CRC-8", 8, 0xD5U, 0xFFU, true, 0xFFU, 0x80U},
};

std::uint32_t uiCrcOf(std::unique_ptr<CRC> (*make)(), const std::string& data)
{
    std::unique_ptr<CRC> crc(make());
    crc->vAddBytes(data.data(), static_cast<int>(data.size()));
    return crc->uiGetValue();
}

} // namespace

TEST(CRC, PresetsGiveTheirCheckValues)
{
    const char* digits = "123456789";
    for (const SPreset& p : kPresets)
    {
        std::unique_ptr<CRC> byString(p.make());
        EXPECT_STREQ(byString->name(), p.name);
        byString->vAddString(digits);
        EXPECT_EQ(byString->uiGetValue(), p.check) << p.name;

        // Splitting the message must not change the result, and the calls with length 0 and -3
        // must add nothing.
        std::unique_ptr<CRC> split(p.make());
        split->vAddBytes("1234", 4);
        split->vAddBytes("xyz", 0);
        split->vAddBytes("xyz", -3);
        split->vAddBytes("56789", 5);
        EXPECT_EQ(split->uiGetValue(), p.check) << p.name;
        // Reading the value does not end the message.
        split->vAddByte('0');
        EXPECT_EQ(split->uiGetValue(), uiCrcOf(p.make, "1234567890")) << p.name;

        std::unique_ptr<CRC> empty(p.make());
        // Without input the value is the start register, mirrored for reflected presets, XORed
        // with the final value. For CRC-32 all ones XOR all ones gives 0.
        const std::uint32_t reg = p.reflected ? empty->uiReflect(p.init) : p.init;
        EXPECT_EQ(empty->uiGetValue(), reg ^ p.finalXOR) << p.name;
    }
    std::unique_ptr<CRC> crc32(CRC::pclCRC32());
    EXPECT_EQ(crc32->uiGetValue(), 0U);
    std::unique_ptr<CRC> ccitt(CRC::pclCRC16CCITT());
    EXPECT_EQ(ccitt->uiGetValue(), 0xFFFFU);
    EXPECT_EQ(ccitt->uiReflect(0x0001U), 0x8000U);
    // Only the low 16 bits are mirrored: 0x2345 is 0010 0011 0100 0101, which read backwards is
    // 1010 0010 1100 0100, or 0xA2C4.
    EXPECT_EQ(ccitt->uiReflect(0x12345U), 0xA2C4U);
}

TEST(CRC, AgreesWithCrcmod)
{
    // crcmod takes widths of whole bytes, reflects input and output together, and wants the
    // initial register XORed with the final value.
    struct SParams
    {
        const char* name;
        int width;
        std::uint32_t poly, init;
        bool reflected;
        std::uint32_t finalXOR;
    };
    std::vector<SParams> params;
    // This leaves out the 15-bit preset, which crcmod cannot compute.
    for (const SPreset& p : kPresets)
        if (p.width % 8 == 0)
            params.push_back({p.name, p.width, p.poly, p.init, p.reflected, p.finalXOR});
    // These sets add start values with no symmetry and a final XOR that differs from the start
    // value, so that mixing up the two shows.
    params.push_back({"X", 8, 0x07U, 0x5AU, false, 0x33U});
    params.push_back({"X", 16, 0x8BB7U, 0x1234U, false, 0x0000U});
    params.push_back({"X", 24, 0x864CFBU, 0xB704CEU, false, 0x000000U});
    params.push_back({"X", 32, 0x1EDC6F41U, 0xFFFFFFFFU, true, 0xFFFFFFFFU});
    params.push_back({"X", 32, 0x814141ABU, 0x00000000U, false, 0x00000000U});
    // The length of 13 takes in the literal's own closing zero, so this message ends in two zero
    // bytes.
    const std::vector<std::string> messages = {"", "123456789", std::string("\x00\xff\x80\x01 binary\x00", 13),
                                               std::string(300, 'q')};

    std::string script = "import crcmod\n";
    for (const SParams& p : params)
    {
        for (const std::string& m : messages)
        {
            // The message travels as hex digits, so zero bytes and quotes cannot break the Python
            // source.
            std::string hex;
            char two[3];
            for (unsigned char c : m)
            {
                std::snprintf(two, sizeof two, "%02x", c);
                hex += two;
            }
            char head[200];
            // crcmod wants the top term included: width 8 with 0x07 becomes 0x107. The shift is
            // done in 64 bits because width 32 would overflow a 32-bit value. For the first added
            // set initCrc is 0x5A ^ 0x33 = 0x69.
            std::snprintf(head, sizeof head, "print(crcmod.mkCrcFun(0x%llx, initCrc=0x%x, rev=%s, xorOut=0x%x)",
                          (1ULL << p.width) | p.poly, p.init ^ p.finalXOR, p.reflected ? "True" : "False", p.finalXOR);
            script += std::string(head) + "(bytes.fromhex('" + hex + "')))\n";
        }
    }
    const std::vector<std::string> expected = PythonOracle::runScript(script).lines();
    // The count must match before the loops below index into the list. A script that failed to run
    // ends here too.
    ASSERT_EQ(expected.size(), params.size() * messages.size()) << "the crcmod oracle did not run";
    // Runs over the output lines and is advanced once per comparison, in the order in which the
    // script printed them.
    size_t i = 0;
    for (const SParams& p : params)
    {
        for (const std::string& m : messages)
        {
            CRC crc("oracle", p.width, p.poly, p.init, p.reflected, p.reflected, p.finalXOR);
            crc.vAddBytes(m.data(), static_cast<int>(m.size()));
            EXPECT_EQ(std::to_string(crc.uiGetValue()), expected[i++]) << p.name << " width " << p.width;
        }
    }
}

TEST(CRC, SingleBitsFeedTheRegister)
{
    // A byte is its eight bits, least significant first when input is reflected.
    std::unique_ptr<CRC> a(CRC::pclCRC16());
    std::unique_ptr<CRC> b(CRC::pclCRC16());
    // 0xA1 is 1010 0001, so the reflected CRC takes the bits 1, 0, 0, 0, 0, 1, 0, 1.
    a->vAddByte(0xA1);
    for (int i = 0; i < 8; ++i)
        b->vAddBit(((0xA1 >> i) & 1) != 0);
    EXPECT_EQ(a->uiGetValue(), b->uiGetValue());

    std::unique_ptr<CRC> c(CRC::pclCRC16CCITT());
    std::unique_ptr<CRC> d(CRC::pclCRC16CCITT());
    c->vAddByte(0xA1);
    // The CCITT preset is not reflected and takes the highest bit first: 1, 0, 1, 0, 0, 0, 0, 1.
    for (int i = 7; i >= 0; --i)
        d->vAddBit(((0xA1 >> i) & 1) != 0);
    EXPECT_EQ(c->uiGetValue(), d->uiGetValue());
}

TEST(CRCDeathTest, ConstructorChecksItsParameters)
{
    // The expected texts are regular expressions matched against the assertion message, which is
    // why the brackets in the next two are escaped.
    EXPECT_DEATH(CRC(nullptr, 8, 7, 0, false, false, 0), "m_name!=0");
    EXPECT_DEATH(CRC("w0", 0, 0, 0, false, false, 0), "\\(m_order>=1\\)&&\\(m_order<=32\\)");
    EXPECT_DEATH(CRC("w33", 33, 0, 0, false, false, 0), "\\(m_order>=1\\)&&\\(m_order<=32\\)");
    // 0x107 carries the top term, but the polynomial must fit the width, here 0xFF at most.
    EXPECT_DEATH(CRC("poly", 8, 0x107, 0, false, false, 0), "m_polynomial<=m_mask");
    EXPECT_DEATH(CRC("init", 8, 0x07, 0x100, false, false, 0), "m_init<=m_mask");
    // For width 15 the largest value is 0x7FFF, so 0x8000 is the first one too large.
    EXPECT_DEATH(CRC("xor", 15, 0x4599, 0, false, false, 0x8000), "m_finalXOR<=m_mask");
}
