/*
 * Tests a spray event, a single record line with a time, an ID, a method and an optional text but
 * no position. Lines enter through iLoad, or through iGetFromFile when they come from a file, and
 * leave through iWriteToFile, so most checks compare the text written with the text loaded. An
 * event object takes one record only: once loaded it is closed, and each further line needs a new
 * object. The fixture clears the static UTM zone so that a test can see whether loading an event
 * touches it.
 */
#include "AgData/CSprayEvent.h"

#include "AgFile/CAgFile.h"
#include "TestEnv.h"
#include "Tools/TimeUtil.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The fields are date and time, three empty places where a point has its position, the ID, the
// method and the quoted text.
const std::string kExample = "$EV___,14123101530.50,,,,7,mrk,\"START\"";

class SprayEvent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }

    std::string path() const { return TestEnv::root() + "/events.evp"; }

    void writeLines(const std::vector<std::string>& lines) const
    {
        // Binary mode keeps the line ends exactly as written here on every platform.
        std::ofstream f(path(), std::ios::binary);
        for (const std::string& l : lines)
            f << l << "\r\n";
    }

    // Writes the event into a new file and gives the file's text.
    std::string written(CSprayEvent& event, int* piResult)
    {
        // The counter gives each write a file of its own, so one test can write several events
        // without overwriting earlier output.
        const std::string out = TestEnv::root() + "/written" + std::to_string(++m_iWrites) + ".evp";
        CAgFile f(out.c_str());
        EXPECT_EQ(f.iCreate(), 0); // and open for writing
        *piResult = event.iWriteToFile(&f);
        EXPECT_EQ(f.iClose(), 0);
        m_strLastWritten = out;
        return TestEnv::readFile(out);
    }

    // Hands iLoad a terminated copy it may change, so the constants used for the later comparison
    // stay intact. The copy is gone once this returns.
    static int load(CSprayEvent& event, const std::string& line)
    {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        return event.iLoad(buf.data());
    }

    int m_iWrites = 0;
    std::string m_strLastWritten;
};
} // namespace

