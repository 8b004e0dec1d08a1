/*
 * Builds a left and a right offset polyline for a chain of segments. The constructor runs
 * vBuildSide over each source, turning source segments into list entries that share joints or
 * bridges, then merges both sides into one list, computes the crossings of its entries and maps
 * lines to entries. vGetPolylines walks the result once per side: at an entry, bFindJump looks for
 * the nearest crossing to turn off at, and without one bAdvanceAlongChain moves to the neighbour.
 * Entries are looked up by their end points, so their lines must not change after construction.
 */
#include "Geometry/CompGeom/CompGeom_Offsets.h"

#include "Geometry/CompGeom/CompGeom_Helpers.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"
#include "Tools/SvAssert.h"

#include <numbers>
#include <set>
#include <tuple>

namespace CompGeom::Offsets
{

using namespace CompGeom::Intersections;
using CompGeom::Helpers::bSweepPointLess;

namespace
{
// The reference points into o. vBuildSide passes a temporary and copies the line within the same
// statement; a reference kept longer would dangle.
const ::line& stSide(const SOffsetLines& o, int iSide)
{
    return iSide == 0 ? o.left : o.right;
}
} // namespace

SOffsetLines CSimpleSegmentOffsetsHelper::stOffsetLines(const ::line& l, double d)
{
    using CompGeom::Primitives::stPolarOffset;
    const double a = CompGeom::Primitives::dAngleOf(l.stP1, l.stP2) + std::numbers::pi / 2.0;
    SOffsetLines o;
    o.left = ::line(stPolarOffset(l.stP1, a, d), stPolarOffset(l.stP2, a, d));
    o.right = ::line(stPolarOffset(l.stP1, a, -d), stPolarOffset(l.stP2, a, -d));
    return o;
}

std::pair<xy, xy> CSimpleSegmentOffsetsHelper::stOffsetCorners(const CSimpleSegmentOffsetsInputIteratorBase& source,
                                                                double d)
{
    const SOffsetLines cur = stOffsetLines(source.stCurrent(), d);
    if (source.bHasNext())
    {
        const SOffsetLines nxt = stOffsetLines(source.stNext(), d);
        xy left;
        if (eLineIntersection(cur.left, nxt.left, left, ExtendLine) == Point)
        {
            xy right;
            eLineIntersection(cur.right, nxt.right, right, ExtendLine);
            return {left, right};
        }
    }
    return {cur.left.stP2, cur.right.stP2};
}

::line CSimpleSegmentOffsetsHelper::stPreviousSegment(const COffsetSegmentInfoList& list, const ::line& l, int iSide)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->side == iSide)
            return it->line;
    // With no entry of this side yet, a segment of l's own length and direction that ends at l's
    // start stands in: (2,0)-(5,0) yields (-1,0)-(2,0).
    return ::line(l.stP1 - (l.stP2 - l.stP1), l.stP1);
}

bool CSimpleSegmentOffsetsHelper::bShouldRemoveLast(const COffsetSegmentInfoList& list, const ::line& l, int iSide)
{
    if (list.empty())
        return false;
    using CompGeom::RobustPredicates::eSide;
    const ::line& last = list.back().line;
    const auto s1 = eSide(last.stP1, l);
    const auto s2 = eSide(last.stP2, l);
    // Both ends must fall on one side of l's infinite line, and that side must not be iSide; the
    // cast relies on Left being 0 and Right 1. A bridge from vBuildSide ends exactly at l's start,
    // so normally just one of its ends is Same and it stays.
    return s1 == s2 && static_cast<int>(s1) != iSide;
}

bool CSimpleSegmentOffsetsHelper::bShouldSkipCurrent(const COffsetSegmentInfoList& list, const ::line&,
                                                     CompGeom::Primitives::ESide)
{
    if (!list.empty())
        SV_FAIL("1==0");
    return false;
}

void CSimpleSegmentOffsetsHelper::vAppendSegment(SOffsetSegmentInfo entry, bool bSplit, const xy& p,
                                                 COffsetSegmentInfoList& list)
{
    // Entries up to 0.001 long (1e-6 squared) are dropped before the previous entry is touched, so
    // the neighbour of a dropped one stays uncut.
    if (CompGeom::Primitives::dLength2(entry.line) <= 1e-6)
        return;
    if (bSplit && !list.empty())
    {
        // Cut back (or stretch) the previous entry to the joint; the new one starts there.
        list.back().line.stP2 = p;
        entry.line.stP1 = p;
    }
    list.push_back(entry);
}

