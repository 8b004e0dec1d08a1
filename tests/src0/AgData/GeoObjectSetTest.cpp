/*
 * Checks three things: a set that owns objects of several classes and iterates over all or one of
 * them, a polyline record's applied area and two-way iterators, and a position's time and
 * latitude/longitude conversions. Positions for the record carry a time of day, which the iterator
 * tests use to tell them apart.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"

#include <gtest/gtest.h>
#include <memory>

namespace GeoObjectSetTestFile {

namespace
{
// The least a CGeoData subclass must provide, with class number 7 so that the set holds a second
// class beside the records. It has no positions and no file form.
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
    CGeoObjectSet set(0, 0);
    EXPECT_FALSE(set.begin() != set.end());
    // The set's end can be dereferenced and reports class 0, unlike a record's end, which stops
    // the program.
    EXPECT_EQ(set.end()->eClass(), 0);

    set.vAppendElement(std::make_unique<CMarker>());
    set.vAppendElement(std::make_unique<CPolylineRecord>(0, 0));
    set.vAppendElement(std::make_unique<CMarker>());
    set.vAppendElement(std::make_unique<CPolylineRecord>(0, 0));

    int all = 0, records = 0, markers = 0;
    for (auto it = set.begin(); it != set.end(); ++it)
        ++all;
    // The class filter is part of the iterator: its increment skips other classes, and it is
    // compared with the same plain end().
    for (auto it = set.begin(CGeoData::I_CLASS_RECORD); it != set.end(); ++it)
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
    CPolylineRecord r(0, 0);
    r.m_fWidth = 4.0F;
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.dGetAppliedArea(), 0.0);
    r.vAddElement(posAtMs(1000, 0, 0));
    EXPECT_FALSE(r.empty());
    // One position has no length yet, so the area stays zero.
    EXPECT_EQ(r.dGetAppliedArea(), 0.0);
    r.vAddElement(posAtMs(2000, 3, 4));
    r.vAddElement(posAtMs(3000, 3, 10));
    // Width times path length: 4 * (5 + 6) = 44.
    EXPECT_DOUBLE_EQ(r.dGetAppliedArea(), 4.0 * 11.0);

    GeoData::PolylineRecord::iterator last = r.end();
    --last;
    EXPECT_EQ(last->iGetMsOfDay(), 3000);
    GeoData::PolylineRecord::iterator it = r.begin();
    EXPECT_EQ((*it).iGetMsOfDay(), 1000);
    it = last;
    --it;
    EXPECT_EQ(it->iGetMsOfDay(), 2000);
    ++it;
    ++it;
    // Two steps up from the second position pass the last one and arrive at the end.
    EXPECT_FALSE(it != r.end());
}

TEST(PolylineRecordDeathTest, DereferencingPastTheEndStops)
{
    CPolylineRecord r(0, 0);
    // In an empty record begin() is already the end element, which must not be read.
    EXPECT_DEATH((void)r.begin()->iGetMsOfDay(), "m_pstCursor != &m_stEndElement");
}

TEST(Position, TimeFromDateAndMsOfDay)
{
    // Zone and hemisphere are static and shared by all positions, so values left by another test
    // would affect the projection used below.
    CPosition::iUTMZONE = 0; // fixed by whichever test ran first in this process
    CPosition::iUTMHEMISPHERE = 0;
    CPosition p;
    p.vSetTime(timeval{1388534400 + 3723, 4000}); // 2014-01-01 01:02:03.004
    EXPECT_EQ(p.iGetDate(), 14001);
    // 1 h 2 min 3 s is 3723 s, and 4000 microseconds add 4 ms.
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

}  // namespace GeoObjectSetTestFile
