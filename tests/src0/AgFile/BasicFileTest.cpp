/*
 * Runs a file class through real files in the test folder and checks the codes its calls return as
 * well as the bytes left on disk. 0 is success; other codes tell apart the end of the file (106),
 * an overlong line (107), a file already open (103) and one not open (104). Lines end in CR LF,
 * and calls on one object share its open state and read position, so their order matters.
 */
#include "AgFile/CBasicFile.h"
#include "TestEnv.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace BasicFileTestFile {

namespace
{
std::string pathOf(const char* name)
{
    return TestEnv::root() + "/" + name;
}

// Binary mode keeps CR and LF as given. The unnamed stream is closed at the end of its statement,
// so the bytes are written out before the path is returned.
std::string writeRaw(const char* name, const std::string& bytes)
{
    const std::string p = pathOf(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// Every line read with 350 and the codes in between, until an error.
std::vector<std::pair<int, std::string>> readAll(CBasicFile& f)
{
    std::vector<std::pair<int, std::string>> out;
    char line[351];
    // The bound ends the loop even if a reader went on returning 0.
    for (int i = 0; i < 20; ++i)
    {
        const int r = f.iGetString(line, 350);
        out.emplace_back(r, line);
        if (r != 0)
            break;
    }
    return out;
}
} // namespace

TEST(BasicFile, ReadsLinesEndedByCrLf)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<int, std::string>> expected;
    };
    const Case cases[] = {
        {"a\r\n\r\nbc\r\n", {{0, "a"}, {0, ""}, {0, "bc"}, {106, ""}}},
        // The last line without its end is still a line.
        {"a\r\nlast", {{0, "a"}, {0, "last"}, {106, ""}}},
        // A lone CR or LF ends nothing.
        {"x\ry\nz\r\n", {{0, "x\ry\nz"}, {106, ""}}},
        {"", {{106, ""}}},
    };
    for (const Case& c : cases)
    {
        CBasicFile f(writeRaw("lines.txt", c.bytes).c_str());
        ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
        EXPECT_EQ(readAll(f), c.expected) << c.bytes;
    }
}

