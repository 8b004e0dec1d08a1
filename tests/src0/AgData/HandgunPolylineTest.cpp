/*
 * Drives CPolylineHandgun through the text records of one pass: a start record, vertices and an
 * end record. Whole passes go through a file that read() writes and then parses with iGetFromFile,
 * while call() and vertex() hand a single record straight to one parser. The amount and distance
 * of a pass are the end record's counters minus those of the start, so they stay 0 until a
 * matching end is parsed. The fixture loads the units registry before each test, because the
 * conversions look units up there, and clears it afterwards.
 */
#include "AgData/CPolylineHandgun.h"

#include "AgFile/CAgFile.h"
#include "Define/CUOM.h"
#include "TestEnv.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
const std::string kStart = "$SHG__,12,3,150.2500,25.0";
const std::string kEnd = "$EHG__,12,162.5000,480.5";
const std::vector<std::string> kVertices = {
    "$PL___,14046123456.00,47.1000000,6.1000000,301.50,12",
    "$PL__H,14046123457.00,47.1001000,6.1001000,301.50,12",
    "$PL___,14046123458.00,47.1002000,6.1002000,301.50,12",
};

class HandgunPolyline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Zone and hemisphere are static, so values left by an earlier test would otherwise carry
        // over into this one's easting and northing.
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        ASSERT_EQ(CUOM::iLoadDefault(), 0);
    }
    void TearDown() override { CUOM::vClear(); }

    std::string path() const { return TestEnv::root() + "/guns.rcd"; }

    // Reads one pass from the lines; the file stays open for what follows.
    int read(CPolylineHandgun& gun, const std::vector<std::string>& lines)
    {
        {
            // The inner scope closes the stream, so the lines are on disk before CAgFile opens the
            // same path. Binary mode keeps the line ends exactly as CR LF.
            std::ofstream out(path(), std::ios::binary);
            for (const std::string& l : lines)
                out << l << "\r\n";
        }
        m_file = std::make_unique<CAgFile>(path().c_str());
        EXPECT_EQ(m_file->iOpen(CFileBase::Read), 0);
        return gun.iGetFromFile(m_file.get());
    }

    // The parsers take a writable char*, so the line is copied into a terminated buffer instead of
    // passing c_str(). The member pointer lets iInitObject and iParseEnd share this helper.
    static int call(int (CPolylineHandgun::*op)(char*), CPolylineHandgun& gun, const std::string& line)
    {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        return (gun.*op)(buf.data());
    }

    // Only the result code is of interest here: the parsed vertex goes into a local and is
    // dropped, and nothing is added to the pass.
    static int vertex(CPolylineHandgun& gun, const std::string& line)
    {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        CPolyline::SPolylineVertex st;
        return gun.iParseVertex(buf.data(), &st);
    }

    std::unique_ptr<CAgFile> m_file;
};

std::vector<std::string> example()
{
    std::vector<std::string> lines = {kStart};
    lines.insert(lines.end(), kVertices.begin(), kVertices.end());
    lines.push_back(kEnd);
    return lines;
}
} // namespace

