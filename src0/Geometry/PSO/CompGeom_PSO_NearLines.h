// The lines of a tree near a box, gathered for the noder's filters.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <algorithm>
#include <cmath>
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
// per-line tests, for callers that filter the lines themselves. vertices, when given, receives the
// vertices of those leaves.
void gatherLinesNear(const PMQT::Tree& tree, double minX, double minY, double maxX, double maxY,
                     std::vector<PMQT::LineInfo*>& out, std::vector<PMQT::BlackNode*>* vertices = nullptr);

// cmp.equal(a, b) for a comparer with a clear margin, not asked where a and b lie farther apart
// than the margin along an axis: the comparer calls those apart.
inline bool bEqualWithinMargin(const doubleComparer& cmp, double margin, const xy& a, const xy& b)
{
    return !(std::fabs(a.x - b.x) > margin || std::fabs(a.y - b.y) > margin) && cmp.equal(a, b);
}

// The one vertex of the list the comparer calls equal to p (null: none), which is what the tree's
// lookup answers there when the list holds every vertex in reach; false for two in reach, where the
// walk's order would decide.
bool bLoneVertexAt(const doubleComparer& cmp, double margin, const std::vector<PMQT::BlackNode*>& list, const xy& p,
                   PMQT::BlackNode*& v);

// Whether the comparer calls a and b clearly apart, or meeting only at a shared end, given the
// clear sides of b's ends off a's line (0: not clearly off): the two tests in one, each side of an
// end off the other's line asked at most once. False for a comparer without a clear margin.
inline bool bApartOrOnlyAtSharedEnd(const doubleComparer& cmp, const line& a, const line& b, int b1, int b2)
{
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0))
        return false;
    const CompGeom::Intersections::ClearSideOf offB(margin, b);
    int a1 = 2, a2 = 2; // 2: not asked yet
    const auto sideA1 = [&] { return a1 != 2 ? a1 : (a1 = offB(a.stP1)); };
    const auto sideA2 = [&] { return a2 != 2 ? a2 : (a2 = offB(a.stP2)); };
    if (b1 != 0 && b2 != 0 && sideA1() != 0 && sideA2() != 0 && (b1 == b2 || a1 == a2))
        return true;
    const auto equal = [&](const xy& p, const xy& q) { return bEqualWithinMargin(cmp, margin, p, q); };
    if (equal(a.stP1, a.stP2) || equal(b.stP1, b.stP2))
        return false;
    // The far ends of the first pair of ends the comparer calls equal, each clearly off the other's
    // line.
    if (equal(a.stP1, b.stP1))
        return b2 != 0 && sideA2() != 0;
    if (equal(a.stP1, b.stP2))
        return b1 != 0 && sideA2() != 0;
    if (equal(a.stP2, b.stP1))
        return b2 != 0 && sideA1() != 0;
    if (equal(a.stP2, b.stP2))
        return b1 != 0 && sideA1() != 0;
    return false;
}

// Whether a and b share an end exactly and each one's far end lies beyond it, away from the other's
// far end, by more than the comparer's reach along the other: a line carrying straight on from the
// other's end. The tolerant meeting test skipping shared ends then finds them meeting only there:
// no point within the tolerance of either far end projects onto the other segment short of the
// shared end, so each far end is off the other segment or past its shared end, and neither segment
// is degenerate. False for a comparer without a clear margin, or on a NaN.
inline bool bStraightOnFromSharedEnd(const doubleComparer& cmp, const line& a, const line& b)
{
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0))
        return false;
    const xy* shared = nullptr;
    const xy* farA = nullptr;
    const xy* farB = nullptr;
    if (a.stP2 == b.stP1)
        shared = &a.stP2, farA = &a.stP1, farB = &b.stP2;
    else if (a.stP1 == b.stP2)
        shared = &a.stP1, farA = &a.stP2, farB = &b.stP1;
    else if (a.stP1 == b.stP1)
        shared = &a.stP1, farA = &a.stP2, farB = &b.stP2;
    else if (a.stP2 == b.stP2)
        shared = &a.stP2, farA = &a.stP1, farB = &b.stP1;
    else
        return false;
    const xy d = *shared - *farA;
    const xy e = *farB - *shared;
    const double along = d.x * e.x + d.y * e.y;
    // Room for the rounding of the points the tolerant tests compute, as in the clear side test.
    const double slack = 1e-14 * (std::fabs(farA->x) + std::fabs(farA->y) + std::fabs(shared->x) +
                                  std::fabs(shared->y) + std::fabs(farB->x) + std::fabs(farB->y));
    const double reach =
        (0.5 * margin + slack) * std::max(std::fabs(d.x) + std::fabs(d.y), std::fabs(e.x) + std::fabs(e.y));
    return along > reach;
}

// Whether the square at sw of width w is not wholly beyond reach on one side of the line through o
// along (dx, dy): as its four corners' cross products (dx * (c.y - o.y) - dy * (c.x - o.x), corners
// sw, sw + (w, 0), sw + (0, w), sw + (w, w)) answer it, not all above reach and not all below -reach.
// The walks along a segment pass a square when this is false.
bool bSquareWithinReach(const xy& sw, double w, const xy& o, double dx, double dy, double reach);

// False only when the tree's walks along s would find nothing: no line that the search for a line
// meeting s (skipping s itself and lines that only share an end with it) answers with, and no vertex
// with lines inside s. One walk with the searches' own tests, most settled by side tests first;
// always true for a comparer without a clear margin.
// Given a vertex of the tree at an end of s, the walk starts from the lowest square above it that
// holds everything s can meet, rather than from the root; the answer is the same. A small tree whose
// lines all hang together with that vertex is tested line by line and vertex by vertex instead,
// which holds everything the walk tests.
bool bMayMeetAlong(const PMQT::Tree& tree, const doubleComparer& cmp, const line& s,
                   const PMQT::BlackNode* end = nullptr);

// bMayMeetAlong for several segments in one walk: false only when it is false for each of them.
// The walk covers the leaves near any of them and tests each line and vertex there against all, so
// it may answer true where each alone is false. At most kMaxSegmentsAlong segments; end as above.
constexpr std::size_t kMaxSegmentsAlong = 8;
bool bMayMeetAlongAny(const PMQT::Tree& tree, const doubleComparer& cmp, const line* segments, std::size_t count,
                      const PMQT::BlackNode* end = nullptr);

// Whether a line of the tree other than skip1 and skip2 meets s as the search for lines meeting s
// answers it, skipping the lines that only share an end with s (s itself and its reverse count).
// The same walk and tests as above; end as above.
bool bOtherLineMeets(const PMQT::Tree& tree, const doubleComparer& cmp, const line& s, const PMQT::LineInfo* skip1,
                     const PMQT::LineInfo* skip2, const PMQT::BlackNode* end = nullptr);

} // namespace CompGeom::PolygonSetOps
