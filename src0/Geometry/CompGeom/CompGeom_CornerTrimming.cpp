// Trims the inner corners of a path before it is offset to one side: where the shifted copies of
// two neighbouring segments would cross or fold back, both are cut back to that crossing and the
// segments the corner swallows are removed.
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace CompGeom::Intersections
{

using namespace CompGeom::Primitives;

namespace
{

using CIter = std::list<line>::iterator;

// Works on one corner at a time. A and B are the segments on either side of it; the methods move
// these iterators outward over swallowed segments but leave the list itself to
// vResolveSelfIntersections.
struct STrimmer
{
    std::list<line>& path;
    double dist;
    ESide side;

    SVector stOffset(const line& l) const { return stPerpendicularOffset(l, dist, side); }

    // The path turns away from the side: nothing to trim there.
    bool bTurnsAway(const line& a, const line& b) const
    {
        // The difference of two headings is not folded, hence the two ranges below. From 170 to
        // -170 degrees it is -340, really a left turn of 20; that is in neither range, so with
        // Left the corner goes on to trimming.
        double theta = std::atan2(b.stP2.y - b.stP1.y, b.stP2.x - b.stP1.x) -
                       std::atan2(a.stP2.y - a.stP1.y, a.stP2.x - a.stP1.x);
        if (side != Left)
            theta = -theta;
        constexpr double pi = std::numbers::pi;
        return (pi < theta && theta < 2 * pi) || (-pi < theta && theta < 0);
    }

    // Finds the first neighbouring pair at or after n whose corner does not turn away, straight
    // joins included; gives two end iterators when there is none.
    std::pair<CIter, CIter> stCornerFrom(CIter n) const
    {
        for (; n != path.end() && std::next(n) != path.end(); ++n)
            if (!bTurnsAway(*n, *std::next(n)))
                return {n, std::next(n)};
        return {path.end(), path.end()};
    }

    // end() stands for a step before the first segment, since begin() has no predecessor.
    CIter itPrev(CIter it) const { return it == path.begin() ? path.end() : std::prev(it); }

    // X's shifted points nearest to Y's ends come within the distance of Y.
    bool bReaches(const line& X, const line& Y) const
    {
        const SVector off = stOffset(X);
        xy foot;
        for (const xy& end : {Y.stP1, Y.stP2})
            if (dNearestPointDistance(Y, stNearestPointOnSegment(X, end) + off, foot) <= dist)
                return true;
        return false;
    }

    // c is the shifted outer end of X, and S is the other segment. 0: part of S lies within dist
    // of c, so the corner swallows X; 1: only the rest of shifted X comes near Y; 2: X does not
    // reach Y.
    int iEndTest(const xy& c, const line& S, const line& X, const line& Y) const
    {
        if (!(S.stP1 == S.stP2))
        {
            if (!clIntersectLineCircle(SCircle(c, dist), S, BoundedSegment).empty())
                return 0;
            // A segment wholly inside the circle does not cross it, so it needs this second test.
            if (dDistance2(S.stP1, c) < dist * dist && dDistance2(S.stP2, c) < dist * dist)
                return 0;
        }
        return bReaches(X, Y) ? 1 : 2;
    }

    // A 2 at either end wins, two 1s give 1, and the rest give 0, where at least one segment is
    // swallowed. ra speaks of a, rb of b.
    int iClassify(const line& a, const line& b, int& ra, int& rb) const
    {
        ra = iEndTest(a.stP1 + stOffset(a), b, a, b);
        rb = iEndTest(b.stP2 + stOffset(b), a, b, a);
        if (ra == 2)
            return 2;
        if (ra == 1 && rb == 1)
            return 1;
        if (rb == 2)
            return 2;
        return 0;
    }

    // The point of the circle of radius dist about centre on the shifted segment, the one nearer
    // to prefer on two, the second on a tie.
    bool bCirclePoint(const xy& centre, const line& shifted, const xy& prefer, xy& q) const
    {
        const std::vector<xy> pts = clIntersectLineCircle(SCircle(centre, dist), shifted, BoundedSegment);
        if (pts.empty())
            return false;
        q = pts.size() == 1 || dDistance2(pts[0], prefer) < dDistance2(pts[1], prefer) ? pts[0] : pts[1];
        return true;
    }

    // Here b is swallowed, so B moves to its successor. With none left, A stays whole and changed
    // turns false, which stops bResolve; everything after A is then erased.
    void vWidenForward(CIter& A, CIter& B, line& outA, line& outB, bool& changed) const
    {
        const line b0 = *B;
        ++B;
        if (B == path.end())
        {
            outA = *A;
            changed = false;
            return;
        }
        if (!bTurnsAway(b0, *B))
            return;
        const line& a = *A;
        xy q;
        if (bCirclePoint(B->stP1, a + stOffset(a), a.stP1, q))
        {
            outA = line(a.stP1, stNearestPointOnSegment(a, q));
            outB = line(stNearestPointOnSegment(*B, q), B->stP2);
        }
        else
        {
            outA = *A;
            outB = *B;
        }
    }

    // The mirror case: a is swallowed and A steps back. Without a predecessor, B stays whole and
    // everything before it is erased.
    void vWidenBackward(CIter& A, CIter& B, line& outA, line& outB, bool& changed) const
    {
        const line a0 = *A;
        A = itPrev(A);
        if (A == path.end())
        {
            outB = *B;
            changed = false;
            return;
        }
        if (!bTurnsAway(*A, a0))
            return;
        const line& b = *B;
        xy q;
        if (bCirclePoint(A->stP2, b + stOffset(b), b.stP2, q))
        {
            outB = line(stNearestPointOnSegment(b, q), b.stP2);
            outA = line(A->stP1, stNearestPointOnSegment(*A, q));
        }
        else
        {
            outA = *A;
            outB = *B;
        }
    }

    // Returns false when the path may stay as it is. On true, A and B are the survivors, or end()
    // on a side without one; what lies between them is to be erased, and outA and outB replace
    // them. Results of inner calls are ignored, since a widened corner needs the erasure anyway.
    bool bResolve(CIter& A, CIter& B, line& outA, line& outB) const
    {
        if (A == path.end())
        {
            if (B != path.end())
                outB = *B;
            return false;
        }
        if (B == path.end())
        {
            outA = *A;
            return false;
        }
        const line a = *A;
        const line b = *B;
        outA = a;
        outB = b;
        int ra = 0;
        int rb = 0;
        const int cls = iClassify(a, b, ra, rb);
        if (cls == 2)
            return false;
        if (cls == 1)
        {
            xy q;
            // For (0,0)-(10,0), (10,0)-(10,10), Left and distance 2, the shifted copies meet at
            // (8,2). Its feet cut the pair to (0,0)-(8,0) and (10,2)-(10,10), which leaves a gap
            // at the corner.
            if (eLineIntersection(a + stOffset(a), b + stOffset(b), q, SegmentOnly) == Point)
            {
                outA = line(a.stP1, stNearestPointOnSegment(a, q));
                outB = line(stNearestPointOnSegment(b, q), b.stP2);
            }
            return true;
        }
        bool changed = true;
        if (ra == 1)
            vWidenForward(A, B, outA, outB, changed);
        else if (rb == 0)
        {
            A = itPrev(A);
            ++B;
            if (A != path.end() && B != path.end())
                bResolve(A, B, outA, outB);
        }
        else
            vWidenBackward(A, B, outA, outB, changed);
        if (changed)
            bResolve(A, B, outA, outB);
        return true;
    }
};

} // namespace

int iClassifyCorner(const line& a, const line& b, double dDistance, ESide eSide)
{
    // iClassify does not look at the path, so an empty list can fill the reference.
    std::list<line> none;
    const STrimmer t{none, dDistance, eSide};
    int ra = 0;
    int rb = 0;
    return t.iClassify(a, b, ra, rb);
}

void vResolveSelfIntersections(std::list<line>& path, double dDistance, ESide eSide)
{
    const STrimmer t{path, dDistance, eSide};
    auto [A, B] = t.stCornerFrom(path.begin());
    while (A != path.end() && B != path.end())
    {
        line outA;
        line outB;
        if (t.bResolve(A, B, outA, outB))
        {
            // With end() on one side, the erasure runs to that end of the list. Erasing from a
            // std::list keeps A and B valid for the writes below.
            if (A != path.end() && B == path.end())
                path.erase(std::next(A), path.end());
            else if (A != path.end() && B != path.end())
                path.erase(std::next(A), B);
            else if (A == path.end() && B != path.end())
                path.erase(path.begin(), B);
            if (A != path.end())
                *A = outA;
            if (B != path.end())
                *B = outB;
        }
        // The scan goes on from B, already shortened, so the corner just handled is not visited
        // again.
        std::tie(A, B) = t.stCornerFrom(B);
    }
}

} // namespace CompGeom::Intersections
