/*
 * Decides how two segments, or the lines through them, meet, and where a point lies along a
 * segment. One family works through a doubleComparer: the point test feeds the side, projection,
 * location and intersection functions, while the "clearly" tests give cheap early answers whose
 * negative means undecided. The other family takes no comparer and compares coordinates and
 * parameters directly, settling close crossings with side predicates and keeping its last answer
 * in a static memo. Locations are relative to each segment's own direction from stP1 to stP2, so
 * swapping the arguments or reversing a segment means swapping or reversing the locations too.
 */
#include "Geometry/CompGeom/CompGeom_Intersections.h"

#include "Geometry/CompGeom/CompGeom_Helpers.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Tools/SvAssert.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace CompGeom::Intersections
{

using CompGeom::Primitives::ESide;

namespace
{

// Out pointers are optional in the comparer-based functions; a null one means the caller does not
// want that value.
template <typename T> void vSet(T* p, const T& v)
{
    if (p)
        *p = v;
}

// Collinear segments X and Y; ls and le are where Y's ends lie along X.
ELineIntersection eCollinearCase(const line& X, const line& Y, EIntersectionLocation ls, EIntersectionLocation le,
                                 xy* pPoint, EIntersectionLocation* pLocX, EIntersectionLocation* pLocY)
{
    using CompGeom::Primitives::dManhattanDistance;
    // An end strictly inside X proves an overlap of some length, so no single point is reported
    // and pPoint keeps what the caller had in it.
    if (ls == InSegment || le == InSegment)
    {
        vSet(pLocX, InSegment);
        vSet(pLocY, InSegment);
        return Coincident;
    }
    // Y lies wholly before X: same line, no contact, hence Parallel. With X from 0 to 10 and Y
    // from -5 to -2 on one axis, the distances to X's start are 5 and 2, so Y's end is nearer and
    // X lies PastEnd of Y.
    if (ls == BeforeStart && le == BeforeStart)
    {
        vSet(pLocX, BeforeStart);
        const bool startNearer = dManhattanDistance(Y.stP1, X.stP1) < dManhattanDistance(Y.stP2, X.stP1);
        vSet(pLocY, startNearer ? BeforeStart : PastEnd);
        return Parallel;
    }
    // Contact at one point, Y's end on X's start. It still counts as Coincident, but unlike an
    // overlap it also writes pPoint.
    if (ls == BeforeStart && le == AtStart)
    {
        vSet(pLocX, AtStart);
        vSet(pLocY, AtEnd);
        vSet(pPoint, Y.stP2);
        return Coincident;
    }
    if (ls == AtStart && le == BeforeStart)
    {
        vSet(pLocX, AtStart);
        vSet(pLocY, AtStart);
        vSet(pPoint, Y.stP1);
        return Coincident;
    }
    if (ls == AtEnd && le == PastEnd)
    {
        vSet(pLocX, AtEnd);
        vSet(pLocY, AtStart);
        vSet(pPoint, Y.stP1);
        return Coincident;
    }
    if (ls == PastEnd && le == PastEnd)
    {
        vSet(pLocX, PastEnd);
        const bool startNearer = dManhattanDistance(Y.stP1, X.stP2) < dManhattanDistance(Y.stP2, X.stP2);
        vSet(pLocY, startNearer ? BeforeStart : PastEnd);
        return Parallel;
    }
    if (ls == PastEnd && le == AtEnd)
    {
        vSet(pLocX, AtEnd);
        vSet(pLocY, AtEnd);
        vSet(pPoint, Y.stP2);
        return Coincident;
    }
    // What remains is Y covering X or matching it end for end, such as BeforeStart with PastEnd or
    // AtStart with AtEnd, in either direction.
    vSet(pLocX, InSegment);
    vSet(pLocY, InSegment);
    return Coincident;
}

// Where the other segment's two ends lie along this one, folded into one location.
EIntersectionLocation eSummary(EIntersectionLocation s, EIntersectionLocation e)
{
    // The result is an end or an outside place just when the other segment stays on that side.
    // AtEnd with PastEnd folds to AtEnd, a mere touch, while AtEnd with BeforeStart folds to
    // InSegment because the other segment runs back over this one.
    switch (s)
    {
    case AtEnd:
        return (e == PastEnd || e == AtEnd) ? AtEnd : InSegment;
    case AtStart:
        return (e == BeforeStart || e == AtStart) ? AtStart : InSegment;
    case PastEnd:
        return e == PastEnd ? PastEnd : (e == AtEnd ? AtEnd : InSegment);
    case BeforeStart:
        return e == BeforeStart ? BeforeStart : (e == AtStart ? AtStart : InSegment);
    default:
        return InSegment;
    }
}

// Gives no AtStart or AtEnd: 0 and 1 themselves count as InSegment. Callers that must name an end
// compare the point with the ends first.
EIntersectionLocation eFromParameter(double t)
{
    if (t < 0)
        return BeforeStart;
    if (t > 1)
        return PastEnd;
    return InSegment;
}

} // namespace

namespace
{

// The third argument is the direction from o, not a second point. The sign tells the side and 0
// means too close to call at this margin, not that p is on the line.
int iClearSide(double margin, const xy& o, const xy& d, const xy& p)
{
    return iClearSideOf(margin, o, d, std::fabs(o.x) + std::fabs(o.y), std::fabs(d.x) + std::fabs(d.y), p);
}

bool bClearlyOffLine(double margin, const xy& o, const xy& d, const xy& p)
{
    return iClearSide(margin, o, d, p) != 0;
}

int iClearSide(double margin, const line& seg, const xy& p)
{
    return iClearSide(margin, seg.stP1, seg.stP2 - seg.stP1, p);
}

// bPointOnSegment for a segment known not to be degenerate. A caller that reads the location only
// of a point on the segment clears offAnswered: a point clearly off is then answered unlocated.
template <class Cmp>
bool bOnNonDegenerate(const Cmp& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc, xy* pPoint,
                      bool offAnswered = true)
{
    // A margin that is not positive turns off every shortcut below, leaving the full comparison to
    // decide.
    const double margin = cmp.clearMargin();
    // A vertex shared with the segment, the commonest hit: the answers below for an end the point
    // equals, which a tolerant comparer calls equal to itself, the segment's ends being apart.
    if (margin > 0.0 && p.x == seg.stP1.x && p.y == seg.stP1.y)
    {
        vSet(pLoc, AtStart);
        vSet(pPoint, seg.stP1);
        return true;
    }
    if (margin > 0.0 && p.x == seg.stP2.x && p.y == seg.stP2.y)
    {
        vSet(pLoc, AtEnd);
        vSet(pPoint, seg.stP2);
        return true;
    }
    const xy d = seg.stP2 - seg.stP1;
    const xy w = p - seg.stP1;
    // Asked only whether p is on, most often of a point that is: the foot equal to p says so, as
    // none of the tests before the foot's below can say otherwise (a point clearly off has no point
    // of the line equal to it; one equal to an end is on as well).
    if (margin > 0.0 && pLoc == nullptr && pPoint == nullptr &&
        cmp.equal(p, seg.stP1 + d * ((w.x * d.x + w.y * d.y) / (d.x * d.x + d.y * d.y))))
        return true;
    if (margin > 0.0 && bClearlyOffLine(margin, seg.stP1, d, p))
    {
        // The answer of the full test below for a point off the line, without its candidates.
        if (offAnswered && (pLoc != nullptr || pPoint != nullptr))
        {
            const double t = (w.x * d.x + w.y * d.y) / (d.x * d.x + d.y * d.y);
            vSet(pLoc, t <= 0 ? BeforeStart : (t >= 1 ? PastEnd : InSegment));
            vSet(pPoint, seg.stP1 + d * t);
        }
        return false;
    }
    if (cmp.equal(p, seg.stP1))
    {
        vSet(pLoc, AtStart);
        vSet(pPoint, seg.stP1);
        return true;
    }
    if (cmp.equal(p, seg.stP2))
    {
        vSet(pLoc, AtEnd);
        vSet(pPoint, seg.stP2);
        return true;
    }
    // Projects p on the line as a fraction of d; this divides by the squared length, which is why
    // degenerate segments must be turned away earlier. For (0,0)-(10,0) and p (12,0), t is 120 /
    // 100 = 1.2.
    double t = (w.x * d.x + w.y * d.y) / (d.x * d.x + d.y * d.y);
    xy q = seg.stP1 + d * t;
    bool on = cmp.equal(p, q);
    // Under a per-coordinate comparer the nearest points of the line are those at equal x and y
    // distance from p, not the perpendicular foot.
    if (!on && std::fabs(d.x - d.y) > 1e-12)
    {
        const double t1 = (w.x - w.y) / (d.x - d.y);
        const xy q1 = seg.stP1 + d * t1;
        if (cmp.equal(p, q1))
        {
            t = t1;
            q = q1;
            on = true;
        }
    }
    // Solves for offsets of opposite sign. With d (4,2) and w (2,1.3) the foot is at t 0.53 and
    // misses by 0.12 and 0.24, while t2 = 3.3 / 6 = 0.55 misses by 0.2 on both axes, so a per-axis
    // tolerance of 0.22 accepts just the second.
    if (!on && std::fabs(d.x + d.y) > 1e-12)
    {
        const double t2 = (w.x + w.y) / (d.x + d.y);
        const xy q2 = seg.stP1 + d * t2;
        if (cmp.equal(p, q2))
        {
            t = t2;
            q = q2;
            on = true;
        }
    }
    // Being on means on the unbounded line: the result can be true with BeforeStart or PastEnd,
    // and callers must look at the location to confine it to the segment. The point is not clamped
    // to the ends either.
    vSet(pLoc, t <= 0 ? BeforeStart : (t >= 1 ? PastEnd : InSegment));
    vSet(pPoint, q);
    return on;
}

template <class Cmp>
bool bPointOnSegmentT(const Cmp& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc, xy* pPoint)
{
    // Ends the comparer calls equal give no usable direction. pPoint is left unwritten here, so
    // NoLocation also tells the caller not to read it.
    if (cmp.equal(seg.stP1, seg.stP2)) // degenerate
    {
        vSet(pLoc, NoLocation);
        return false;
    }
    return bOnNonDegenerate(cmp, seg, p, pLoc, pPoint);
}

// The epsilon comparer behind cmp, if that is its exact type: the hot tests are compiled for it
// with its comparisons inline.
const epsilonDoubleComparer* pEpsilon(const doubleComparer& cmp)
{
    // The exact type is required because a class derived from epsilonDoubleComparer could compare
    // differently; such a comparer takes the general path.
    return typeid(cmp) == typeid(epsilonDoubleComparer) ? static_cast<const epsilonDoubleComparer*>(&cmp) : nullptr;
}

} // namespace

// True for a point on the line through seg, even beyond its ends; pLoc tells the difference. For a
// point off the line, pLoc and pPoint still describe its projection, unless seg is degenerate.
bool bPointOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc, xy* pPoint)
{
    if (const epsilonDoubleComparer* e = pEpsilon(cmp))
        return bPointOnSegmentT(*e, seg, p, pLoc, pPoint);
    return bPointOnSegmentT(cmp, seg, p, pLoc, pPoint);
}

