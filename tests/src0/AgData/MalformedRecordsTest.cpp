// Job files come from USB sticks and older consoles: records that cannot be used are refused with
// their result code, never by stopping the program, and the set stays one that can be written.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineInterval.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Define/CUOM.h"
#include "RecordChecker.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace MalformedRecordsTestFile {

using namespace AgDataTest;

namespace
{
class MalformedRecords : public ZoneFixture
{
};

std::unique_ptr<CGeoObjectSet> readInto(std::unique_ptr<CGeoObjectSet> set, const std::string& path, int type,
                                        int* piResult, CGeoObjectSet::SFileErrorInfo* pstError = nullptr)
{
    set->vSetFileType(type);
    CGMFile f(path.c_str(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
    *piResult = set->iReadFromFile(&f, 0, pstError);
    f.iClose();
    return set;
}

// Writes the set back into a new file of the type; the write's result.
int writeBack(CGeoObjectSet& set, const char* name)
{
    std::remove(pathOf(name).c_str());
    CGMFile f(pathOf(name).c_str(), 0);
    EXPECT_EQ(f.iCreate(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
    f.vWriteStartData();
    const int r = set.iWriteToFile(&f, true, nullptr, nullptr);
    f.vWriteEndData();
    EXPECT_EQ(f.iClose(), 0);
    return r;
}

const char* const kGln = "Quarrowden GLN File";
const char* const kRcd = "Quarrowden RCD File";
} // namespace

// The totals of a session interval are taken while the file loads; nothing has loaded the units
// registry then.
TEST_F(MalformedRecords, SessionIntervalLoadsWithoutTheUnitsRegistry)
{
    CUOM::vClear();
    const std::string p = writeRaw("s.rcd", header(kRcd) + "$SDATA\r\n$SPLI_,1,mrk,0,0,0,\"SESSION\"\r\n" +
                                                "$PL___,14046123456.00,47.1000000,6.1000000,300.00,1\r\n"
                                                "$PL___,14046123556.00,47.1010000,6.1000000,300.00,1\r\n"
                                                "$EPLI_,1,40.0000,250.00,100.0\r\n$EDATA\r\n");
    int result = -1;
    auto set = readInto(std::make_unique<CRecordObjectSet>(0, 0), p, CKeyword::I_FT_RCD, &result);
    ASSERT_EQ(result, 0);
    auto& records = static_cast<CRecordObjectSet&>(*set);
    double amount = 0, distance = 0;
    EXPECT_DOUBLE_EQ(records.dGetTotals(&amount, &distance, 0, nullptr), 250.0);
    EXPECT_DOUBLE_EQ(amount, 40.0);
    EXPECT_DOUBLE_EQ(distance, 100.0);
    EXPECT_DOUBLE_EQ(records.dGetTotalArea(), 250.0);

    // A start record and nothing else: no positions, and nothing to add.
    const std::string q = writeRaw("t.rcd", header(kRcd) + "$SDATA\r\n$SPLI_,1,mrk,0,0,0,\"SESSION\"");
    auto cut = readInto(std::make_unique<CRecordObjectSet>(0, 0), q, CKeyword::I_FT_RCD, &result);
    EXPECT_EQ(result, CGeoData::I_RES_NO_DATA);
    EXPECT_DOUBLE_EQ(static_cast<CRecordObjectSet&>(*cut).dGetTotals(nullptr, nullptr, 0, nullptr), 0.0);
}

// Records whose start cannot be read leave nothing behind: a member without an ID could not be
// written back.
TEST_F(MalformedRecords, UnreadableGuidesAreLeftOut)
{
    struct Case
    {
        const char* what;
        std::string records;
        int result;
    };
    const std::string vertices = "$GT___,24163123456.78,38.4000000,-98.6000000,0.00,1\r\n"
                                 "$GT___,24163123457.78,38.4005000,-98.6000000,0.00,1\r\n";
    const Case cases[] = {
        {"curve ID 0", "$SGT__,0,10.00000,0,0,0,1,\"Bend\"\r\n" + vertices + "$EGT__,0\r\n", CGeoData::I_RES_BAD_START},
        {"curve ID -3", "$SGT__,-3,10.00000,0,0,0,1,\"Bend\"\r\n" + vertices + "$EGT__,-3\r\n",
         CGeoData::I_RES_BAD_START},
        {"curve ID beyond 31 bits", "$SGT__,4294967296,10.00000,0,0,0,1,\"Bend\"\r\n" + vertices,
         CGeoData::I_RES_BAD_START},
        {"guideline cut short", "$GL__\r\n", CGeoData::I_RES_NO_DATA},
        {"guideline cut after its keyword", "$GL___\r\n", CGeoData::I_RES_BAD_START},
    };
    for (const Case& c : cases)
    {
        CPosition::iUTMZONE = 0;
        const std::string p = writeRaw("g.gln", header(kGln) + "$SDATA\r\n" + c.records + "$EDATA\r\n");
        int result = -1;
        CGeoObjectSet::SFileErrorInfo info;
        auto set = readInto(std::make_unique<CGeoObjectSet>(0, 0), p, CKeyword::I_FT_GLN, &result, &info);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(info.iResult, c.result) << c.what;
        EXPECT_EQ(set->uiGetObjCount(), 0U) << c.what;
    }

    // A file that ends inside a guideline record, as a power loss leaves it.
    {
        CPosition::iUTMZONE = 0;
        const std::string p = writeRaw("cut.gln", header(kGln) + "$SDATA\r\n$GL___,4,38.39");
        int result = -1;
        auto set = readInto(std::make_unique<CGeoObjectSet>(0, 0), p, CKeyword::I_FT_GLN, &result);
        EXPECT_NE(result, 0);
        EXPECT_EQ(set->uiGetObjCount(), 0U);
    }

    // A good curve behind a guideline record that lost its fields still comes back whole.
    const std::string good = "$SGT__,3,10.00000,0,0,0,1,\"Bend\"\r\n" + vertices + "$EGT__,3\r\n";
    int result = -1;
    auto set =
        readInto(std::make_unique<CGeoObjectSet>(0, 0),
                 writeRaw("h.gln", header(kGln) + "$SDATA\r\n" + good + "$EDATA\r\n"), CKeyword::I_FT_GLN, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(set->uiGetObjCount(), 1U);
    EXPECT_EQ(writeBack(*set, "h2.gln"), 0);
}

// Altitudes the vertex record cannot print again are refused when read, in every reader of
// keyed positions.
TEST_F(MalformedRecords, AltitudesBeyondTheRecordAreRefused)
{
    struct Case
    {
        const char* altitude;
        int result;
    };
    const Case cases[] = {
        {"99999999999999999.00", CGeoData::I_RES_BAD_ELEMENT},
        {"-99999999999999999.00", CGeoData::I_RES_BAD_ELEMENT},
        {"100001.00", CGeoData::I_RES_BAD_ELEMENT},
        {"8848.86", 0},
        {"-430.50", 0},
    };
    for (const Case& c : cases)
    {
        CPosition::iUTMZONE = 0;
        const std::string v = std::string("$PL___,14046123457.00,47.1001000,6.1000000,") + c.altitude + ",1\r\n";
        const std::string p =
            writeRaw("a.rcd", header(kRcd) + "$SDATA\r\n$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" +
                                  "$PL___,14046123456.00,47.1000000,6.1000000,300.00,1\r\n" + v + "$EPLR_,1\r\n");
        int result = -1;
        auto set = readInto(std::make_unique<CRecordObjectSet>(0, 0), p, CKeyword::I_FT_RCD, &result);
        EXPECT_EQ(result, c.result) << c.altitude;
        ASSERT_EQ(set->uiGetObjCount(), 1U) << c.altitude;
        // Whatever was kept writes back as the grammar wants it.
        EXPECT_EQ(writeBack(*set, "a2.rcd"), 0) << c.altitude;
        EXPECT_RECORDS_VALID(pathOf("a2.rcd"));
    }
}

// A rate read back from the file is the rate that was written, however small.
TEST_F(MalformedRecords, SmallRatesSurviveTheFile)
{
    const std::string p = pathOf("r.rcd");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        const float rates[] = {0.005F, 0.00005F, 2.5F, 1234.5678F};
        unsigned id = 0;
        for (const float rate : rates)
        {
            CPolylineRecord r(0, 0);
            r.vSetWriteMode(CPolylineRecord::I_WRITE_ON_CLOSE, &f);
            r.vSetID(++id);
            r.m_fWidth = 10.0F;
            r.m_fRate = rate;
            r.m_fValue2 = rate / 3.0F;
            r.vAddElement(at(500000, 5000000 + 100.0 * id));
            r.vAddElement(at(500010, 5000000 + 100.0 * id));
            r.vClose();
        }
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    EXPECT_RECORDS_VALID(p);
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find("$SPLR_,1,str,10.00000,0.005,"), std::string::npos) << text;
    // Round figures keep the two decimals old files have.
    EXPECT_NE(text.find("$SPLR_,3,str,10.00000,2.50,"), std::string::npos) << text;

    int result = -1;
    auto set = readInto(std::make_unique<CRecordObjectSet>(0, 0), p, CKeyword::I_FT_RCD, &result);
    ASSERT_EQ(result, 0);
    const float rates[] = {0.005F, 0.00005F, 2.5F, 1234.5678F};
    unsigned id = 0;
    for (auto it = set->begin(CGeoData::I_CLASS_RECORD); it != set->end(); ++it)
    {
        const auto* r = dynamic_cast<const CPolylineRecord*>(it.pclGet());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_fRate, rates[id]);
        EXPECT_EQ(r->m_fValue2, rates[id] / 3.0F);
        ++id;
    }
    EXPECT_EQ(id, 4U);
    // The 0.005 record counts in the totals; the 0.00005 one stays below the threshold.
    double amount = 0;
    const double area = static_cast<CRecordObjectSet&>(*set).dGetTotals(&amount, nullptr, 0, nullptr);
    // Each 10 m long after the trip through latitude and longitude, give or take a centimetre.
    EXPECT_NEAR(area, 3 * 100.0, 0.5);
    EXPECT_NEAR(amount, 100.0 * (0.005 + 2.5 + 1234.5678), 0.002 * 100.0 * 1237.0);
}

}  // namespace MalformedRecordsTestFile
