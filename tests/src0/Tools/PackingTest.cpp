/*
 * Checks packing and unpacking by format string against literal bytes and against Python's struct
 * module. mk turns a format and its values into a case with a Python expression and two closures,
 * one that packs and one that unpacks and compares. The expressions run as one script whose output
 * line i belongs to case i. Further tests cover byte layouts, bytes that must stay untouched, and
 * formats that stop at a bad token.
 */
#include "Tools/Packing.h"

#include "PythonOracle.h"
#include "TestEnv.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace PackingTestFile {

namespace
{
using Bytes = std::vector<std::uint8_t>;

std::string strHex(const Bytes& b)
{
    std::string s;
    // Room for two digits and the terminator. The leading zero is kept, so 7 becomes "07" and each
    // byte takes two characters.
    char two[3];
    for (std::uint8_t v : b)
    {
        std::snprintf(two, sizeof two, "%02x", v);
        s += two;
    }
    return s;
}

// A fixed-length byte field for the 's' code.
template <size_t N> struct SField
{
    char data[N];
    // memcmp compares the full N bytes, so zeros inside the field count and no terminator is
    // needed.
    bool operator==(const SField& o) const { return std::memcmp(data, o.data, N) == 0; }
};

template <typename T> auto packArg(const T& v)
{
    return v;
}
// A byte field is passed as a pointer to its data, while other values go through unchanged.
// unpackArg makes the same distinction for the destinations.
template <size_t N> const void* packArg(const SField<N>& v)
{
    return v.data;
}
template <typename T> T* unpackArg(T& v)
{
    return &v;
}
template <size_t N> void* unpackArg(SField<N>& v)
{
    return v.data;
}

std::string pyValue(std::uint8_t v)
{
    return std::to_string(v);
}
std::string pyValue(char v)
{
    char buf[16];
    // Python's 'c' code takes a bytes object of length 1. Without the cast a negative char would
    // be widened with its sign and print as more than two digits.
    std::snprintf(buf, sizeof buf, "b'\\x%02x'", static_cast<unsigned char>(v));
    return buf;
}
template <typename T> std::string pyValue(T v) requires std::is_integral_v<T>
{
    return std::to_string(v);
}
// Declared ahead because the float overload calls it before its definition. Widening a float to
// double is exact, so no digits are lost.
std::string pyValue(double v);
std::string pyValue(float v)
{
    return pyValue(static_cast<double>(v));
}
std::string pyValue(double v)
{
    // Hexadecimal floating text: exact, and keeps the sign of zero.
    char buf[64];
    std::snprintf(buf, sizeof buf, "float.fromhex('%a')", v);
    return buf;
}
template <size_t N> std::string pyValue(const SField<N>& v)
{
    // Hexadecimal text carries zeros, quotes and bytes above 127 into the script unchanged.
    Bytes b(v.data, v.data + N);
    return "bytes.fromhex('" + strHex(b) + "')";
}

struct SCase
{
    std::string format;
    std::string python; // an expression that gives the expected bytes
    std::function<bool(Bytes&)> pack;
    std::function<bool(const Bytes&)> roundTrip; // unpack, then compare with the packed values
};

// A case packs the values, and unpacking the bytes must give them back. The Python expression is
// struct.pack of the same format and values unless one is given.
template <typename... T> SCase mk(const char* format, std::string python, T... values)
{
    if (python.empty())
    {
        // Builds the call from the values: format "!H" with 0x1234 gives struct.pack('!H',4660).
        python = std::string("struct.pack('") + format + "'";
        ((python += "," + pyValue(values)), ...);
        python += ")";
    }
    SCase c;
    c.format = format;
    c.python = python;
    // The closures run after mk has returned, so they copy the values. Of the format only the
    // pointer is copied, so its text must outlive the case.
    c.pack = [=](Bytes& out)
    {
        // The format must be valid, since iSize returns -1 otherwise. The 0xEE filling makes a
        // byte that packing left out, padding included, show up in the comparison.
        out.assign(static_cast<size_t>(Packing::iSize(format)), 0xEE);
        return Packing::bPack(out.data(), format, packArg(values)...);
    };
    c.roundTrip = [=](const Bytes& in)
    {
        std::tuple<T...> got{};
        const bool ok =
            std::apply([&](auto&... v) { return Packing::bUnpack(in.data(), format, unpackArg(v)...); }, got);
        // 0.0 and -0.0 compare equal here, so the sign of zero is checked by the byte comparison
        // with Python.
        return ok && got == std::tuple<T...>(values...);
    };
    return c;
}

// 19 characters and the terminator fill the 20 bytes exactly.
const SField<20> kName20{"FIELD-NAME-20-BYTES"};
const SField<16> kName16{{'\x00', '\x01', 'a', 'b', 'c', '\xff', 'z', 'y', 'x', 'w', 'v', 'u', 't', 's', 'r', 'q'}};
const SField<8> kName8{{'C', 'A', 'N', '\x00', '\x80', '8', '9', 'Z'}};
} // namespace

