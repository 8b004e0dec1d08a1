// Where two segments or lines meet and where a point lies along a segment. The tolerant family
// takes a comparer and snaps to end points it cannot tell apart; the exact family compares end
// points exactly and confirms crossings with the robust side test.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cmath>
#include <list>
#include <vector>

class doubleComparer;

namespace CompGeom::Intersections
{

enum ELineIntersection
{
    Parallel = 0,
    Coincident = 1,
    Point = 2,
    None = 3
};

enum EIntersectionLocation
{
    NoLocation = 0,
    BeforeStart = 1,
    InSegment = 2,
    PastEnd = 3,
    AtStart = 4,
    AtEnd = 5
};

enum EIntersectionQuery : int
{
    SegmentOnly = 0,
    ExtendLine = 1
};

struct SLineIntersection
{
    ELineIntersection eResult = None;
    xy stPoint;
};

// Tolerant family. Null out-pointers are allowed and skipped.
bool bPointOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc,
                     xy* pPoint);
CompGeom::Primitives::ESide eSideOfSegment(const doubleComparer& cmp, const line& seg, const xy& p,
                                           EIntersectionLocation* pLoc, xy* pPoint);
bool bProjectOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc,
                       xy* pSnapped);
// bProjectOnSegment's answer where it is false because p lies clearly off the line through seg (see
// bClearlyOffLine), worked out without the tolerant tests: true with its location and foot then;
// false where that does not hold or cannot be told cheaply, leaving loc and foot as they were.
bool bProjectClearlyOff(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation& loc, xy& foot);
// Shortcuts for searches, answered from two side tests and never true for a comparer without a
// clear margin: p lies farther than the tolerance from the whole line through seg, so it is on
// neither the segment nor its ends; the segments are apart for eSegmentIntersection (not Point, not
// Coincident).
bool bClearlyOffLine(const doubleComparer& cmp, const line& seg, const xy& p);
bool bClearlyApart(const doubleComparer& cmp, const line& a, const line& b);
// The same two, for a caller that tests many segments b against one a and reads the ends of b too:
// the side of the line through seg that p lies clearly on (1 left, -1 right; 0 where
// bClearlyOffLine is false), and bClearlyApart given those sides of the ends of b off a's line.
int iClearSideOfLine(const doubleComparer& cmp, const line& seg, const xy& p);
bool bClearlyApart(const doubleComparer& cmp, const line& a, const line& b, int sideB1, int sideB2);

// Which side of the whole line through seg (ends at o, o + d; w = p - o) p lies clearly on: its
// distance along an axis to the nearest point of the line, |cross| / (|dx| + |dy|), beats the
// epsilon comparer's tolerance (half its clear margin) with room for rounding. No point the tolerant
// tests compute on that line is then equal to p, so they answer "off" without computing one. 0 when
// not clear, always with margin 0 (any other comparer) or a NaN. absO: |o.x| + |o.y|; sumD:
// |d.x| + |d.y|. Inline, for the scans that ask it of many points.
inline int iClearSideOf(double margin, const xy& o, const xy& d, double absO, double sumD, const xy& p)
{
    const xy w = p - o;
    const double cross = d.x * w.y - d.y * w.x;
    // Rounding moves the points computed on the line by far less than this slack at any scale.
    const double slack = 1e-14 * (absO + std::fabs(p.x) + std::fabs(p.y) + std::fabs(d.x) + std::fabs(d.y));
    if (!(std::fabs(cross) > (0.5 * margin + slack) * sumD))
        return 0;
    return cross > 0.0 ? 1 : -1;
}

// iClearSideOfLine of many points against one segment, its part of the sums worked out once in the
// same order: the same answers.
class ClearSideOf
{
public:
    ClearSideOf(double margin, const line& seg)
        : m_margin(margin), m_o(seg.stP1), m_d(seg.stP2 - seg.stP1), m_absO(std::fabs(m_o.x) + std::fabs(m_o.y)),
          m_sumD(std::fabs(m_d.x) + std::fabs(m_d.y))
    {
    }
    int operator()(const xy& p) const
    {
        return m_margin > 0.0 ? iClearSideOf(m_margin, m_o, m_d, m_absO, m_sumD, p) : 0;
    }

private:
    double m_margin;
    xy m_o;
    xy m_d;
    double m_absO;
    double m_sumD;
};

// Neither segment is degenerate, they share one end (per the comparer) and each one's other end
// lies clearly off the other's line: eSegmentIntersection answers Point there, with both locations
// at an end.
bool bMeetOnlyAtSharedEnd(const doubleComparer& cmp, const line& a, const line& b);
EIntersectionLocation ePointLocationOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, xy* pSnapped,
                                              bool* pOnLine);
ELineIntersection eSegmentIntersection(const doubleComparer& cmp, const line& a, const line& b, xy* pPoint,
                                       EIntersectionLocation* pLocA, EIntersectionLocation* pLocB);
bool bSegmentsIntersect(const doubleComparer& cmp, const line& a, const line& b, ELineIntersection* pResult,
                        xy* pPoint, EIntersectionLocation* pLocA, EIntersectionLocation* pLocB);
ELineIntersection eLineIntersection(const doubleComparer& cmp, const line& a, const line& b, xy* pPoint,
                                    EIntersectionLocation* pLocA, EIntersectionLocation* pLocB);
bool bLinesIntersect(const doubleComparer& cmp, const line& a, const line& b, ELineIntersection* pResult, xy* pPoint,
                     EIntersectionLocation* pLocA, EIntersectionLocation* pLocB);

// Exact family. Each public form remembers its last call (one process-wide record per form), so
// these must not run on two threads at once.
ELineIntersection eLineIntersection(const line& a, const line& b, xy& stPoint, EIntersectionQuery eQuery);
ELineIntersection eLineIntersection(const line& a, const line& b, xy& stPoint, EIntersectionLocation& eLocA,
                                    EIntersectionLocation& eLocB, EIntersectionQuery eQuery);
SLineIntersection stLineIntersection(const line& a, const line& b, EIntersectionQuery eQuery);
template <bool calculateRelativeLocation>
ELineIntersection eLineIntersection_internal(const line& a, const line& b, xy& stPoint, EIntersectionLocation& eLocA,
                                             EIntersectionLocation& eLocB, EIntersectionQuery eQuery);

int iLeastTurningLine(const line& reference, const std::vector<line>& lines, int iSense, int iFirstIndex);
EIntersectionLocation eReversedLocation(EIntersectionLocation eLoc);

// Box tests (CompGeom_BoxIntersections.cpp).
bool bBoxCrossesLine(const CompGeom::Primitives::SBoundingBox& box, const doubleComparer& cmp, const line& seg,
                     EIntersectionQuery eQuery, CompGeom::Primitives::IntervalType t);
void possiblyAddPoint(const xy& p, ELineIntersection eEdgeResult, bool bAnyCoincident, const line& edge,
                      const line& seg, EIntersectionQuery eQuery, std::vector<xy>& out);

// Corner trimming of a path before an offset (CompGeom_CornerTrimming.cpp).
void vResolveSelfIntersections(std::list<line>& path, double dDistance, CompGeom::Primitives::ESide eSide);
// The class of the corner a followed by b: 0 extend, 1 trim, 2 leave.
int iClassifyCorner(const line& a, const line& b, double dDistance, CompGeom::Primitives::ESide eSide);

} // namespace CompGeom::Intersections
