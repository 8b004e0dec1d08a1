/*
 * Builds sets of geo objects by hand and checks the summary computed from them: area, greatest
 * width, time span, summed durations and first position. Polyline records contribute their points,
 * while objects of another class are passed over. The first time is the earliest one found, but
 * the first position follows the order of the set, so the two can come from different records.
 */
#include "AgData/AppliedSummary.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace AppliedSummaryTestFile {

using namespace ToolsMisc;

namespace
{
// Offsets in metres from a projected place, so lengths stay as given.
CPosition posAt(double e, double n, time_t t, int ms, double lat = 47.25, double lon = 6.5)
{
    CPosition p;
    CPosition::SLatLonPos ll;
    ll.dLat = lat;
    ll.dLong = lon;
    ll.stTime = timeval{t, ms * 1000};
    p.vSetLatLonPos(ll);
    p += xy(e, n);
    return p;
}

// An object that is no polyline record and holds no positions, placed at both ends of the set to
// show that the summary skips it.
class CMarker : public CGeoData
{
public:
    CMarker() : CGeoData(0, 0) { m_iClass = 7; }
    void vGetExtents(SExtents*, int) const override {}
    unsigned uiGetPosCount() const override { return 0; }
    int iWriteToFile(CAgFile*) override { return I_RES_NO_DATA; }
    int iGetFromFile(CAgFile*) override { return I_RES_NOT_SUPPORTED; }
    std::size_t size() const override { return 0; }
};
} // namespace

TEST(AppliedSummary, EmptySet)
{
    const CGeoObjectSet set(0, 0);
    const SAppliedSummary s = stGetAppliedSummary(set);
    EXPECT_FALSE(s.bHasRecords);
    EXPECT_FALSE(s.bHasTimes);
    EXPECT_FALSE(s.bHasFirstPosition);
    EXPECT_EQ(s.dTotalArea, 0.0);
    // With no times seen, the first time keeps its start value, the largest signed 32-bit number,
    // and the last keeps 0. Check bHasTimes before using either.
    EXPECT_EQ(s.stFirstTime.tv_sec, 2147483647);
    EXPECT_EQ(s.stFirstTime.tv_usec, 2147483647);
    EXPECT_EQ(s.stLastTime.tv_sec, 0);
    EXPECT_EQ(s.iTotalSeconds, 0);
}

TEST(AppliedSummary, OfRecords)
{
    const time_t day = 1392422400; // 2014-02-15 UTC
    CGeoObjectSet set(0, 0);
    set.vAppendElement(std::make_unique<CMarker>());

    // A record without points adds no area or time, yet its width of 30 still decides dMaxWidth
    // below.
    auto empty = std::make_unique<CPolylineRecord>(0, 0);
    empty->m_fWidth = 30.0F;
    set.vAppendElement(std::move(empty));

    auto first = std::make_unique<CPolylineRecord>(0, 0);
    first->m_fWidth = 12.0F;
    first->vAddElement(posAt(0, 0, day + 100, 500, 47.25, 6.5));
    first->vAddElement(posAt(30, 40, day + 150, 0));
    first->vAddElement(posAt(30, 140, day + 200, 250));
    set.vAppendElement(std::move(first));

    // One point gives no length or duration, but its time is the earliest and sets stFirstTime.
    // The first position still comes from the record before it.
    auto single = std::make_unique<CPolylineRecord>(0, 0);
    single->m_fWidth = 6.0F;
    single->vAddElement(posAt(5, 5, day + 50, 0, 1.0, 2.0));
    set.vAppendElement(std::move(single));

    auto later = std::make_unique<CPolylineRecord>(0, 0);
    later->m_fWidth = 6.0F;
    later->vAddElement(posAt(0, 0, day + 86390, 0));
    later->vAddElement(posAt(0, 10, day + 86410, 600)); // past midnight
    set.vAppendElement(std::move(later));
    set.vAppendElement(std::make_unique<CMarker>());

    const SAppliedSummary s = stGetAppliedSummary(set);
    EXPECT_TRUE(s.bHasRecords);
    EXPECT_TRUE(s.bHasTimes);
    // Width times path length: 12 x (50 + 100) = 1800 from the first record and 6 x 10 = 60 from
    // the last.
    EXPECT_DOUBLE_EQ(s.dTotalArea, 12.0 * 150.0 + 6.0 * 10.0);
    EXPECT_DOUBLE_EQ(s.dMaxWidth, 30.0);
    EXPECT_EQ(s.stFirstTime.tv_sec, day + 50);
    EXPECT_EQ(s.stFirstTime.tv_usec, 0);
    EXPECT_EQ(s.stLastTime.tv_sec, day + 86410);
    EXPECT_EQ(s.stLastTime.tv_usec, 600000);
    // 99.75 + 0 + 20.6 seconds, truncated
    EXPECT_EQ(s.iTotalSeconds, 120);
    EXPECT_TRUE(s.bHasFirstPosition);
    EXPECT_NEAR(s.dFirstLat, 47.25, 1e-8); // through the projection and back
    EXPECT_NEAR(s.dFirstLong, 6.5, 1e-8);

    bool bRec = false, bTimes = false, bFirst = false;
    double area = 0, width = 0, lat = 0, lon = 0;
    timeval t0{}, t1{};
    std::int64_t secs = 0;
    vGetAppliedSummary(set, bRec, area, width, bTimes, t0, t1, secs, bFirst, lat, lon);
    EXPECT_TRUE(bRec && bTimes && bFirst);
    EXPECT_DOUBLE_EQ(area, s.dTotalArea);
    EXPECT_EQ(secs, 120);
    EXPECT_NEAR(lon, 6.5, 1e-8);
    // Cleared so that the shorter call has to write it again; otherwise 120 would be left over
    // from the call above.
    secs = 0;
    vGetAppliedSummary(set, bRec, area, width, bTimes, t0, t1, secs);
    EXPECT_EQ(secs, 120);
    EXPECT_EQ(t0.tv_sec, day + 50);
}

// Dates in a job's file can lie decades apart (two-digit years span a century): the sum of the
// records' durations goes past 32 bits.
TEST(AppliedSummary, OverDecades)
{
    const time_t t2014 = 1392422400; // 2014-02-15 UTC
    const time_t t2089 = 3759004800; // 2089-02-12 UTC
    CGeoObjectSet set(0, 0);
    for (int i = 0; i < 2; ++i)
    {
        auto r = std::make_unique<CPolylineRecord>(0, 0);
        r->m_fWidth = 6.0F;
        r->vAddElement(posAt(0, 0, t2014, 0));
        r->vAddElement(posAt(0, 10, t2089, 500));
        set.vAppendElement(std::move(r));
    }
    const SAppliedSummary s = stGetAppliedSummary(set);
    EXPECT_EQ(s.stFirstTime.tv_sec, t2014);
    EXPECT_EQ(s.stLastTime.tv_sec, t2089);
    // 2 x 2366582400 = 4733164800 exceeds even an unsigned 32-bit count. The final 1 is two half
    // seconds, which would be lost if each record were truncated before summing.
    EXPECT_EQ(s.iTotalSeconds, 2 * (static_cast<std::int64_t>(t2089 - t2014)) + 1);
}

}  // namespace AppliedSummaryTestFile
