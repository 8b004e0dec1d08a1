/*
 * Finds where segments meet by sweeping a point downward in y, and left to right on a level.
 * findAllSegmentIntersections queues the segment ends and hands the points in queue order to
 * handleEventPoint, which reports meetings, updates the ordered status set and has findNewEvent
 * queue crossings of new neighbours. The status order depends on the current sweep point, which
 * the comparer's copies share, so that point may move only once the segments ending or crossing
 * there are out of the set. Small lookup and ordering helpers complete the code.
 */
#include "Geometry/CompGeom/CompGeom_SweepLine.h"

#include "Geometry/CompGeom/CompGeom_Helpers.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>

namespace CompGeom::Intersections
{

using CompGeom::Helpers::bSweepPointLess;
using CompGeom::Primitives::stLowerEnd;
using CompGeom::Primitives::stUpperEnd;

// The point sits behind a shared pointer because the set keeps its own copy of the comparer;
// vSetPoint on the caller's object thus reorders the set's comparisons too.
CStatusStructureComparer::CStatusStructureComparer(const xy& p)
    : m_pShared(std::make_shared<SSharedCompare>(SSharedCompare{p}))
{
}

void CStatusStructureComparer::vSetPoint(const xy& p)
{
    m_pShared->m_point.x = p.x;
    m_pShared->m_point.y = p.y;
}

// Orders two segments by where their extended lines cross the horizontal through the sweep point.
// A result of 0 makes them equivalent, so an ordered set keeps only one of them.
int CStatusStructureComparer::iCompare(const line& a, const line& b) const
{
    if (a == b)
        return 0;
    const xy p = m_pShared->m_point;
    const double tol = m_pShared->m_dTolerance;
    const line h(p, xy(p.x + 100.0, p.y));
    xy ia, ib;
    const ELineIntersection ra = eLineIntersection(a, h, ia, ExtendLine);
    const ELineIntersection rb = eLineIntersection(b, h, ib, ExtendLine);
    // A level segment that starts at the sweep point meets the probe there as a "point"; it is
    // still level, and two overlapping level segments must stay equivalent.
    const bool horizA = ra == Parallel || ra == Coincident || a.stP1.y == a.stP2.y;
    const bool horizB = rb == Parallel || rb == Coincident || b.stP1.y == b.stP2.y;
    if (horizA && horizB)
        return 0;
    if (horizA != horizB)
    {
        // The horizontal segment stands for the sweep point itself.
        xy m;
        // With p.x = 5, a crossing at m.x = 8 puts the level segment first and one at m.x = 3 puts
        // it last. A crossing at p itself also puts it last, after the others through p.
        eLineIntersection(a, b, m, ExtendLine);
        int horizontalFirst;
        if (std::fabs(p.x - m.x) < tol)
            horizontalFirst = 1;
        else
            horizontalFirst = p.x < m.x ? -1 : 1;
        return horizA ? horizontalFirst : -horizontalFirst;
    }
    const double dx = ia.x - ib.x;
    const double dy = ia.y - ib.y;
    if (dx * dx + dy * dy > tol * tol)
        return ia.x < ib.x ? -1 : 1;
    // Meeting at the sweep line: order by how they continue below it. The direction decides;
    // comparing the lower ends alone misorders a short, flat segment against a long, steep one
    // and then misses their later crossings.
    const xy& la = stLowerEnd(a);
    const xy& lb = stLowerEnd(b);
    const xy& ua = stUpperEnd(a);
    const xy& ub = stUpperEnd(b);
    const xy da = la - ua;
    const xy db = lb - ub;
    // Cross product of the downward directions: for da = (-1,-1) and db = (1,-1) it is 1 + 1 = 2,
    // so a, which heads left, comes first.
    const double turn = da.x * db.y - da.y * db.x;
    if (turn > 0)
        return -1;
    if (turn < 0)
        return 1;
    // Parallel directions through the same point mean collinear segments; their ends separate
    // those that differ.
    if (la.x != lb.x)
        return la.x < lb.x ? -1 : 1;
    if (ua.x != ub.x)
        return ua.x > ub.x ? -1 : 1;
    if (la.y != lb.y)
        return la.y < lb.y ? -1 : 1;
    return 0;
}

bool CStatusStructureComparer::operator()(const line& a, const line& b) const
{
    return iCompare(a, b) < 0;
}

bool CSegmentEndPointsComparer::operator()(const line& a, const line& b) const
{
    const xy& ua = stUpperEnd(a);
    const xy& ub = stUpperEnd(b);
    if (ua == ub)
        return bSweepPointLess(stLowerEnd(a), stLowerEnd(b));
    return bSweepPointLess(ua, ub);
}

bool SSweepPointLess::operator()(const xy& a, const xy& b) const
{
    return bSweepPointLess(a, b);
}

std::vector<SSegmentIntersection> findAllSegmentIntersections(CFindIntersectionInputIteratorBase& source,
                                                              bool bInteriorOnly, double dTolerance)
{
    CStatusStructureComparer sweep(xy(0.0, 0.0));
    CStatusSet status(sweep);
    CEventQueue queue;
    std::vector<SSegmentIntersection> reports;
    for (; !source.bAtEnd(); source.vNext())
    {
        const line s = source.stCurrent();
        // Indexing alone creates an event with an empty list, so a lower end is visited too. Only
        // the end reached first carries the segment.
        queue[s.stP1];
        queue[s.stP2];
        queue[bSweepPointLess(s.stP1, s.stP2) ? s.stP1 : s.stP2].push_back(s);
    }
    while (!queue.empty())
    {
        const auto first = queue.begin();
        // Point and list are copied because erasing the entry destroys them, and the handler may
        // add events.
        const xy p = first->first;
        const std::vector<line> segments = first->second;
        queue.erase(first);
        handleEventPoint(p, segments, status, sweep, queue, reports, bInteriorOnly, dTolerance);
    }
    return reports;
}

void handleEventPoint(const xy& p, const std::vector<line>& segments, CStatusSet& status,
                      CStatusStructureComparer& sweep, CEventQueue& queue, std::vector<SSegmentIntersection>& reports,
                      bool bInteriorOnly, double dTolerance)
{
    using CompGeom::Primitives::SEndAtPoint;
    using CompGeom::Primitives::SWithinRadius;
    // This comparer has its own point, so the local sets sort at p while status still sorts at the
    // previous event.
    const CStatusStructureComparer atP(p);
    const SEndAtPoint upperHere{&p, false, 0.0};
    const SEndAtPoint lowerHere{&p, true, 0.0};
    const SEndAtPoint upperNear{&p, false, 1e-5};
    const SEndAtPoint lowerNear{&p, true, 1e-5};
    const SWithinRadius passesNear{p, 1e-5};

    CStatusSet U(atP), L(atP), C(atP);
    // A crossing event carries its two segments, but they do not start at p and are filtered out
    // here; the status scan finds them instead.
    for (const line& s : segments)
        if (upperHere(s))
            U.insert(s);
    for (const line& s : status)
    {
        if (lowerHere(s))
            L.insert(s);
        if (!upperNear(s) && !lowerNear(s) && passesNear(s))
            C.insert(s);
    }
    CStatusSet UC = U;
    UC.insert(C.begin(), C.end());
    CStatusSet all = UC;
    all.insert(L.begin(), L.end());

    if (all.size() >= 2)
    {
        SSegmentIntersection r;
        r.stPoint = p;
        // The test above counts starting, passing and ending segments together; bInteriorOnly only
        // narrows which are listed.
        const CStatusSet& listed = bInteriorOnly ? C : all;
        r.vLines.assign(listed.begin(), listed.end());
        reports.push_back(std::move(r));
    }

    // Erasing searches by order, so it must run before the point moves. Reinserting the passing
    // segments afterwards gives them their order below p, which swaps two that cross there.
    for (const line& s : L)
        status.erase(s);
    for (const line& s : C)
        status.erase(s);
    sweep.vSetPoint(p);
    for (const line& s : UC)
        status.insert(s);

    if (!UC.empty())
    {
        // Only the outermost segments through p gain neighbours from outside the group, so just
        // those two pairs are tested.
        const auto first = status.find(*UC.begin());
        if (first != status.end() && first != status.begin())
            findNewEvent(*std::prev(first), *first, p, queue, dTolerance);
        const auto last = status.find(*UC.rbegin());
        if (last != status.end() && std::next(last) != status.end())
            findNewEvent(*last, *std::next(last), p, queue, dTolerance);
    }
    else
    {
        // Nothing continues below p, so the segments on either side of it become adjacent. A
        // vertical probe through p locates them.
        const line probe(p, xy(p.x, p.y + 100.0));
        const auto right = status.upper_bound(probe);
        const auto notBefore = status.lower_bound(probe);
        if (right != status.end() && notBefore != status.begin())
            findNewEvent(*std::prev(notBefore), *right, p, queue, dTolerance);
    }
}

// Queues the crossing of two neighbours if it is a single point after p. From p = (3,5), crossings
// at (6,5) and (3,2) are queued, while (1,5) and (3,8) are dropped.
void findNewEvent(const line& left, const line& right, const xy& p, CEventQueue& queue, double dTolerance)
{
    xy q;
    if (eLineIntersection(left, right, q, SegmentOnly) != Point)
        return;
    // Only crossings still ahead of the sweep become events.
    if (std::fabs(p.y - q.y) < dTolerance)
    {
        if (!(p.x < q.x))
            return;
    }
    else if (!(q.y < p.y))
        return;
    // An event already at q keeps its list, since replacing it would lose the segments that start
    // there.
    queue.try_emplace(q, std::vector<line>{left, right});
}

const CSegmentIntersectionIndex::CList& CSegmentIntersectionIndex::stList(const line& l) const
{
    // The static empty list gives a failed lookup something valid to refer to.
    static const CList s_empty;
    const auto it = m_index.find(l);
    return it == m_index.end() ? s_empty : it->second;
}

} // namespace CompGeom::Intersections

namespace CompGeom::RobustPredicates
{

// Puts the pair in a fixed order first, so swapping two segments that the order tells apart cannot
// change the rounding of the result.
CompGeom::Intersections::ELineIntersection eOrderedLineIntersection(const line& a, const line& b, xy& stPoint,
                                                                     CompGeom::Intersections::EIntersectionQuery eQuery)
{
    const CompGeom::Intersections::CSegmentEndPointsComparer order;
    if (order(b, a))
        return CompGeom::Intersections::eLineIntersection(b, a, stPoint, eQuery);
    return CompGeom::Intersections::eLineIntersection(a, b, stPoint, eQuery);
}

} // namespace CompGeom::RobustPredicates
