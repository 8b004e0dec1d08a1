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
// Enough for what a large addition drops and the next one takes again.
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
    // Set once the thread's lists are gone: what is freed later in its exit goes to the heap.
    bool closed = false;

    Lists() = default;
    Lists(const Lists&) = delete;
    Lists& operator=(const Lists&) = delete;
    ~Lists()
    {
        closed = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (Free* b = head[c])
            {
                head[c] = b->next;
                vHeapRelease(b, (c + 1) * kGrain);
            }
    }
};

inline thread_local Lists t_lists;
} // namespace BlockPoolDetail

// Per-thread free lists by size class (multiples of 16 bytes up to kLargest). A block is an
// ordinary heap allocation of its class's size, so it may be freed on any thread, and a thread's
// lists go back to the heap when it ends; each list keeps a bounded number of blocks. Larger sizes
// go straight to the heap. In sanitizer builds every call goes to the heap, so that use after
// release is still caught.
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
            if (Free* b = lists.closed ? nullptr : lists.head[c])
            {
                lists.head[c] = b->next;
                --lists.count[c];
                return b;
            }
            return ::operator new((c + 1) * kGrain);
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
            if (!lists.closed && lists.count[c] < kKeep)
            {
                Free* b = static_cast<Free*>(p);
                b->next = lists.head[c];
                lists.head[c] = b;
                ++lists.count[c];
                return;
            }
            vHeapRelease(p, (c + 1) * kGrain);
            return;
        }
#endif
        vHeapRelease(p, size);
    }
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
