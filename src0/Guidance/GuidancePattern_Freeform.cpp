/*
 * Guides along the border of the area already applied, half a width outside it. vBuildPath takes
 * the border edge nearest to an end of the boom, walks on edge by edge in the direction of travel
 * and collects shifted points while the border stays within two widths of the antenna. bSolve
 * rebuilds that path at each call, turns it into a curved AB and reads cross-track and heading
 * error from it. An empty path means no guidance, and m_aPath keeps the path of the latest solve
 * for drawing.
 */
#include "Guidance/GuidancePattern_Freeform.h"

#include "AgData/AppliedRegions.h"
#include "Geodetic/CPosition.h"
#include "Geodetic/GuideGeometry.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PSO/CompGeom_PSO_PolylineBuilder.h"
#include "Guidance/GuideSets.h"
#include "Hardware/CVehicle.h"

#include <cmath>
#include <cstdio>

namespace Guidance
{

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

CPosition clWorkingPosition(const xy& p)
{
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

} // namespace

FreeformPattern::FreeformPattern() = default;
FreeformPattern::~FreeformPattern() = default;

void FreeformPattern::vBuildPath(const AppliedRegions::AppliedRegions& clRegions,
                                 const std::vector<line>& aSectionLines, const xy& stAntenna, double w,
                                 const CVehicle& clVehicle, std::vector<xy>& aPath)
{
    aPath.clear();
    if (aSectionLines.empty())
        return;
    CompGeom::PolygonSetOps::PolylineBuilder clBuilder(clRegions.applied(0).comparer());

    const xy stLeftEnd = aSectionLines.front().stP1;
    const xy stRightEnd = aSectionLines.back().stP2;
    const CompGeom::PMQT::BorderLine clLeft = clRegions.nearestLineTo(0, stLeftEnd);
    const CompGeom::PMQT::BorderLine clRight = clRegions.nearestLineTo(0, stRightEnd);
    CompGeom::PMQT::BorderLine clStart;
    // The closer edge wins, and a tie goes to the right because the comparison is strict.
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

    if (dSegmentDistance2(clStart.getLine(), stAntenna) >= (2.0 * w) * (2.0 * w))
        return;

    const double dBearing = clVehicle.dGetBearing();
    // Bearing counts clockwise from north: 0 gives (0, 10) and a quarter turn gives (10, 0). Only
    // the signs of products with this vector are used, so its length has no effect.
    const xy stTravel(10.0 * std::sin(dBearing), 10.0 * std::cos(dBearing));
    // Against the edge's direction the walk steps backwards and each edge's ends are swapped, so
    // the path runs the way the vehicle travels.
    const bool bOpposed = dDot(stTravel, stDirection(clStart.getLine())) < 0.0;

    CompGeom::PMQT::BorderLine s = clStart;
    bool bStarted = false;
    int iBudget = 5000;
    while (true)
    {
        const line l = s.getLine();
        if (std::sqrt(dSegmentDistance2(l, stAntenna)) > 2.0 * w)
            break;
        // Bounds the work of one solve: the 5000th round stops before its edge is added, and what
        // was gathered is still built.
        if (--iBudget <= 0)
        {
            std::printf("Too many iterations in Christmas tree\n");
            std::fflush(stdout);
            break;
        }
        if (!bStarted)
        {
            const xy a(l.stP1.x - stAntenna.x, l.stP1.y - stAntenna.y);
            const xy b(l.stP2.x - stAntenna.x, l.stP2.y - stAntenna.y);
            // Edges wholly behind the antenna are skipped until one reaches ahead; from then on
            // they are taken even if the border bends back.
            bStarted = dDot(a, stTravel) > 0.0 || dDot(b, stTravel) > 0.0;
        }
        if (bStarted)
        {
            const xy d = stDirection(l);
            const double dLength = std::sqrt(dDot(d, d));
            // A zero-length edge has no normal and would divide by zero. For d = (0, 4) and w = 10
            // the shift is 5 to the east.
            if (dLength > 0.0)
            {
                // Half a width to the right of the edge's direction: outside the applied area.
                const xy n(d.y / dLength * w / 2.0, -d.x / dLength * w / 2.0);
                const xy p1(l.stP1.x + n.x, l.stP1.y + n.y);
                const xy p2(l.stP2.x + n.x, l.stP2.y + n.y);
                clBuilder.append(bOpposed ? p2 : p1);
                clBuilder.append(bOpposed ? p1 : p2);
            }
        }
        if (bOpposed)
            --s;
        else
            ++s;
        // Ends where the border has no further edge, or after one full round of a closed border.
        if (s.lineInfo() == nullptr || s == clStart)
            break;
    }
    clBuilder.build(aPath);
}

bool FreeformPattern::bSolve(const AppliedRegions::AppliedRegions& clRegions, const std::vector<line>& aSectionLines,
                             const xy& stAntenna, const CPosition& clGuidePoint, double dGuidanceWidth,
                             const CVehicle& clVehicle, double& dCrossTrack, CrossTrackDirection& eDirection,
                             double& dHeadingError, std::vector<xy>& aLookAhead)
{
    vBuildPath(clRegions, aSectionLines, stAntenna, dGuidanceWidth, clVehicle, aLookAhead);
    m_aPath = aLookAhead;
    // Dropped before the first return, so a failed solve does not leave the guide of an earlier
    // one.
    m_pclGuide.reset();
    if (aLookAhead.size() < 2)
        return false;

    auto g = std::make_unique<CGuideCurvedAB>(0, 2);
    g->vSetBoomWidth(dGuidanceWidth);
    g->vSetContinuationStyle(CGuideCurvedAB::ExtendHeading);
    g->vReset();
    for (const xy& p : aLookAhead)
        g->vAddElement(clWorkingPosition(p));
    // A path that ends about where it starts gives no direction to guide along.
    if (g->uiGetCount() > 1 && dManhattan(g->pclFirstPosition()->stGetXY(), g->pclLastPosition()->stGetXY()) > 1.0)
    {
        g->vEndCurve();
        if (g->eGetState() == CGeoData::I_DATA_CLOSED && g->dGetBoomWidth() > 0.0)
        {
            const double dBearing = clVehicle.dGetBearing();
            g->vUpdatePosition(clGuidePoint, dBearing, false);
            g->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);
            dHeadingError = dLineHeadingError(g->dGetHeading(), dBearing);
            m_pclGuide = std::move(g);
            return true;
        }
    }
    // Both copies go, so a path that gave no guidance is not drawn either.
    aLookAhead.clear();
    m_aPath.clear();
    return false;
}

void FreeformPattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    // There is just this one path, with no parallel passes beside it.
    if (k != 0)
        return;
    for (std::size_t i = 1; i < m_aPath.size(); ++i)
        clWindow.vClipAndAppend(line(m_aPath[i - 1], m_aPath[i]), false, points);
}

} // namespace Guidance
