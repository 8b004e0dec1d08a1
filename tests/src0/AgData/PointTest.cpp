/*
 * Checks how points and sample points become record lines and how such lines become points again.
 * One path writes an object into the data section of a new file and compares the text found there;
 * the other hands a single line, without its line end, to iLoad and looks at the fields. The round
 * trips join both paths, so a change to the record layout shows up in writer and reader alike.
 */
#include "AgData/CAgPointSample.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "RecordChecker.h"

#include <gtest/gtest.h>

namespace PointTestFile {

using namespace AgDataTest;

namespace
{
class Point : public ZoneFixture
{
};

// Writes one object into a new bnd file's data section and returns the file's record lines.
std::string writeOne(CGeoData& object, int* piResult)
{
    // The name is fixed, so a second call replaces the first file. A record check on this path
    // therefore sees just the object written last.
    const std::string p = pathOf("one.bnd");
    CGMFile f(p.c_str(), 0);
    f.vSetOverwrite(1);
    EXPECT_EQ(f.iCreate(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
    f.vWriteStartData();
    *piResult = object.iWriteToFile(&f);
    f.vWriteEndData();
    f.iClose();
    const std::string all = TestEnv::readFile(p);
    // 8 is the length of "$SDATA\r\n", so the slice begins at the first record and is empty when
    // the object wrote nothing.
    const std::size_t a = all.find("$SDATA\r\n") + 8;
    return all.substr(a, all.find("$EDATA") - a);
}

// The line is taken by value so that iLoad gets a writable buffer through data() while the
// caller's text stays as it was.
int loadLine(CAgPoint& p, std::string line)
{
    return p.iLoad(line.data());
}
} // namespace

TEST_F(Point, KeywordVariants)
{
    CAgPoint plain(0, 0);
    int r = -1;
    // Without a position there is no record at all, and the result tells this apart from a
    // successful write, which gives 0.
    EXPECT_EQ(writeOne(plain, &r), "");
    EXPECT_EQ(r, CGeoData::I_RES_NO_DATA);

    plain.vSetID(4);
    plain.vSetPosition(atLatLon(-12.5, -45.25, 3.0F));
    EXPECT_EQ(writeOne(plain, &r), "$PT___,14046123456.00,-12.5000000,-45.2500000,3.00,4,str,\"\"\r\n");
    EXPECT_RECORDS_VALID(pathOf("one.bnd"));

    // The flag wins over the version.
    CAgPoint flagged(plain, 5);
    CPosition h = flagged.clGetPosition();
    h.iFlagState(128, CDefine::I_BIT_SET_ON);
    flagged.vSetPosition(h);
    flagged.vSetVersion(2);
    EXPECT_EQ(writeOne(flagged, &r).substr(0, 6), "$PT__H");

    CAgPoint note(0, 0, true);
    note.vSetID(6);
    note.vSetMethod(CGeoData::I_METHOD_NOTE);
    note.vSetAttribute("stone");
    note.vSetPosition(atLatLon(-12.5, -45.25));
    EXPECT_EQ(writeOne(note, &r), "$PTN__,14046123456.00,-12.5000000,-45.2500000,0.00,6,nte,\"stone\"\r\n");
    EXPECT_RECORDS_VALID(pathOf("one.bnd"));

    // "U" read back is written back.
    CAgPoint old(0, 0);
    // The quoted attribute holds a comma, which must not be taken for a field separator.
    ASSERT_EQ(loadLine(old, "$PT__U,14046123456.00,-12.5000000,-45.2500000,3.00,9,mrk,\"a, b\""), 0);
    EXPECT_EQ(old.iGetVersion(), 2);
    EXPECT_EQ(old.uiGetID(), 9U);
    EXPECT_EQ(old.iGetMethod(), CGeoData::I_METHOD_MARK);
    EXPECT_STREQ(old.pcGetAttribute(), "a, b");
    EXPECT_EQ(writeOne(old, &r), "$PT__U,14046123456.00,-12.5000000,-45.2500000,3.00,9,mrk,\"a, b\"\r\n");
}

TEST_F(Point, MalformedLinesAreRefused)
{
    struct Case
    {
        const char* line;
        int result;
    };
    // The last row is the control: it is accepted, so a row that differs from it in one field is
    // refused because of that field.
    const Case cases[] = {
        {"$PT___,14046123456.00,-12.5000000,-45.2500000,3.00,0,str,\"\"", 5001}, // ID 0
        {"$PT___,14046123456.00,-12.5000000,-45.2500000,3.00,7;str,\"\"", 5001}, // no comma
        {"$PT___,14046123456.00,-12.5000000,-45.2500000,3.00,7,abc,\"\"", 5001}, // method
        {"$PT___,14046123456.00,-12.5000000,-45.2500000,3.00", 5001},            // no ID
        {"$PTN__,14046123456.00,-12.5000000,-45.2500000,3.00,7,nte,\"\"", 5001}, // a note into a point
        {"$PT___,1404x", 5001},                                                  // short
        {"$PT___,14046123456.00,-95.0000000,-45.2500000,3.00,7,str,\"\"", 5001}, // off the earth
        {"$PT___,14046123456.00,-12.5000000,-45.2500000,3.00,7,str,\"\"", 0},
    };
    for (const Case& c : cases)
    {
        CAgPoint p(0, 0);
        EXPECT_EQ(loadLine(p, c.line), c.result) << c.line;
    }
    // Through a file: a line that is no point record is no data.
    const std::string path = writeRaw("p.bnd", "$PG___,14046123456.00,,,,1\r\n");
    CAgFile f(path.c_str());
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    CAgPoint p(0, 0);
    EXPECT_EQ(p.iGetFromFile(&f), CGeoData::I_RES_NO_DATA);
}

TEST_F(Point, AttributeLimits)
{
    CAgPoint p(0, 0);
    p.vSetID(1);
    p.vSetPosition(atLatLon(1.0, 2.0));
    const std::string longest(281, 'a');
    p.vSetAttribute(longest.c_str());
    EXPECT_EQ(std::string(p.pcGetAttribute()), longest);
    // 281 characters pass and 282 abort. The death test runs its statement in a child process, so
    // p still holds the 281 characters afterwards.
    EXPECT_DEATH(p.vSetAttribute(std::string(282, 'a').c_str()), "I_MAX_ATTRIBUTE > iSize");
    // Unlike an overlong text, one with a line break is refused without an abort.
    p.vSetAttribute("line\r\n$EDATA");
    EXPECT_EQ(std::string(p.pcGetAttribute()), longest);
    // The longest attribute still fits a record.
    int r = -1;
    const std::string rec = writeOne(p, &r);
    EXPECT_EQ(r, 0);
    CAgPoint back(0, 0);
    // The last two characters are the line end, which iLoad is not given here.
    ASSERT_EQ(loadLine(back, rec.substr(0, rec.size() - 2)), 0);
    EXPECT_EQ(std::string(back.pcGetAttribute()), longest);
    EXPECT_TRUE(back.bSameGeometry(p));
    // Offsets of 3 east and 4 north give a distance of 5, the long side of a 3-4-5 triangle.
    EXPECT_NEAR(back.dGetDist(p.clGetPosition().dGetEasting() + 3.0, p.clGetPosition().dGetNorthing() + 4.0), 5.0,
                1e-6);
}

TEST_F(Point, SampleRoundTripCutsLongTexts)
{
    CAgPointSample s(0, 0);
    s.vSetID(3);
    s.vSetSampleNumber(17);
    s.vSetMethod(CGeoData::I_METHOD_MARK);
    // Setting 100 and, below, 127 characters is accepted, yet both texts come back with 80; the
    // write still reports 0.
    s.vSetAttribute(std::string(100, 'x').c_str());
    s.vSetAttribute2("pH");
    s.vSetAttribute3(std::string(127, 'z').c_str());
    s.vSetPosition(atLatLon(48.0, 11.0, 500.0F));
    int r = -1;
    const std::string rec = writeOne(s, &r);
    EXPECT_EQ(r, 0);
    EXPECT_RECORDS_VALID(pathOf("one.bnd"));
    CAgPointSample back(0, 0);
    ASSERT_EQ(back.iLoad(std::string(rec.substr(0, rec.size() - 2)).data()), 0);
    EXPECT_EQ(back.uiGetSampleNumber(), 17U);
    EXPECT_EQ(std::string(back.pcGetAttribute()), std::string(80, 'x'));
    EXPECT_STREQ(back.pcGetAttribute2(), "pH");
    EXPECT_EQ(std::string(back.pcGetAttribute3()), std::string(80, 'z'));
    EXPECT_EQ(back.eClass(), CGeoData::I_CLASS_POINT_SAMPLE);

    CAgPointSample zero(0, 0);
    // The field after the method is the sample number. With 0 there the line is refused, although
    // its ID and position are usable.
    EXPECT_EQ(
        zero.iLoad(std::string("$PTS__,14046123456.00,48.0000000,11.0000000,500.00,3,mrk,0,\"\",\"\",\"\"").data()),
        CGeoData::I_RES_BAD_START);
}

}  // namespace PointTestFile
