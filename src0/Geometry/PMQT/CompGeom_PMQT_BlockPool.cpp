#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace CompGeom::PMQT
{

#ifndef SV_BLOCKPOOL_BYPASS
namespace BlockPoolDetail
{
namespace
{
// One huge page where pages are 4 KiB; the chunk starts on its boundary.
constexpr std::size_t kChunk = std::size_t(2) << 20;
// What a thread cuts one class's blocks from: small enough that a short-lived thread leaves little
// behind, large enough that the lock is rare.
constexpr std::size_t kStretch = std::size_t(64) << 10;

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
    std::atomic<std::size_t> taken{0};
};

// Never destroyed: blocks are freed during any thread's exit, after static destructors too.
Store& store()
{
    static Store* s = new Store;
    return *s;
}

char* pNewChunk()
{
    // Mapped twice as large and trimmed to an aligned chunk.
    void* mapped = ::mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (from + kChunk - 1) & ~(kChunk - 1);
    if (start > from)
        ::munmap(mapped, start - from);
    const std::uintptr_t after = start + kChunk;
    if (from + 2 * kChunk > after)
        ::munmap(reinterpret_cast<void*>(after), from + 2 * kChunk - after);
#ifdef MADV_HUGEPAGE
    // Only a hint: where the kernel has no huge pages the chunk works as it is.
    ::madvise(reinterpret_cast<void*>(start), kChunk, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(start);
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
        s.chunk = pNewChunk();
        s.chunkEnd = s.chunk + kChunk;
    }
    char* p = s.chunk;
    s.chunk += kStretch;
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
#else
std::size_t BlockPool::bytesTaken()
{
    return 0;
}
#endif

} // namespace CompGeom::PMQT