// False means undecided, not that p is on the line; a comparer without a positive margin always
// gets false.
bool bClearlyOffLine(const doubleComparer& cmp, const line& seg, const xy& p)
{
    const double margin = cmp.clearMargin();
    return margin > 0.0 && iClearSide(margin, seg, p) != 0;
}

// True proves that the segments do not meet under cmp; false proves nothing, and the full
// intersection test must then be run.
bool bClearlyApart(const doubleComparer& cmp, const line& a, const line& b)
{
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0))
        return false;
    return bClearlyApart(cmp, a, b, iClearSide(margin, a, b.stP1), iClearSide(margin, a, b.stP2));
}

// Lets a caller work out the side of a point once and reuse it: the values for b's two ends
// against a are what the longer bClearlyApart takes as b1 and b2.
int iClearSideOfLine(const doubleComparer& cmp, const line& seg, const xy& p)
{
    const double margin = cmp.clearMargin();
    return margin > 0.0 ? iClearSide(margin, seg, p) : 0;
}

// b1 and b2 must be the clear sides of b.stP1 and b.stP2 against a, under the same comparer. For a
// (0,0)-(10,0) and b (12,-5)-(12,5), b's ends are on different sides of a, but both ends of a are
// on one side of b, so the answer is true.
bool bClearlyApart(const doubleComparer& cmp, const line& a, const line& b, int b1, int b2)
{
    // Every end clearly off the other's line: no end test is on, so only a crossing of the lines
    // inside both segments meets, and one segment's ends on one side of the other's line puts
    // the crossing outside it.
    if (b1 == 0 || b2 == 0)
        return false;
    const double margin = cmp.clearMargin();
    const int a1 = iClearSide(margin, b, a.stP1), a2 = iClearSide(margin, b, a.stP2);
    if (a1 == 0 || a2 == 0)
        return false;
    return b1 == b2 || a1 == a2;
}

