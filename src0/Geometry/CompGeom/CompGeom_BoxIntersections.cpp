// Segment and box tests of SBoundingBox, built on the intersection tests.
#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace CompGeom::Intersections
{

using CompGeom::Primitives::SBoundingBox;

namespace
{
// South-east to north-west. A segment that passes right through the box has to meet this diagonal
// or the other one, so two tests replace four edge tests.
line stDiagonal1(const SBoundingBox& b)
{
    return line(b.maxX, b.minY, b.minX, b.maxY);
}

line stDiagonal2(const SBoundingBox& b)
{
    return line(b.minX, b.minY, b.maxX, b.maxY);
}

// Both ends beyond one side, or a pass straight through, settle it without arithmetic.
enum ETrivial
{
    Inside,
    Outside,
    Undecided
};

// Takes the outcodes of the two ends. A zero is an end in the box; a union of 3 (south and north)
// or 12 (west and east) is a pass between opposite sides; a shared bit puts both ends beyond one
// side. West (4) with north (2) gives union 6 and no shared bit: the segment may cut the corner or
// miss it, so it stays Undecided.
ETrivial eTrivial(int c1, int c2)
{
    if (c1 == 0 || c2 == 0 || (c1 | c2) == 3 || (c1 | c2) == 12)
        return Inside;
    if ((c1 & c2) != 0)
        return Outside;
    return Undecided;
}
} // namespace

bool bBoxCrossesLine(const SBoundingBox& box, const doubleComparer& cmp, const line& seg, EIntersectionQuery eQuery,
                     CompGeom::Primitives::IntervalType t)
{
    if (eQuery == ExtendLine)
    {
        // The endless line meets the box just where it meets a diagonal between that diagonal's
        // ends, so locD is checked and locSeg is not. The interval type plays no part here.
        for (const line& d : {stDiagonal1(box), stDiagonal2(box)})
        {
            EIntersectionLocation locSeg = NoLocation, locD = NoLocation;
            if (bLinesIntersect(cmp, seg, d, nullptr, nullptr, &locSeg, &locD) &&
                (locD == InSegment || locD == AtStart || locD == AtEnd))
                return true;
        }
        return false;
    }
    const ETrivial e = eTrivial(box.iOutcode(cmp, seg.stP1, t), box.iOutcode(cmp, seg.stP2, t));
    if (e != Undecided)
        return e == Inside;
    // A box the comparer cannot tell from a point has diagonals it calls degenerate, which meet
    // nothing: the segment crosses it when it passes within the tolerance of its centre.
    if (cmp.equal(xy(box.minX, box.minY), xy(box.maxX, box.maxY)))
        return bProjectOnSegment(cmp, seg, xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0), nullptr,
                                 nullptr);
    return bSegmentsIntersect(cmp, seg, stDiagonal1(box), nullptr, nullptr, nullptr, nullptr) ||
           bSegmentsIntersect(cmp, seg, stDiagonal2(box), nullptr, nullptr, nullptr, nullptr);
}

