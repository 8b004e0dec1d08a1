// Recycled memory for the quadtree's small objects: nodes, line records and the tree nodes of the
// counted sets. A collector addition makes and drops hundreds of them; taking them from a free list
// of their size is far cheaper than the general heap.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SV_BLOCKPOOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SV_BLOCKPOOL_BYPASS 1
#endif
#endif

namespace CompGeom::PMQT
{

namespace BlockPoolDetail
{
constexpr std::size_t kLargest = 256;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargest / kGrain;
// Enough for what a large addition drops and the next one takes again; a fuller list goes to the
// shared store whole, for any thread to take.
constexpr unsigned kKeep = 8192;

struct Free
{
    Free* next;
};

// The sized form where the compiler offers it (clang leaves it off by default).
inline void vHeapRelease(void* p, [[maybe_unused]] std::size_t size) noexcept
{
#if defined(__cpp_sized_deallocation)
    ::operator delete(p, size);
#else
    ::operator delete(p);
#endif
}

struct Lists
{
    Free* head[kClasses] = {};
    unsigned count[kClasses] = {};
    // What is left of the thread's current stretch of a chunk, by class.
    char* carve[kClasses] = {};
    char* carveEnd[kClasses] = {};
    // Set once the thread's lists are gone: what it frees or takes later in its exit goes through
    // the shared store.
    bool closed = false;
    // Set once the thread's exit is to hand the lists to the shared store (see vBind).
    bool bound = false;
};

// Constant-initialised and trivially destroyed, so that every allocation reads it straight, with no
// call to see it made; the thread's exit gives its blocks back through vBind's object.
inline constinit thread_local Lists t_lists;

// Arranges for the thread's exit to give its lists back: asked before the thread first keeps a
// block, on a release or on the slow path of a take.
void vBind(Lists& lists);

// The slow paths, under the shared store's lock.
void* pTakeBlock(Lists& lists, std::size_t c);
void vGiveList(std::size_t c, Free* head, unsigned count);
void* pTakeBlockClosed(std::size_t c);
} // namespace BlockPoolDetail

// Per-thread free lists by size class (multiples of 16 bytes up to kLargest), refilled from large
// chunks that only ever hold these blocks: a tree's nodes lie close together, in pages the kernel
// may back with huge ones, so a walk over a large tree misses the address cache far less than over
// blocks spread through the general heap. Blocks may be freed on any thread; full lists and an
// ended thread's lists go to a shared store that every thread takes from before cutting new blocks.
// The chunks are kept for the process's life and reused. Larger sizes go straight to the heap. In
// sanitizer builds every call goes to the heap, so that use after release is still caught.
class BlockPool
{
public:
    static constexpr std::size_t kLargest = BlockPoolDetail::kLargest;

    static void* allocate(std::size_t size)
    {
        using namespace BlockPoolDetail;
#ifndef SV_BLOCKPOOL_BYPASS
        if (size != 0 && size <= kLargest)
        {
            const std::size_t c = (size - 1) / kGrain;
            Lists& lists = t_lists;
            if (Free* b = lists.head[c])
            {
                lists.head[c] = b->next;
                --lists.count[c];
                return b;
            }
            const std::size_t bytes = (c + 1) * kGrain;
            if (lists.carveEnd[c] - lists.carve[c] >= static_cast<std::ptrdiff_t>(bytes))
            {
                void* p = lists.carve[c];
                lists.carve[c] += bytes;
                return p;
            }
            return lists.closed ? pTakeBlockClosed(c) : pTakeBlock(lists, c);
        }
#endif
        return ::operator new(size);
    }

    static void release(void* p, std::size_t size) noexcept
    {
        using namespace BlockPoolDetail;
        if (p == nullptr)
            return;
#ifndef SV_BLOCKPOOL_BYPASS
        if (size != 0 && size <= kLargest)
        {
            const std::size_t c = (size - 1) / kGrain;
            Lists& lists = t_lists;
            Free* b = static_cast<Free*>(p);
            if (lists.closed)
            {
                b->next = nullptr;
                vGiveList(c, b, 1);
                return;
            }
            if (!lists.bound)
                vBind(lists);
            if (lists.count[c] >= kKeep)
            {
                vGiveList(c, lists.head[c], lists.count[c]);
                lists.head[c] = nullptr;
                lists.count[c] = 0;
            }
            b->next = lists.head[c];
            lists.head[c] = b;
            ++lists.count[c];
            return;
        }
#endif
        vHeapRelease(p, size);
    }

    // Bytes of the chunks handed to threads so far, in blocks or still to be cut: what the
    // general heap's own figures leave out.
    static std::size_t bytesTaken();
    // Of those, the bytes free for reuse: in the calling thread's lists and stretches and in the
    // shared store (other threads' lists are not seen). For memory figures, not for a hot path.
    static std::size_t bytesIdle();
};

// A standard allocator over BlockPool, for node-based containers.
template <class T> class PoolAllocator
{
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace CompGeom::PMQT
