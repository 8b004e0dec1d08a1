// The lines of a coverage level copied out for its key frame, in the tree's line order (depth
// first in quadrant order, each line once at its first vertex: the order of Tree::linesBegin).
// The copy holds the fix that asked for a compaction, so it walks the nodes directly and shares
// the subtrees out to a few helper threads; the tree must not change meanwhile.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstddef>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace AppliedRegions
{

// For the buffers of a compaction: the copy's pieces, made on its helper threads, and the rewrite's
// write buffer and held appends. Blocks of a page or more are mapped on their own and unmapped when
// freed. From malloc they would stay resident in the arena of the thread that made them (a trim
// never shrinks a thread arena's top), and a large one, freed, raises malloc's trim threshold, so
// that the arenas keep still more: a megabyte and more at 400 ha. In sanitizer builds every block
// comes from the heap, where overruns are caught.
template <class T> class MappedAllocator
{
public:
    using value_type = T;
    static constexpr std::size_t kMapFrom = std::size_t(4) << 10;

    MappedAllocator() noexcept = default;
    template <class U> MappedAllocator(const MappedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
#ifndef SV_BLOCKPOOL_BYPASS
        if (bytes >= kMapFrom)
        {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T*>(p);
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
#ifndef SV_BLOCKPOOL_BYPASS
        if (bytes >= kMapFrom)
        {
            ::munmap(p, bytes);
            return;
        }
#endif
        CompGeom::PMQT::BlockPoolDetail::vHeapRelease(p, bytes);
    }

    template <class U> bool operator==(const MappedAllocator<U>&) const noexcept { return true; }
};

// The lines in pieces; read one piece after the other they are in the tree's line order.
using LinePiece = std::vector<line, MappedAllocator<line>>;
using LinePieces = std::vector<LinePiece>;

// helpers: threads beside the caller's own (0: the caller copies alone, as it also does when a
// thread cannot be started). pieces: about how many subtrees the work is cut into.
LinePieces copyTreeLines(const CompGeom::PMQT::Tree& tree, unsigned helpers, std::size_t pieces);

// The helpers worth starting for a tree of that many lines on this machine: none for a small tree,
// where starting a thread costs more than the walk.
unsigned copyHelpersFor(std::size_t lines);

} // namespace AppliedRegions
