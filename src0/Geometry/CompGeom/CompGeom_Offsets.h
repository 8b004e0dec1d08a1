// The two offset polylines of a chain of segments, at distance d to its left and to its right.
// Each side offsets every segment, joins neighbours at their crossing, bridges gaps and drops
// offset segments that fold back; a walk over the crossings of all offset segments then cuts out
// the loops where an offset overlaps itself.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/CompGeom/CompGeom_SweepLine.h"

#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace CompGeom::Offsets
{

struct SOffsetSegmentInfo
{
    ::line line;
    int side = 0; // 0 left, 1 right
    bool visited[2] = {false, false};
};

// The sweep reads an entry's segment through this.
inline const ::line& stSegmentOf(const SOffsetSegmentInfo& e)
{
    return e.line;
}

using COffsetSegmentInfoList = std::list<SOffsetSegmentInfo>;

struct SOffsetLines
{
    ::line left;
    ::line right;
};

// Source of one side's chain of segments.
class CSimpleSegmentOffsetsInputIteratorBase
{
public:
    virtual ~CSimpleSegmentOffsetsInputIteratorBase() = default;
    virtual void vAdvance() = 0;
    virtual ::line stCurrent() const = 0;
    virtual ::line stNext() const = 0;
    virtual bool bHasNext() const = 0;
    virtual bool bAtEnd() const = 0;
};

class CSimpleSegmentOffsetsHelper
{
public:
    CSimpleSegmentOffsetsHelper(CSimpleSegmentOffsetsInputIteratorBase& left,
                                CSimpleSegmentOffsetsInputIteratorBase& right, double d);

    // Appends the left polyline to out[0] and the right one to out[1]. False when a walk had to be
    // cut short because its crossings lead round in a circle; the polyline then ends there.
    bool vGetPolylines(std::vector<xy> out[2]);
    bool bVisited(const ::line& l, int iSide) const;

    static SOffsetLines stOffsetLines(const ::line& l, double d);
    static std::pair<xy, xy> stOffsetCorners(const CSimpleSegmentOffsetsInputIteratorBase& source, double d);
    static ::line stPreviousSegment(const COffsetSegmentInfoList& list, const ::line& l, int iSide);
    static bool bShouldRemoveLast(const COffsetSegmentInfoList& list, const ::line& l, int iSide);
    static bool bShouldSkipCurrent(const COffsetSegmentInfoList& list, const ::line& l,
                                   CompGeom::Primitives::ESide eSide);
    static void vAppendSegment(SOffsetSegmentInfo entry, bool bSplit, const xy& p, COffsetSegmentInfoList& list);
    static void vBuildSide(CSimpleSegmentOffsetsInputIteratorBase& source, int iSide, double d,
                           COffsetSegmentInfoList& list);

private:
    using CNode = COffsetSegmentInfoList::iterator;

    bool bFindJump(int iSide, CNode entry, const xy& prev, xy& best, CNode& next);
    bool bAdvanceAlongChain(int iSide, CNode entry, CNode& next, xy& point);
    static int iLeastTurningLine(const std::vector<::line>& lines, const ::line& reference, int iSide);
    bool vWalkSide(int iSide, std::vector<xy>& out);

    COffsetSegmentInfoList m_segments;
    std::vector<CompGeom::Intersections::SSegmentIntersection> m_intersections;
    std::unique_ptr<CompGeom::Intersections::CSegmentIntersectionIndex> m_intersectionsBySegment;
    std::map<::line, CNode, CompGeom::Intersections::CSegmentEndPointsComparer> m_nodeBySegment;
};

} // namespace CompGeom::Offsets
