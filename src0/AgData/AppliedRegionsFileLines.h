// The lines of a coverage level copied out for its key frame, in the tree's line order (depth
// first in quadrant order, each line once at its first vertex: the order of Tree::linesBegin).
// The copy holds the fix that asked for a compaction, so it walks the nodes directly and shares
// the subtrees out to a few helper threads; the tree must not change meanwhile.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstddef>
#include <vector>

namespace AppliedRegions
{

// The lines in pieces; read one piece after the other they are in the tree's line order.
using LinePieces = std::vector<std::vector<line>>;

// helpers: threads beside the caller's own (0: the caller copies alone, as it also does when a
// thread cannot be started). pieces: about how many subtrees the work is cut into.
LinePieces copyTreeLines(const CompGeom::PMQT::Tree& tree, unsigned helpers, std::size_t pieces);

// The helpers worth starting for a tree of that many lines on this machine: none for a small tree,
// where starting a thread costs more than the walk.
unsigned copyHelpersFor(std::size_t lines);

} // namespace AppliedRegions