// True when an end of a equals an end of b and the segments have no other contact. False covers
// both a proven no and an undecided case, including degenerate input and a comparer without a
// margin.
bool bMeetOnlyAtSharedEnd(const doubleComparer& cmp, const line& a, const line& b)
{
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0) || cmp.equal(a.stP1, a.stP2) || cmp.equal(b.stP1, b.stP2))
        return false;
    // The far ends of the pair of ends the comparer calls equal.
    const xy* farA = nullptr;
    const xy* farB = nullptr;
    if (cmp.equal(a.stP1, b.stP1))
        farA = &a.stP2, farB = &b.stP2;
    else if (cmp.equal(a.stP1, b.stP2))
        farA = &a.stP2, farB = &b.stP1;
    else if (cmp.equal(a.stP2, b.stP1))
        farA = &a.stP1, farB = &b.stP2;
    else if (cmp.equal(a.stP2, b.stP2))
        farA = &a.stP1, farB = &b.stP1;
    else
        return false;
    // Each far end clearly off the other's line: no other pair of ends is equal, no end lies inside
    // the other segment, and the shared end is the first end test that is on.
    return iClearSide(margin, a, *farB) != 0 && iClearSide(margin, b, *farA) != 0;
}

// Same covers the whole line through seg, not just the stretch between its ends. Otherwise the
// sign of the cross product decides: for (0,0)-(10,0) and p (3,2), c is 10 * 2 - 0 = 20, so p is
// Left, with y growing upward.
ESide eSideOfSegment(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc, xy* pPoint)
{
    if (bPointOnSegment(cmp, seg, p, pLoc, pPoint))
        return CompGeom::Primitives::Same;
    const double x1 = seg.stP1.x, y1 = seg.stP1.y, x2 = seg.stP2.x, y2 = seg.stP2.y;
    const double c = (x2 - x1) * (p.y - y2) - (y2 - y1) * (p.x - x2);
    if (c < 0)
        return CompGeom::Primitives::Right;
    if (c > 0)
        return CompGeom::Primitives::Left;
    return CompGeom::Primitives::Same;
}

