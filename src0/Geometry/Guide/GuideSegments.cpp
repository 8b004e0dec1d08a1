#include "Geometry/Guide/GuideSegments.h"

#include "Geometry/CompGeom/CompGeom_Helpers.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

namespace Guidance
{

void vAppendSegment(const xy& a, const xy& b, CSegmentList& list)
{
    const line l(a, b);
    if (!list.empty() && list.back() == l)
        return;
    list.push_back(l);
}

int iWindowIntersections(const line& l, bool bInfinite, const CWindow& w, xy astOut[2])
{
    int iNum = 0;
    for (int i = 0; i < 4 && iNum < 2; ++i)
    {
        const line edge(w.stCorner(i), w.stCorner((i + 1) % 4));
        xy p;
        if (!CompGeom::Helpers::bIntersectLines(edge, l, &p, true, false, bInfinite))
            continue;
        // A line through a corner meets both edges there; counting it twice would hide the real
        // second crossing and clip the line to a point.
        if (iNum == 1 && astOut[0] == p)
            continue;
        astOut[iNum++] = p;
    }
    return iNum;
}

int iWindowIntersections(const line& l, bool bInfinite, const xy astCorners[4], xy astOut[2])
{
    return iWindowIntersections(l, bInfinite, CWindow(astCorners[0], astCorners[1], astCorners[2], astCorners[3]),
                                astOut);
}

void vGetGuideSegments(const CWindow& w, const line& l, bool bInfinite, CSegmentList& list)
{
    using CompGeom::Primitives::dDistance2;
    const bool bIn1 = w.bContains(l.stP1);
    const bool bIn2 = w.bContains(l.stP2);
    xy ast[2];
    if (!bInfinite && bIn1 && bIn2)
    {
        vAppendSegment(l.stP1, l.stP2, list);
        return;
    }
    if (!bInfinite && bIn1)
    {
        if (iWindowIntersections(l, false, w, ast) >= 1)
            vAppendSegment(l.stP1, ast[0], list);
        return;
    }
    const int iNum = iWindowIntersections(l, bInfinite, w, ast);
    if (!bInfinite && bIn2 && iNum == 1)
    {
        vAppendSegment(ast[0], l.stP2, list);
        return;
    }
    if (iNum != 2)
        return;
    // Keep the line's direction: the crossing nearer its start comes first, also when both lie
    // beyond one end of the given piece.
    if (dDistance2(ast[0], l.stP1) < dDistance2(ast[1], l.stP1))
        vAppendSegment(ast[0], ast[1], list);
    else
        vAppendSegment(ast[1], ast[0], list);
}

} // namespace Guidance
