// The tar reader on archives GNU tar wrote, on hand-made headers, and on broken input.
#include "ProgramProcess.h"
#include "SimpleTarFile.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace SimpleTarTestFile {

using SimpleTar::Reader;

namespace
{
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The standard fixes the output of mt19937 for a given seed, so the same size and seed give the
// same bytes on each run. All byte values can occur, zero included, so a reader that treated data
// as text would be caught.
std::string content(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % 256);
    return s;
}

// Every member of the archive with its data; reading stops at the first result other than OK.
struct SRead
{
    std::vector<std::pair<Reader::SHeader, std::string>> members;
    // The result that ended the reading. It is still OK only when the loop in readAll ran out of
    // rounds.
    int last = 0;
};

// With bReadData false the member data is left unread and stored as an empty string, so the next
// eNext has to get past it by itself.
SRead readAll(Reader& reader, bool bReadData = true)
{
    SRead r;
    // The bound keeps a reader that never reports an end from hanging the test. In that case last
    // stays OK, which the callers' checks on last reject.
    for (int guard = 0; guard < 10000; ++guard)
    {
        r.last = reader.eNext();
        if (r.last != SimpleTar::OK)
            break;
        std::string data;
        if (bReadData)
            for (auto it = reader.begin(); it != reader.end(); ++it)
                data += static_cast<char>(*it);
        r.members.emplace_back(reader.header(), data);
    }
    return r;
}

Reader readerOf(const std::vector<uint8_t>& bytes)
{
    return Reader(std::make_unique<Reader::MemoryInput>(bytes));
}

// One header block with a name, octal size and a magic field.
std::vector<uint8_t> header(const std::string& name, long size, const char* magic, size_t magicLen)
{
    // Zero filling supplies the terminators and leaves the checksum field empty, so tests that
    // read these blocks expect headers to be accepted without a valid checksum.
    std::vector<uint8_t> b(512, 0);
    // A name of 100 bytes fills the field and has no terminator; anything longer is cut there.
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), 100));
    std::snprintf(reinterpret_cast<char*>(b.data() + 100), 8, "%07o", 0644);
    std::snprintf(reinterpret_cast<char*>(b.data() + 108), 8, "%07o", 1000);
    std::snprintf(reinterpret_cast<char*>(b.data() + 116), 8, "%07o", 100);
    // Eleven octal digits and the terminator fill the 12 bytes exactly: 513 becomes 00000001001.
    std::snprintf(reinterpret_cast<char*>(b.data() + 124), 12, "%011lo", size);
    // The caller's length decides whether the terminator is copied: "ustar" with 6 includes it,
    // "ustar" and one space with 6 does not.
    std::memcpy(b.data() + 257, magic, magicLen);
    return b;
}

class GnuTarArchives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = TestEnv::root() + "/tree";
        std::filesystem::create_directories(m_dir + "/sub/deeper");
        // Sizes around the block edges; 100-character names fill the name field.
        m_files = {{"empty", ""},
                   {"one", content(1, 1)},
                   {"sub/block", content(512, 2)},
                   {"sub/block1", content(513, 3)},
                   {"sub/deeper/big", content(5000, 4)},
                   {"sub/" + std::string(96, 'n'), content(700, 5)}};
        for (const auto& [name, data] : m_files)
            std::ofstream(m_dir + "/" + name, std::ios::binary) << data;
    }

    // Packs the tree with the system's tar and returns the archive's path. Each call overwrites
    // the same a.tar, so be done with one reader before calling again.
    std::string tar(const std::vector<std::string>& options)
    {
        const std::string archive = TestEnv::root() + "/a.tar";
        std::vector<std::string> args{"-cf", archive};
        args.insert(args.end(), options.begin(), options.end());
        // Because of -C the members are named relative to the tree, as the keys of m_files are.
        // Naming "sub" also brings in the folder entries sub/ and sub/deeper/.
        args.insert(args.end(), {"-C", m_dir, "--", "empty", "one", "sub"});
        const auto r = ProgramProcess::run("/bin/tar", args);
        // ASSERT_EQ cannot be used in a function that returns a value, so after a failed tar the
        // path is still returned.
        EXPECT_EQ(r.iExit, 0) << r.err;
        return archive;
    }

    std::string m_dir;
    std::map<std::string, std::string> m_files;
};
} // namespace

