/*
 * Checks keyword files: text records that start with a six-character keyword such as $FH___ and
 * end in CR LF. CGMFile cases cover the three header records, metadata and the zone of a file;
 * CAgFile cases cover record searches, the section check and the position writers and parsers. The
 * plain and the faster variant of those run side by side, because they differ in accepted input
 * and in the last digit. Opening a CGMFile for reading takes in the header first, so later reads
 * start behind it.
 */
#include "../AgData/RecordChecker.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace KeywordFileTestFile {

namespace
{
std::string pathOf(const char* name)
{
    return TestEnv::root() + "/" + name;
}

std::string writeRaw(const char* name, const std::string& bytes)
{
    const std::string p = pathOf(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// The records must come in this order with this layout: type in quotes, version bare, then the
// date as month, day and year.
std::string header(const char* type, const char* version)
{
    return std::string("$FH___,\"") + type + "\"\r\n$FV___," + version + "\r\n$MDAT_,01022014\r\n";
}

// 2014-02-15 12:34:56.78 UTC
CPosition::SLatLonPos latLon(double lat, double lon, float alt)
{
    // Day 46 of 2014, which is why the time field in the records below begins with 14046.
    return CPosition::SLatLonPos(lat, lon, alt, timeval{1392467696, 780000});
}
} // namespace

TEST(KeywordFile, NewFileGetsTheHeader)
{
    SvClock::ScopedFakeClock clock;
    // Has to be set before iCreate, which puts this day into the $MDAT_ record.
    clock.setWall(timeval{1392422400 + 3600, 0}); // 2014-02-15 01:00 UTC (TZ=UTC)
    const std::string p = pathOf("guidelines.gln");
    // Type 0 leaves the type to be taken from the extension.
    CGMFile f(p.c_str(), 0);
    EXPECT_EQ(f.iGetFileType(), CKeyword::I_FT_GLN);
    ASSERT_EQ(f.iCreate(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    f.vWriteStartData();
    f.vWriteEndData();
    ASSERT_EQ(f.iClose(), 0);
    EXPECT_EQ(TestEnv::readFile(p),
              "$FH___,\"Quarrowden GLN File\"\r\n$FV___,1.4\r\n$MDAT_,02152014\r\n$SDATA\r\n$EDATA\r\n");
    EXPECT_RECORDS_VALID(p);

    // Read back: positioned behind the date record.
    CGMFile r(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_EQ(r.iOpen(CFileBase::Read), 0);
    EXPECT_FLOAT_EQ(r.fGetVersionRead(), 1.4F);
    char line[351];
    ASSERT_EQ(r.iGetString(line, 350), 0);
    EXPECT_STREQ(line, "$SDATA");
}

TEST(KeywordFile, HeaderChecks)
{
    struct Case
    {
        std::string bytes;
        int expected;
    };
    // The name has to match exactly, capitals included, and fit the extension bnd. The rows place
    // the lowest accepted version above 1.2 and at or below 1.25, and the highest between 2.0 and
    // 10.0. 115 is a header that was read and refused, 106 a file that ended before the wanted
    // record.
    const Case cases[] = {
        {header("Quarrowden BND File", "1.2"), 115},
        {header("Quarrowden BND File", "1.25"), 0},
        {header("Quarrowden BND File", "1.4"), 0},
        {header("Quarrowden BND File", "2.0"), 0},
        // Beyond any version of the format, and no number at all.
        {header("Quarrowden BND File", "77777777"), 115},
        {header("Quarrowden BND File", "10.0"), 115},
        {header("Quarrowden BND File", "inf"), 115},
        {header("Quarrowden BND File", "nan"), 115},
        {header("Quarrowden Bnd File", "1.4"), 115},
        {header("Quarrowden GLN File", "1.4"), 115},
        {"$FH___,\"Quarrowden BND File\"\r\n$FV___,1.4\r\n$SDATA\r\n", 115},
        {"$FV___,1.4\r\n", 106},
        {"$FH___,\"Quarrowden BND File\"\r\n", 106},
    };
    for (const Case& c : cases)
    {
        CGMFile f(writeRaw("b.bnd", c.bytes).c_str(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Read), c.expected) << c.bytes;
        f.iClose();
    }
}

TEST(KeywordFile, MetaDataIsReplacedInPlace)
{
    const std::string body = header("Quarrowden BND File", "1.4") + "$NAME_,\"North field\"\r\n$SDATA\r\n$EDATA\r\n";
    const std::string p = writeRaw("m.bnd", body);
    CGMFile f(p.c_str(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    char text[351];
    ASSERT_EQ(f.iGetMetaData("$NAME_", text), 0);
    EXPECT_STREQ(text, "North field");
    // The old record keeps its length: its keyword is overwritten with $DELET, also six
    // characters, and the new record is added at the end of the file.
    ASSERT_EQ(f.iSetMetaData("$NAME_", "South"), 0);
    ASSERT_EQ(f.iSetMetaData("$FARM_", "Hill"), 0);
    // Texts that would end the field or the line early are refused, nothing written.
    EXPECT_EQ(f.iSetMetaData("$FARM_", "a\"b"), 111);
    EXPECT_EQ(f.iSetMetaData("$FARM_", "a\r\n$EDATA"), 111);
    // 345 characters plus the keyword, comma and quotes make 354, more than a reader's 350.
    EXPECT_EQ(f.iSetMetaData("$FARM_", std::string(345, 'x').c_str()), 111);
    ASSERT_EQ(f.iGetMetaData("$NAME_", text), 0);
    EXPECT_STREQ(text, "South");
    EXPECT_EQ(f.iGetMetaData("$OWNER", text), 108);
    ASSERT_EQ(f.iClose(), 0);
    EXPECT_EQ(TestEnv::readFile(p), header("Quarrowden BND File", "1.4") +
                                        "$DELET,\"North field\"\r\n$SDATA\r\n$EDATA\r\n$NAME_,\"South\"\r\n"
                                        "$FARM_,\"Hill\"\r\n");
    EXPECT_RECORDS_VALID(p);
}

TEST(KeywordFile, RecordSearchPolicies)
{
    const std::string p = writeRaw("s.gmf", "$AA___,1\r\n$BB___,2\r\n$CC___,3\r\n");
    CAgFile f(p.c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    char line[351];
    unsigned long off = 0;
    // The last two arguments say where to stand after a hit and what to do at the end of the file.
    // Records are 10 bytes long, so offset 10 is the start of $BB___ and 20 is behind it.
    ASSERT_EQ(f.iGetNextRecord("$BB", line, 350, CAgFile::BackToRecord, CAgFile::NoAction), 0);
    f.iTell(&off);
    EXPECT_EQ(off, 10UL);
    ASSERT_EQ(f.iGetNextRecord("$BB", line, 350, CAgFile::NoAction, CAgFile::NoAction), 0);
    f.iTell(&off);
    EXPECT_EQ(off, 20UL);
    // Starts at 20, wraps to find $AA___ at 0 and then goes back to where the search began.
    EXPECT_EQ(f.iGetNextRecord("$AA", line, 350, CAgFile::ReturnToStart, CAgFile::WrapAround), 0);
    f.iTell(&off);
    EXPECT_EQ(off, 20UL);
    EXPECT_EQ(f.iGetNextRecord("$ZZ", line, 350, CAgFile::NoAction, CAgFile::WrapAround), 108);
    f.iTell(&off);
    EXPECT_EQ(off, 20UL);
    // With Rewind the search stops at the end of the file, 106, and leaves the position at 0.
    EXPECT_EQ(f.iGetNextRecord("$ZZ", line, 350, CAgFile::NoAction, CAgFile::Rewind), 106);
    f.iTell(&off);
    EXPECT_EQ(off, 0UL);
    // $CC___ exists further on, but with 1 the next record itself has to match.
    EXPECT_EQ(f.iGetKeyedString("$CC", line, 350, 1, nullptr), 105);
    f.vFullRewind();
    // With 0 records may be skipped, but not past $BB, which comes first.
    EXPECT_EQ(f.iGetKeyedString("$CC", line, 350, 0, "$BB"), 105);

    char kw[8];
    f.vFullRewind();
    ASSERT_EQ(f.iPeekRecordKeyword(kw), 0);
    EXPECT_STREQ(kw, "$AA___");
    f.iSeek(-5, 2);
    EXPECT_EQ(f.iPeekRecordKeyword(kw), 106);
}

TEST(KeywordFile, DataSectionPairCheck)
{
    const std::string h = header("Quarrowden BND File", "1.4");
    struct Case
    {
        std::string bytes;
        int expected;
    };
    // 0 means a section that was opened and not closed. The closing keyword counts even without a
    // line end, and a file with neither keyword gives 1.
    const Case cases[] = {
        {h + "$SDATA\r\n$PT___,x\r\n", 0},
        {h + "$SDATA\r\n$PT___,x\r\n$EDATA\r\n", 1},
        {h + "$SDATA\r\n$EDATA", 1},
        {h, 1},
        {"$SDATA\r\n", 1}, // too small to hold anything
    };
    for (const Case& c : cases)
    {
        CAgFile f(writeRaw("pair.bnd", c.bytes).c_str());
        ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
        f.iSeek(3, 0);
        EXPECT_EQ(f.iCheckKeywordPair("$SDATA", "$EDATA"), c.expected) << c.bytes;
        unsigned long off = 0;
        f.iTell(&off);
        EXPECT_EQ(off, 3UL);
    }
}

TEST(KeywordFile, PositionFieldWriters)
{
    const std::string p = pathOf("pos.gmf");
    CAgFile f(p.c_str());
    ASSERT_EQ(f.iCreate(), 0);
    const auto ll = latLon(45.12345678, -93.87654321, 251.234F);
    // The plain writer rounds where the faster one cuts off: 45.12345678 becomes 45.1234568 and
    // 45.1234567. The altitude -2.5 below likewise comes out as -2.50 and -2.49.
    ASSERT_EQ(f.iPutKeyedPosString("$PT___", &ll, ",1,mrk,\"\""), 0);
    ASSERT_EQ(f.iPutKeyedPosStringFaster("$PT___", &ll, ",1,mrk,\"\""), 0);
    // Zero coordinates with an altitude that small are written as three empty fields after the
    // time.
    const auto none = latLon(0.0, 0.0, 0.004F);
    ASSERT_EQ(f.iPutKeyedPosString("$PG___", &none, ",7"), 0);
    ASSERT_EQ(f.iPutKeyedPosStringFaster("$PG___", &none, ",7"), 0);
    // Midnight on the first day of a year.
    const CPosition::SLatLonPos newYear(-33.5, 151.25, -2.5F, timeval{1388534400, 0});
    ASSERT_EQ(f.iPutKeyedPosString("$PG___", &newYear, ",8"), 0);
    ASSERT_EQ(f.iPutKeyedPosStringFaster("$PG___", &newYear, ",8"), 0);
    // A record the readers could not take whole is not written.
    EXPECT_EQ(f.iPutKeyedPosString("$PT___", &ll, std::string(300, 'x').c_str()), 110);
    EXPECT_EQ(f.iPutKeyedPosStringFaster("$PT___", &ll, std::string(300, 'x').c_str()), 110);
    // Nor is an altitude beyond the fixed-point field.
    for (const float alt : {1e17F, -1e17F, 3e38F})
    {
        const auto high = latLon(45.0, 7.0, alt);
        EXPECT_EQ(f.iPutKeyedPosString("$PT___", &high, ",1"), 110) << alt;
        EXPECT_EQ(f.iPutKeyedPosStringFaster("$PT___", &high, ",1"), 110) << alt;
    }
    f.iClose();
    EXPECT_EQ(TestEnv::readFile(p), "$PT___,14046123456.78,45.1234568,-93.8765432,251.23,1,mrk,\"\"\r\n"
                                    "$PT___,14046123456.78,45.1234567,-93.8765432,251.23,1,mrk,\"\"\r\n"
                                    "$PG___,14046123456.78,,,,7\r\n"
                                    "$PG___,14046123456.78,,,,7\r\n"
                                    "$PG___,14001000000.00,-33.5000000,151.2500000,-2.50,8\r\n"
                                    "$PG___,14001000000.00,-33.5000000,151.2500000,-2.49,8\r\n");
}

TEST(KeywordFile, PositionFieldParsers)
{
    using Parser = int (*)(const char*, char*, CPosition::SLatLonPos*, char*);
    struct Case
    {
        const char* line;
        // Results: 0 parsed, 111 malformed, 112 a valid time with empty position fields.
        int formatted;
        int fast;
        // The text after the last field taken. With empty position fields it begins one comma past
        // the time, so ,,,,7 leaves ,,,7.
        const char* rest;
    };
    // The faster parser also wants something after the altitude, so the row that ends at 251.23
    // passes the plain one alone.
    const Case cases[] = {
        {"$PT___,14046123456.78,45.1234568,-93.8765432,251.23,1,mrk,\"\"", 0, 0, ",1,mrk,\"\""},
        {"$PG___,14046123456.78,,,,7", 112, 111, ",,,7"}, // the fast one wants 40 characters
        {"$PG___,14046123456.78,,,,7,\"padding to forty\"", 112, 112, ",,,7,\"padding to forty\""},
        {"$PG___,14046123456.78,45.1234568,-93.8765432,251.23", 0, 111, ""},
        {"PG___,14046123456.78,45.1234568,-93.8765432,251.23,1", 111, 111, ""},
        {"$PG___14046123456.78;45.1234568;-93.8765432;251.23;1", 111, 111, ""},
        {"$PG___,1404x123456.78,45.1234568,-93.8765432,251.23,1", 111, 111, ""},
        {"$PG___,14046993456.78,45.1234568,-93.8765432,251.23,1", 111, 111, ""}, // hour 99
        {"$PG___,14046123456.78,45.1234568,nan,251.23,1,123456789", 111, 0, ",1,123456789"},
        {"$PG___,14046123456.78,45.1234568,-93.8765432", 111, 111, ""},
        // Dates and times that do not exist: day 0, day 366 of a common year, minute 60, second 60.
        {"$PG___,14000123456.78,45.1234568,-93.8765432,251.23,1,\"padding\"", 111, 111, ""},
        {"$PG___,14366123456.78,45.1234568,-93.8765432,251.23,1,\"padding\"", 111, 111, ""},
        {"$PG___,14046126056.78,45.1234568,-93.8765432,251.23,1,\"padding\"", 111, 111, ""},
        {"$PG___,14046123460.00,45.1234568,-93.8765432,251.23,1,\"padding\"", 111, 111, ""},
        // Altitudes the writers could not print again.
        {"$PG___,14046123456.78,45.1234568,-93.8765432,99999999999999999.00,1", 111, 111, ""},
        {"$PG___,14046123456.78,45.1234568,-93.8765432,-100000.00,1", 111, 111, ""},
        // The formatted parser reads an exponent; the fast one takes digits only (1300 here).
        {"$PG___,14046123456.78,45.1234568,-93.8765432,1e300,1,\"padding\"", 111, 0, ",1,\"padding\""},
    };
    for (const Case& c : cases)
    {
        const Parser parsers[2] = {&CAgFile::iParseKeyedPosString, &CAgFile::iParseKeyedPosStringFaster};
        const int expected[2] = {c.formatted, c.fast};
        for (int i = 0; i < 2; ++i)
        {
            char kw[CAgFile::I_KEYWORD_BUFFER];
            char rest[CAgFile::I_LINE_BUFFER];
            CPosition::SLatLonPos ll;
            const int r = parsers[i](c.line, kw, &ll, rest);
            EXPECT_EQ(r, expected[i]) << c.line << " parser " << i;
            if (r == 0 || r == 112)
            {
                EXPECT_STREQ(rest, c.rest) << c.line << " parser " << i;
                // 14046123456.78 reads as year 14, day 046, 12:34:56 and .78 seconds.
                EXPECT_EQ(ll.stTime.tv_sec, 1392467696) << c.line;
                EXPECT_EQ(ll.stTime.tv_usec, 780000) << c.line;
            }
            if (r == 0 && i == 0)
            {
                EXPECT_EQ(std::string(kw), std::string(c.line, 6));
                EXPECT_DOUBLE_EQ(ll.dLat, 45.1234568);
                EXPECT_DOUBLE_EQ(ll.dLong, -93.8765432);
                EXPECT_FLOAT_EQ(ll.fAltitude, 251.23F);
            }
        }
    }
}

TEST(KeywordFile, QuotedFields)
{
    char out[CAgFile::I_LINE_BUFFER];
    const char* line = ",3,mrk,\"first\",\"\",\"third";
    const char* cursor = line;
    // Unquoted fields are passed over. The return value is the text's length, and the cursor moves
    // behind the closing quote.
    EXPECT_EQ(CAgFile::iGetQuotedString(out, &cursor), 5);
    EXPECT_STREQ(out, "first");
    // 0 stands for an empty field and for no field at all; the cursor at the terminator tells them
    // apart.
    EXPECT_EQ(CAgFile::iGetQuotedString(out, &cursor), 0);
    EXPECT_STREQ(out, "");
    // No closing quote: the text to the end, the cursor at the end, never beyond it.
    EXPECT_EQ(CAgFile::iGetQuotedString(out, &cursor), 5);
    EXPECT_STREQ(out, "third");
    EXPECT_EQ(*cursor, '\0');
    EXPECT_EQ(CAgFile::iGetQuotedString(out, &cursor), 0);
    EXPECT_EQ(*cursor, '\0');
}

TEST(Keyword, FileTypes)
{
    struct Case
    {
        const char* ext;
        int type;
        const char* name;
    };
    // Type 0 is an unknown extension and has no name, marked by nullptr; type 10 is known and its
    // name is empty. Letter case in the extension does not matter.
    const Case cases[] = {{"gmf", 1, "Quarrowden GMF File"},
                          {"BND", 2, "Quarrowden BND File"},
                          {"evp", 9, "Orb-Anex EVP File"},
                          {"rpt", 10, ""},
                          {"txt", 0, nullptr},
                          {"", 0, nullptr}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CKeyword::iGetFileTypeFromExt(c.ext), c.type) << c.ext;
        if (!c.name)
            continue;
        char out[64];
        CKeyword::vGetFileType(c.type, out, sizeof out);
        EXPECT_STREQ(out, c.name);
    }
    char out[8];
    CKeyword::vGetFileType(4, out, sizeof out);
    EXPECT_STREQ(out, "Quarrow");
    CKeyword::vGetFileExt(7, out, sizeof out);
    EXPECT_STREQ(out, "");
    EXPECT_FLOAT_EQ(CKeyword::fGetFileVersion(7), 0.0F);
    EXPECT_FLOAT_EQ(CKeyword::fGetFileVersion(8), 1.4F);
    // Valid types lie strictly between the two bounds, so 0 and 12 both stop the program.
    EXPECT_DEATH(CKeyword::fGetFileVersion(0), "iType > I_FT_START");
    EXPECT_DEATH(CKeyword::fGetFileVersion(12), "iType < I_FT_END");
}

TEST(KeywordFile, ZoneOfAFile)
{
    // These are static and shared between tests; clearing them keeps an earlier zone from standing
    // in for the one in the file.
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;
    const std::string p = writeRaw("z.bnd", header("Quarrowden BND File", "1.4") +
                                                "$SDATA\r\n$SPGB_,1,mrk,unk,\"\"\r\n$PG___,14046123456.78,,,,1\r\n"
                                                "$PG___,14046123456.78,-33.5000000,151.2500000,10.00,1\r\n");
    CGMFile f(p.c_str(), 0);
    int zone = -1, hemi = -1;
    // The first position has empty coordinates and is passed over. Longitude 151.25 gives (151.25
    // + 180) / 6 = 55.2, so zone 56, and the negative latitude makes it south. The call opens and
    // closes the file itself.
    EXPECT_EQ(f.iGetUTMZone(&zone, &hemi), 0);
    EXPECT_EQ(zone, 56);
    EXPECT_EQ(hemi, CDefine::SOUTH);
    EXPECT_FALSE(f.bIsOpen());

    CGMFile empty(writeRaw("e.bnd", header("Quarrowden BND File", "1.4") + "$SDATA\r\n").c_str(), 0);
    // No position gives 1, and zone is reset from 56 to 0.
    EXPECT_EQ(empty.iGetUTMZone(&zone, &hemi), 1);
    EXPECT_EQ(zone, 0);
}

}  // namespace KeywordFileTestFile
