#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"
#include "Guidance/GuideLookAhead.h"

#include "UtmPositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace RecordedCurveLookAheadTestFile {

using namespace Guidance;

namespace
{
constexpr double kPi = std::numbers::pi;

using GuidanceTest::at;

// A 4 m wide record driven north from (0,0), one vertex every 5 m.
std::unique_ptr<CPolylineRecord> northRecord(int iVertices, double x = 0.0)
{
    auto r = std::make_unique<CPolylineRecord>(0, 0);
    r->m_fWidth = 4.0F;
    for (int i = 0; i < iVertices; ++i)
        r->vAddElement(at(x, 5.0 * i));
    return r;
}

RecordIterator lastOf(CPolylineRecord& r)
{
    RecordIterator it = r.end();
    --it;
    return it;
}
} // namespace

TEST(RecordedCurveLookAhead, OutwardBearingsAndSideOffsets)
{
    const std::unique_ptr<CPolylineRecord> r = northRecord(21);
    EXPECT_NEAR(dGetExtHeading(lastOf(*r), 2), 0.0, 1e-12);
    EXPECT_NEAR(dGetExtHeading(lastOf(*r), 5), 0.0, 1e-12);
    EXPECT_NEAR(dGetExtHeading(r->begin(), 3), kPi, 1e-12);

    // Walking north, side 0 is west and side 1 east; walking south the other way round.
    struct Case
    {
        const char* what;
        RecordIterator it;
        int iSide;
        bool bForward;
        xy want;
    };
    RecordIterator mid = r->begin();
    for (int i = 0; i < 10; ++i)
        ++mid;
    const Case cases[] = {
        {"middle, north, left", mid, 0, true, xy(-3, 50)},
        {"middle, north, right", mid, 1, true, xy(3, 50)},
        {"middle, south, left", mid, 0, false, xy(3, 50)},
        {"last, north, right", lastOf(*r), 1, true, xy(3, 100)},
        {"last, south, right", lastOf(*r), 1, false, xy(-3, 100)},
        {"first, south, left", r->begin(), 0, false, xy(3, 0)},
    };
    for (const Case& c : cases)
    {
        xy out;
        vVertexSideOffset(c.it, c.iSide, c.bForward, 3.0, &out);
        EXPECT_NEAR(out.x, c.want.x, 1e-9) << c.what;
        EXPECT_NEAR(out.y, c.want.y, 1e-9) << c.what;
    }
}

TEST(RecordedCurveLookAhead, AdjacentPassAheadOfAVehicleComingBack)
{
    CGeoObjectSet set(0, 0);
    set.vAppendElement(northRecord(10, 200.0)); // too short to count, though nearer
    std::unique_ptr<CPolylineRecord> pclLongOwned = northRecord(11);
    CPolylineRecord* pclLong = pclLongOwned.get();
    set.vAppendElement(std::move(pclLongOwned));
    CGeoObjectSet::SObjNode* pstFirst = nullptr;
    set.vGetFirstNode(&pstFirst);

    // Past the north end, 5 m west, heading south: the pass 5 m west of the record is just ahead.
    CPolylineRecord* pclFound = nullptr;
    int iEnd = 0, iSide = -1;
    ASSERT_TRUE(bFindAdjacentPass(20, &pclFound, &iEnd, &iSide, xy(-5, 60), 6, kPi, pstFirst, nullptr));
    EXPECT_EQ(pclFound, pclLong);
    EXPECT_EQ(iEnd, 2);
    EXPECT_EQ(iSide, 1); // a quarter turn anticlockwise of the outward bearing north: west
    double d2 = 0;
    EXPECT_TRUE(bTestPassStart(lastOf(*pclLong), 1, 5, 1e9, &d2, xy(-5, 60), kPi));
    EXPECT_NEAR(d2, 100, 1e-9);

    // Heading north, away from the record, or excluded at that end: nothing.
    EXPECT_FALSE(bFindAdjacentPass(20, &pclFound, &iEnd, &iSide, xy(-5, 60), 6, 0.0, pstFirst, nullptr));
    EXPECT_FALSE(bFindAdjacentPass(20, &pclFound, &iEnd, &iSide, xy(-5, 60), 6, kPi, pstFirst, pclLong));
    // Out of range.
    EXPECT_FALSE(bFindAdjacentPass(5, &pclFound, &iEnd, &iSide, xy(-5, 60), 6, kPi, pstFirst, nullptr));
}

TEST(RecordedCurveLookAhead, TreeAlongThePassAndBeyondTheEnd)
{
    const std::unique_ptr<CPolylineRecord> r = northRecord(21);
    // Coming back south along the pass 5 m west of the record, from beyond its north end.
    const xy vehicle(-5, 102);
    std::vector<xy> tree;
    vRecordedCurveTree(3.0, kPi, lastOf(*r), 1, false, 5.0, &vehicle, vehicle, &tree);
    ASSERT_EQ(tree.size(), 4U);
    double dPrev = 0.0;
    for (const xy& p : tree)
    {
        EXPECT_NEAR(p.x, -5, 1e-9); // on the pass
        const double d = std::hypot(p.x - vehicle.x, p.y - vehicle.y);
        EXPECT_GE(d, dPrev);
        dPrev = d;
    }
    EXPECT_LT(tree[3].y, tree[0].y);

    // Walking south towards the start without reaching 20 m: the record is extended southwards.
    const xy nearStart(-5, 6);
    RecordIterator second = r->begin();
    ++second;
    xy out;
    const RecordIterator it =
        itFindLookAheadVertex(second, 1, false, 0, &nearStart, 20.0, 5.0, true, &out, nearStart, kPi);
    EXPECT_EQ(it.pstElement(), &RecordIterator::m_stPreBeginElement); // walked off the first vertex
    EXPECT_NEAR(out.x, -5, 1e-9);
    EXPECT_NEAR(out.y, -20, 1e-9);
}

TEST(RecordedCurveLookAheadDeathTest, NeedsTwoVertices)
{
    const std::unique_ptr<CPolylineRecord> r = northRecord(3);
    EXPECT_DEATH(dGetExtHeading(r->begin(), 1), "iVertices >= 2");
}

}  // namespace RecordedCurveLookAheadTestFile