// True only when p is on the line and not beyond an end. On the extension the snapped point
// becomes the nearer end while pLoc still says BeforeStart or PastEnd. A point off the line keeps
// its unclamped foot: for (0,0)-(10,0), p (12,0) snaps to (10,0) but p (12,5) to (12,0).
bool bProjectOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation* pLoc,
                       xy* pSnapped)
{
    EIntersectionLocation loc = NoLocation;
    bool on = bPointOnSegment(cmp, seg, p, &loc, pSnapped);
    if (on && loc == BeforeStart)
    {
        vSet(pSnapped, seg.stP1);
        on = false;
    }
    else if (on && loc == PastEnd)
    {
        vSet(pSnapped, seg.stP2);
        on = false;
    }
    vSet(pLoc, loc);
    return on;
}

// When true, loc and foot are those bPointOnSegment would report for the same point, found without
// its equality tests. When false, neither output has been written and the caller must use the full
// test.
bool bProjectClearlyOff(const doubleComparer& cmp, const line& seg, const xy& p, EIntersectionLocation& loc, xy& foot)
{
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0))
        return false;
    // Ends apart by more than the margin along an axis are not equal: the segment is not degenerate.
    const xy d = seg.stP2 - seg.stP1;
    // The axis distances are tried first so that the comparer is asked only about short segments.
    if (!(std::fabs(d.x) > margin || std::fabs(d.y) > margin) && cmp.equal(seg.stP1, seg.stP2))
        return false;
    // A point equal to an end is not clearly off; the test below is the one bOnNonDegenerate asks.
    if (!bClearlyOffLine(margin, seg.stP1, d, p))
        return false;
    const xy w = p - seg.stP1;
    const double t = (w.x * d.x + w.y * d.y) / (d.x * d.x + d.y * d.y);
    loc = t <= 0 ? BeforeStart : (t >= 1 ? PastEnd : InSegment);
    foot = seg.stP1 + d * t;
    return true;
}

// Classifies the projection of p rather than p itself, so a point off the line can still be
// AtStart: for (0,0)-(10,0) and p (0,5) the projection is (0,0), which equals stP1. pOnLine tells
// whether p was really on the line.
EIntersectionLocation ePointLocationOnSegment(const doubleComparer& cmp, const line& seg, const xy& p, xy* pSnapped,
                                              bool* pOnLine)
{
    xy local;
    EIntersectionLocation loc = NoLocation;
    const bool on = bPointOnSegment(cmp, seg, p, &loc, &local);
    vSet(pOnLine, on);
    // A degenerate segment gives NoLocation and leaves local unfilled, so pSnapped is not written.
    if (loc != NoLocation)
    {
        if (cmp.equal(local, seg.stP1))
        {
            loc = AtStart;
            vSet(pSnapped, seg.stP1);
        }
        else if (cmp.equal(local, seg.stP2))
        {
            loc = AtEnd;
            vSet(pSnapped, seg.stP2);
        }
        else
        {
            vSet(pSnapped, local);
        }
    }
    return loc;
}

