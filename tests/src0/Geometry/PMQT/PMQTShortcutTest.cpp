// The quadtree's cheap shortcuts must never change an answer: a box pre-test may only refuse what
// the tolerant test refuses too, and recycled memory must behave as the heap does.
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace PMQTShortcutTestFile {

using namespace CompGeom::PMQT;
namespace CI = CompGeom::Intersections;

namespace
{

class PlainComparer : public doubleComparer
{
public:
    bool equal(double a, double b) const override { return a == b; }
    bool equal(const xy& a, const xy& b) const override { return a.x == b.x && a.y == b.y; }
};

TEST(PMQTShortcut, ClearMarginIsTwiceTheToleranceOfEpsilonComparersOnly)
{
    EXPECT_DOUBLE_EQ(epsilonDoubleComparer(0.1).clearMargin(), 0.2);
    EXPECT_DOUBLE_EQ(dClearMargin(sharedComparer()), 2e-6);
    EXPECT_EQ(PlainComparer().clearMargin(), 0.0);
    // Without a margin nothing is ever apart.
    EXPECT_FALSE(bApartFromBox(xy(100, 100), line(xy(0, 0), xy(1, 0)), 0.0));
    EXPECT_FALSE(bApartFromBox(line(xy(100, 100), xy(101, 100)), line(xy(0, 0), xy(1, 0)), 0.0));
}

TEST(PMQTShortcut, BoxPretestAgreesAtTheToleranceEdge)
{
    const epsilonDoubleComparer cmp(0.1);
    const double m = cmp.clearMargin();
    const line s(xy(500000.0, 5500000.0), xy(500010.0, 5500000.0));
    struct Case
    {
        xy p;
        bool apart;
        bool on;
    };
    const Case cases[] = {
        {xy(500005.0, 5500000.09), false, true},  // within the tolerance beside the middle
        {xy(500005.0, 5500000.15), false, false}, // beyond the tolerance, inside the margin
        {xy(500005.0, 5500000.25), true, false},  // beyond the margin
        {xy(499999.95, 5500000.0), false, true},  // at the start within the tolerance
        {xy(499999.75, 5500000.0), true, false},  // before the start beyond the margin
        {xy(500010.19, 5500000.0), false, false}, // past the end inside the margin
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(bApartFromBox(c.p, s, m), c.apart) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(CI::bProjectOnSegment(cmp, s, c.p, nullptr, nullptr), c.on) << c.p.x << ", " << c.p.y;
    }
}

// Segments and points scattered round one another at the scales the trees see: whatever the box
// pre-test calls apart, the tolerant tests must call apart too.
TEST(PMQTShortcut, BoxPretestNeverRefusesATolerantHit)
{
    std::mt19937 rng(20261214);
    for (const double eps : {0.1, 1e-6})
    {
        const epsilonDoubleComparer cmp(eps);
        const double m = cmp.clearMargin();
        std::uniform_real_distribution<double> len(-30.0 * eps, 30.0 * eps);
        std::uniform_real_distribution<double> near(-3.0 * eps, 3.0 * eps);
        int apartCount = 0;
        for (int i = 0; i < 200000; ++i)
        {
            const xy a(500000.0 + len(rng), 5500000.0 + len(rng));
            const line s(a, xy(a.x + len(rng), a.y + len(rng)));
            // Ends near the segment's ends, middle or box corners.
            const xy anchors[] = {s.stP1, s.stP2, (s.stP1 + s.stP2) * 0.5, xy(s.stP1.x, s.stP2.y)};
            const xy p = anchors[i % 4] + xy(near(rng), near(rng));
            const xy q = (i % 3 == 0) ? p + xy(len(rng), len(rng)) : anchors[(i + 1) % 4] + xy(near(rng), near(rng));
            if (bApartFromBox(p, s, m))
            {
                ++apartCount;
                ASSERT_FALSE(CI::bProjectOnSegment(cmp, s, p, nullptr, nullptr)) << i;
            }
            const line l(p, q);
            if (bApartFromBox(l, s, m))
            {
                ++apartCount;
                ASSERT_FALSE(CI::bSegmentsIntersect(cmp, s, l, nullptr, nullptr, nullptr, nullptr)) << i;
                ASSERT_FALSE(CI::bSegmentsIntersect(cmp, l, s, nullptr, nullptr, nullptr, nullptr)) << i;
            }
        }
        // The scatter must exercise the pre-test, not only its misses.
        EXPECT_GT(apartCount, 10000) << eps;
    }
}

TEST(PMQTShortcut, PooledBlocksHoldTheirBytesAndComeBackBySize)
{
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (std::size_t size : {1u, 8u, 16u, 17u, 40u, 48u, 100u, 255u, 256u, 257u, 4096u})
    {
        void* p = BlockPool::allocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
        std::memset(p, static_cast<int>(size & 0xff), size);
        blocks.emplace_back(p, size);
    }
    for (const auto& [p, size] : blocks)
        for (std::size_t k = 0; k < size; ++k)
            ASSERT_EQ(static_cast<unsigned char*>(p)[k], static_cast<unsigned char>(size & 0xff)) << size;
    for (const auto& [p, size] : blocks)
        BlockPool::release(p, size);
    BlockPool::release(nullptr, 16);
#ifndef SV_BLOCKPOOL_BYPASS
    // The last block released of a size class is the next one handed out for any size of it.
    void* a = BlockPool::allocate(40);
    BlockPool::release(a, 40);
    EXPECT_EQ(BlockPool::allocate(33), a);
    BlockPool::release(a, 33);
#endif
}

#ifndef SV_BLOCKPOOL_BYPASS
// Blocks a full list or an ended thread gives back are handed out again before any new memory is
// cut: a day of churn does not grow the pool.
TEST(PMQTShortcut, GivenBackBlocksAreTakenBeforeNewOnes)
{
    constexpr std::size_t kSize = 48;
    const std::size_t n = 3 * BlockPoolDetail::kKeep + 5;
    std::thread worker(
        [n]
        {
            std::vector<void*> mine;
            for (std::size_t i = 0; i < n; ++i)
            {
                mine.push_back(BlockPool::allocate(kSize));
                std::memset(mine.back(), 0x5a, kSize);
            }
            for (void* p : mine)
                BlockPool::release(p, kSize);
        });
    worker.join();
    const std::size_t taken = BlockPool::bytesTaken();
    EXPECT_GE(taken, n * kSize);
    std::vector<void*> again;
    for (std::size_t i = 0; i < n; ++i)
        again.push_back(BlockPool::allocate(kSize));
    EXPECT_EQ(BlockPool::bytesTaken(), taken);
    std::vector<void*> sorted = again;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a block handed out twice";
    for (void* p : again)
        BlockPool::release(p, kSize);
}

// A small job's pool holds in memory only what it has cut: its first chunk is not backed whole
// (a huge page) when the first block is written, nor is a spare chunk made ready beside it.
TEST(PMQTShortcut, ASmallPoolIsBackedOnlyWhereItWasCut)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::size_t kChunk = std::size_t(2) << 20;
    if (BlockPool::bytesTaken() > kChunk)
        GTEST_SKIP() << "the pool is already large in this process";
    // A size class of its own, written block by block as a tree writes its records.
    constexpr std::size_t kSize = 224;
    std::vector<void*> made;
    for (std::size_t i = 0; i < 64; ++i)
    {
        made.push_back(BlockPool::allocate(kSize));
        std::memset(made.back(), 0x5a, kSize);
    }
    const auto at = reinterpret_cast<std::uintptr_t>(made.front());
    char* chunk = reinterpret_cast<char*>(at - at % kChunk);
    std::vector<unsigned char> in(kChunk / page);
    ASSERT_EQ(::mincore(chunk, kChunk, in.data()), 0);
    std::size_t resident = 0;
    for (const unsigned char v : in)
        resident += v & 1U;
    // Every backed page lies in a stretch handed out so far.
    EXPECT_LE(resident * page, BlockPool::bytesTaken());
    for (void* p : made)
        BlockPool::release(p, kSize);
}

// A thread that only frees keeps the blocks in its own lists, short of a full one: its end must
// give them back as well, or they are lost to every thread.
TEST(PMQTShortcut, BlocksFreedByAThreadThatTookNoneAreTakenAgain)
{
    // A size class the tree's records do not use, so that no other list of it is waiting.
    constexpr std::size_t kSize = 240;
    const std::size_t n = BlockPoolDetail::kKeep / 2;
    std::vector<void*> made;
    for (std::size_t i = 0; i < n; ++i)
        made.push_back(BlockPool::allocate(kSize));
    std::thread freer(
        [&made]
        {
            for (void* p : made)
                BlockPool::release(p, kSize);
        });
    freer.join();
    const std::size_t taken = BlockPool::bytesTaken();
    std::vector<void*> again;
    for (std::size_t i = 0; i < n; ++i)
        again.push_back(BlockPool::allocate(kSize));
    EXPECT_EQ(BlockPool::bytesTaken(), taken);
    // Past what is left of this thread's own stretch, they are the blocks the other one freed.
    std::sort(made.begin(), made.end());
    std::size_t reused = 0;
    for (void* p : again)
        reused += std::binary_search(made.begin(), made.end(), p) ? 1 : 0;
    EXPECT_GT(reused, n / 2);
    for (void* p : again)
        BlockPool::release(p, kSize);
}
#endif

// Nodes and lines made on one thread may be freed on another, and a thread that ends hands its
// lists back: trees built and destroyed on worker threads stay whole.
TEST(PMQTShortcut, TreesLiveAcrossThreads)
{
    auto build = []
    {
        auto t = std::make_unique<Tree>();
        for (int i = 0; i < 200; ++i)
            t->tryInsertLine(sharedComparer(), line(xy(i, 0.5 * i), xy(i + 0.7, 0.5 * i + 3.0)));
        return t;
    };
    std::unique_ptr<Tree> made;
    std::thread maker([&] { made = build(); });
    maker.join();
    ASSERT_EQ(made->lineCount(), 200u);
    std::ostringstream os;
    EXPECT_TRUE(made->validate(os)) << os.str();
    std::thread killer([&] { made.reset(); });
    killer.join();
    EXPECT_EQ(made, nullptr);
    // And the main thread's own trees still work after the lists moved about.
    auto mine = build();
    for (int i = 0; i < 200; i += 2)
        mine->removeLine(mine->findLine(sharedComparer(), line(xy(i, 0.5 * i), xy(i + 0.7, 0.5 * i + 3.0)), false),
                         true);
    EXPECT_EQ(mine->lineCount(), 100u);
    EXPECT_TRUE(mine->validate(os)) << os.str();
}

} // namespace

}  // namespace PMQTShortcutTestFile