TEST(BasicFile, LongLinesAreRefused)
{
    // LF-only line ends make one long line.
    std::string lfOnly;
    // 40 times 11 bytes is 440 with no CR LF among them, above the limit of 350.
    for (int i = 0; i < 40; ++i)
        lfOnly += "0123456789\n";
    CBasicFile f(writeRaw("lf.txt", lfOnly).c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    char line[351];
    EXPECT_EQ(f.iGetString(line, 350), 107);
    EXPECT_STREQ(line, "");

    // 348 characters plus CR LF fit exactly; one more does not.
    const std::string fits(348, 'x');
    CBasicFile g(writeRaw("edge.txt", fits + "\r\n" + fits + "y\r\n").c_str());
    ASSERT_EQ(g.iOpen(CFileBase::Read), 0);
    EXPECT_EQ(g.iGetString(line, 350), 0);
    EXPECT_EQ(std::string(line), fits);
    EXPECT_EQ(g.iGetString(line, 350), 107);
}

TEST(BasicFile, RewindLineMarkAndSeek)
{
    CBasicFile f(writeRaw("pos.txt", "one\r\ntwo\r\nthree\r\n").c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    char line[351];
    ASSERT_EQ(f.iGetString(line, 350), 0);
    ASSERT_EQ(f.vMarkLine(), 0);
    ASSERT_EQ(f.iGetString(line, 350), 0);
    // Steps back to the start of the line just read, without using the mark.
    f.vRewindLine();
    ASSERT_EQ(f.iGetString(line, 350), 0);
    EXPECT_STREQ(line, "two");
    ASSERT_EQ(f.iReturnToMark(), 0);
    ASSERT_EQ(f.iGetString(line, 350), 0);
    EXPECT_STREQ(line, "two");
    f.vFullRewind();
    unsigned long off = 99;
    ASSERT_EQ(f.iTell(&off), 0);
    EXPECT_EQ(off, 0UL);
    unsigned long size = 0;
    ASSERT_EQ(f.iGetFileSize(&size), 0);
    // 5 + 5 + 7 bytes, line ends included.
    EXPECT_EQ(size, 17UL);
}

TEST(BasicFile, CreateOpenAndWriteCodes)
{
    const std::string p = writeRaw("old.txt", "keep\r\n");
    CBasicFile noOverwrite(p.c_str());
    // Without the overwrite argument an existing file is refused, and the object is left unopened,
    // so the iOpen below succeeds.
    EXPECT_EQ(noOverwrite.iCreate(), 118);
    EXPECT_EQ(TestEnv::readFile(p), "keep\r\n");

    // Appending after an open for writing.
    ASSERT_EQ(noOverwrite.iOpen(CFileBase::Write), 0);
    EXPECT_EQ(noOverwrite.iOpen(CFileBase::Write), 103);
    EXPECT_EQ(noOverwrite.iCreate(), 103);
    // 1 adds CR LF after the text, 0 writes it bare.
    EXPECT_EQ(noOverwrite.iPutString("more", 1), 0);
    EXPECT_EQ(noOverwrite.iClose(), 0);
    EXPECT_EQ(noOverwrite.iClose(), 0);
    EXPECT_EQ(TestEnv::readFile(p), "keep\r\nmore\r\n");

    // The second argument lets iCreate replace the old contents.
    CBasicFile overwrite(p.c_str(), 1);
    ASSERT_EQ(overwrite.iCreate(), 0);
    EXPECT_EQ(overwrite.iPutString("new", 0), 0);
    overwrite.iClose();
    EXPECT_EQ(TestEnv::readFile(p), "new");

    CBasicFile readOnly(p.c_str());
    ASSERT_EQ(readOnly.iOpen(CFileBase::Read), 0);
    EXPECT_EQ(readOnly.iPutString("x", 1), 113);
    EXPECT_EQ(readOnly.iWrite("x", 1, 1, nullptr), 110);
    readOnly.iClose();
    EXPECT_EQ(TestEnv::readFile(p), "new");

    const std::string dir = pathOf("folder");
    mkdir(dir.c_str(), 0755);
    CBasicFile folder(dir.c_str());
    EXPECT_EQ(folder.iOpen(CFileBase::Read), 114);
    CBasicFile missing(pathOf("missing").c_str());
    EXPECT_EQ(missing.iOpen(CFileBase::Read), 114);
    char line[351];
    EXPECT_EQ(missing.iGetString(line, 350), 104);
    EXPECT_EQ(missing.iPutString("x", 1), 104);
    EXPECT_EQ(missing.iSeek(0, 0), 104);
}

TEST(BasicFile, RawBlocksAndDelete)
{
    const std::string p = pathOf("raw.bin");
    CBasicFile f(p.c_str());
    ASSERT_EQ(f.iCreate(), 0);
    const int values[3] = {1, 2, 3};
    unsigned long n = 0;
    EXPECT_EQ(f.iWrite(values, sizeof(int), 3, &n), 0);
    EXPECT_EQ(n, 3UL);
    // Origin 0 counts from the start and 2 from the end.
    ASSERT_EQ(f.iSeek(0, 0), 0);
    int back[4] = {};
    EXPECT_EQ(f.iRead(back, sizeof(int), 3, &n), 0);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(f.iRead(back, sizeof(int), 1, &n), 106);
    ASSERT_EQ(f.iSeek(-4, 2), 0);
    // One int is left where two are wanted. The short read reports 109, and n holds 4, the bytes
    // read and not the items.
    EXPECT_EQ(f.iRead(back, sizeof(int), 2, &n), 109);
    EXPECT_EQ(n, 4UL);
    // Works on the open file and leaves it closed; with the file gone a second call gives 102.
    EXPECT_EQ(f.iDelete(), 0);
    EXPECT_FALSE(f.bIsOpen());
    struct stat st;
    EXPECT_NE(stat(p.c_str(), &st), 0);
    EXPECT_EQ(f.iDelete(), 102);
}

TEST(BasicFile, NamesAndBlankLines)
{
    CBasicFile f(writeRaw("blank.gln", " \t\r\n\r\nfirst\r\n").c_str());
    char out[16];
    f.vGetExtension(out, sizeof out);
    EXPECT_STREQ(out, "gln");
    // The size includes the terminator, so 3 leaves room for two letters.
    f.vGetExtension(out, 3);
    EXPECT_STREQ(out, "gl");
    CBasicFile dos("C:\\jobs\\field.bnd");
    dos.vGetFileName(out, sizeof out, 0);
    EXPECT_STREQ(out, "field.bnd");
    CBasicFile none;
    EXPECT_STREQ(none.pcGetFileName(), "");
    none.vGetExtension(out, sizeof out);
    EXPECT_STREQ(out, "");

    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    char line[351];
    // Both the space-and-tab line and the empty one are passed over.
    EXPECT_EQ(f.iGetNonBlankString(line, 350), 0);
    EXPECT_STREQ(line, "first");
    EXPECT_TRUE(CBasicFile::bIsBlank(""));
    EXPECT_FALSE(CBasicFile::bIsBlank(" x"));
}

TEST(BasicFileDeathTest, BrokenPreconditionsStop)
{
    CBasicFile f(writeRaw("a.txt", "a\r\n").c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    char line[351];
    EXPECT_DEATH(f.iGetString(line, 0), "ulCharsToRead != 0");
    // The text has to be shorter than I_MAXLENGTH, and 350 characters already are not.
    EXPECT_DEATH(f.iPutString(std::string(350, 'x').c_str(), 1), "CDefine::I_MAXLENGTH > iStringLen");
    CBasicFile none;
    EXPECT_DEATH(none.iFileExists(nullptr), "pcFileName != nullptr");
    CFileBase& base = f;
    // The qualified name skips the virtual call and reaches the base class's own iDelete, which
    // stops the program.
    EXPECT_DEATH(base.CFileBase::iDelete(), "implemented");
}

}  // namespace BasicFileTestFile
