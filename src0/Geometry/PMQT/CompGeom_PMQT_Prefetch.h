// Asks for every cache line of a node about to be visited. A node spans two or three lines (the
// square and parent link first, the quadrants or line lists after); on a tree far larger than the
// caches, fetching them together costs one wait where reading them in turn cost one each.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"

#include <cstddef>

namespace CompGeom::PMQT
{

inline void vPrefetchBytes(const void* p, std::size_t size)
{
    const char* b = static_cast<const char*>(p);
    for (std::size_t off = 0; off < size; off += 64)
        vPrefetch(b + off);
    vPrefetch(b + size - 1);
}

// By the kind its parent records, so that the node itself is not read to learn it.
inline void vPrefetchNode(const Node* n, NodeType type)
{
    switch (type)
    {
    case GreyNodeType:
        vPrefetchBytes(n, sizeof(GreyNode));
        break;
    case DarkNodeType:
        vPrefetchBytes(n, sizeof(DarkNode));
        break;
    case BlackNodeType:
        vPrefetchBytes(n, sizeof(BlackNode));
        break;
    default:
        break;
    }
}

} // namespace CompGeom::PMQT