TEST_F(SprayEvent, ExampleRoundTrips)
{
    CSprayEvent event;
    EXPECT_EQ(event.uiGetPosCount(), 0U);
    EXPECT_EQ(event.uiGetElementCount(), 0U);
    ASSERT_EQ(load(event, kExample), 0);
    EXPECT_EQ(event.eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(event.uiGetID(), 7U);
    EXPECT_EQ(event.iGetMethod(), CGeoData::I_METHOD_MARK);
    EXPECT_EQ(event.eClass(), 1);
    char attribute[400];
    event.vGetAttribute(attribute, sizeof attribute);
    EXPECT_STREQ(attribute, "START");
    EXPECT_EQ(event.clGetPosition().iGetDate(), 14123);
    // The time 101530.50 is 10:15:30.50, which makes 36930500 ms since midnight.
    EXPECT_EQ(event.clGetPosition().iGetMsOfDay(), (10 * 3600 + 15 * 60 + 30) * 1000 + 500);
    // No position: reading an event leaves the working zone alone.
    EXPECT_FALSE(event.clGetPosition().bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_FALSE(CPosition::bUTMValid());
    EXPECT_EQ(event.uiGetPosCount(), 0U);
    // Loaded, the event counts as one element, yet it has no positions and empty() remains true.
    // Code that wants to know whether an event was loaded should look at the state.
    EXPECT_EQ(event.uiGetElementCount(), 1U);
    EXPECT_TRUE(event.empty());

    int iResult = -1;
    EXPECT_EQ(written(event, &iResult), kExample + "\r\n");
    EXPECT_EQ(iResult, 0);

    CSprayEvent again;
    CAgFile f(m_strLastWritten.c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    // The same record again, this time through the file reader and not through iLoad.
    EXPECT_EQ(again.iGetFromFile(&f), 0);
    EXPECT_EQ(again.uiGetID(), 7U);
    EXPECT_EQ(again.clGetPosition().iGetMsOfDay(), event.clGetPosition().iGetMsOfDay());
}

TEST_F(SprayEvent, FormsThatRoundTrip)
{
    // The edges of what is allowed: no text, midnight on the first day of a year, half a second
    // before midnight on day 366, and the longest text of 281 characters.
    const std::string lines[] = {
        "$EV___,14123101530.50,,,,9,str,\"\"",
        "$EV__H,24001000000.00,,,,123456,mrk,\"after a restart\"",
        "$EV___,24366235959.50,,,,1,str,\"" + std::string(281, 'a') + "\"",
    };
    for (const std::string& line : lines)
    {
        CSprayEvent event;
        ASSERT_EQ(load(event, line), 0) << line;
        int iResult = -1;
        EXPECT_EQ(written(event, &iResult), line + "\r\n");
        EXPECT_EQ(iResult, 0);
    }
    CSprayEvent h;
    ASSERT_EQ(load(h, lines[1]), 0);
    // The H at the end of the keyword sets flag 128 on the position, and the flag brings the H
    // back when the event is written.
    EXPECT_TRUE(h.clGetPosition().bTestFlag(128));
    CSprayEvent none;
    ASSERT_EQ(load(none, lines[0]), 0);
    EXPECT_FALSE(none.bHasAttribute());
    EXPECT_EQ(none.iGetMethod(), CGeoData::I_METHOD_STREAM);
}

// Malformed lines are refused with a result code and leave the event empty.
TEST_F(SprayEvent, RefusesMalformedLines)
{
    struct Case
    {
        std::string line;
        int result;
    };
    // Code 111 is for lines not recognised as records, with no leading $ or with a letter in the
    // time; the others get 5001. The text of 282 characters is one over the limit, and the last ID
    // is larger than 4294967295.
    const Case cases[] = {
        {"$EV___,14123101530.50,,,,0,mrk,\"START\"", 5001},             // ID 0
        {"$EV___,14123101530.50,,,,7,xyz,\"START\"", 5001},             // method
        {"$EV___,14123101530.50,,,,7mrk,\"START\"", 5001},              // comma
        {"$EV___,14123101530.50,,,,7,mrk\"START\"", 5001},              // comma before the text
        {"$EV___,14123101530.50,47.1,6.1,300.0,7,mrk,\"START\"", 5001}, // a position
        {"$EV___,14123101530.50,,,5,7,mrk,\"START\"", 5001},            // altitude field not empty
        {"$EV___,141231", 5001},                                        // too short
        {"$EV___,14123101530.50,,,,7,mrk,\"" + std::string(282, 'a') + "\"", 5001},
        {"$EV___,14123101530.50,,,,7,mrk,\"" + std::string(400, 'a') + "\"", 5001}, // too long a line
        {"$PT___,14123101530.50,,,,7,mrk,\"START\"", 5001},                         // not an event keyword
        {"$EV___X,14123101530.50,,,,7,mrk,\"START\"", 5001},
        {"$EV___,1412X101530.50,,,,7,mrk,\"START\"", 111}, // no record
        {"EV___,14123101530.50,,,,7,mrk,\"START\"", 111},
        {"$EV___,14123101530.50,,,,99999999999,mrk,\"START\"", 5001}, // ID beyond 32 bits
    };
    for (const Case& c : cases)
    {
        // A fresh object per line, so the checks for state and ID below show what this one line
        // left behind.
        CSprayEvent event;
        EXPECT_EQ(load(event, c.line), c.result) << c.line;
        EXPECT_EQ(event.eGetState(), CGeoData::I_DATA_NONE) << c.line;
        EXPECT_EQ(event.uiGetID(), 0U);
    }
}

TEST_F(SprayEvent, ReadsOnlyEventRecords)
{
    writeLines({"$PT___,14123101530.50,47.1000000,6.1000000,300.00,3,mrk,\"\"", kExample});
    CAgFile f(path().c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    CSprayEvent first;
    // A record of another kind and the end of the file give the same code 5000, so the code alone
    // does not tell a caller whether to read on.
    EXPECT_EQ(first.iGetFromFile(&f), 5000);
    // Only the point's line was taken: the event comes next.
    CSprayEvent second;
    EXPECT_EQ(second.iGetFromFile(&f), 0);
    EXPECT_EQ(second.uiGetID(), 7U);
    CSprayEvent atEnd;
    EXPECT_EQ(atEnd.iGetFromFile(&f), 5000);
}

TEST_F(SprayEvent, NothingToWriteBeforeLoading)
{
    CSprayEvent event;
    int iResult = -1;
    // Writing an event that was never loaded reports 5000 and adds nothing to the file.
    EXPECT_EQ(written(event, &iResult), "");
    EXPECT_EQ(iResult, 5000);
}

TEST_F(SprayEvent, Attributes)
{
    CSprayEvent event;
    event.vSetAttribute("abcdef");
    char small[4];
    event.vGetAttribute(small, sizeof small);
    // A small buffer gets a shortened text: three characters and the terminator fill its four
    // bytes.
    EXPECT_STREQ(small, "abc");
    // Texts that would break the record or do not fit keep the old attribute.
    EXPECT_FALSE(event.bSetAttribute("a\"b"));
    // A line break would let the rest of the text pass for a record of its own in the file.
    EXPECT_FALSE(event.bSetAttribute("a\r\n$EV___"));
    EXPECT_FALSE(event.bSetAttribute(std::string(282, 'x').c_str()));
    EXPECT_TRUE(event.bSetAttribute(std::string(281, 'x').c_str()));
    char big[400];
    event.vGetAttribute(big, sizeof big);
    EXPECT_EQ(std::string(big), std::string(281, 'x'));
    // An empty text removes the attribute, and reading it then gives an empty string.
    event.vSetAttribute("");
    EXPECT_FALSE(event.bHasAttribute());
    event.vGetAttribute(big, sizeof big);
    EXPECT_STREQ(big, "");
}

TEST_F(SprayEvent, MisuseStopsTheProgram)
{
    CSprayEvent event;
    CGeoData::SExtents st;
    EXPECT_DEATH(event.vGetExtents(&st, 0), "\"0\"|0");
    // This load succeeds and closes the event, which is what makes the second load on the same
    // object assert.
    ASSERT_EQ(load(event, kExample), 0);
    EXPECT_DEATH(load(event, kExample), "eGetState\\(\\) != I_DATA_CLOSED");
}