TEST_F(GnuTarArchives, ReadBackWithNamesSizesAndContents)
{
    // The flag says whether bUstar is expected: it holds only for the magic "ustar" followed by a
    // zero byte, which GNU's own format and v7 do not write.
    for (const auto& [format, ustar] : std::vector<std::pair<std::string, bool>>{
             {"--format=gnu", false}, {"--format=ustar", true}, {"--format=v7", false}})
    {
        SCOPED_TRACE(format);
        Reader reader(std::make_unique<Reader::FileInput>(tar({format})));
        const SRead r = readAll(reader);
        EXPECT_EQ(r.last, SimpleTar::END);

        std::map<std::string, std::string> files;
        std::vector<std::string> folders;
        for (const auto& [h, data] : r.members)
        {
            EXPECT_EQ(h.bUstar, ustar) << h.name;
            // The tree was created by this process, so its user owns each member.
            EXPECT_EQ(h.uid, static_cast<long>(getuid())) << h.name;
            if (!h.name.empty() && h.name.back() == '/')
            {
                folders.push_back(h.name);
                EXPECT_EQ(h.size, 0);
                EXPECT_EQ(h.mode & 0777,
                          static_cast<long>(std::filesystem::status(m_dir + "/" + h.name).permissions()) & 0777);
                continue;
            }
            // Compares the size the header states with the number of bytes the iterator delivered,
            // so padding handed out as data would show here.
            EXPECT_EQ(h.size, static_cast<int32_t>(data.size())) << h.name;
            files[h.name] = data;
        }
        EXPECT_EQ(files, m_files);
        EXPECT_EQ(folders.size(), 2u);
    }
}

TEST_F(GnuTarArchives, MembersWhoseDataIsNotReadAreSkipped)
{
    Reader reader(std::make_unique<Reader::FileInput>(tar({"--format=gnu"})));
    const SRead names = readAll(reader, false);
    EXPECT_EQ(names.last, SimpleTar::END);
    // The two extra members are the folders sub/ and sub/deeper/.
    EXPECT_EQ(names.members.size(), m_files.size() + 2);

    // Partly read: three bytes of each member, then on to the next.
    Reader partly(std::make_unique<Reader::FileInput>(tar({"--format=gnu"})));
    size_t count = 0;
    while (partly.eNext() == SimpleTar::OK)
    {
        auto it = partly.begin();
        // The end check matters for members shorter than three bytes: "empty", "one" and the
        // folders. For the 5000-byte file, eNext must then pass the other 4997 bytes and 120 bytes
        // of padding.
        for (int i = 0; i < 3 && it != partly.end(); ++i)
            it++;
        ++count;
    }
    EXPECT_EQ(count, m_files.size() + 2);
}

