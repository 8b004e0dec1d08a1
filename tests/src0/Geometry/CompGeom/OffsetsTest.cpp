/*
 * Runs chains of segments through the offset helper and compares the resulting left and right
 * polylines with corners worked out by hand. CChainSource feeds the segments, and stOffsets gives
 * the helper one source per side and collects the two polylines, left at index 0 and right at
 * index 1. Other tests call the static building steps directly to check bridges, tiny segments and
 * empty lists.
 */
#include "Geometry/CompGeom/CompGeom_Offsets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace OffsetsTestFile {

using namespace CompGeom::Offsets;

namespace
{
// A chain of segments as a source.
class CChainSource : public CSimpleSegmentOffsetsInputIteratorBase
{
public:
    // Takes over the chain. stCurrent and stNext do not check the index, so bAtEnd and bHasNext
    // must be asked first.
    explicit CChainSource(std::vector<line> chain) : m_chain(std::move(chain)) {}
    void vAdvance() override { ++m_i; }
    line stCurrent() const override { return m_chain[m_i]; }
    line stNext() const override { return m_chain[m_i + 1]; }
    // Adding to the index rather than subtracting from the size keeps an empty chain from wrapping
    // the unsigned value.
    bool bHasNext() const override { return m_i + 1 < m_chain.size(); }
    bool bAtEnd() const override { return m_i >= m_chain.size(); }

private:
    std::vector<line> m_chain;
    size_t m_i = 0;
};

// A failed ASSERT_EQ leaves this function alone, which protects the indexing below; the calling
// test goes on.
void vExpectPolyline(const std::vector<xy>& got, const std::vector<xy>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    }
}

// Each side walks the chain at its own pace, so each gets a source with its own position.
std::array<std::vector<xy>, 2> stOffsets(const std::vector<line>& chain, double d, bool* pDone = nullptr)
{
    CChainSource left(chain), right(chain);
    CSimpleSegmentOffsetsHelper helper(left, right, d);
    std::array<std::vector<xy>, 2> out;
    const bool done = helper.vGetPolylines(out.data());
    if (pDone)
        *pDone = done;
    return out;
}
} // namespace

TEST(Offsets, EmptyAndSingleSegment)
{
    const auto empty = stOffsets({}, 1);
    EXPECT_TRUE(empty[0].empty());
    EXPECT_TRUE(empty[1].empty());
    const auto one = stOffsets({line(0, 0, 10, 0)}, 1);
    vExpectPolyline(one[0], {{0, 1}, {10, 1}});
    vExpectPolyline(one[1], {{0, -1}, {10, -1}});
}

TEST(Offsets, LeftTurnJoinsInsideAndBridgesOutside)
{
    bool done = false;
    const auto out = stOffsets({line(0, 0, 10, 0), line(10, 0, 10, 10)}, 1, &done);
    EXPECT_TRUE(done);
    // On the inside the offsets cross at (9, 1) and are trimmed there. On the outside they end at
    // (10, -1) and start at (11, 0), and a bridge joins the two.
    vExpectPolyline(out[0], {{0, 1}, {9, 1}, {9, 10}});
    vExpectPolyline(out[1], {{0, -1}, {10, -1}, {11, 0}, {11, 10}});
}

TEST(Offsets, BuildingOneSide)
{
    CChainSource src({line(0, 0, 10, 0), line(10, 0, 10, 10)});
    COffsetSegmentInfoList list;
    // Side 1 is the right, outer side here, so the list holds two offset segments with the bridge
    // between them.
    CSimpleSegmentOffsetsHelper::vBuildSide(src, 1, 1, list);
    ASSERT_EQ(list.size(), 3u);
    const xy bridgeEnd = std::next(list.begin())->line.stP2; // the bridge round the corner
    EXPECT_NEAR(bridgeEnd.x, 11, 1e-12);
    EXPECT_NEAR(bridgeEnd.y, 0, 1e-12);
    for (const auto& e : list)
        EXPECT_EQ(e.side, 1);

    COffsetSegmentInfoList tiny;
    SOffsetSegmentInfo e;
    e.line = line(0, 0, 0.0005, 0.0005);
    // A segment about 0.0007 long is dropped instead of being appended.
    CSimpleSegmentOffsetsHelper::vAppendSegment(e, false, xy(), tiny);
    EXPECT_TRUE(tiny.empty());

    // With no entry to return, a predecessor is made up that ends at the start of the given
    // segment: (1, 1) to (2, 2) leads into (2, 2) to (3, 3).
    EXPECT_EQ(CSimpleSegmentOffsetsHelper::stPreviousSegment(tiny, line(2, 2, 3, 3), 0), line(1, 1, 2, 2));
    EXPECT_FALSE(CSimpleSegmentOffsetsHelper::bShouldSkipCurrent(tiny, line(), CompGeom::Primitives::Left));

    CChainSource corner({line(0, 0, 10, 0), line(10, 0, 10, 10)});
    // These are the crossings of the offset lines, so the outer corner is (11, -1), without the
    // bridge.
    const auto [l, r] = CSimpleSegmentOffsetsHelper::stOffsetCorners(corner, 1);
    EXPECT_NEAR(l.x, 9, 1e-12);
    EXPECT_NEAR(l.y, 1, 1e-12);
    EXPECT_NEAR(r.x, 11, 1e-12);
    EXPECT_NEAR(r.y, -1, 1e-12);
}

TEST(Offsets, SelfOverlapLoopIsCutOut)
{
    // A narrow U: the left offsets of the two long legs cross, and the walk turns at the crossing.
    const std::vector<line> chain{line(0, 0, 10, 0), line(10, 0, 10, 1), line(10, 1, 0, 1)};
    bool done = false;
    const auto out = stOffsets(chain, 2, &done);
    EXPECT_TRUE(done);
    ASSERT_GE(out[0].size(), 2u);
    for (const xy& p : out[0])
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_FALSE(out[1].empty());
}

TEST(OffsetsDeath, SkipTestOnAFilledListIsAProgrammingError)
{
    // One default entry is enough, since the skip test accepts only an empty list.
    COffsetSegmentInfoList list(1);
    EXPECT_DEATH(CSimpleSegmentOffsetsHelper::bShouldSkipCurrent(list, line(), CompGeom::Primitives::Left), "1==0");
}

}  // namespace OffsetsTestFile
