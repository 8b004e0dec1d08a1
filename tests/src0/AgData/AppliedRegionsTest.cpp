/*
 * Feeds small synthetic paths and rectangles to an applied-area store and checks the areas,
 * overlap levels, deferral and journal that result. Positions go through a path maker that may
 * yield an epoch, which then waits in a delay policy until it is released into the levels. Tests
 * that call addDelayedEpoch skip the path maker. Delay, boom and comparer are passed by address,
 * so each is declared before the store that uses it.
 */
#include "AgData/AppliedRegions.h"

#include "AppliedPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace AppliedRegionsTestFile {

using namespace AppliedPaths;
using AppliedPathTest::rectangle;
using Store = AppliedRegions::AppliedRegions;
using SwathManager::SectionsStatus;

namespace
{

const epsilonDoubleComparer kCmp(0.1);
const SectionsStatus kAllOn(true);

// Drives the strip [0, 100] x [-6, 6] east, then back west over the same ground, at 1 m steps.
void driveStripTwice(Store& store)
{
    // Heading is in radians from the x axis, 0 for east here and M_PI for west below. The 101
    // positions span 100 m.
    for (int x = 0; x <= 100; ++x)
        store.newPosition(xy(x, 0.0), 0.0, kAllOn);
    store.vFlushPath();
    // A reset drops what the delay still holds: release it first, as before the files are written.
    store.vReleaseDelayedEpochs();
    store.resetPath();
    for (int x = 100; x >= 0; --x)
        store.newPosition(xy(x, 0.0), M_PI, kAllOn);
    store.vFlushPath();
    // Flushing comes first because it can yield one more epoch for the delay to hold; the release
    // then empties the delay.
    store.vReleaseDelayedEpochs();
}

} // namespace

TEST(AppliedRegions, DrivingTwiceOverAStripPutsItIntoLevelOne)
{
    TimeBasedDelay delay(3.0);
    StraightBoom boom(0.0, 12.0, 4U, 0.0);
    Store store(&delay, &boom, &kCmp, 2, false);
    store.setDeltaLimitCheck(true);
    driveStripTwice(store);
    EXPECT_NEAR(store.appliedArea(0), 1200.0, 1.0);
    // Area counts ground once and the total counts it per pass: 100 x 12 = 1200 against 2 x 1200 =
    // 2400. Level 1 holds just the ground covered twice, so both its figures are 1200.
    EXPECT_NEAR(store.appliedAreaTotal(0), 2400.0, 2.0);
    EXPECT_NEAR(store.appliedArea(1), 1200.0, 1.0);
    EXPECT_NEAR(store.appliedAreaTotal(1), 1200.0, 1.0);
    EXPECT_TRUE(store.containsPoint(xy(50.0, 3.0)));
    EXPECT_TRUE(store.containsPoint(1, xy(50.0, -3.0)));
    EXPECT_FALSE(store.containsPoint(xy(50.0, 7.0)));
    EXPECT_FALSE(store.empty(1));
    EXPECT_TRUE(store.delayedEpochs().empty());

    const CompGeom::Primitives::SBoundingBox box = store.region(0);
    EXPECT_LE(box.minX, 0.0);
    EXPECT_GE(box.maxX, 100.0);

    std::unique_ptr<AppliedRegions::Contours::ContourList> contours(store.contours(0));
    contours->flattenHierarchy();
    ASSERT_EQ(contours->roots().size(), 1U);
    EXPECT_EQ(contours->roots()[0]->winding(), AppliedRegions::Contours::Exterior);

    store.clearAll();
    EXPECT_TRUE(store.empty(0));
    EXPECT_TRUE(store.empty(1));
    EXPECT_DOUBLE_EQ(store.appliedAreaTotal(0), 0.0);
}

