// Freeform guidance: the next pass runs half a width outside the edge of what has been applied,
// found by walking that edge from the point nearest the boom.
#include "AgData/AppliedRegions.h"
#include "Guidance/CGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/CompGeom/CompGeom_Measures.h"
#include "Tools/PSO/CompGeom_PSO_PolylineBuilder.h"

#include <cmath>
#include <cstdio>

namespace
{

double dDot(const xy& a, const xy& b)
{
    return a.x * b.x + a.y * b.y;
}

xy stDirection(const line& l)
{
    return xy(l.stP2.x - l.stP1.x, l.stP2.y - l.stP1.y);
}

double dSegmentDistance2(const line& l, const xy& p)
{
    xy stNearest;
    return CompGeom::Primitives::dNearestPointDistance2(l, p, stNearest);
}

} // namespace

// Leaves aPath empty when there are no section lines, no edge is found or the edge lies too far
// off. Otherwise the walk goes in the sense of travel.
void CGuidance::vBuildFreeformPath(std::vector<xy>& aPath, const CVehicle& clVehicle)
{
    aPath.clear();
    if (m_aSectionLines.empty())
        return;
    CompGeom::PolygonSetOps::PolylineBuilder clBuilder(m_pclRegions->applied(0).comparer());

    const xy stLeftEnd = m_aSectionLines.front().stP1;
    const xy stRightEnd = m_aSectionLines.back().stP2;
    const CompGeom::PMQT::BorderLine clLeft = m_pclRegions->nearestLineTo(0, stLeftEnd);
    const CompGeom::PMQT::BorderLine clRight = m_pclRegions->nearestLineTo(0, stRightEnd);
    CompGeom::PMQT::BorderLine clStart;
    // A null lineInfo means the lookup found no edge, so getLine is called on a result only after
    // that check. On a tie the right end's line wins.
    if (clLeft.lineInfo() != nullptr && clRight.lineInfo() != nullptr)
        clStart = dSegmentDistance2(clLeft.getLine(), stLeftEnd) < dSegmentDistance2(clRight.getLine(), stRightEnd)
                      ? clLeft
                      : clRight;
    else if (clLeft.lineInfo() != nullptr)
        clStart = clLeft;
    else if (clRight.lineInfo() != nullptr)
        clStart = clRight;
    else
        return;

    const double w = m_clSets.dGuidanceWidth();
    const xy stAntenna = m_clGPSPosition.stGetXY();
    if (dSegmentDistance2(clStart.getLine(), stAntenna) >= (2.0 * w) * (2.0 * w))
        return;

    const double dBearing = clVehicle.dGetBearing();
    // The bearing runs clockwise from the y axis, so 0 gives (0, 10). Just the signs of its dot
    // products are used, so the length 10 has no effect.
    const xy stTravel(10.0 * std::sin(dBearing), 10.0 * std::cos(dBearing));
    const bool bOpposed = dDot(stTravel, stDirection(clStart.getLine())) < 0.0;

    CompGeom::PMQT::BorderLine s = clStart;
    bool bStarted = false;
    int iBudget = 5000;
    while (true)
    {
        const line l = s.getLine();
        if (std::sqrt(dSegmentDistance2(l, stAntenna)) > 2.0 * w)
            break;
        // Bounds the walk: the 5000th pass stops here, and what was gathered is still built.
        if (--iBudget <= 0)
        {
            std::printf("Too many iterations in Christmas tree\n");
            std::fflush(stdout);
            break;
        }
        // Lines wholly behind the antenna are skipped until one has an end ahead; after that even
        // lines bending back count.
        if (!bStarted)
        {
            const xy a(l.stP1.x - stAntenna.x, l.stP1.y - stAntenna.y);
            const xy b(l.stP2.x - stAntenna.x, l.stP2.y - stAntenna.y);
            bStarted = dDot(a, stTravel) > 0.0 || dDot(b, stTravel) > 0.0;
        }
        if (bStarted)
        {
            const xy d = stDirection(l);
            const double dLength = std::sqrt(dDot(d, d));
            // A zero-length line would divide by zero. Along +y with w = 10, n is (5, 0).
            if (dLength > 0.0)
            {
                // Half a width to the right of the edge's direction: outside the applied area.
                const xy n(d.y / dLength * w / 2.0, -d.x / dLength * w / 2.0);
                const xy p1(l.stP1.x + n.x, l.stP1.y + n.y);
                const xy p2(l.stP2.x + n.x, l.stP2.y + n.y);
                // A backward walk meets each line's second point first, so the ends swap.
                clBuilder.append(bOpposed ? p2 : p1);
                clBuilder.append(bOpposed ? p1 : p2);
            }
        }
        if (bOpposed)
            --s;
        else
            ++s;
        // Tested after the step, so a closed edge has its start line handled once.
        if (s.lineInfo() == nullptr || s == clStart)
            break;
    }
    clBuilder.build(aPath);
}
