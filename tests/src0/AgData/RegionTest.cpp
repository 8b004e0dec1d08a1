/*
 * Checks regions with target rates: reading them from ARM text, writing them back, answering the
 * rate at a position, and summing statistics. The helpers build the file text from squares, and
 * readArm loads it into a CGeoObjectSet that owns the regions the tests then cast and query. Rate
 * lookups and statistics both add to variables held by the caller, so their results depend on the
 * order of the calls and on the starting values.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CRegion.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "RecordChecker.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace RegionTestFile {

using namespace AgDataTest;

namespace
{
class Region : public ZoneFixture
{
};

// A square of the side, south-west corner (x, y), with the region's side.
std::string square(unsigned id, double lat, double lon, double d, const char* side)
{
    char buf[512];
    std::string s = "$SPG__," + std::to_string(id) + ",mrk," + side + ",\"\"\r\n";
    // Corners run counter-clockwise from the south-west, and the first is not repeated at the end,
    // so a square has four vertices.
    const double pts[4][2] = {{lat, lon}, {lat, lon + d}, {lat + d, lon + d}, {lat + d, lon}};
    for (const auto& p : pts)
    {
        std::snprintf(buf, sizeof buf, "$PG___,14046123456.00,%.7f,%.7f,300.00,%u\r\n", p[0], p[1], id);
        s += buf;
    }
    return s + "$EPG__," + std::to_string(id) + "\r\n";
}

// Always ends with $EDATA, so a region left open in the records meets the end of data and not the
// end of the file.
std::string armFile(const std::string& records)
{
    return header("Quarrowden ARM File") + "$SDATA\r\n" + records + "$EDATA\r\n";
}

// As the set comes back whatever the result, callers must look at piResult before they use its
// objects.
std::unique_ptr<CGeoObjectSet> readArm(const std::string& path, int* piResult)
{
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_ARM);
    CGMFile f(path.c_str(), 0);
    EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
    *piResult = set->iReadFromFile(&f, 0, nullptr);
    f.iClose();
    return set;
}

// Channel 1 has rate 20.5 and channel 3 rate 0. The second square, from 47.004 to 47.006 degrees,
// is a hole inside the first.
const std::string kRegion = "$SRG__,5,1,20.5,3,0\r\n" + square(1, 47.0, 6.0, 0.01, "ext") +
                            square(2, 47.004, 6.004, 0.002, "int") + "$ERG__,5\r\n";
} // namespace

TEST_F(Region, ReadsWritesAndAnswersRates)
{
    int result = -1;
    auto set = readArm(writeRaw("map.arm", armFile(kRegion)), &result);
    ASSERT_EQ(result, 0);
    auto* r = dynamic_cast<CRegion*>(set->begin().pclGet());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->uiGetID(), 5U);
    EXPECT_EQ(r->uiGetPolygonCount(), 2U);
    // Channel n has bit n - 1: channels 1 and 3 give binary 101.
    EXPECT_EQ(r->uiGetChannelMask(), 0b101U);
    EXPECT_GT(r->dGetArea(), 0.0);
    EXPECT_LT(r->dGetArea(), r->fGetAreaRead());

    const std::string p = pathOf("back.arm");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        ASSERT_EQ(set->iWriteToFile(&f, true), 0);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    EXPECT_RECORDS_VALID(p);
    // The targets come out in the reverse of the order read, channel 3 before channel 1, and with
    // two decimals. The copy at the end of the test has the same order.
    EXPECT_NE(TestEnv::readFile(p).find("$SRG__,5,3,0.00,1,20.50\r\n$SPG__,1,mrk,ext"), std::string::npos);
    auto again = readArm(p, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(again->begin()->uiGetPosCount(), r->uiGetPosCount());

    // Inside the exterior, then in the hole, then outside altogether.
    float rates[10] = {};
    // Never reset between the calls, and rates carries the last answer along. The first hit raises
    // the count to 1, the same rate again leaves it, losing the rate in the hole makes it 2, and
    // moving from the hole to the outside changes nothing.
    int changes = 0;
    CPosition in = atLatLon(47.002, 6.002), hole = atLatLon(47.005, 6.005), out = atLatLon(47.5, 6.5);
    const CPolygonARM::SPointDouble none{0.0, 0.0};
    EXPECT_NE(r->iGetRegionRates(&in, 0b101, none, rates, &changes, nullptr), 0U);
    EXPECT_FLOAT_EQ(rates[0], 20.5F);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(r->iGetRegionRates(&in, 0b101, none, rates, &changes, nullptr), 0U);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(r->iGetRegionRates(&hole, 0b101, none, rates, &changes, nullptr), 0U);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(r->iGetRegionRates(&out, 0b101, none, rates, &changes, nullptr), 0U);
    EXPECT_EQ(changes, 2);

    // A copy keeps the targets in order and the polygons.
    CRegion copy(r, 9);
    EXPECT_EQ(copy.uiGetID(), 9U);
    EXPECT_EQ(copy.uiGetPolygonCount(), 2U);
    EXPECT_EQ(copy.pstGetTargets()->siChannel, 3);
    EXPECT_EQ(copy.pstGetTargets()->pstNext->siChannel, 1);
}

TEST_F(Region, MalformedRegionsAre8002)
{
    const std::string ext = square(1, 47.0, 6.0, 0.01, "ext");
    // Each case breaks one rule: channels run from 1 to 10, every channel needs a rate, IDs are
    // not zero, and the end line must carry the region's own ID and come before another region
    // starts.
    const std::pair<const char*, std::string> cases[] = {
        {"channel 11", "$SRG__,5,11,2.0\r\n" + ext + "$ERG__,5\r\n"},
        {"channel 0", "$SRG__,5,0,2.0\r\n" + ext + "$ERG__,5\r\n"},
        {"negative channel", "$SRG__,5,-1,2.0\r\n" + ext + "$ERG__,5\r\n"},
        {"rate missing", "$SRG__,5,1,\r\n" + ext + "$ERG__,5\r\n"},
        {"id 0", "$SRG__,0,1,2.0\r\n" + ext + "$ERG__,0\r\n"},
        {"other end", "$SRG__,5,1,2.0\r\n" + ext + "$ERG__,6\r\n"},
        {"no end", "$SRG__,5,1,2.0\r\n" + ext + "$SRG__,6,1,2.0\r\n" + ext + "$ERG__,6\r\n"},
        {"open polygon", "$SRG__,5,1,2.0\r\n$SPG__,1,mrk,ext,\"\"\r\n$EDATA\r\n"},
    };
    for (const auto& [name, records] : cases)
    {
        // Cleared for each file, as the static zone would otherwise stay from the last one.
        CPosition::iUTMZONE = 0;
        int result = -1;
        readArm(writeRaw("bad.arm", armFile(records)), &result);
        EXPECT_EQ(result, 8002) << name;
    }
}

TEST_F(Region, StatisticsRelativeToTheBaseRegion)
{
    int result = -1;
    // About 2 hectares each: 0.0013 degrees of latitude by 0.0019 of longitude near 47 degrees north.
    auto set = readArm(writeRaw("stats.arm", armFile("$SRG__,1,1,0\r\n" + square(1, 47.0, 6.0, 0.0013, "ext") +
                                                     "$ERG__,1\r\n$SRG__,2,1,10\r\n" +
                                                     square(2, 47.01, 6.0, 0.0013, "ext") + "$ERG__,2\r\n")),
                       &result);
    ASSERT_EQ(result, 0);
    CRegion::SRegionStats st;
    // The minima must start high and the maxima low, because each region can only pull them
    // towards its own rate.
    for (int i = 0; i < 10; ++i)
    {
        st.afMinRate[i] = st.afMinNonZeroRate[i] = 1e30F;
        st.afMaxRate[i] = -1e30F;
    }
    int n = 0;
    double later = 0.0;
    for (auto it = set->begin(); it != set->end(); ++it)
    {
        auto* r = static_cast<CRegion*>(it.pclGet());
        // Regions are numbered from 1, and number 1 serves as the base. Its rate of 0 still sets
        // the minimum.
        r->vGetStats(&st, ++n);
        // Overwritten in every round, so it ends as the area of the last region.
        later = r->dGetArea();
    }
    EXPECT_EQ(st.auiRated[0], 1U);
    EXPECT_FLOAT_EQ(st.afMinRate[0], 0.0F);
    EXPECT_FLOAT_EQ(st.afMinNonZeroRate[0], 10.0F);
    EXPECT_FLOAT_EQ(st.afMaxRate[0], 10.0F);
    // Area and amount come from the second region alone, 10 times its area, whereas the polygon
    // count below includes both regions.
    EXPECT_NEAR(st.adArea[0], later, 1e-6);
    EXPECT_NEAR(st.adAmount[0], 10.0 * later, 1e-4);
    EXPECT_EQ(st.uiPolygons, 2U);
}

}  // namespace RegionTestFile