TEST_F(HandgunPolyline, ReadsThePassAndItsCounters)
{
    CPolylineHandgun gun(0, 0, 3);
    EXPECT_EQ(gun.eClass(), 24);
    EXPECT_EQ(gun.iGetMethod(), CGeoData::I_METHOD_STREAM);
    // Nothing before the end record, whatever the start held.
    ASSERT_EQ(call(&CPolylineHandgun::iInitObject, gun, kStart), 0);
    // The start record already holds 150.25 and 25.0, yet neither may show up as a total while
    // there is no end to subtract it from.
    EXPECT_EQ(gun.dGetAppliedAmount(nullptr), 0.0);
    EXPECT_EQ(gun.dGetPathDistance(nullptr), 0.0);

    CPolylineHandgun read1(0, 0, 3);
    ASSERT_EQ(read(read1, example()), 0);
    EXPECT_TRUE(read1.bHaveStart());
    EXPECT_TRUE(read1.bHaveEnd());
    EXPECT_EQ(read1.eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(read1.uiGetID(), 12U);
    EXPECT_EQ(read1.iGetVersion(), 3);
    // 162.5000 - 150.2500 = 12.25 for the amount, and 480.5 - 25.0 = 455.5 for the distance.
    EXPECT_DOUBLE_EQ(read1.dGetAppliedAmount(nullptr), 12.25);
    EXPECT_DOUBLE_EQ(read1.dGetPathDistance(nullptr), 455.5);
    EXPECT_DOUBLE_EQ(read1.dGetPathDistance("meters"), 455.5);
    EXPECT_NEAR(read1.dGetPathDistance("feet"), 455.5 / 0.3048, 1e-6);
    // The stored number counts as litres when a volume is asked for and as kilograms when a mass
    // is: 12.25 gives about 3.236 gallons or about 27.007 pounds.
    EXPECT_NEAR(read1.dGetAppliedAmount("gallons"), 12.25 / 3.785411784, 1e-5);
    EXPECT_NEAR(read1.dGetAppliedAmount("pounds"), 12.25 / 0.45359237, 1e-5);
    // Neither a volume nor a mass: as stored.
    EXPECT_DOUBLE_EQ(read1.dGetAppliedAmount("hectares"), 12.25);
    EXPECT_EQ(read1.uiGetPosCount(), 3U);
    EXPECT_EQ(read1.uiGetElementCount(), 3U);
    CPosition p;
    // The cursor returns the number of the position it delivered, counting from 1; 0 is left to
    // mean that there is none.
    EXPECT_EQ(read1.uiGetNextPosition(&p), 1U);
    EXPECT_NEAR(p.dGetLat(), 47.1, 1e-7);
    EXPECT_EQ(read1.uiGetNextPosition(&p), 2U);
    // The second vertex was read from a "$PL__H" record, which is what sets flag 128.
    EXPECT_TRUE(p.bTestFlag(128));
}

TEST_F(HandgunPolyline, WritesWhatItRead)
{
    CPolylineHandgun gun(0, 0, 3);
    ASSERT_EQ(read(gun, example()), 0);
    m_file.reset();
    const std::string copy = TestEnv::root() + "/copy.rcd";
    CAgFile out(copy.c_str());
    ASSERT_EQ(out.iCreate(), 0); // and open for writing
    ASSERT_EQ(gun.iWriteToFile(&out), 0);
    ASSERT_EQ(out.iClose(), 0);
    const std::string text = TestEnv::readFile(copy);
    // The 2 is the CR LF behind the record. Start and end must come back character for character,
    // counters and their decimals included.
    EXPECT_EQ(text.substr(0, kStart.size() + 2), kStart + "\r\n");
    EXPECT_EQ(text.substr(text.size() - kEnd.size() - 2), kEnd + "\r\n");

    CPolylineHandgun again(0, 0, 3);
    CAgFile in(copy.c_str());
    ASSERT_EQ(in.iOpen(CFileBase::Read), 0);
    ASSERT_EQ(again.iGetFromFile(&in), 0);
    EXPECT_DOUBLE_EQ(again.dGetAppliedAmount(nullptr), 12.25);
    EXPECT_DOUBLE_EQ(again.dGetPathDistance(nullptr), 455.5);
    // The vertex writer keeps seven decimals of a degree: a centimetre.
    ASSERT_EQ(again.uiGetPosCount(), gun.uiGetPosCount());
    CPosition a, b;
    while (again.uiGetNextPosition(&a) && gun.uiGetNextPosition(&b))
    {
        EXPECT_NEAR(a.dGetEasting(), b.dGetEasting(), 0.02);
        EXPECT_NEAR(a.dGetNorthing(), b.dGetNorthing(), 0.02);
        EXPECT_EQ(a.iGetMsOfDay(), b.iGetMsOfDay());
        EXPECT_EQ(a.bTestFlag(128), b.bTestFlag(128));
    }
}

TEST_F(HandgunPolyline, VersionZeroHasOnlyTimes)
{
    const std::vector<std::string> lines = {"$SHG__,5,0,1.0000,2.0", "$PL___,14046123456.00,,,,5",
                                            "$PL___,14046123457.50,,,,5", "$EHG__,5,3.5000,10.0"};
    // Built as version 3, but the 0 in the start record takes over, and that is what makes
    // vertices without a position acceptable.
    CPolylineHandgun gun(0, 0, 3);
    ASSERT_EQ(read(gun, lines), 0);
    EXPECT_EQ(gun.iGetVersion(), 0);
    EXPECT_EQ(gun.uiGetPosCount(), 0U);
    EXPECT_EQ(gun.uiGetElementCount(), 0U);
    EXPECT_TRUE(gun.empty());
    CPosition* pp = nullptr;
    EXPECT_EQ(gun.uiGetNextPosition(&pp), 0U);
    EXPECT_EQ(gun.uiGetNextPosToDraw(&pp), 0U);
    CPosition p;
    EXPECT_EQ(gun.uiGetNextPosition(&p), 0U);
    double e = 0, n = 0;
    EXPECT_EQ(gun.uiGetNextPosToDraw(e, n), 0U);
    // The times are still there for whoever asks past the version.
    EXPECT_EQ(gun.uiGetNextPositionAnyVersion(&p), 1U);
    // The time field ends in 123456.00, read as 12:34:56, which is 45296 seconds or 45296000 ms.
    EXPECT_EQ(p.iGetMsOfDay(), (12 * 3600 + 34 * 60 + 56) * 1000);
    EXPECT_FALSE(p.bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_EQ(gun.uiGetNextPositionAnyVersion(&p), 2U);
    // 3.5000 - 1.0000 = 2.5 and 10.0 - 2.0 = 8.0: the totals come from the counters alone and need
    // no positions.
    EXPECT_DOUBLE_EQ(gun.dGetAppliedAmount(nullptr), 2.5);
    EXPECT_DOUBLE_EQ(gun.dGetPathDistance(nullptr), 8.0);
}

TEST_F(HandgunPolyline, StartRecords)
{
    struct Case
    {
        std::string line;
        int result;
        int version;
    };
    // Each refused row spoils one thing in an otherwise good record: the ID, the version, the
    // keyword, a separator or a counter. A version of -1 means that the stored version is not
    // checked for that row.
    const Case cases[] = {
        {"$SHG__,0,3,1.0000,2.0", 5001, -1},
        {"$SHG__,7,5,1.0000,2.0", 5001, 5}, // the version stays stored
        {"$SHG__,7,4,1.0000,2.0", 0, 4},
        {"$SHG__,7,0,1.0000,2.0", 0, 0},
        {"$SPL__,7,3,1.0000,2.0", 5001, -1},
        {"$SHG__7,3,1.0000,2.0", 5001, -1},
        {"$SHG__,7;3,1.0000,2.0", 5001, -1},
        {"$SHG__,7,3;1.0000,2.0", 5001, -1},
        {"$SHG__,7,3,1.0000", 5001, -1},
        {"$SHG__,7,3,x,2.0", 5001, -1},
        {"$SHG__,7,-3,1.0000,2.0", 5001, -1},
        {"$SHG__,7,,1.0000,2.0", 5001, -1},
        {"$SHG__", 5001, -1},
    };
    for (const Case& c : cases)
    {
        CPolylineHandgun gun(0, 0, 3);
        EXPECT_EQ(call(&CPolylineHandgun::iInitObject, gun, c.line), c.result) << c.line;
        if (c.version >= 0)
        {
            EXPECT_EQ(gun.iGetVersion(), c.version) << c.line;
        }
        EXPECT_EQ(gun.bHaveStart(), c.result == 0) << c.line;
    }
}

TEST_F(HandgunPolyline, VertexRecordsFitTheVersion)
{
    struct Case
    {
        int version;
        std::string line;
        int result;
    };
    // A version 3 vertex must carry a position and a version 0 vertex must not; in both, a last
    // field of 0 is refused, as are lines that are too short or too long.
    const Case cases[] = {
        {3, kVertices[0], 0},
        {3, "$PL___,14046123456.00,,,,12", 5002}, // no position in version 3
        {0, kVertices[0], 5002},                  // a position in version 0
        {0, "$PL___,14046123456.00,,,,12", 0},
        {0, "$PL___,14046123456.00,,,,0", 5002},
        {3, "$PL___,14046123456.00,47.1000000,6.1000000,301.50,0", 5002},
        {0, "$PL___,14046123456.00,,,5,12", 5002}, // not ",,,"
        {3, "$PL___,140461", 5002},                // 20 characters or fewer
        {3, "$PL___,14046123456.00,47.1000000,6.1000000,301.50," + std::string(160, '1'), 5002},
        {3, "$PL___,1404X123456.00,47.1000000,6.1000000,301.50,12", 5002},
    };
    for (const Case& c : cases)
    {
        // No start record is parsed here, so the version that the vertex is measured against comes
        // from the constructor.
        CPolylineHandgun gun(0, 0, c.version);
        EXPECT_EQ(vertex(gun, c.line), c.result) << c.version << " " << c.line;
    }
}

TEST_F(HandgunPolyline, EndRecords)
{
    struct Case
    {
        std::string line;
        int result;
    };
    // 5003 is a readable end that belongs to another pass, 5004 one that cannot be read. The ID
    // must match as written: "07" is refused although its value is 7.
    const Case cases[] = {
        {"$EHG__,7,3.0000,4.0", 0},     {"$EHG__,8,3.0000,4.0", 5003},
        {"$EHG__,x7,3.0000,4.0", 5004}, {"$EHG__,07,3.0000,4.0", 5004},
        {"$EHG__,,3.0000,4.0", 5004},   {"$EHG__7,3.0000,4.0", 5004},
        {"$EHG__,7,3.0000", 5004},      {"$EHG__,7", 5004},
    };
    for (const Case& c : cases)
    {
        CPolylineHandgun gun(0, 0, 3);
        // The start must be parsed first, since it supplies the ID 7 that the end is compared with
        // and the counters 1.0 and 2.0 that are subtracted.
        ASSERT_EQ(call(&CPolylineHandgun::iInitObject, gun, "$SHG__,7,3,1.0000,2.0"), 0);
        EXPECT_EQ(call(&CPolylineHandgun::iParseEnd, gun, c.line), c.result) << c.line;
        EXPECT_EQ(gun.bHaveEnd(), c.result == 0) << c.line;
        EXPECT_DOUBLE_EQ(gun.dGetAppliedAmount(nullptr), c.result == 0 ? 2.0 : 0.0) << c.line;
        EXPECT_DOUBLE_EQ(gun.dGetPathDistance(nullptr), c.result == 0 ? 2.0 : 0.0) << c.line;
    }
}

// A damaged pass ends its reading with a result code; the program goes on.
TEST_F(HandgunPolyline, DamagedFilesGiveResultCodes)
{
    struct Case
    {
        std::vector<std::string> lines;
        int result;
    };
    // The same bad vertex gives 5000 when no vertex was read before it, and 5002 once the pass
    // already has two.
    const Case cases[] = {
        {{"$SHG__,0,3,150.2500,25.0", kVertices[0], kEnd}, 5001},
        {{"$SHG__,12,9,150.2500,25.0", kVertices[0], kEnd}, 5001},
        {{kStart, "$PL___,14046123456.00,,,,12", kEnd}, 5000},
        {{kStart, kVertices[0], kVertices[1], "$PL___,14046123456.00,,,,12", kEnd}, 5002},
        {{kStart, kVertices[0], kVertices[1], "$EHG__,x,1.0,2.0"}, 5004},
    };
    for (const Case& c : cases)
    {
        CPolylineHandgun gun(0, 0, 3);
        EXPECT_EQ(read(gun, c.lines), c.result) << c.lines[0];
        EXPECT_FALSE(gun.bHaveEnd());
    }
    // Another pass's end is passed over.
    CPolylineHandgun gun(0, 0, 3);
    EXPECT_EQ(read(gun, {kStart, kVertices[0], "$EHG__,13,1.0,2.0", kVertices[1], kEnd}), 0);
    // The vertices on both sides of the foreign end are kept, and the distance comes from the
    // pass's own end: 480.5 - 25.0.
    EXPECT_EQ(gun.uiGetPosCount(), 2U);
    EXPECT_DOUBLE_EQ(gun.dGetPathDistance(nullptr), 455.5);
}

TEST_F(HandgunPolyline, PathDistanceNeedsALength)
{
    CPolylineHandgun gun(0, 0, 3);
    ASSERT_EQ(read(gun, example()), 0);
    // A distance asked for in a volume unit stops the program, whereas dGetAppliedAmount returns
    // the stored number for a unit that does not fit. The death test runs the call in a child
    // process and looks for the text in its error output.
    EXPECT_DEATH(gun.dGetPathDistance("liters"), "iCompatible");
}