TEST(Packing, SizesOfTheFormats)
{
    // Sizes have no alignment padding: "!LLLBB" is 3 * 4 + 2 = 14. Codes before the first byte
    // order mark count as nothing, so "L" is 0. Spaces may separate tokens, but not a count from
    // its code: ">3L 2h" is 16 and "!2 H" is -1.
    struct
    {
        const char* format;
        int size;
    } cases[] = {
        {"!hhdddd", 36}, {"!20s", 20}, {"!dddd", 32}, {"!dd", 16},    {"!d", 8},    {"!B", 1},   {"<cccccccc", 8},
        {"<xc", 2},      {"<xcc", 3},  {"<xccc", 4},  {"!LLLBB", 14}, {"<BHL", 7},  {"!8s", 8},  {"!L16sL", 24},
        {"!Lc", 5},      {"!L", 4},    {"!", 0},      {">3L 2h", 16}, {"!0s0L", 0}, {"<f!f", 8}, {" L", 0},
        {"L", 0},        {"", 0},      {"!2 H", -1},  {"!2", -1},     {"!0", -1},   {"!q", -1},  {"!H2!", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Packing::iSize(c.format), c.size) << '"' << c.format << '"';
}

TEST(Packing, EveryCodeAndByteOrderAgreesWithPythonStruct)
{
    const std::vector<SCase> cases = {
        mk("!hhdddd", "", std::int16_t(-2), std::int16_t(300), 1.5, -13.4, 1e300, 0.1),
        mk("<hhdddd", "", std::int16_t(-32768), std::int16_t(32767), -0.0, 2.5e-310, 6.02e23, -1.0),
        mk(">dddd", "", 3.141592653589793, -2.0, 1e-300, 12345.678),
        mk("!20s", "", kName20),
        mk("<20s", "", kName20),
        mk("!B", "", std::uint8_t(255)),
        mk("<BBB", "", std::uint8_t(0), std::uint8_t(128), std::uint8_t(7)),
        mk("<cccccccc", "", 'a', 'b', '\0', '\xff', 'Z', ' ', '\n', '~'),
        mk("<xc", "", 'Q'),
        mk("<xcc", "", 'Q', 'R'),
        mk("<xccc", "", 'Q', 'R', 'S'),
        mk("!LLLBB", "", std::uint32_t(0xDEADBEEF), std::uint32_t(0), std::uint32_t(4294967295U), std::uint8_t(1),
           std::uint8_t(200)),
        mk("<BHL", "", std::uint8_t(9), std::uint16_t(0xBEEF), std::uint32_t(0x01020304)),
        mk(">BHL", "", std::uint8_t(9), std::uint16_t(0xBEEF), std::uint32_t(0x01020304)),
        mk("!8s", "", kName8),
        mk("!L16sL", "", std::uint32_t(77), kName16, std::uint32_t(0x80000000U)),
        mk("<L16sL", "", std::uint32_t(77), kName16, std::uint32_t(0x80000000U)),
        mk("!Lc", "", std::uint32_t(65536), 'k'),
        mk("!l", "", std::int32_t(-2147483647 - 1)),
        mk("<l", "", std::int32_t(-5)),
        mk(">h", "", std::int16_t(-2)),
        mk("!H", "", std::uint16_t(0x1234)),
        mk("<H", "", std::uint16_t(0x1234)),
        mk("!f", "", 1.0f),
        mk("<ff", "", -13.4f, 3.0e38f),
        mk(">3f", "", 0.1f, -0.0f, 1.0e-40f),
        mk("!3x2H", "", std::uint16_t(1), std::uint16_t(65535)),
        mk("<4B 2h\t1d", "", std::uint8_t(1), std::uint8_t(2), std::uint8_t(3), std::uint8_t(4), std::int16_t(-1),
           std::int16_t(2), 0.5),
        // Byte order switched inside a format; Python allows a mark only at the start.
        mk("!H<H", "struct.pack('!H',1)+struct.pack('<H',1)", std::uint16_t(1), std::uint16_t(1)),
        mk("<Ld>Lf", "struct.pack('<Ld',5,-13.4)+struct.pack('>Lf',5,2.5)", std::uint32_t(5), -13.4, std::uint32_t(5),
           2.5f),
        // A count of 0 covers nothing and takes no argument (Python's 0s takes one).
        mk("!0s0LB0x", "struct.pack('!B',3)", std::uint8_t(3)),
    };

    std::string script = "import struct\n";
    for (const SCase& c : cases)
        script += "print((" + c.python + ").hex())\n";
    const std::vector<std::string> expected = PythonOracle::runScript(script).lines();
    // This has to stop the test when lines are missing, because the loop below indexes expected by
    // case number.
    ASSERT_EQ(expected.size(), cases.size()) << "the struct oracle did not run";
    for (size_t i = 0; i < cases.size(); ++i)
    {
        Bytes out;
        EXPECT_TRUE(cases[i].pack(out)) << cases[i].format;
        EXPECT_EQ(strHex(out), expected[i]) << cases[i].format;
        EXPECT_TRUE(cases[i].roundTrip(out)) << cases[i].format;
    }
}

TEST(Packing, ByteLayoutsOfTheRecordFields)
{
    ASSERT_TRUE(Packing::bSupportsDouble());
    std::uint8_t b[8] = {};
    ASSERT_TRUE(Packing::bPack(b, "!d", -13.4));
    EXPECT_EQ(strHex(Bytes(b, b + 8)), "c02acccccccccccd");
    ASSERT_TRUE(Packing::bPack(b, "<d", -13.4));
    EXPECT_EQ(strHex(Bytes(b, b + 8)), "cdcccccccccc2ac0");
    ASSERT_TRUE(Packing::bPack(b, "!fB", 1.0, 0x42));
    EXPECT_EQ(strHex(Bytes(b, b + 5)), "3f80000042");
    ASSERT_TRUE(Packing::bPack(b, "!L", -1));
    EXPECT_EQ(strHex(Bytes(b, b + 4)), "ffffffff");
    // The mark applies to the codes after it, so the same value 1 gives 0001 and then 0100.
    ASSERT_TRUE(Packing::bPack(b, "!H<H", 1, 1));
    EXPECT_EQ(strHex(Bytes(b, b + 4)), "00010100");
    // Only the low bits of a wider integer go out.
    ASSERT_TRUE(Packing::bPack(b, "<BH", 0x1FF, 0x12345));
    // 0x1FF keeps ff, and 0x12345 keeps 2345, written low byte first as 45 23.
    EXPECT_EQ(strHex(Bytes(b, b + 3)), "ff4523");

    // The same two bytes read as signed give -2 and as unsigned 65536 - 2 = 65534.
    const std::uint8_t minus2[2] = {0xFF, 0xFE};
    std::int16_t s = 0;
    std::uint16_t u = 0;
    ASSERT_TRUE(Packing::bUnpack(minus2, "!h", &s));
    ASSERT_TRUE(Packing::bUnpack(minus2, "!H", &u));
    EXPECT_EQ(s, -2);
    EXPECT_EQ(u, 65534);
}

TEST(Packing, FieldsAreCopiedExactlyWithoutTerminator)
{
    // Two bytes more than the field, so a terminator written behind it would overwrite the 0xEE
    // that is checked.
    std::uint8_t out[22];
    std::memset(out, 0xEE, sizeof out);
    // The zero inside the text must be copied like other bytes, so copying may not stop at it.
    const char src[] = "abc\0defghijklmnopqrstuvwxyz";
    ASSERT_TRUE(Packing::bPack(out, "!20s", src));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 20), std::string(src, 20));
    EXPECT_EQ(out[20], 0xEE);
    std::memset(out, 0xEE, sizeof out);
    // "0s" takes no argument, so 7 belongs to B: three zero bytes, 07, then an untouched byte.
    ASSERT_TRUE(Packing::bPack(out, "!0s3xB", 7));
    EXPECT_EQ(strHex(Bytes(out, out + 5)), "00000007ee");

    char name[4] = {'-', '-', '-', '-'};
    const std::uint8_t in[4] = {'x', 'y', 'z', 'w'};
    ASSERT_TRUE(Packing::bUnpack(in, "<3s", name));
    EXPECT_EQ(std::string(name, 4), "xyz-");
    char a = 0, c = 0;
    // The pad code skips 'x' and takes no pointer, so the first destination gets the second byte.
    ASSERT_TRUE(Packing::bUnpack(in, "<xcc", &a, &c));
    EXPECT_EQ(a, 'y');
    EXPECT_EQ(c, 'z');
}

