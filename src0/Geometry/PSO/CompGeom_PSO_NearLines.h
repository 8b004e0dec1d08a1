// The lines of a tree near a box, gathered for the noder's filters.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <vector>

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

// Whether the comparer calls a and b clearly apart, or meeting only at a shared end, given the
// clear sides of b's ends off a's line (0: not clearly off): the two tests in one, each side of an
// end off the other's line asked at most once. False for a comparer without a clear margin.
inline bool bApartOrOnlyAtSharedEnd(const doubleComparer& cmp, const line& a, const line& b, int b1, int b2)
{
    if (!(cmp.clearMargin() > 0.0))
        return false;
    using CompGeom::Intersections::iClearSideOfLine;
    int a1 = 2, a2 = 2; // 2: not asked yet
    const auto sideA1 = [&] { return a1 != 2 ? a1 : (a1 = iClearSideOfLine(cmp, b, a.stP1)); };
    const auto sideA2 = [&] { return a2 != 2 ? a2 : (a2 = iClearSideOfLine(cmp, b, a.stP2)); };
    if (b1 != 0 && b2 != 0 && sideA1() != 0 && sideA2() != 0 && (b1 == b2 || a1 == a2))
        return true;
    if (cmp.equal(a.stP1, a.stP2) || cmp.equal(b.stP1, b.stP2))
        return false;
    // The far ends of the first pair of ends the comparer calls equal, each clearly off the other's
    // line.
    if (cmp.equal(a.stP1, b.stP1))
        return b2 != 0 && sideA2() != 0;
    if (cmp.equal(a.stP1, b.stP2))
        return b1 != 0 && sideA2() != 0;
    if (cmp.equal(a.stP2, b.stP1))
        return b2 != 0 && sideA1() != 0;
    if (cmp.equal(a.stP2, b.stP2))
        return b1 != 0 && sideA1() != 0;
    return false;
}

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
