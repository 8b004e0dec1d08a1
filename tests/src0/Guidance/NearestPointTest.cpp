/*
 * Checks the search for the nearest point object within a range of class numbers, and the iterator
 * step that skips objects which are not points. One set mixes points of several classes, a polygon
 * and a point without a position, so that distance and class pull in different directions.
 */
#include "AgData/CAgPoint.h"
#include "AgData/CAgPointSample.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "Guidance/GuideLookAhead.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace NearestPointTestFile {

namespace
{
CPosition utm(double e, double n)
{
    return CPosition(CDefine::UTM, xyz(e, n, 0.0), timeval{1000000000, 0}, 32, CDefine::NORTH);
}

// Takes ownership and hands it back, keeping the concrete type so the result can go straight into
// the set.
template <class T> std::unique_ptr<T> pointAt(std::unique_ptr<T> p, double e, double n)
{
    p->vSetPosition(utm(e, n));
    return p;
}
} // namespace

TEST(NearestPoint, OnlyPointClassesInTheRangeCount)
{
    // These are static, so values left by another test in the same process would carry over into
    // this one.
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;
    CGeoObjectSet set(32, CDefine::NORTH);
    set.vAppendElement(pointAt(std::make_unique<CAgPoint>(32, CDefine::NORTH), 500100, 5000000));       // class 3, far
    set.vAppendElement(pointAt(std::make_unique<CAgPoint>(32, CDefine::NORTH, true), 500001, 5000000)); // note, 4, near
    set.vAppendElement(std::make_unique<CPolygon>(32, CDefine::NORTH));                                 // not a point
    set.vAppendElement(pointAt(std::make_unique<CAgPointSample>(32, CDefine::NORTH), 500010, 5000000)); // class 5
    set.vAppendElement(std::make_unique<CAgPoint>(32, CDefine::NORTH));                                 // no position

    CGeoData* nearest = nullptr;
    double d = 0;
    // The note is only 1 m away, but its class 4 lies outside 3 to 3, so the point at 100 m wins.
    Guidance::vFindNearestPoint(&set, xy(500000, 5000000), 3, 3, &nearest, &d);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->eClass(), 3);
    EXPECT_NEAR(d, 100.0, 1e-9);

    Guidance::vFindNearestPoint(&set, xy(500000, 5000000), 3, 11, &nearest, &d);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->eClass(), 4);
    EXPECT_NEAR(d, 1.0, 1e-9);

    // Both outputs still hold the previous result here, so this also shows that an empty search
    // overwrites them.
    Guidance::vFindNearestPoint(&set, xy(500000, 5000000), 12, 20, &nearest, &d);
    EXPECT_EQ(nearest, nullptr);
    EXPECT_EQ(d, DBL_MAX);

    // The iterator stops on the point classes only.
    int count = 0;
    const auto end = set.end();
    for (auto it = set.begin(); Guidance::bNextPointObject(it, end); ++it)
        ++count;
    // Three placed points and the one without a position; only the polygon is passed over.
    EXPECT_EQ(count, 4);
}

}  // namespace NearestPointTestFile
