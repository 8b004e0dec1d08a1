/*
 * Builds the pass that runs beside a driven one and turns a chain of segments into points. A copy
 * of the pass is first rid of what would fold over itself, then each segment is shifted and joined
 * to the one before it. Results are appended, so whatever the output already holds stays in front.
 */
#include "AgData/CGuideAdaptiveCurve_Passes.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

using namespace CompGeom::Primitives;

void vOffsetPass(const line* pFirst, const line* pLast, double dDistance, ESide eSide, std::list<line>& clOut,
                 double dJoinRadius)
{
    std::list<line> clResolved;
    vCopyResolved(pFirst, pLast, dDistance, eSide, clResolved);
    vOffsetLines(clResolved.cbegin(), clResolved.cend(), dDistance, eSide, clOut, dJoinRadius);
}

void vCopyResolved(const line* pFirst, const line* pLast, double dDistance, ESide eSide, std::list<line>& clOut)
{
    std::list<line> clPath(pFirst, pLast);
    CompGeom::Intersections::vResolveSelfIntersections(clPath, dDistance, eSide);
    clOut.splice(clOut.end(), clPath);
}

void vOffsetLines(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itLast, double dDistance,
                  ESide eSide, std::list<line>& clOut, double dJoinRadius)
{
    bool bFirst = true;
    xy stEnd;
    for (auto it = itFirst; it != itLast; ++it)
    {
        line M = *it + stPerpendicularOffset(*it, dDistance, eSide);
        if (!bFirst)
        {
            // Driving (0,0) to (0,10) to (10,10) with an offset of 2 to the left, the shifted ends
            // (-2,10) and (0,12) lie about 2.8 apart: a radius of 0.1 bridges them.
            if (bWithinDistance(M.stP1, stEnd, dJoinRadius))
                M.stP1 = stEnd;
            else
                clOut.emplace_back(stEnd, M.stP1);
        }
        clOut.push_back(M);
        stEnd = M.stP2;
        bFirst = false;
    }
}

void vLinesToPoints(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itLast,
                    std::vector<xy>& clPoints)
{
    if (itFirst == itLast)
        return;
    clPoints.push_back(itFirst->stP1);
    // Relies on each segment starting where the last one ended; n segments give n + 1 points.
    for (auto it = itFirst; it != itLast; ++it)
        clPoints.push_back(it->stP2);
}