TEST(SimpleTar, BlocksPerMemberAndTheEndOfTheArchive)
{
    // 0 bytes: no data block; 512: one; 513: two. Then the two zero blocks of the end.
    std::vector<uint8_t> bytes;
    for (long size : {0L, 512L, 513L})
    {
        const auto h = header("m" + std::to_string(size), size, "ustar", 6);
        bytes.insert(bytes.end(), h.begin(), h.end());
        // Rounds up to whole blocks: 0 stays 0, 512 gives 1023 / 512 = 1 block, 513 gives 1024 /
        // 512 = 2 blocks.
        std::vector<uint8_t> data(static_cast<size_t>((size + 511) / 512 * 512), 0);
        // The values run from 1 to 251, so data never looks like the zero padding, and the pattern
        // does not repeat at a block edge.
        for (long i = 0; i < size; ++i)
            data[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 251 + 1);
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    bytes.insert(bytes.end(), 1024, 0);

    Reader reader = readerOf(bytes);
    const SRead r = readAll(reader);
    EXPECT_EQ(r.last, SimpleTar::END);
    EXPECT_EQ(reader.eNext(), SimpleTar::END); // and stays there
    ASSERT_EQ(r.members.size(), 3u);
    EXPECT_EQ(r.members[0].second.size(), 0u);
    EXPECT_EQ(r.members[1].second.size(), 512u);
    ASSERT_EQ(r.members[2].second.size(), 513u);
    // Byte 512 is the first of the second block and holds 11; reading the first block again would
    // give 1.
    EXPECT_EQ(static_cast<uint8_t>(r.members[2].second[512]), 512 % 251 + 1);
    EXPECT_TRUE(r.members[0].first.bUstar);

    // An empty member's iterator starts at its end.
    Reader again = readerOf(bytes);
    ASSERT_EQ(again.eNext(), SimpleTar::OK);
    EXPECT_TRUE(again.begin() == again.end());
}

TEST(SimpleTar, FieldsAsTheHeaderHoldsThem)
{
    struct SCase
    {
        const char* magic;
        size_t len;
        bool ustar;
    };
    for (const SCase& c : {SCase{"ustar", 6, true}, SCase{"ustar ", 6, false}, SCase{"ustar  ", 8, false},
                           SCase{"USTAR", 6, false}, SCase{"", 0, false}})
    {
        EXPECT_EQ(SimpleTar::parseHeader(header("x", 1, c.magic, c.len).data()).bUstar, c.ustar)
            << '"' << c.magic << '"';
    }

    // The name field is read as it stands: 100 bytes without a terminator, no prefix field.
    auto h = header(std::string(100, 'a'), 10, "ustar", 6);
    // Offset 345 is where ustar keeps its prefix; the name expected below shows that it is not
    // joined on.
    std::memcpy(h.data() + 345, "prefix", 6);
    const Reader::SHeader parsed = SimpleTar::parseHeader(h.data());
    EXPECT_EQ(parsed.name, std::string(100, 'a'));
    EXPECT_EQ(parsed.mode, 0644);
    EXPECT_EQ(parsed.uid, 1000);
    EXPECT_EQ(parsed.gid, 100);
    EXPECT_EQ(parsed.size, 10);

    struct SOctal
    {
        const char* text;
        long value;
    };
    // Leading spaces are skipped and parsing stops at the first non-octal character: "12x7" gives
    // 1 * 8 + 2 = 10, "9" gives 0. Eleven sevens make 8589934591, too large for a 32-bit size, and
    // the expected result is 0.
    for (const SOctal& c : {SOctal{"  17", 15}, SOctal{"0000644 ", 0644}, SOctal{"9", 0}, SOctal{"", 0},
                            SOctal{"12x7", 10}, SOctal{"77777777777", 0}})
    {
        std::vector<uint8_t> b(512, 0);
        std::memcpy(b.data() + 124, c.text, std::strlen(c.text));
        EXPECT_EQ(SimpleTar::iOctalField(b.data(), 124, 12), c.value) << c.text;
    }
}

TEST(SimpleTarDeathTest, AFieldOutsideTheBlockStops)
{
    std::vector<uint8_t> b(512, 0);
    // 500 + 13 is 513, one byte past the block. The death message must contain "blockSize", so
    // rewording that check breaks this test.
    EXPECT_DEATH(SimpleTar::getStringField(b.data(), 500, 13), "blockSize");
}

TEST_F(GnuTarArchives, TruncatedOrCorruptArchivesEndWithoutACrash)
{
    const std::vector<uint8_t> good = readBytes(tar({"--format=gnu"}));
    // Cut inside a header, inside data, at a block edge.
    for (size_t cut : {0ul, 100ul, 512ul, 700ul, 1024ul, 1536ul, 3000ul})
    {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
        Reader reader = readerOf(bytes);
        const SRead r = readAll(reader);
        // Running out of input is FAILED even at a block edge: a cut at 512 leaves the whole
        // header of "empty" but no closing zero blocks, and END is reserved for those.
        EXPECT_EQ(r.last, SimpleTar::FAILED) << cut;
        EXPECT_LE(r.members.size(), m_files.size() + 2) << cut;
    }
    // Random bytes over headers and data, and whole blocks of garbage.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 20; ++i)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        // One round in ten replaces the whole archive with random bytes; the others damage at most
        // 20 places. The fixed seed makes a failing round repeatable.
        if (round % 10 == 0)
            for (auto& b : bytes)
                b = static_cast<uint8_t>(rng());
        Reader reader = readerOf(bytes);
        const SRead r = readAll(reader);
        // Damage in file data may go unnoticed, so END is as acceptable as FAILED; OK would mean
        // that reading never stopped.
        EXPECT_NE(r.last, SimpleTar::OK);
    }
    // A reader with no input or a missing file fails at once.
    Reader none;
    EXPECT_EQ(none.eNext(), SimpleTar::FAILED);
    // Constructing the input on a missing file must not fail by itself; the error is expected from
    // the first eNext.
    Reader missing(std::make_unique<Reader::FileInput>(TestEnv::root() + "/nothing.tar"));
    EXPECT_EQ(missing.eNext(), SimpleTar::FAILED);
}

}  // namespace SimpleTarTestFile