namespace
{
// Tries the cases in a fixed order: degenerate, collinear, an end of one on the other, then a
// proper crossing. The end tests come before the division so that a touch returns the stored end
// point, not a computed one.
template <class Cmp>
ELineIntersection eSegmentIntersectionT(const Cmp& cmp, const line& a, const line& b, xy* pPoint,
                                        EIntersectionLocation* pLocA, EIntersectionLocation* pLocB)
{
    if (cmp.equal(a.stP1, a.stP2) || cmp.equal(b.stP1, b.stP2)) // either degenerate
    {
        vSet(pLocA, NoLocation);
        vSet(pLocB, NoLocation);
        return None;
    }
    // Each location is read only when its end is on the other segment.
    EIntersectionLocation loc1 = NoLocation, loc2 = NoLocation, loc3 = NoLocation, loc4 = NoLocation;
    const bool on1 = bOnNonDegenerate(cmp, a, b.stP1, &loc1, nullptr, false);
    const bool on2 = bOnNonDegenerate(cmp, a, b.stP2, &loc2, nullptr, false);
    const bool on3 = bOnNonDegenerate(cmp, b, a.stP1, &loc3, nullptr, false);
    const bool on4 = bOnNonDegenerate(cmp, b, a.stP2, &loc4, nullptr, false);
    if (on1 && on2)
        return eCollinearCase(a, b, loc1, loc2, pPoint, pLocA, pLocB);
    // Needed beside the test above because tolerance is not symmetric. With a tolerance of 0.01, a
    // short segment (0,0)-(1,0.001) has both ends on (0,0)-(1000,0), yet the far end of the long
    // one is about 1 away from the short one's line. The roles are swapped, so the location
    // pointers are swapped too.
    if (on3 && on4)
        return eCollinearCase(b, a, loc3, loc4, pPoint, pLocB, pLocA);

    // A true end test holds for the extended line as well, so the location must still be checked
    // before a touch is reported.
    auto within = [](EIntersectionLocation l) { return l != BeforeStart && l != PastEnd; };
    if (on1 && within(loc1))
    {
        vSet(pPoint, b.stP1);
        vSet(pLocA, loc1);
        vSet(pLocB, AtStart);
        return Point;
    }
    if (on2 && within(loc2))
    {
        vSet(pPoint, b.stP2);
        vSet(pLocA, loc2);
        vSet(pLocB, AtEnd);
        return Point;
    }
    if (on3 && within(loc3))
    {
        vSet(pPoint, a.stP1);
        vSet(pLocA, AtStart);
        vSet(pLocB, loc3);
        return Point;
    }
    if (on4 && within(loc4))
    {
        vSet(pPoint, a.stP2);
        vSet(pLocA, AtEnd);
        vSet(pLocB, loc4);
        return Point;
    }

    const double x1 = a.stP1.x, y1 = a.stP1.y, x2 = a.stP2.x, y2 = a.stP2.y;
    const double x3 = b.stP1.x, y3 = b.stP1.y, x4 = b.stP2.x, y4 = b.stP2.y;
    const double det = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
    // det is the cross product of the two directions, so it grows with both lengths and the limit
    // is not an angle. pPoint stays unwritten on this exit.
    if (std::fabs(det) < 1e-12)
    {
        vSet(pLocA, NoLocation);
        vSet(pLocB, NoLocation);
        return Parallel;
    }
    // For a (0,0)-(10,0) and b (4,-2)-(4,6), det is 80 and t is 32 / 80 = 0.4, giving P (4,0); u
    // further down is 20 / 80 = 0.25.
    const double t = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / det;
    const xy P(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
    // Written before the ranges are checked, so a result of None can come with the point where the
    // extended lines cross.
    vSet(pPoint, P);

    EIntersectionLocation locA;
    if (cmp.equal(P, a.stP1))
        locA = AtStart;
    else if (cmp.equal(P, a.stP2))
        locA = AtEnd;
    else
        locA = eFromParameter(t);
    vSet(pLocA, locA);
    // An end of a lying on b has returned above, so P falling on an end of a here does not count
    // as a meeting.
    bool open = locA == InSegment;

    // b's side is worked out only if it can still change the result or the caller wants its
    // location.
    if (pLocB || open)
    {
        EIntersectionLocation locB;
        if (cmp.equal(P, b.stP1))
            locB = AtStart;
        else if (cmp.equal(P, b.stP2))
            locB = AtEnd;
        else
        {
            const double u = ((y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1)) / det;
            locB = eFromParameter(u);
        }
        vSet(pLocB, locB);
        if (locB == BeforeStart || locB == PastEnd)
            open = false;
    }
    return open ? Point : None;
}
} // namespace

// Coincident includes collinear segments touching at one point, and Parallel includes collinear
// ones lying apart. pPoint is meaningful for Point and for such a touch; an overlap leaves it
// unwritten.
ELineIntersection eSegmentIntersection(const doubleComparer& cmp, const line& a, const line& b, xy* pPoint,
                                       EIntersectionLocation* pLocA, EIntersectionLocation* pLocB)
{
    if (const epsilonDoubleComparer* e = pEpsilon(cmp))
        return eSegmentIntersectionT(*e, a, b, pPoint, pLocA, pLocB);
    return eSegmentIntersectionT(cmp, a, b, pPoint, pLocA, pLocB);
}

// Judge by the return value, not by pPoint, which may be filled although the segments do not meet.
bool bSegmentsIntersect(const doubleComparer& cmp, const line& a, const line& b, ELineIntersection* pResult,
                        xy* pPoint, EIntersectionLocation* pLocA, EIntersectionLocation* pLocB)
{
    const ELineIntersection r = eSegmentIntersection(cmp, a, b, pPoint, pLocA, pLocB);
    vSet(pResult, r);
    return r == Coincident || r == Point;
}

// Treats a and b as unbounded lines: a crossing outside both segments is still Point, with the
// locations telling where it falls.
ELineIntersection eLineIntersection(const doubleComparer& cmp, const line& a, const line& b, xy* pPoint,
                                    EIntersectionLocation* pLocA, EIntersectionLocation* pLocB)
{
    if (CompGeom::Primitives::bIsDegenerate(cmp, a) || CompGeom::Primitives::bIsDegenerate(cmp, b))
    {
        vSet(pLocA, NoLocation);
        vSet(pLocB, NoLocation);
        return None;
    }
    EIntersectionLocation l1 = NoLocation, l2 = NoLocation, l3 = NoLocation, l4 = NoLocation;
    // Coincident needs all four ends on the other's line. With a from 0 to 10 and b from 12 to 15
    // on one axis the result is Coincident with a's location PastEnd, where the segment form says
    // Parallel.
    if (bPointOnSegment(cmp, a, b.stP1, &l1, nullptr) && bPointOnSegment(cmp, a, b.stP2, &l2, nullptr) &&
        bPointOnSegment(cmp, b, a.stP1, &l3, nullptr) && bPointOnSegment(cmp, b, a.stP2, &l4, nullptr))
    {
        const EIntersectionLocation locA = eSummary(l1, l2);
        vSet(pLocA, locA);
        vSet(pLocB, eSummary(l3, l4));
        // The point is written only for a touch at an end of a; for any other coincident pair it
        // stays as the caller left it.
        if (locA == AtStart)
            vSet(pPoint, a.stP1);
        else if (locA == AtEnd)
            vSet(pPoint, a.stP2);
        return Coincident;
    }

    auto shared = [&](const xy& p, EIntersectionLocation la, EIntersectionLocation lb)
    {
        vSet(pPoint, p);
        vSet(pLocA, la);
        vSet(pLocB, lb);
        return Point;
    };
    // Equal ends are settled before the determinant, so nearly parallel lines that share an end
    // give Point and not Parallel.
    if (cmp.equal(a.stP1, b.stP1))
        return shared(a.stP1, AtStart, AtStart);
    if (cmp.equal(a.stP1, b.stP2))
        return shared(a.stP1, AtStart, AtEnd);
    if (cmp.equal(a.stP2, b.stP1))
        return shared(a.stP2, AtEnd, AtStart);
    if (cmp.equal(a.stP2, b.stP2))
        return shared(a.stP2, AtEnd, AtEnd);

    const double x1 = a.stP1.x, y1 = a.stP1.y, x2 = a.stP2.x, y2 = a.stP2.y;
    const double x3 = b.stP1.x, y3 = b.stP1.y, x4 = b.stP2.x, y4 = b.stP2.y;
    const double det = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
    if (std::fabs(det) < 1e-12)
    {
        vSet(pLocA, NoLocation);
        vSet(pLocB, NoLocation);
        return Parallel;
    }
    const double t = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / det;
    const xy P(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
    // A crossing that equals an end is replaced by that end, and the other segment's location is
    // then taken for the replaced point, so point and locations agree.
    if (cmp.equal(P, a.stP1))
        return shared(a.stP1, AtStart, ePointLocationOnSegment(cmp, b, a.stP1, nullptr, nullptr));
    if (cmp.equal(P, a.stP2))
        return shared(a.stP2, AtEnd, ePointLocationOnSegment(cmp, b, a.stP2, nullptr, nullptr));
    if (cmp.equal(P, b.stP1))
        return shared(b.stP1, ePointLocationOnSegment(cmp, a, b.stP1, nullptr, nullptr), AtStart);
    if (cmp.equal(P, b.stP2))
        return shared(b.stP2, ePointLocationOnSegment(cmp, a, b.stP2, nullptr, nullptr), AtEnd);
    const double u = ((y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1)) / det;
    return shared(P, eFromParameter(t), eFromParameter(u));
}

bool bLinesIntersect(const doubleComparer& cmp, const line& a, const line& b, ELineIntersection* pResult, xy* pPoint,
                     EIntersectionLocation* pLocA, EIntersectionLocation* pLocB)
{
    const ELineIntersection r = eLineIntersection(cmp, a, b, pPoint, pLocA, pLocB);
    vSet(pResult, r);
    return r == Coincident || r == Point;
}

// The comparer-free form. Anything but SegmentOnly treats a and b as unbounded lines, and the
// location outputs are touched only when the template flag is true.
template <bool calculateRelativeLocation>
ELineIntersection eLineIntersection_internal(const line& a, const line& b, xy& stPoint, EIntersectionLocation& eLocA,
                                             EIntersectionLocation& eLocB, EIntersectionQuery eQuery)
{
    // A shared end answers Point at once for either query, before collinearity is looked at:
    // (0,0)-(10,0) and (0,0)-(5,0) give Point at (0,0), not Coincident.
    if (a.stP1 == b.stP1 || a.stP2 == b.stP1 || a.stP1 == b.stP2 || a.stP2 == b.stP2)
    {
        stPoint = (a.stP1 == b.stP1 || a.stP2 == b.stP1) ? b.stP1 : b.stP2;
        if constexpr (calculateRelativeLocation)
        {
            eLocA = InSegment;
            eLocB = InSegment;
        }
        return Point;
    }
    const double x1 = a.stP1.x, y1 = a.stP1.y, x2 = a.stP2.x, y2 = a.stP2.y;
    const double x3 = b.stP1.x, y3 = b.stP1.y, x4 = b.stP2.x, y4 = b.stP2.y;
    const double den = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const double nt = (y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3);
    const double nu = (y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1);
    // These values match neither 0 nor 1, so for parallel input the choice of point below falls
    // through to the den == 0.0 branch, whose (0,0) is a filler and not a meeting point.
    double t = DBL_MAX;
    double u = DBL_MAX;
    if (den != 0.0)
    {
        t = nt / den;
        u = nu / den;
    }
    // Exact parameters give the exact end point rather than a recomputed one.
    if (t == 0.0)
        stPoint = a.stP1;
    else if (t == 1.0)
        stPoint = a.stP2;
    else if (u == 0.0)
        stPoint = b.stP1;
    else if (u == 1.0)
        stPoint = b.stP2;
    else if (den == 0.0)
        stPoint = xy(0.0, 0.0);
    else
        stPoint = xy(x1 + t * (x2 - x1), y1 + t * (y2 - y1));

    ELineIntersection result;
    // Both numerators are needed: nt is zero whenever b has no length and nu whenever a has none,
    // so neither alone shows that the two lie on one line.
    const bool collinear = den == 0.0 && nt == 0.0 && nu == 0.0;
    if (eQuery == SegmentOnly)
    {
        if (den == 0.0)
        {
            if (collinear)
            {
                using CompGeom::Helpers::bInClosedBox;
                // For segments on one line, an end inside the other's closed box lies on that
                // segment. Ends of both are tried because one segment may contain the other.
                const bool overlap = bInClosedBox(a.stP1, b) || bInClosedBox(a.stP2, b) || bInClosedBox(b.stP1, a) ||
                                     bInClosedBox(b.stP2, a);
                result = overlap ? Coincident : None;
            }
            else
                result = Parallel;
        }
        else if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
        {
            // The parameters are rounded; the exact side tests settle a crossing near an end.
            using CompGeom::RobustPredicates::eSide;
            const ESide sb1 = eSide(b.stP1, a), sb2 = eSide(b.stP2, a);
            const ESide sa1 = eSide(a.stP1, b), sa2 = eSide(a.stP2, b);
            // Two ends strictly on the same side of the other's line rule out a meeting, whatever
            // the rounded t and u say; an end exactly on the line does not.
            const bool bApart = sb1 == sb2 && sb1 != CompGeom::Primitives::Same;
            const bool aApart = sa1 == sa2 && sa1 != CompGeom::Primitives::Same;
            result = (bApart || aApart) ? None : Point;
        }
        else
            result = None;
    }
    else
    {
        if (den == 0.0)
            result = collinear ? Coincident : Parallel;
        else
            result = Point;
    }
    if constexpr (calculateRelativeLocation)
    {
        if (result == Point || result == None)
        {
            eLocA = eFromParameter(t);
            eLocB = eFromParameter(u);
        }
        else
        {
            eLocA = NoLocation;
            eLocB = NoLocation;
        }
    }
    return result;
}

// The template body is in this source file, so these explicit instantiations are what code in
// other translation units can link to.
template ELineIntersection eLineIntersection_internal<true>(const line&, const line&, xy&, EIntersectionLocation&,
                                                            EIntersectionLocation&, EIntersectionQuery);
template ELineIntersection eLineIntersection_internal<false>(const line&, const line&, xy&, EIntersectionLocation&,
                                                             EIntersectionLocation&, EIntersectionQuery);

namespace
{
// The last call of one public exact form; a repeated call is answered from it.
struct SMemo
{
    // Without this flag, a first call whose lines equal the default-constructed ones could be
    // answered from a memo that was never filled.
    bool valid = false;
    EIntersectionQuery query = SegmentOnly;
    line a;
    line b;
    xy point;
    EIntersectionLocation locA = NoLocation;
    EIntersectionLocation locB = NoLocation;
    ELineIntersection result = None;

    bool bHits(const line& la, const line& lb, EIntersectionQuery q) const
    {
        // The query is part of the key because the same two lines can give None for SegmentOnly
        // and Point otherwise.
        return valid && q == query && la == a && lb == b;
    }
};

SMemo& memoPlain()
{
    static SMemo s_memo;
    return s_memo;
}

// Kept apart from the plain memo, whose entries carry no computed locations and so could not
// answer this form.
SMemo& memoLocated()
{
    static SMemo s_memo;
    return s_memo;
}
} // namespace

ELineIntersection eLineIntersection(const line& a, const line& b, xy& stPoint, EIntersectionQuery eQuery)
{
    SMemo& m = memoPlain();
    if (!m.bHits(a, b, eQuery))
    {
        // Placeholders for the reference parameters; the false instantiation never writes them.
        EIntersectionLocation la = NoLocation, lb = NoLocation;
        m.result = eLineIntersection_internal<false>(a, b, m.point, la, lb, eQuery);
        m.a = a;
        m.b = b;
        m.query = eQuery;
        m.valid = true;
    }
    stPoint = m.point;
    return m.result;
}

ELineIntersection eLineIntersection(const line& a, const line& b, xy& stPoint, EIntersectionLocation& eLocA,
                                    EIntersectionLocation& eLocB, EIntersectionQuery eQuery)
{
    SMemo& m = memoLocated();
    if (!m.bHits(a, b, eQuery))
    {
        m.result = eLineIntersection_internal<true>(a, b, m.point, m.locA, m.locB, eQuery);
        m.a = a;
        m.b = b;
        m.query = eQuery;
        m.valid = true;
    }
    // The outputs are copied from the memo on a hit and on a miss alike, so both give the caller
    // the same values, including the point that accompanies a None.
    stPoint = m.point;
    eLocA = m.locA;
    eLocB = m.locB;
    return m.result;
}

SLineIntersection stLineIntersection(const line& a, const line& b, EIntersectionQuery eQuery)
{
    SLineIntersection r;
    r.eResult = eLineIntersection(a, b, r.stPoint, eQuery);
    return r;
}

// Returns the index, in the whole vector, of the line from iFirstIndex on that turns least from
// reference: counterclockwise for iSense 1 with y growing upward, clockwise otherwise. It gives -1
// for fewer than two lines, an index out of range, or when every candidate is the reference or its
// reverse.
int iLeastTurningLine(const line& reference, const std::vector<line>& lines, int iSense, int iFirstIndex)
{
    if (lines.size() < 2 || iFirstIndex < 0 || static_cast<size_t>(iFirstIndex) >= lines.size())
        return -1;
    const line reversed = CompGeom::Primitives::stReversedLine(reference);
    const double refAngle = std::atan2(reference.stP2.y - reference.stP1.y, reference.stP2.x - reference.stP1.x);
    int best = -1;
    double bestTurn = 0.0;
    for (size_t i = static_cast<size_t>(iFirstIndex); i < lines.size(); ++i)
    {
        const line& l = lines[i];
        if (l == reference || l == reversed)
            continue;
        double a = std::atan2(l.stP2.y - l.stP1.y, l.stP2.x - l.stP1.x) - refAngle;
        if (iSense != 1)
            a = -a;
        a = CompGeom::Primitives::dWrapAngle2Pi(a);
        // Folds opposite directions together, so a line counts by its slope and not by which end
        // comes first. With reference along +x and iSense 1, a line pointing straight down turns
        // by 3/2 pi and is folded to pi/2, the same as one pointing up.
        if (a > std::numbers::pi)
            a -= std::numbers::pi;
        // The strict comparison keeps the earliest line among equal turns.
        if (best < 0 || a < bestTurn)
        {
            best = static_cast<int>(i);
            bestTurn = a;
        }
    }
    return best;
}

// Translates a location along a segment into the one along the same segment with its ends swapped;
// applying it twice gives back the original.
EIntersectionLocation eReversedLocation(EIntersectionLocation eLoc)
{
    switch (eLoc)
    {
    case BeforeStart:
        return PastEnd;
    case PastEnd:
        return BeforeStart;
    case AtStart:
        return AtEnd;
    case AtEnd:
        return AtStart;
    case InSegment:
        return InSegment;
    default:
        return NoLocation;
    }
}

} // namespace CompGeom::Intersections
