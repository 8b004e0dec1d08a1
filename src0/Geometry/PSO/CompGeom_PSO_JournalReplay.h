// Rebuilds a union's tree from a stored journal, as Tree::replayLines does, but faster for the
// usual file: a key frame (lines added, no removals) followed by a few increments.
#pragma once

#include "Geometry/CompGeom/CompGeom_Deltas.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

namespace CompGeom::PolygonSetOps
{

// Gives the same tree as tree.replayLines(deltas, lineFactory), and false in the same cases. The
// leading run of additions is built vertices first: a vertex inserted after the lines round it splits
// squares that hold lines and moves them down, one inserted first splits empty squares. The entries
// from the first removal or clear on replay one by one.
bool bReplayJournal(PMQT::Tree& tree, const CompGeom::Deltas::Deltas& deltas,
                    const PMQT::LineInfoFactory* lineFactory);

} // namespace CompGeom::PolygonSetOps
