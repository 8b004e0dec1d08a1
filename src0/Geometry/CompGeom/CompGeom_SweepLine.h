// All crossings among a set of segments in one sweep from the largest y down. The event queue
// and the status structure are ordered trees; the status set keeps one comparer whose shared sweep
// point moves from event to event, so the set is never rebuilt.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace CompGeom::Intersections
{

// Abstract source of segments.
class CFindIntersectionInputIteratorBase
{
public:
    virtual ~CFindIntersectionInputIteratorBase() = default;
    virtual void vNext() = 0;
    virtual line stCurrent() const = 0;
    virtual bool bAtEnd() const = 0;
};

// The segment of a range element; records whose first member is their segment add an overload
// beside their own type.
inline const line& stSegmentOf(const line& l)
{
    return l;
}

template <typename Iterator> class CFindIntersectionInputIterator : public CFindIntersectionInputIteratorBase
{
public:
    CFindIntersectionInputIterator(Iterator first, Iterator last) : m_first(first), m_last(last), m_current(first) {}
    void vNext() override { ++m_current; }
    line stCurrent() const override { return stSegmentOf(*m_current); }
    bool bAtEnd() const override { return m_current == m_last; }

private:
    Iterator m_first;
    Iterator m_last;
    Iterator m_current;
};

struct SSegmentIntersection
{
    xy stPoint;
    std::vector<line> vLines;
};

// Left-to-right order of the segments crossing the sweep line at the shared sweep point. Copies
// share one state: the comparer copied into a std::set must see the point the owner moves.
class CStatusStructureComparer
{
public:
    explicit CStatusStructureComparer(const xy& p);

    void vSetPoint(const xy& p);
    const xy& stPoint() const { return m_pShared->m_point; }
    bool operator()(const line& a, const line& b) const;
    // -1 before, 0 equivalent, +1 after.
    int iCompare(const line& a, const line& b) const;

private:
    struct SSharedCompare
    {
        xy m_point;
        double m_dTolerance = 1e-10;
    };

    std::shared_ptr<SSharedCompare> m_pShared;
};

// Exact order of segments by upper end point, then lower end point, in the sweep order.
struct CSegmentEndPointsComparer
{
    bool operator()(const line& a, const line& b) const;
};

struct SSweepPointLess
{
    bool operator()(const xy& a, const xy& b) const;
};

using CStatusSet = std::set<line, CStatusStructureComparer>;
using CEventQueue = std::map<xy, std::vector<line>, SSweepPointLess>;

std::vector<SSegmentIntersection> findAllSegmentIntersections(CFindIntersectionInputIteratorBase& source,
                                                              bool bInteriorOnly, double dTolerance);

template <typename Iterator>
std::vector<SSegmentIntersection> findAllSegmentIntersections(Iterator first, Iterator last,
                                                              EIntersectionQuery eQuery, double dTolerance)
{
    CFindIntersectionInputIterator<Iterator> source(first, last);
    return findAllSegmentIntersections(source, eQuery == SegmentOnly, dTolerance);
}

void handleEventPoint(const xy& p, const std::vector<line>& segments, CStatusSet& status,
                      CStatusStructureComparer& sweep, CEventQueue& queue, std::vector<SSegmentIntersection>& reports,
                      bool bInteriorOnly, double dTolerance);
void findNewEvent(const line& left, const line& right, const xy& p, CEventQueue& queue, double dTolerance);

// The reports that lie on each segment, in the order of the sweep. Points into the report vector,
// which must outlive the index unchanged.
class CSegmentIntersectionIndex
{
public:
    using CList = std::vector<const SSegmentIntersection*>;

    template <typename Iterator> CSegmentIntersectionIndex(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            for (const line& l : first->vLines)
                m_index[l].push_back(&*first);
    }

    CList::const_iterator itBegin(const line& l) const { return stList(l).begin(); }
    CList::const_iterator itEnd(const line& l) const { return stList(l).end(); }

private:
    const CList& stList(const line& l) const;

    std::map<line, CList, CSegmentEndPointsComparer> m_index;
};

} // namespace CompGeom::Intersections

namespace CompGeom::RobustPredicates
{

// The exact intersection with the arguments in segment order, so (a, b) and (b, a) agree.
CompGeom::Intersections::ELineIntersection eOrderedLineIntersection(const line& a, const line& b, xy& stPoint,
                                                                     CompGeom::Intersections::EIntersectionQuery eQuery);

} // namespace CompGeom::RobustPredicates