TEST(Packing, InvalidCodesStopAtTheToken)
{
    std::uint8_t out[8];
    std::memset(out, 0xEE, sizeof out);
    // The space after the count makes the token invalid, but B before it has already been written.
    // A failed call can therefore leave part of the output filled.
    EXPECT_FALSE(Packing::bPack(out, "!B2 H", 1, 2, 3));
    EXPECT_EQ(strHex(Bytes(out, out + 3)), "01eeee");
    EXPECT_FALSE(Packing::bPack(out, "!H2", 1));
    EXPECT_FALSE(Packing::bPack(out, "!Hq", 1));
    // Without a mark the size is 0 even though the same token after a mark gives -1.
    EXPECT_EQ(Packing::iSize("2 H"), 0);

    const std::uint8_t in[4] = {1, 2, 3, 4};
    std::uint8_t first = 0, second = 0;
    EXPECT_FALSE(Packing::bUnpack(in, "!B2 B", &first, &second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // A format without a mark, or an empty one, makes unpacking return false, whereas packing
    // without a mark ends the process, as the death test shows.
    EXPECT_FALSE(Packing::bUnpack(in, "B", &first));
    EXPECT_FALSE(Packing::bUnpack(in, "!B9", &first));
    EXPECT_FALSE(Packing::bUnpack(in, "", &first));
}

TEST(PackingDeathTest, PackingWithoutByteOrderMarkIsAProgrammingError)
{
    std::uint8_t out[4];
    // The pattern expects the message to name the failed condition, the source file and the
    // function, in that order.
    EXPECT_DEATH(Packing::bPack(out, "H", 1), "bOkay.*Packing\\.cpp.*bPack");
}

}  // namespace PackingTestFile
