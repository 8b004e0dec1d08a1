/*
 * Checks the table-driven CCRC32 in its two types, one that also takes in the message length as
 * the cksum program does and one that covers the bytes alone. Fixed values come first, then the
 * same set of messages is compared with the bitwise CRC class and with external programs run
 * through Python. Between them the messages cover the empty text, zero bytes, every byte value and
 * lengths that need one, two and three count bytes. Running the external comparison needs cksum
 * and crcmod on the machine.
 */
#include "Tools/CRC.h"

#include "PythonOracle.h"
#include "TestEnv.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CCRC32TestFile {

namespace
{
std::uint32_t ulOf(const std::string& s, CCRC32::ETypeOfCRC eType)
{
    return CCRC32::ulCompute(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(s.size()), eType);
}

// The unsigned char matters: a negative char would be widened to int and print as ffffff80, not
// 80. The buffer holds two digits and the closing zero.
std::string strHex(const std::string& s)
{
    std::string hex;
    char two[3];
    for (unsigned char c : s)
    {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    return hex;
}

// Lengths around the byte boundaries of the appended count, and bytes of every value.
std::vector<std::string> messages()
{
    // The explicit length 4 keeps the leading zero byte, which would otherwise end the text at
    // once. 255 is the last length that fits one count byte, 256 needs two and 70000 three.
    std::vector<std::string> m = {"",
                                  "123456789",
                                  "abc",
                                  std::string("\x00\xff\x80\x7f", 4),
                                  std::string(255, 'z'),
                                  std::string(256, '\x01'),
                                  std::string(70000, 'k')};
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    m.push_back(all);
    return m;
}
} // namespace

TEST(CCRC32, KnownValues)
{
    struct Case
    {
        std::string text;
        std::uint32_t cksum, crc32;
    };
    // Both types agree on the empty text: no bytes and no count are fed in, so the register stays
    // 0 and the final inversion gives all ones.
    const Case cases[] = {
        {"123456789", 0x377A6011U, 0x765E7680U},
        {"", 0xFFFFFFFFU, 0xFFFFFFFFU},
        {"abc", 0x48AA78A2U, 0xD3E8C673U},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ulOf(c.text, CCRC32::I_POSIX_CKSUM), c.cksum) << c.text;
        EXPECT_EQ(ulOf(c.text, CCRC32::I_POSIX_CRC32), c.crc32) << c.text;
    }
    // Entry 1 is the polynomial itself. Entry 2 is the polynomial shifted left by one, as no bit
    // falls out at the top.
    EXPECT_EQ(CCRC32::paulTable()[1], 0x04C11DB7U);
    EXPECT_EQ(CCRC32::paulTable()[2], 0x09823B6EU);
}

TEST(CCRC32, ReadingDoesNotEndTheMessage)
{
    for (CCRC32::ETypeOfCRC eType : {CCRC32::I_POSIX_CKSUM, CCRC32::I_POSIX_CRC32})
    {
        CCRC32 crc(eType);
        crc.vAddBytes(reinterpret_cast<const std::uint8_t*>("12345678"), 8);
        // A length of zero or below adds nothing, neither to the CRC nor to the byte count.
        crc.vAddBytes(reinterpret_cast<const std::uint8_t*>("xyz"), 0);
        crc.vAddBytes(reinterpret_cast<const std::uint8_t*>("xyz"), -2);
        const std::uint32_t first = crc.ulGetCRC();
        // The appended length and the final XOR must not change the running state. If they did,
        // the second reading and the result after '9' would both be wrong.
        EXPECT_EQ(crc.ulGetCRC(), first);
        crc.vAddByte('9');
        EXPECT_EQ(crc.ulGetCRC(), ulOf("123456789", eType));
        EXPECT_EQ(crc.ulGetLength(), 9U);
        crc.vReset();
        EXPECT_EQ(crc.ulGetCRC(), 0xFFFFFFFFU);
        EXPECT_EQ(crc.ulGetLength(), 0U);
    }
}

// The table-driven CRC against the bit-by-bit engine of the catalogue model (same polynomial, no
// reflection, initial 0, final XOR all ones).
TEST(CCRC32, AgreesWithTheBitwiseEngine)
{
    for (const std::string& m : messages())
    {
        CRC bitwise("CRC-32/POSIX", 32, 0x04C11DB7U, 0, false, false, 0xFFFFFFFFU);
        bitwise.vAddBytes(m.data(), static_cast<int>(m.size()));
        EXPECT_EQ(ulOf(m, CCRC32::I_POSIX_CRC32), bitwise.uiGetValue()) << m.size();
    }
}

// Type 0 against the cksum program itself, type 1 against crcmod; both oracles run in one script.
TEST(CCRC32, AgreesWithCksumAndCrcmod)
{
    const std::vector<std::string> ms = messages();
    std::vector<std::string> files;
    for (size_t i = 0; i < ms.size(); ++i)
    {
        files.push_back(TestEnv::root() + "/crc" + std::to_string(i));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the script opens it.
        std::ofstream(files.back(), std::ios::binary) << ms[i];
    }
    // cksum prints checksum, size and path, of which the first two are kept. With crcmod, an
    // initCrc equal to xorOut means a register that starts at 0, and the leading 1 of the
    // polynomial is its x^32 term.
    std::string script =
        "import crcmod, subprocess, sys\n"
        "f = crcmod.mkCrcFun(0x104C11DB7, initCrc=0xFFFFFFFF, rev=False, xorOut=0xFFFFFFFF)\n"
        "for path in sys.argv[1:]:\n"
        "    data = open(path, 'rb').read()\n"
        "    out = subprocess.run(['cksum', path], capture_output=True, text=True, check=True).stdout\n"
        "    print(out.split()[0], out.split()[1], f(data))\n";
    const PythonOracle::SResult r = PythonOracle::runScript(script, files);
    ASSERT_TRUE(r.bOk()) << r.text;
    const std::vector<std::string> lines = r.lines();
    // Lines are matched to messages by position, so a missing line has to stop the test here.
    ASSERT_EQ(lines.size(), ms.size());
    for (size_t i = 0; i < ms.size(); ++i)
    {
        const std::string expected = std::to_string(ulOf(ms[i], CCRC32::I_POSIX_CKSUM)) + " " +
                                     std::to_string(ms[i].size()) + " " +
                                     std::to_string(ulOf(ms[i], CCRC32::I_POSIX_CRC32));
        EXPECT_EQ(lines[i], expected) << strHex(ms[i].substr(0, 8)) << " length " << ms[i].size();
    }
}

TEST(CCRC32DeathTest, OnlyTheTwoTypes)
{
    // The cast makes a type that the enum does not name. No table belongs to it, and the
    // constructor stops.
    EXPECT_DEATH(CCRC32(static_cast<CCRC32::ETypeOfCRC>(2)), "paulCRCTable != nullptr");
}

}  // namespace CCRC32TestFile
