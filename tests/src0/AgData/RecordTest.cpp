/*
 * Exercises the application records: building polylines in memory, streaming them to a file,
 * reading files back, and looking up treated ground in a mesh. Most tests take one of two paths,
 * either filling a CPolylineRecord vertex by vertex or writing raw text and loading it through a
 * CRecordObjectSet. The fixture loads the default units first, and the static UTM zone in
 * CPosition is shared by everything that handles positions. The mesh tests must add each segment
 * before querying, and must query before asking whether a point is applied.
 */
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordMesh.h"
#include "AgData/CRecordObjectSet.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Define/CUOM.h"
#include "Define/CUnitsCalculator.h"
#include "RecordChecker.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace RecordTestFile {

using namespace AgDataTest;

namespace
{
class Record : public ZoneFixture
{
protected:
    // The base fixture is set up first. The units load is an ASSERT, so a failure here stops the
    // test before its body runs.
    void SetUp() override
    {
        ZoneFixture::SetUp();
        ASSERT_EQ(CUOM::iLoadDefault(), 0);
    }
    void TearDown() override { CUOM::vClear(); }
};

// Leaves out $EDATA on purpose: callers append it when they want a complete file, and the
// broken-file cases need text that just stops.
std::string data(const std::string& records)
{
    return header("Quarrowden RCD File") + "$SDATA\r\n" + records;
}

// The set is returned even when reading fails, with the code in piResult, so that a test can check
// which records were kept up to the error.
std::unique_ptr<CRecordObjectSet> readRecords(const std::string& path, int* piResult)
{
    auto set = std::make_unique<CRecordObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_RCD);
    CGMFile f(path.c_str(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
    *piResult = set->iReadFromFile(&f, 0, nullptr);
    f.iClose();
    return set;
}

// Returns null when no record has the ID, or when the object found is not a polyline record. The
// pointer is into the set, so the set must outlive it.
const CPolylineRecord* recordOf(const CGeoObjectSet& set, unsigned id)
{
    for (auto it = set.begin(CGeoData::I_CLASS_RECORD); it != set.end(); ++it)
        if (it->uiGetID() == id)
            return dynamic_cast<const CPolylineRecord*>(it.pclGet());
    return nullptr;
}

// Two vertices of record 1, one second and 0.0001 degrees of latitude apart, which is about 11 m
// on the ground.
const std::string kV1 = "$PL___,14046123456.00,47.1000000,6.1000000,300.00,1\r\n";
const std::string kV2 = "$PL___,14046123457.00,47.1001000,6.1000000,300.00,1\r\n";
} // namespace

TEST_F(Record, AreaAndIterators)
{
    CPolylineRecord r(0, 0);
    r.m_fWidth = 12.0F;
    EXPECT_TRUE(r.begin() == r.end());
    r.vAddElement(at(500000, 5000000));
    // A single vertex has no segment yet, so length and area stay at zero, and writing such a
    // record gives I_RES_NO_DATA instead of a line in the file.
    EXPECT_EQ(r.m_fLength, 0.0F);
    EXPECT_EQ(r.dGetAppliedArea(), 0.0);
    CGMFile f(pathOf("one.rcd").c_str(), 0);
    ASSERT_EQ(f.iCreate(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    EXPECT_EQ(r.iWriteToFile(&f), CGeoData::I_RES_NO_DATA);
    r.vAddElement(at(500006, 5000008));
    // The step of 6 m east and 8 m north is 10 m long; times the width of 12 m that makes 120
    // square metres.
    EXPECT_DOUBLE_EQ(r.dGetAppliedArea(), 120.0);
    auto last = r.end();
    --last;
    EXPECT_DOUBLE_EQ(last->dGetEasting(), 500006.0);
    // From the last vertex, the first decrement reaches the first vertex and the second the
    // position before it. That place is legal to stand on; only a further decrement asserts.
    --last;
    --last;
    EXPECT_DEATH(--last, "m_pstCursor != &m_stPreBeginElement");
    // EXPECT_DEATH runs its statement in a child process, so the iterator here still stands before
    // the first vertex and one increment brings it back to 500000.
    ++last;
    EXPECT_DOUBLE_EQ((*last).dGetEasting(), 500000.0);
    EXPECT_DEATH(++r.end(), "m_pstCursor != &m_stEndElement");

    const CPolylineRecord copy(r);
    EXPECT_EQ(copy.uiGetPosCount(), 2U);
    // Different addresses show that the copy has vertices of its own and does not share the list
    // of the original.
    EXPECT_NE(&*copy.begin(), &*r.begin());
    // The point is the segment's midpoint (3, 4) moved by (8, -6). That offset is at right angles
    // to the direction (6, 8) and 10 long, so the distance must be 10.
    EXPECT_DOUBLE_EQ(CPolylineRecord::dDistanceToSegment(*r.begin(), *--r.end(), 500003 + 8, 5000004 - 6), 10.0);
}

TEST_F(Record, StreamsWhileDrivingAndReadsBack)
{
    const std::string p = pathOf("applied.rcd");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        // Both records stream into the same open file at once, so their vertex lines are
        // interleaved and only the ID at the end of a line tells the reader whose it is.
        CPolylineRecord a(0, 0), b(0, 0);
        a.vSetWriteMode(CPolylineRecord::I_WRITE_STREAM, &f);
        b.vSetWriteMode(CPolylineRecord::I_WRITE_STREAM, &f);
        a.vSetID(1);
        b.vSetID(2);
        a.m_fWidth = b.m_fWidth = 6.0F;
        a.m_fRate = 1.0F;
        b.m_fRate = 2.5F;
        // Version 2 changes the start keyword from $SPLR_ to $SPLRU, and the reader gets the
        // version back from that keyword.
        b.vSetVersion(2);
        for (int i = 0; i < 3; ++i)
        {
            a.vAddElement(at(500000 + 10 * i, 5000000));
            CPosition h = at(500000 + 10 * i, 5000020);
            h.iFlagState(128, CDefine::I_BIT_SET_ON);
            b.vAddElement(&h);
        }
        // Closing writes the $EPLR_ line. The text check below expects the two end lines next to
        // each other in this order, so keep a before b.
        a.vClose();
        b.vClose();
        // No end of data: the file as it stands while the job is still recording.
        ASSERT_EQ(f.iClose(), 0);
    }
    EXPECT_RECORDS_VALID(p);
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find("$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n$PL___,"), std::string::npos);
    EXPECT_NE(text.find("$SPLRU,2,str,6.00000,2.50,0.00,\"\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("$EPLR_,1\r\n$EPLR_,2\r\n"), std::string::npos);

    int result = -1;
    auto set = readRecords(p, &result);
    ASSERT_EQ(result, 0);
    const CPolylineRecord* a = recordOf(*set, 1);
    const CPolylineRecord* b = recordOf(*set, 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->uiGetPosCount(), 3U);
    EXPECT_EQ(b->uiGetPosCount(), 3U);
    EXPECT_EQ(a->eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(b->iGetVersion(), 2);
    EXPECT_FLOAT_EQ(b->m_fRate, 2.5F);
    // Two steps of 10 m. The positions come back from text with limited decimals, hence the
    // tolerance.
    EXPECT_NEAR(a->m_fLength, 20.0, 0.05);
    // The file's vertex keyword is "$PL___": the mark does not travel with an applied record.
    EXPECT_FALSE(b->begin()->bTestFlag(128));

    // Totals: width times length times rate, the rate-weighted amount per acre.
    double amount = 0, distance = 0;
    const double area = set->dGetTotals(&amount, &distance, 0, nullptr);
    EXPECT_NEAR(area, 2 * 6.0 * 20.0, 0.5);
    EXPECT_NEAR(amount, 6.0 * 20.0 * 1.0 + 6.0 * 20.0 * 2.5, 1.0);
    EXPECT_NEAR(distance, 40.0, 0.1);
    EXPECT_NEAR(set->dGetTotalArea(), area, 1e-9);
    // Without a units record the total is scaled by acres per square metre: an amount of about 420
    // becomes about 0.104.
    EXPECT_NEAR(set->dGetTotalAmount(), amount * 0.000247105381465, 1e-9);
    EXPECT_FALSE(set->bUnitsRead());
    EXPECT_NEAR(set->dGetAppliedDistance(), 40.0, 0.1);
}

TEST_F(Record, CutAndBrokenFiles)
{
    // Zero for count and state also stands for a record that is not in the set at all, because the
    // loop below falls back to these values.
    struct SCase
    {
        const char* name;
        std::string records;
        int result;
        unsigned count;
        int state;
    };
    // Where the damage sits decides the outcome. A line cut off at the very end of the file is
    // forgiven: result 0, both whole vertices kept, state 1. The same kind of damage with more
    // lines after it ends the record with 5002, one vertex and state 2. A record without a usable
    // start or without a vertex is not kept.
    const SCase cases[] = {
        // The last line of a streamed file cut by a power loss.
        {"cut vertex", "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" + kV1 + kV2 + "$PL___,14046123458.00,47.10", 0, 2, 1},
        {"no end", "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" + kV1 + kV2, 0, 2, 1},
        {"bad vertex line", "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" + kV1 + "$PL___,1404612x\r\n" + kV2, 5002, 1, 2},
        {"bad end", "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" + kV1 + "$EPLR_,x\r\n", 5004, 1, 2},
        {"other records skipped",
         "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n" + kV1 + "$PL___,14046123456.00,47.2000000,6.1000000,300.00,7\r\n" +
             "$EPLR_,7\r\n" + kV2 + "$EPLR_,1\r\n",
         0, 2, 2},
        {"bad start", "$SPLR_,1,str,6.00000,x,0.00,\"\"\r\n" + kV1, 5001, 0, 0},
        {"no position", "$SPLR_,1,str,6.00000,1.00,0.00,\"\"\r\n$EPLR_,1\r\n", 5001, 0, 0},
    };
    for (const SCase& c : cases)
    {
        // The zone is static and would carry over from the case before, so it is cleared to start
        // every file alike.
        CPosition::iUTMZONE = 0;
        const std::string p = writeRaw("cut.rcd", data(c.records));
        int result = -1;
        auto set = readRecords(p, &result);
        EXPECT_EQ(result, c.result) << c.name;
        const CPolylineRecord* r = recordOf(*set, 1);
        EXPECT_EQ(r ? r->uiGetPosCount() : 0U, c.count) << c.name;
        EXPECT_EQ(r ? r->eGetState() : 0, c.state) << c.name;
    }
}

TEST_F(Record, UnitsRecord)
{
    struct SCase
    {
        const char* record;
        int result;
    };
    // One good record, then four that each spoil a single field: channel zero, an unknown product
    // type, an unknown unit, and a unit name that is too long.
    const SCase cases[] = {
        {"$CSU__,2,T_LIQ,U_LITER_HA,1,\"Fungicide x\"", 0},
        {"$CSU__,0,T_LIQ,U_LITER_HA,1,\"x\"", 7001},
        {"$CSU__,2,X_LIQ,U_LITER_HA,1,\"x\"", 7001},
        {"$CSU__,2,T_LIQ,X_LITER_HA,1,\"x\"", 7001},
        {"$CSU__,2,T_LIQ,U_THIS_NAME_IS_FAR_TOO_LONG_TO_BE_ONE,1,\"x\"", 7001},
    };
    for (const SCase& c : cases)
    {
        const std::string p = writeRaw("u.rcd", data(std::string(c.record) + "\r\n$EDATA\r\n"));
        CRecordObjectSet set(0, 0);
        CGMFile f(p.c_str(), 0);
        char buffer[CAgFile::I_LINE_BUFFER];
        // The file is handed over unopened, as iReadUnits opens it itself. That is why a path
        // without a file gives 7000 below, while a file without a $CSU__ line gives 7002.
        EXPECT_EQ(set.iReadUnits(&f, buffer), c.result) << c.record;
        if (c.result != 0)
            continue;
        EXPECT_EQ(set.iGetChannel(), 2);
        EXPECT_EQ(set.iGetProductType(), 2);
        EXPECT_EQ(set.eGetUnits(), CUnitsCalculator::U_LITER_HA);
        EXPECT_TRUE(set.bMetric());
        EXPECT_STREQ(set.pcGetProductName(), "Fungicide x");
        EXPECT_EQ(set.iGetAmountKind(), CRecordObjectSet::I_AMOUNT_LITERS);
    }
    CRecordObjectSet set(0, 0);
    char buffer[CAgFile::I_LINE_BUFFER];
    CGMFile none(writeRaw("none.rcd", data("$EDATA\r\n")).c_str(), 0);
    EXPECT_EQ(set.iReadUnits(&none, buffer), 7002);
    CGMFile missing(pathOf("missing.rcd").c_str(), 0);
    EXPECT_EQ(set.iReadUnits(&missing, buffer), 7000);

    // A read set scales its amount per hectare.
    const std::string p =
        writeRaw("ha.rcd", data("$CSU__,2,T_LIQ,U_LITER_HA,1,\"x\"\r\n$SPLR_,1,str,10.00000,2.00,0.00,\"\"\r\n" + kV1 +
                                kV2 + "$EPLR_,1\r\n$EDATA\r\n"));
    int result = -1;
    auto read = readRecords(p, &result);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(read->bUnitsRead());
    double amount = 0;
    read->dGetTotals(&amount, nullptr, 0, nullptr);
    // With litres per hectare read, the factor is hectares per square metre, 0.0001, in place of
    // the acre factor used when no units are read.
    EXPECT_NEAR(read->dGetTotalAmount(), amount * 0.0001, 1e-12);
}

TEST_F(Record, MeshGrowsAndFindsOlderSwaths)
{
    CPolylineRecord r(0, 0);
    r.m_fWidth = 4.0F;
    r.vAddElement(at(500000, 5000000));
    r.vAddElement(at(500010, 5000000));
    CRecordMesh mesh(1.0);
    // A segment is named by its start element, so the first vertex stands for the stretch to the
    // second one.
    mesh.vAddSeg(&r, r.m_pstFirst, 0.0);
    EXPECT_EQ(mesh.iGetDepth(), 1);
    // 100 cells of 1 m around the swath's box (-2..12, -2..2).
    EXPECT_DOUBLE_EQ(mesh.dGetMinX(), 500005.0 - 50.0);
    EXPECT_DOUBLE_EQ(mesh.dGetMaxY(), 5000000.0 + 50.0);
    EXPECT_EQ(mesh.iQueryNear(xy(500005, 5000000), 1.0, false), 1);
    // This point is inside the mesh but 40 m from the swath; the next one is far outside the mesh,
    // and that too must simply find nothing.
    EXPECT_EQ(mesh.iQueryNear(xy(500005, 5000040), 1.0, false), 0);
    EXPECT_EQ(mesh.iQueryNear(xy(600000, 5000000), 1.0, false), 0);

    // The new vertex at 500090 lies past the mesh's east edge at 500055, which forces a second
    // level: 100 times 100 gives 10000 cells per side.
    r.vAddElement(at(500090, 5000000));
    mesh.vAddSeg(&r, r.m_pstFirst->pstNext, 0.0);
    EXPECT_EQ(mesh.iGetDepth(), 2);
    EXPECT_EQ(mesh.llGetCellsPerSide(), 10000);
    EXPECT_EQ(mesh.iQueryNear(xy(500085, 5000001), 1.0, false), 1);
    // At the shared vertex both segments are found, so the one added before the mesh grew is still
    // reachable.
    EXPECT_EQ(mesh.iQueryNear(xy(500010, 5000000), 1.0, false), 2);
}

TEST_F(Record, AppliedAtJointsNotAtFreeEnds)
{
    CPolylineRecord r(0, 0);
    r.m_fWidth = 4.0F;
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {20, 10}})
        r.vAddElement(at(500000 + x, 5000000 + y));
    CRecordMesh mesh(1.0);
    // Stops at the last vertex, which has no successor and so starts no segment.
    for (auto* e = r.m_pstFirst; e->pstNext; e = e->pstNext)
        mesh.vAddSeg(&r, e, 0.0);
    // One minute after the first vertex, well past the 5000 ms that bIsApplied is given below, so
    // the swaths count as laid earlier.
    const int now = r.m_pstFirst->clPosition.iGetMsOfDay() + 60000;
    struct SCase
    {
        double x, y;
        bool applied;
    };
    // Swaths reach 2 m to each side. The corner point (11, -1) is beside neither segment but about
    // 1.41 m from their joint, so it counts; (21, 10) is only 1 m past the last vertex, yet
    // nothing continues there, so it does not.
    const SCase cases[] = {
        {5, 1, true},    // inside the first swath
        {10, 0, true},   // exactly at a joint
        {11, -1, true},  // outside corner of the joint between the first two segments
        {21, 10, false}, // beyond the free end of the last segment
        {-1, 0, false},  // before the free start: an end met only once
        {5, 3, false},   // outside the swath
    };
    for (const SCase& c : cases)
    {
        const xy p(500000 + c.x, 5000000 + c.y);
        // bIsApplied judges only what the preceding query collected, so every point needs its own
        // query first.
        mesh.iQueryNear(p, 3.0, true);
        EXPECT_EQ(mesh.bIsApplied(p, now, 5000), c.applied) << c.x << "," << c.y;
    }
    // The swath being laid now is not counted.
    mesh.iQueryNear(xy(500005, 5000001), 3.0, false);
    // The same spot was applied a minute later in the table above; with only 1000 ms gone, less
    // than the 5000 given, it is not.
    EXPECT_FALSE(mesh.bIsApplied(xy(500005, 5000001), r.m_pstFirst->clPosition.iGetMsOfDay() + 1000, 5000));
}

}  // namespace RecordTestFile
