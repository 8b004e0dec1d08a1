/*
 * Checks a bounded cache of yes/no answers keyed by position, and the two area tests that each own
 * such a cache, one for applied ground and one for a field boundary. The area tests are exercised
 * through small subclasses whose answer is a plain inequality on the point. Each position overload
 * is compared with its point overload, and the caches are then inspected to show that a query
 * leaves them alone.
 */
#include "AgData/CAppliedAreaTest.h"
#include "AgData/CBoundaryTest.h"
#include "AgData/CQueryCache.h"
#include "Geodetic/CPosition.h"

#include <gtest/gtest.h>

namespace AreaTestsTestFile {

using Guidance::CQueryCache;

namespace
{
CQueryCache::SUTM key(double e, double n, int zone, int hemi)
{
    return CQueryCache::SUTM{e, n, zone, hemi};
}

// Applied west of x = 10.
class HalfPlaneApplied : public Guidance::CAppliedAreaTest
{
public:
    HalfPlaneApplied() : CAppliedAreaTest(100) {}
    bool iAppliedQuery(double, const xy& p) override { return p.x < 10.0; }
};

// Inside the unit square scaled by 100.
class SquareField : public Guidance::CBoundaryTest
{
public:
    bool bTestInside(const xy& p) override { return p.x > 0 && p.x < 100 && p.y > 0 && p.y < 100; }
};
} // namespace

TEST(QueryCache, FullCacheDropsTheSmallestKeyNotTheOldest)
{
    CQueryCache cache(2);
    // The eastings are 20, 10 and 15 with room for two. The third add evicts 10, which has the
    // smallest easting although its northing is the largest, and although 20 has been in the cache
    // longer.
    cache.vAddToCache(key(20, 1, 32, 2), true);
    cache.vAddToCache(key(10, 5, 32, 2), false);
    cache.vAddToCache(key(15, 0, 32, 2), true);
    EXPECT_EQ(cache.iSize(), 2);
    EXPECT_FALSE(cache.bInCache(key(10, 5, 32, 2)));
    EXPECT_TRUE(cache.bInCache(key(20, 1, 32, 2)));
    EXPECT_TRUE(cache.bCachedResult(key(15, 0, 32, 2)));
}

TEST(QueryCache, KeysAreExactInAllFourFields)
{
    CQueryCache cache(10);
    cache.vAddToCache(key(1, 2, 14, 2), true);
    EXPECT_TRUE(cache.bCachedResult(key(1, 2, 14, 2)));
    EXPECT_FALSE(cache.bInCache(key(1, 2, 14, 1))); // hemisphere only differs
    EXPECT_FALSE(cache.bInCache(key(1, 2, 15, 2)));
    EXPECT_FALSE(cache.bInCache(key(1, 2.000001, 14, 2)));
    // A missing key also answers false, so only bInCache can tell a miss from a stored false.
    EXPECT_FALSE(cache.bCachedResult(key(9, 9, 14, 2))); // never added
    cache.vAddToCache(key(1, 2, 14, 1), false);
    EXPECT_EQ(cache.iSize(), 2);
    EXPECT_FALSE(cache.bCachedResult(key(1, 2, 14, 1)));
    cache.vClear();
    EXPECT_EQ(cache.iSize(), 0);
    EXPECT_EQ(key(1.5, -2, 14, 2).strText(), "E=1.500000,N=-2.000000,14,2");
}

TEST(QueryCacheDeath, AddingACachedKeyStops)
{
    CQueryCache cache(4);
    cache.vAddToCache(key(1, 2, 14, 2), true);
    // A key may be added only once, even with a different result: the stored answer is not
    // overwritten, so callers ask bInCache first.
    EXPECT_DEATH(cache.vAddToCache(key(1, 2, 14, 2), false), "!bInCache\\(stPosition\\)");
}

TEST(AreaTests, PositionFormsAnswerLikeThePointForms)
{
    HalfPlaneApplied applied;
    SquareField field;
    // The four points cover each combination: applied and inside, inside only, applied only,
    // neither.
    for (const xy& p : {xy(5, 50), xy(15, 50), xy(-1, 50), xy(50, 150)})
    {
        const CPosition pos(CDefine::UTM, xyz(p.x, p.y, 0), timeval{}, 14, CDefine::NORTH);
        EXPECT_EQ(applied.bIsPositionApplied(0.0, pos), applied.bIsApplied(0.0, p));
        EXPECT_EQ(field.bIsInside(pos), field.bIsInside(p));
        EXPECT_NE(field.bIsOutside(p), field.bIsInside(p));
    }
    EXPECT_TRUE(applied.bIsApplied(0.0, xy(5, 50)));
    EXPECT_TRUE(field.bIsOutside(xy(50, 150)));
    // The queries neither read nor fill the caches.
    EXPECT_EQ(applied.clCache().iSize(), 0);
    // A wrong answer is planted for (5, 50). The half plane says true because 5 < 10, so a query
    // that looked in the cache would return false here.
    applied.clCache().vAddToCache(key(5, 50, 14, 2), false);
    EXPECT_TRUE(applied.bIsApplied(0.0, xy(5, 50)));
    applied.vClearCache();
    EXPECT_EQ(applied.clCache().iSize(), 0);
    // SquareField passes nothing to its base, so this is the capacity CBoundaryTest takes by
    // default.
    EXPECT_EQ(field.clCache().iCapacity(), 100);
}

}  // namespace AreaTestsTestFile
