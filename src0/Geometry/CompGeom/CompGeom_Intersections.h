// Where two segments or lines meet and where a point lies along a segment. The tolerant family
// takes a comparer and snaps to end points it cannot tell apart; the exact family compares end
// points exactly and confirms crossings with the robust side test.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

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
