// The lines of a tree near a box, gathered for the noder's filters.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <vector>

namespace CompGeom::PMQT
{
class Tree;
}

namespace CompGeom::PolygonSetOps
{

// Every line filed in a leaf of the tree whose square meets the closed box, each once, in no
// particular order: all the lines meeting the box and some that pass near it. One walk with no
// per-line tests, for callers that filter the lines themselves.
void gatherLinesNear(const PMQT::Tree& tree, double minX, double minY, double maxX, double maxY,
                     std::vector<PMQT::LineInfo*>& out);

} // namespace CompGeom::PolygonSetOps