void CSimpleSegmentOffsetsHelper::vBuildSide(CSimpleSegmentOffsetsInputIteratorBase& source, int iSide, double d,
                                             COffsetSegmentInfoList& list)
{
    auto add = [&](const ::line& l, bool bSplit, const xy& p)
    {
        SOffsetSegmentInfo e;
        e.line = l;
        e.side = iSide;
        vAppendSegment(e, bSplit, p, list);
    };
    while (!source.bAtEnd())
    {
        const ::line cur = source.stCurrent();
        const bool noNext = !source.bHasNext();
        // The placeholder only keeps nxtOff computable. Without a next segment kindB stays Point,
        // so the branches that read nxtOff cannot be taken.
        const ::line nxt = noNext ? ::line(0, 0, 1, 1) : source.stNext();
        const ::line curOff = stSide(stOffsetLines(cur, d), iSide);
        const ::line nxtOff = stSide(stOffsetLines(nxt, d), iSide);
        xy PA;
        xy PB;
        ELineIntersection kindA = Point;
        ELineIntersection kindB = Point;
        EIntersectionLocation onPrevA = NoLocation, onCurA = NoLocation, onCurB = NoLocation, onNxtB = NoLocation;
        ::line prevOff;
        if (!list.empty())
        {
            prevOff = stPreviousSegment(list, curOff, iSide);
            kindA = eLineIntersection(prevOff, curOff, PA, onPrevA, onCurA, SegmentOnly);
        }
        if (!noNext)
            kindB = eLineIntersection(curOff, nxtOff, PB, onCurB, onNxtB, SegmentOnly);
        const bool wasEmpty = list.empty();
        const xy startPt = wasEmpty ? curOff.stP1 : PA;

        if (bShouldRemoveLast(list, curOff, iSide))
        {
            // The last entry folds back behind this one: drop it and join this one further back.
            list.pop_back();
            // Without vAdvance the same segment is tested again, now against the entry before the
            // dropped one. Each such round shortens the list, so the repetition ends.
            continue;
        }
        // This branch and the next append nothing: a corner has swallowed the segment. On the left
        // side with d = 1, (9.5,0)-(10,0)-(10,10) has the offsets (9.5,1)-(10,1) and (9,0)-(9,10).
        // Extended, they cross at (9,1), before the short one's start and inside the next, which
        // is the second branch.
        if (kindA == None && onPrevA == BeforeStart && onCurA == PastEnd)
        {
        }
        else if (kindB == None && onCurB == BeforeStart && (onNxtB == InSegment || onNxtB == PastEnd))
        {
        }
        else if (kindB == None && onCurB == PastEnd && (onNxtB == BeforeStart || onNxtB == InSegment))
        {
            // The offsets part at an outer corner, and a straight bridge closes the gap. On the
            // left with d = 1, (0,0)-(10,0)-(10,-10) gives the entry (0,1)-(10,1) and the bridge
            // (10,1)-(11,0).
            add(::line(startPt, curOff.stP2), !wasEmpty, startPt);
            add(::line(curOff.stP2, nxtOff.stP1), false, xy());
        }
        else if (kindA == Parallel && kindB == Parallel)
        {
            if (!wasEmpty)
                add(::line(prevOff.stP2, curOff.stP1), false, xy());
            add(curOff, false, xy());
            add(::line(curOff.stP2, nxtOff.stP1), false, xy());
        }
        else
        {
            // The end is provisional: a following segment appended with a split moves it to the
            // point where the two cross.
            add(::line(startPt, curOff.stP2), !wasEmpty, startPt);
        }
        source.vAdvance();
    }
}

CSimpleSegmentOffsetsHelper::CSimpleSegmentOffsetsHelper(CSimpleSegmentOffsetsInputIteratorBase& left,
                                                         CSimpleSegmentOffsetsInputIteratorBase& right, double d)
{
    // With an empty left chain the right one is not read either. The list stays empty, so both
    // walks return at once and never reach the null index.
    if (left.bAtEnd())
        return;
    vBuildSide(left, 0, d, m_segments);
    COffsetSegmentInfoList rightList;
    vBuildSide(right, 1, d, rightList);
    m_segments.splice(m_segments.end(), rightList);
    m_intersections = findAllSegmentIntersections(m_segments.begin(), m_segments.end(), ExtendLine, 1e-10);
    m_intersectionsBySegment =
        std::make_unique<CSegmentIntersectionIndex>(m_intersections.begin(), m_intersections.end());
    for (auto it = m_segments.begin(); it != m_segments.end(); ++it)
        m_nodeBySegment[it->line] = it;
}

bool CSimpleSegmentOffsetsHelper::bVisited(const ::line& l, int iSide) const
{
    // l has to be an entry's line as stored after cutting. iSide names the walk that passed, which
    // may differ from the entry's own side.
    const auto it = m_nodeBySegment.find(l);
    if (it == m_nodeBySegment.end())
        return false;
    return it->second->visited[iSide == 0 ? 0 : 1];
}