// Handles one edge for stIntersections. When the segment runs along an edge, the single points of
// the other edges are dropped and only the shared stretch is reported, by its two ends.
void possiblyAddPoint(const xy& p, ELineIntersection eEdgeResult, bool bAnyCoincident, const line& edge,
                      const line& seg, EIntersectionQuery eQuery, std::vector<xy>& out)
{
    if (!bAnyCoincident)
    {
        if (eEdgeResult == Point)
            out.push_back(p);
        return;
    }
    if (eEdgeResult != Coincident)
        return;
    if (eQuery != SegmentOnly)
        SV_FAIL("(long)\"Not Implemented Yet\" == 0");
    xy pts[4] = {edge.stP1, edge.stP2, seg.stP1, seg.stP2};
    // Of four points on one line the middle two bound the overlap: edge (0,0)-(10,0) and segment
    // (4,0)-(15,0) give (4,0) and (10,0). Comparing y on equal x also orders vertical edges.
    std::sort(pts, pts + 4, [](const xy& a, const xy& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    out.push_back(pts[1]);
    out.push_back(pts[2]);
}

} // namespace CompGeom::Intersections

namespace CompGeom::Primitives
{

using namespace CompGeom::Intersections;

// True as soon as some part of the segment meets the box: one end inside is enough, and the other
// may lie outside.
bool SBoundingBox::bContains(const line& l, EIntersectionQuery eQuery, IntervalType t) const
{
    if (eQuery != SegmentOnly)
        SV_FAIL("(long)\"Not Implemented Yet\" == 0");
    const int c1 = iOutcode(l.stP1, t);
    const int c2 = iOutcode(l.stP2, t);
    if (c1 == 0 || c2 == 0 || (c1 | c2) == 3 || (c1 | c2) == 12)
        return true;
    if ((c1 & c2) != 0)
        return false;
    for (const line& d : {line(maxX, minY, minX, maxY), line(minX, minY, maxX, maxY)})
    {
        xy p;
        const ELineIntersection r = eLineIntersection(l, d, p, SegmentOnly);
        if (r == Coincident || r == Point)
            return true;
    }
    return false;
}

bool SBoundingBox::bIntersects(const SBoundingBox& o) const
{
    if (this == &o || *this == o)
        return true;
    if (bContains(xy(o.minX, o.minY), Open) || bContains(xy(o.maxX, o.maxY), Open) ||
        o.bContains(xy(minX, minY), Open) || o.bContains(xy(maxX, maxY), Open))
        return true;
    xy p;
    // Catches overlaps that leave all four corners tested above outside. For a box from 0 to 10 on
    // both axes and o from (-5,5) to (5,15), o's south edge crosses this west edge at (0,5).
    if (eLineIntersection(line(o.minX, o.minY, o.minX, o.maxY), line(minX, minY, maxX, minY), p, SegmentOnly) ==
            Point ||
        eLineIntersection(line(o.minX, o.minY, o.maxX, o.minY), line(minX, minY, minX, maxY), p, SegmentOnly) == Point)
        return true;
    auto cornersOn = [](const SBoundingBox& b, const SBoundingBox& c)
    {
        return b.bOnSouthEdge(xy(c.minX, c.minY)) || b.bOnWestEdge(xy(c.minX, c.minY)) ||
               b.bOnSouthEdge(xy(c.maxX, c.minY)) || b.bOnEastEdge(xy(c.maxX, c.minY)) ||
               b.bOnNorthEdge(xy(c.minX, c.maxY)) || b.bOnWestEdge(xy(c.minX, c.maxY)) ||
               b.bOnNorthEdge(xy(c.maxX, c.maxY)) || b.bOnEastEdge(xy(c.maxX, c.maxY));
    };
    return cornersOn(*this, o) || cornersOn(o, *this);
}

std::vector<xy> SBoundingBox::stIntersections(const line& l, EIntersectionQuery eQuery) const
{
    std::vector<xy> out;
    const xy& a = l.stP1;
    const xy& b = l.stP2;
    // The comparisons are strict so that a segment lying exactly on an edge still reaches the edge
    // tests.
    if ((a.x < minX && b.x < minX) || (a.y < minY && b.y < minY) || (a.x > maxX && b.x > maxX) ||
        (a.y > maxY && b.y > maxY))
        return out;
    const line edges[4] = {line(maxX, maxY, maxX, minY), line(maxX, minY, minX, minY), line(minX, minY, minX, maxY),
                           line(minX, maxY, maxX, maxY)};
    ELineIntersection r[4];
    xy p[4];
    bool anyCoincident = false;
    // All edges are tested before a point is added, because one coincident edge changes what the
    // others may add.
    for (int i = 0; i < 4; ++i)
    {
        r[i] = eLineIntersection(edges[i], l, p[i], eQuery);
        anyCoincident = anyCoincident || r[i] == Coincident;
    }
    // Points come in edge order east, south, west, north, not along the segment; a corner that two
    // edges both report appears twice.
    for (int i = 0; i < 4; ++i)
        possiblyAddPoint(p[i], r[i], anyCoincident, edges[i], l, eQuery, out);
    return out;
}

} // namespace CompGeom::Primitives
