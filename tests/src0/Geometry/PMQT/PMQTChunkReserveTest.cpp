#include "Geometry/PMQT/CompGeom_PMQT_ChunkReserve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace PMQTChunkReserveTestFile {

using CompGeom::PMQT::ChunkReserve;

namespace
{
// Pages of the chunk the kernel has backed so far.
std::size_t residentPages(const char* chunk)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in(ChunkReserve::kChunk / page);
    EXPECT_EQ(::mincore(const_cast<char*>(chunk), ChunkReserve::kChunk, in.data()), 0);
    std::size_t n = 0;
    for (unsigned char v : in)
        n += v & 1U;
    return n;
}

bool aligned(const char* chunk)
{
    return reinterpret_cast<std::uintptr_t>(chunk) % ChunkReserve::kChunk == 0;
}
} // namespace

TEST(PMQTChunkReserve, TheNextChunkIsBackedBeforeItIsTaken)
{
    const std::size_t pages = ChunkReserve::kChunk / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    ChunkReserve reserve;
    char* first = reserve.take();
    EXPECT_EQ(reserve.mappedOnTake(), 1U);
    reserve.prepare();
    reserve.prepare(); // asked twice, made once
    ASSERT_TRUE(reserve.waitReady(std::chrono::seconds(20)));
    char* second = reserve.take();
    // Taken from the helper: every page already backed, none faulted in by the taker.
    EXPECT_EQ(reserve.mappedOnTake(), 1U);
    EXPECT_EQ(residentPages(second), pages);
    EXPECT_NE(first, second);
    EXPECT_TRUE(aligned(first));
    EXPECT_TRUE(aligned(second));
    // The chunks are usable from end to end.
    first[ChunkReserve::kChunk - 1] = 1;
    second[ChunkReserve::kChunk - 1] = 2;
    EXPECT_EQ(first[ChunkReserve::kChunk - 1] + second[ChunkReserve::kChunk - 1], 3);
    // Nothing more was asked for.
    EXPECT_FALSE(reserve.waitReady(std::chrono::milliseconds(100)));
}

TEST(PMQTChunkReserve, UnpreparedChunksAreMappedUntouchedOnTake)
{
    ChunkReserve reserve;
    char* first = reserve.take();
    char* second = reserve.take();
    EXPECT_EQ(reserve.mappedOnTake(), 2U);
    EXPECT_FALSE(reserve.waitReady(std::chrono::milliseconds(50)));
    EXPECT_EQ(residentPages(second), 0U);
    EXPECT_TRUE(aligned(first));
    EXPECT_TRUE(aligned(second));
}

// A chunk taken before the helper had it ready is written in the middle of a fix: a huge page
// there would be zeroed (and perhaps compacted for) in that fix, milliseconds on a busy machine.
// It is backed page by page instead.
TEST(PMQTChunkReserve, AChunkMappedOnTakeIsBackedPageByPage)
{
    ChunkReserve reserve;
    char* chunk = reserve.take();
    ASSERT_EQ(reserve.mappedOnTake(), 1U);
    chunk[0] = 1;
    chunk[ChunkReserve::kChunk / 2] = 2;
    EXPECT_LE(residentPages(chunk), 2U);
}

TEST(PMQTChunkReserve, ChunksComeReadyOneAfterAnother)
{
    ChunkReserve reserve;
    std::vector<char*> chunks;
    for (int i = 0; i < 4; ++i)
    {
        chunks.push_back(reserve.take());
        reserve.prepare();
        ASSERT_TRUE(reserve.waitReady(std::chrono::seconds(20)));
    }
    EXPECT_EQ(reserve.mappedOnTake(), 1U);
    for (std::size_t i = 0; i < chunks.size(); ++i)
        for (std::size_t j = i + 1; j < chunks.size(); ++j)
            EXPECT_NE(chunks[i], chunks[j]);
}

}  // namespace PMQTChunkReserveTestFile