int CSimpleSegmentOffsetsHelper::iLeastTurningLine(const std::vector<::line>& lines, const ::line& reference,
                                                   int iSide)
{
    // Side 0 turns are measured clockwise, side 1 counterclockwise.
    return CompGeom::Intersections::iLeastTurningLine(reference, lines, iSide, 0);
}

bool CSimpleSegmentOffsetsHelper::bFindJump(int iSide, CNode entry, const xy& prev, xy& best, CNode& next)
{
    const ::line& l = entry->line;
    // An entry of the other side is walked from its end to its start, so a and b are in walking
    // order.
    const bool forward = entry->side == iSide;
    const xy a = forward ? l.stP1 : l.stP2;
    const xy b = forward ? l.stP2 : l.stP1;
    const bool withSweep = bSweepPointLess(a, b);
    best = b;
    bool found = false;
    for (auto it = m_intersectionsBySegment->itBegin(l); it != m_intersectionsBySegment->itEnd(l); ++it)
    {
        const SSegmentIntersection& rec = **it;
        const xy& p = rec.stPoint;
        const bool afterPrev = withSweep ? bSweepPointLess(prev, p) : bSweepPointLess(p, prev);
        const bool beyondBest = withSweep ? bSweepPointLess(best, p) : bSweepPointLess(p, best);
        // Keeps crossings past prev and no farther than the best so far, which starts as the far
        // end b. Walking (0,0)-(10,0) from x = 2 with usable crossings at 1, 7 and 4, 1 lies
        // behind, 7 is taken, then 4 replaces it. Their order in the index does not matter.
        if (!afterPrev || beyondBest || p == prev)
            continue;
        const int i = iLeastTurningLine(rec.vLines, ::line(a, b), iSide);
        if (i < 0)
            continue;
        best = p;
        found = true;
        const auto node = m_nodeBySegment.find(rec.vLines[static_cast<size_t>(i)]);
        // A line without an entry of its own ends the walk there.
        next = node == m_nodeBySegment.end() ? m_segments.end() : node->second;
    }
    return found;
}

bool CSimpleSegmentOffsetsHelper::bAdvanceAlongChain(int iSide, CNode entry, CNode& next, xy& point)
{
    CNode other = m_segments.end();
    if (entry->side == iSide)
    {
        for (CNode it = std::next(entry); it != m_segments.end(); ++it)
            if (it->side == entry->side)
            {
                other = it;
                break;
            }
    }
    else
    {
        for (CNode it = entry; it != m_segments.begin();)
        {
            --it;
            if (it->side == entry->side)
            {
                other = it;
                break;
            }
        }
    }
    xy q;
    if (other != m_segments.end() && eLineIntersection(entry->line, other->line, q, ExtendLine) == Point)
    {
        point = q;
        next = other;
        return true;
    }
    // With no neighbour, or no single crossing with it, the walk ends at this entry's far end in
    // walking direction.
    point = entry->side == iSide ? entry->line.stP2 : entry->line.stP1;
    return false;
}

bool CSimpleSegmentOffsetsHelper::vWalkSide(int iSide, std::vector<xy>& out)
{
    CNode entry = m_segments.begin();
    while (entry != m_segments.end() && entry->side != iSide)
        ++entry;
    if (entry == m_segments.end())
        return true;
    xy prev = entry->line.stP1;
    out.push_back(prev);
    // The walk is decided by the entry and the point it arrived at; the same pair twice means the
    // crossings lead round in a circle, which would never end.
    std::set<std::tuple<const SOffsetSegmentInfo*, double, double>> seen;
    while (true)
    {
        if (!seen.insert({&*entry, prev.x, prev.y}).second)
            return false;
        entry->visited[iSide == 0 ? 0 : 1] = true;
        xy point;
        CNode next = m_segments.end();
        bool goOn;
        if (bFindJump(iSide, entry, prev, point, next))
            goOn = next != m_segments.end();
        else
            goOn = bAdvanceAlongChain(iSide, entry, next, point);
        out.push_back(point);
        prev = point;
        if (!goOn)
            return true;
        entry = next;
    }
}

bool CSimpleSegmentOffsetsHelper::vGetPolylines(std::vector<xy> out[2])
{
    // Both walks run before the results are combined, so a left walk cut short does not keep the
    // right polyline from being filled.
    const bool leftDone = vWalkSide(0, out[0]);
    const bool rightDone = vWalkSide(1, out[1]);
    return leftDone && rightDone;
}

} // namespace CompGeom::Offsets
