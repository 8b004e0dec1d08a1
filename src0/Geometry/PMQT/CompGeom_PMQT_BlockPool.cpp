#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Geometry/PMQT/CompGeom_PMQT_ChunkReserve.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace CompGeom::PMQT
{

#ifndef SV_BLOCKPOOL_BYPASS
namespace BlockPoolDetail
{
namespace
{
constexpr std::size_t kChunk = ChunkReserve::kChunk;
// What a thread cuts one class's blocks from: small enough that a short-lived thread leaves little
// behind, large enough that the lock is rare.
constexpr std::size_t kStretch = std::size_t(64) << 10;
// The first chunks stay on small pages, backed only as far as blocks are cut: a small job's trees
// fit the address cache anyway, and a half-cut huge page and the spare one held ready would be
// most of its pool. From the next chunk on, huge pages pay for the walks of a large tree, and what
// they hold idle is a small share of it.
constexpr std::size_t kSmallPageChunks = 4;

struct Stretch
{
    char* begin;
    char* end;
};

struct List
{
    Free* head;
    unsigned count;
};

struct Store
{
    std::mutex lock;
    std::vector<List> lists[kClasses];
    // Stretches left part-cut by threads that ended.
    std::vector<Stretch> stretches[kClasses];
    char* chunk = nullptr;
    char* chunkEnd = nullptr;
    std::size_t chunks = 0;
    std::atomic<std::size_t> taken{0};
    // The next chunk is mapped and backed on a helper thread while this one is cut.
    ChunkReserve reserve;
};

// Never destroyed: blocks are freed during any thread's exit, after static destructors too.
Store& store()
{
    static Store* s = new Store;
    return *s;
}

// Lock held.
Stretch takeStretch(Store& s, std::size_t c)
{
    if (!s.stretches[c].empty())
    {
        const Stretch r = s.stretches[c].back();
        s.stretches[c].pop_back();
        return r;
    }
    if (s.chunkEnd - s.chunk < static_cast<std::ptrdiff_t>(kStretch))
    {
        if (s.chunks < kSmallPageChunks)
        {
            s.chunk = ChunkReserve::pMap(false);
            if (s.chunk == nullptr)
                throw std::bad_alloc();
        }
        else
            s.chunk = s.reserve.take();
        s.chunkEnd = s.chunk + kChunk;
        ++s.chunks;
    }
    char* p = s.chunk;
    s.chunk += kStretch;
    // Three quarters cut and the next chunk on huge pages: it is made ready, so that the kernel
    // zeroes its pages on the helper and not in the middle of a fix. Later than that would risk
    // taking it before it is ready; earlier would hold a spare chunk resident longer.
    if (s.chunks >= kSmallPageChunks && s.chunkEnd - s.chunk <= static_cast<std::ptrdiff_t>(kChunk / 4))
        s.reserve.prepare();
    s.taken.fetch_add(kStretch, std::memory_order_relaxed);
    return {p, p + kStretch};
}

std::size_t blockBytes(std::size_t c)
{
    return (c + 1) * kGrain;
}
} // namespace

void* pTakeBlock(Lists& lists, std::size_t c)
{
    if (!lists.bound)
        vBind(lists);
    Store& s = store();
    const std::lock_guard<std::mutex> guard(s.lock);
    if (!s.lists[c].empty())
    {
        const List l = s.lists[c].back();
        s.lists[c].pop_back();
        lists.head[c] = l.head->next;
        lists.count[c] = l.count - 1;
        return l.head;
    }
    // What is left of the old stretch is less than a block.
    const Stretch r = takeStretch(s, c);
    lists.carve[c] = r.begin + blockBytes(c);
    lists.carveEnd[c] = r.end;
    return r.begin;
}

void* pTakeBlockClosed(std::size_t c)
{
    Store& s = store();
    const std::lock_guard<std::mutex> guard(s.lock);
    if (!s.lists[c].empty())
    {
        List& l = s.lists[c].back();
        Free* b = l.head;
        l.head = b->next;
        if (--l.count == 0)
            s.lists[c].pop_back();
        return b;
    }
    Stretch r = takeStretch(s, c);
    char* p = r.begin;
    r.begin += blockBytes(c);
    if (r.end - r.begin >= static_cast<std::ptrdiff_t>(blockBytes(c)))
        s.stretches[c].push_back(r);
    return p;
}

void vGiveList(std::size_t c, Free* head, unsigned count)
{
    if (head == nullptr)
        return;
    Store& s = store();
    const std::lock_guard<std::mutex> guard(s.lock);
    s.lists[c].push_back({head, count});
}

namespace
{
// The thread's lists go to the shared store as the thread ends.
void vClose(Lists& lists)
{
    lists.closed = true;
    Store& s = store();
    const std::lock_guard<std::mutex> guard(s.lock);
    for (std::size_t c = 0; c < kClasses; ++c)
    {
        if (lists.head[c] != nullptr)
            s.lists[c].push_back({lists.head[c], lists.count[c]});
        if (lists.carveEnd[c] - lists.carve[c] >= static_cast<std::ptrdiff_t>(blockBytes(c)))
            s.stretches[c].push_back({lists.carve[c], lists.carveEnd[c]});
        lists.head[c] = nullptr;
        lists.count[c] = 0;
        lists.carve[c] = lists.carveEnd[c] = nullptr;
    }
}

struct Closer
{
    Closer() = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() { vClose(t_lists); }
};
} // namespace

void vBind(Lists& lists)
{
    // Made on the thread's first call, which registers its end for the thread's exit.
    static thread_local Closer t_closer;
    [[maybe_unused]] const Closer& made = t_closer;
    lists.bound = true;
}
} // namespace BlockPoolDetail

std::size_t BlockPool::bytesTaken()
{
    return BlockPoolDetail::store().taken.load(std::memory_order_relaxed);
}

std::size_t BlockPool::bytesIdle()
{
    using namespace BlockPoolDetail;
    const Lists& own = t_lists;
    Store& s = store();
    const std::lock_guard<std::mutex> guard(s.lock);
    std::size_t bytes = 0;
    for (std::size_t c = 0; c < kClasses; ++c)
    {
        std::size_t blocks = own.count[c];
        for (const List& l : s.lists[c])
            blocks += l.count;
        bytes += blocks * blockBytes(c) + static_cast<std::size_t>(own.carveEnd[c] - own.carve[c]);
        for (const Stretch& r : s.stretches[c])
            bytes += static_cast<std::size_t>(r.end - r.begin);
    }
    return bytes;
}
#else
std::size_t BlockPool::bytesTaken()
{
    return 0;
}

std::size_t BlockPool::bytesIdle()
{
    return 0;
}
#endif

} // namespace CompGeom::PMQT