TEST(AppliedRegions, ACountOfZeroIsOneLevelWithoutOverlaps)
{
    NoDelay delay;
    Store store(&delay, nullptr, &kCmp, 0, false);
    EXPECT_EQ(store.count(), 1U);
    store.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    store.addDelayedEpoch(rectangle(5, 0, 15, 10), xy());
    // The union is 15 x 10 = 150. The shared 5 x 10 strip counts twice in the total, 100 + 100 =
    // 200, yet leaves no overlap lines.
    EXPECT_NEAR(store.appliedArea(0), 150.0, 1e-6);
    EXPECT_NEAR(store.appliedAreaTotal(0), 200.0, 1e-6);
    EXPECT_EQ(store.applied(0).overlap()->lineCount(), 0U);
}

TEST(AppliedRegions, APositionWithoutEpochStillAdvancesTheDelay)
{
    CountBasedDelay delay(1);
    NoPathMaker none;
    Store store(&delay, &none, &kCmp, 2, false);
    store.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    EXPECT_TRUE(store.empty(0));
    EXPECT_EQ(store.delayedEpochs().size(), 1U);
    // NoPathMaker gives no epoch, but the call still counts as a step for the delay, so the
    // rectangle held back by the count of 1 is released.
    store.newPosition(xy(1.0, 1.0), 0.0, kAllOn);
    EXPECT_NEAR(store.appliedArea(0), 100.0, 1e-6);
    EXPECT_TRUE(store.havePosition());
    EXPECT_EQ(store.lastPosition(), xy(1.0, 1.0));
}

TEST(AppliedRegions, FlushAndReleaseWithoutPositionOrPolicyDoNothing)
{
    DistanceBasedDelay delay(5.0);
    StraightBoom boom(0.0, 10.0, 1U, 0.0);
    Store store(&delay, &boom, &kCmp, 2, false);
    store.vFlushPath();
    EXPECT_DOUBLE_EQ(delay.distanceTally(), 0.0);
    EXPECT_EQ(delay.pushTallyCount(), 0U);

    store.newPosition(xy(0.0, 0.0), 0.0, kAllOn);
    store.newPosition(xy(4.0, 0.0), 0.0, kAllOn);
    EXPECT_EQ(delay.pushTallyCount(), 1U);
    // A null epoch at the last position: the tally stays, nothing new is deferred.
    store.vFlushPath();
    EXPECT_DOUBLE_EQ(delay.distanceTally(), 4.0);
    EXPECT_EQ(delay.pushTallyCount(), 1U);

    Store bare(&kCmp, 1, false);
    bare.vReleaseDelayedEpochs();
    bare.resetPath();
    EXPECT_TRUE(bare.empty(0));
}

TEST(AppliedRegions, ClearAppliedJournalsACompleteStep)
{
    NoDelay delay;
    Store store(&delay, nullptr, &kCmp, 1, false);
    store.addDelayedEpoch(rectangle(0, 0, 10, 10), xy());
    store.clearApplied(0);
    const CompGeom::Deltas::Deltas* j = store.applied(0).journal();
    // front() and back() below are undefined on an empty vector, so a short journal must end the
    // test here.
    ASSERT_GE(j->size(), 2U);
    std::vector<CompGeom::Deltas::EntryType> kinds;
    for (const auto* e : *j)
        kinds.push_back(e->type());
    EXPECT_EQ(kinds.front(), CompGeom::Deltas::ClearLines);
    EXPECT_EQ(kinds.back(), CompGeom::Deltas::Check);
    EXPECT_EQ(store.byteSize(0), 56U + j->serializedSize());
}

TEST(AppliedRegionsDeathTest, MissingPartsAndBadLevelsStop)
{
    Store store(&kCmp, 2, false);
    // The pattern is matched against the assertion text on stderr, where NULL appears expanded to
    // __null. With two levels the valid indexes are 0 and 1, so 2 is the first bad one.
    EXPECT_DEATH(store.newPosition(xy(), 0.0, kAllOn), "m_pathMaker != __null");
    EXPECT_DEATH(store.addDelayedEpoch(nullptr, xy()), "m_delayPolicy != __null");
    EXPECT_DEATH(store.appliedArea(2), "m_appliedCount > index");
}

}  // namespace AppliedRegionsTestFile
