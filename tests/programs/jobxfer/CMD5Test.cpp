// The MD5 digest against the standard's own test suite and against md5sum on raw files.
#include "CMD5.h"
#include "ProgramProcess.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
// One row pairs an input with its digest as 32 lowercase hex digits. The text is a C string, so
// its length ends at the first NUL.
struct SVector
{
    const char* text;
    const char* hex;
};

// RFC 1321, appendix A.5.
const SVector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Md5Suite : public ::testing::TestWithParam<SVector>
{
};
} // namespace

TEST_P(Md5Suite, WholeByteByByteAndInPieces)
{
    const std::string text = GetParam().text;
    EXPECT_EQ(CMD5(text).strHex(), GetParam().hex);

    CMD5 bytes;
    for (char c : text)
        bytes.vAddByte(static_cast<uint8_t>(c));
    EXPECT_EQ(bytes.strHex(), GetParam().hex);

    // Pieces that end at and across the 64-byte block edge.
    for (size_t cut : {1ul, 55ul, 56ul, 63ul, 64ul, 65ul})
    {
        // A new object for each cut, so that no bytes from the previous cut count towards this
        // one.
        CMD5 pieces;
        // The clamp lets short rows take part: "abc" with cut 55 feeds 3 bytes and then a piece of
        // length 0.
        const size_t first = std::min(cut, text.size());
        pieces.vUpdate(text.data(), first);
        pieces.vAddBytes(text.data() + first, static_cast<long>(text.size() - first));
        EXPECT_EQ(pieces.strHex(), GetParam().hex) << "cut " << cut;
    }

    CMD5 range(text.begin(), text.end());
    EXPECT_EQ(range.strHex(), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, Md5Suite, ::testing::ValuesIn(kSuite));

TEST(CMD5, ReadsTwiceComparesAndCopiesRawDigests)
{
    CMD5 abc("abc");
    // The copy keeps the first reading in memory of its own, so the second call is compared with
    // old bytes and not with itself.
    const std::vector<uint8_t> first(abc.pucDigest(), abc.pucDigest() + 16);
    EXPECT_EQ(std::vector<uint8_t>(abc.pucDigest(), abc.pucDigest() + 16), first);
    EXPECT_EQ(abc[0], 0x90);
    EXPECT_EQ(abc[15], 0x72);

    CMD5 wire = CMD5::fromDigest(first.data());
    EXPECT_TRUE(wire == abc);
    EXPECT_EQ(wire.strHex(), "900150983cd24fb0d6963f7d28e17f72");

    // Comparing finalizes an open digest; order is by unsigned bytes, first byte first.
    CMD5 empty;
    CMD5 a("a");          // 0c...
    // This pair would expose a signed comparison: as a signed char 0x90 is -112, which would put
    // abc before a.
    EXPECT_TRUE(a < abc); // 0x0c < 0x90
    EXPECT_FALSE(abc < a);
    EXPECT_TRUE(abc < empty); // 0x90 < 0xd4
    EXPECT_FALSE(empty < a);
    EXPECT_FALSE(abc == a);

    CMD5 reused("abc");
    // The "abc" already fed must leave no trace, so the result is the digest of "a" alone.
    reused.vReset();
    reused.vAddBytes("a", 1);
    EXPECT_EQ(reused.strHex(), "0cc175b9c0f1b6a831c399e269772661");
    // Nothing fed for a length of zero or less.
    CMD5 none;
    none.vAddBytes("abc", 0);
    none.vAddBytes("abc", -3);
    EXPECT_EQ(none.strHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(CMD5, DumpShowsTheWorkingState)
{
    const std::string dump = CMD5().strDump();
    EXPECT_EQ(dump.substr(0, 36), "67452301:efcdab89:98badcfe:10325476:");
    // Each of the six words takes 8 hex digits and a separator, each of the 64 bytes 2 digits and
    // a separator: 54 + 192 = 246 characters.
    EXPECT_EQ(dump.size(), 6u * 9 + 64u * 3);
}

TEST(CMD5DeathTest, FeedingAFinishedDigestOrIndexingOutsideStops)
{
    // The statement runs in a child process whose stderr must match the pattern, so rewording the
    // checked condition fails this test even if the program still stops.
    EXPECT_DEATH(
        {
            CMD5 d("x");
            d.vFinalize();
            d.vAddByte(1);
        },
        "m_bNeedFinalize");
    EXPECT_DEATH(
        {
            CMD5 d;
            (void)d[16];
        },
        "iIndex < 16");
    EXPECT_DEATH(
        {
            CMD5 d;
            (void)d[-1];
        },
        "iIndex >= 0");
}

TEST(CMD5, MatchesMd5sumOnRawFilesFullOfWhitespace)
{
    // The fixed seed gives the same files on every run.
    std::mt19937 rng(7);
    const uint8_t blanks[] = {' ', '\t', '\n', '\r', '\v', '\f', 0};
    // Padding needs 9 bytes, so 55 still fits one block, 56 spills into a second, and 119 is 64 +
    // 55.
    for (size_t size : {0ul, 1ul, 55ul, 56ul, 64ul, 119ul, 4096ul, 100003ul})
    {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() % 3 == 0 ? blanks[rng() % sizeof blanks] : rng() % 256);
        const std::string path = TestEnv::root() + "/raw" + std::to_string(size);
        // The temporary stream closes at the semicolon, so the file is complete before md5sum
        // opens it.
        std::ofstream(path, std::ios::binary) << bytes;

        const auto md5sum = ProgramProcess::run("/usr/bin/md5sum", {path});
        ASSERT_EQ(md5sum.iExit, 0);
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator hands over raw bytes; istream_iterator<char> would skip the
        // whitespace this test is about.
        CMD5 fromFile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(fromFile.strHex(), md5sum.out.substr(0, 32)) << size;
    }
}
