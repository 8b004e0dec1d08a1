#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
class CMarker : public CGeoData
{
public:
    int iGetClassId() const override { return 7; }
};

CPosition posAtMs(int ms, double e, double n)
{
    CPosition p;
    p.vSetMsOfDay(ms);
    p += xy(e, n);
    return p;
}
} // namespace

TEST(GeoObjectSet, IteratesByClass)
{
    CGeoObjectSet set;
    EXPECT_FALSE(set.begin() != set.end());
    EXPECT_EQ(set.end()->iGetClassId(), 0);

    set.vAdd(std::make_unique<CMarker>());
    set.vAdd(std::make_unique<CPolylineRecord>());
    set.vAdd(std::make_unique<CMarker>());
    set.vAdd(std::make_unique<CPolylineRecord>());

    int all = 0, records = 0, markers = 0;
    for (auto it = set.begin(); it != set.end(); ++it)
        ++all;
    for (auto it = set.begin(CGeoData::CLASS_POLYLINE_RECORD); it != set.end(); ++it)
    {
        EXPECT_NE(dynamic_cast<const CPolylineRecord*>(it.operator->()), nullptr);
        ++records;
    }
    for (auto it = set.begin(7); it != set.end(); ++it)
        ++markers;
    EXPECT_EQ(all, 4);
    EXPECT_EQ(records, 2);
    EXPECT_EQ(markers, 2);
    EXPECT_FALSE(set.begin(99) != set.end());
}

TEST(PolylineRecord, PositionsAreaAndEnds)
{
    CPolylineRecord r;
    r.m_fWidth = 4.0F;
    EXPECT_TRUE(r.bIsEmpty());
    EXPECT_EQ(r.dGetAppliedArea(), 0.0);
    r.vAddPosition(posAtMs(1000, 0, 0));
    EXPECT_FALSE(r.bIsEmpty());
    EXPECT_EQ(r.dGetAppliedArea(), 0.0);
    r.vAddPosition(posAtMs(2000, 3, 4));
    r.vAddPosition(posAtMs(3000, 3, 10));
    EXPECT_DOUBLE_EQ(r.dGetAppliedArea(), 4.0 * 11.0);

    GeoData::PolylineRecord::iterator last = r.const_end();
    --last;
    EXPECT_EQ(last->iGetMsOfDay(), 3000);
    GeoData::PolylineRecord::iterator it = r.begin();
    EXPECT_EQ((*it).iGetMsOfDay(), 1000);
    it = last;
    --it;
    EXPECT_EQ(it->iGetMsOfDay(), 2000);
    ++it;
    ++it;
    EXPECT_FALSE(it != r.const_end());
}

TEST(PolylineRecordDeathTest, DereferencingPastTheEndStops)
{
    CPolylineRecord r;
    EXPECT_DEATH((void)r.begin()->iGetMsOfDay(), "m_pstCursor != nullptr");
}

TEST(Position, TimeFromDateAndMsOfDay)
{
    CPosition p;
    p.vSetTime(timeval{1388534400 + 3723, 4000}); // 2014-01-01 01:02:03.004
    EXPECT_EQ(p.iGetDate(), 14001);
    EXPECT_EQ(p.iGetMsOfDay(), 3723004);
    EXPECT_EQ(p.stGetTime().tv_sec, 1388534400 + 3723);
    EXPECT_EQ(p.stGetTime().tv_usec, 4000);
    EXPECT_EQ(p.dGetLat(), 0.0);
    CPosition::SLatLonPos ll;
    ll.dLat = -33.5;
    ll.dLong = 151.25;
    p.vSetLatLonPos(ll);
    EXPECT_NEAR(p.dGetLat(), -33.5, 1e-8); // through the projection and back
    EXPECT_NEAR(p.dGetLong(), 151.25, 1e-8);
}
