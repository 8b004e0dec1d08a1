// The lines of a tree near a box, gathered for the noder's filters.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <vector>

class doubleComparer;

namespace CompGeom::PMQT
{
class BlackNode;
class Tree;
}

namespace CompGeom::PolygonSetOps
{

// Every line filed in a leaf of the tree whose square meets the closed box, each once, in no
// particular order: all the lines meeting the box and some that pass near it. One walk with no
// per-line tests, for callers that filter the lines themselves.
void gatherLinesNear(const PMQT::Tree& tree, double minX, double minY, double maxX, double maxY,
                     std::vector<PMQT::LineInfo*>& out);

// False only when the tree's walks along s would find nothing: no line that the search for a line
// meeting s (skipping s itself and lines that only share an end with it) answers with, and no vertex
// with lines inside s. One walk with the searches' own tests, most settled by side tests first;
// always true for a comparer without a clear margin.
// Given a vertex of the tree at an end of s, the walk starts from the lowest square above it that
// holds everything s can meet, rather than from the root; the answer is the same.
bool bMayMeetAlong(const PMQT::Tree& tree, const doubleComparer& cmp, const line& s,
                   const PMQT::BlackNode* end = nullptr);

// Whether a line of the tree other than skip1 and skip2 meets s as the search for lines meeting s
// answers it, skipping the lines that only share an end with s (s itself and its reverse count).
// The same walk and tests as above; end as above.
bool bOtherLineMeets(const PMQT::Tree& tree, const doubleComparer& cmp, const line& s, const PMQT::LineInfo* skip1,
                     const PMQT::LineInfo* skip2, const PMQT::BlackNode* end = nullptr);

} // namespace CompGeom::PolygonSetOps
