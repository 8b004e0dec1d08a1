/*
 * Works out which way to steer for a pass of a guideline, and how far off the next of a set of
 * evenly spaced parallel passes lies. One function moves the position ahead by the look-ahead
 * time, lets the guideline update, then reads side and distance from it. Two candidate headings,
 * one for each way along the line, are built from these, and the one closer to present travel
 * wins. The pass distance is computed separately and keeps no state.
 */
#include "Guidance/ParallelGuidance.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideline.h"
#include "Geodetic/GuideGeometry.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Guidance
{

namespace
{
constexpr double kParallelPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

void vValidDirections(double dCrossTrack, CrossTrackDirection eDir, double dLineBearing, double dReach, double* pdFirst,
                      double* pdSecond)
{
    if (dCrossTrack < 1.0 || eDir == OnLine)
    {
        // Close in, the candidates are the line's two ways, in [0, 2π): a bearing of -π/2 gives
        // 3π/2 and π/2.
        double a = dLineBearing;
        if (a < 0.0)
            a += kTwoPi;
        if (a >= kTwoPi)
            a = std::fmod(a, kTwoPi);
        double b = a + kParallelPi;
        if (b >= kTwoPi)
            b = std::fmod(b, kTwoPi);
        *pdFirst = a;
        *pdSecond = b;
        return;
    }
    // A standing or slow vehicle further from the pass than its run has no approach angle on the
    // arcsine: it heads straight for the pass.
    const double dRatio = std::min(dCrossTrack / std::max(dReach, 0.00001), 1.0);
    const double dAlpha = std::asin(dRatio);
    const double a = eDir == MoveToLeft ? dLineBearing + dAlpha : dLineBearing - dAlpha;
    // Mirrors a about the line's perpendicular, so both candidates close on the same side: bearing
    // 90° and alpha 30° to the left give 120° and 240°.
    const double b = 2.0 * dLineBearing + kParallelPi - a;
    *pdFirst = CompGeom::Primitives::dWrapAngle2Pi(a);
    *pdSecond = CompGeom::Primitives::dWrapAngle2Pi(b);
}

void vComputeParallelStuff(CGuideline* pclCurrGuideline, const CPosition& clPos, const CVelocityProvider* pclVelocity,
                           double dLookAheadTime, CGeoObjectSet* pclNotify, double& dCrossTrack,
                           CrossTrackDirection& eDirection, double& dHeading)
{
    SV_ASSERT(pclCurrGuideline);
    SV_ASSERT(pclCurrGuideline->iInitialized());
    const double dTravel = pclVelocity->dGetBearing();
    const double dSpeed = pclVelocity->dGetSpeed();
    CPosition clAhead(clPos);
    if (pclVelocity->bKnowVelocity() && dLookAheadTime > 0.0)
        clAhead.vMovePolar(dTravel, dSpeed * dLookAheadTime);

    // The update stands left of the && so that it runs without a listener too, and before the
    // queries below, which read the guideline it leaves.
    if (pclCurrGuideline->bUpdateAndSwitch(clAhead, dTravel) && pclNotify != nullptr)
        pclNotify->vNotifyListeners(1);

    CompGeom::Primitives::ESide eSide = CompGeom::Primitives::Same;
    pclCurrGuideline->vGetDirectionsToLine(&dCrossTrack, &eDirection, &eSide, nullptr);

    // The first candidate is meant for travel along the line, so its turn follows the side of the
    // line the pass lies on, not the side judged against the travel: a vehicle left of its pass
    // turns clockwise to reach it.
    const double dLine = pclCurrGuideline->dGetHeading();
    const CrossTrackDirection eSense = eSide == CompGeom::Primitives::Left ? MoveToLeft : MoveToRight;
    double a = 0.0;
    double b = 0.0;
    // At speed 2.5 the reach is 10, so a pass 5 away is approached at asin(0.5), 30° to the line.
    vValidDirections(dCrossTrack, eDirection == OnLine ? OnLine : eSense, dLine, 4.0 * dSpeed, &a, &b);
    dHeading = dAngleBetween(a, dTravel) < dAngleBetween(b, dTravel) ? a : b;
}

bool bDistToNextPass(double dThreshold, double dLineBearing, double dSpacing, const SDistPrecomputes* pstLine,
                     double dOffset, const CPosition& clPos, double dTravelBearing, double dStep, double* pdDistance)
{
    CPosition p(clPos);
    if (dOffset > 0.01)
        p.vMovePolar(dLineBearing - kParallelPi / 2.0, dOffset);
    const double dCross = dAngleBetween(dTravelBearing, dLineBearing);
    // Travel too near parallel, either way, returns false and leaves *pdDistance unwritten.
    if (!(dThreshold < dCross && dCross < kParallelPi - dThreshold))
        return false;
    const double dNow = -dLineValueAtPos(p, *pstLine);
    CPosition q(p);
    q.vMovePolar(dTravelBearing, dStep * 0.5);
    const double dAhead = -dLineValueAtPos(q, *pstLine);
    const bool bNearing = (dNow < 0.0 && dAhead > dNow) || (dNow >= 0.0 && dAhead < dNow);
    // Distance is measured across the line, not along the travel. With spacing 10 and dNow -23,
    // nearing gives 3; receding gives fmod(-13, 10) = -3, which the step below lifts to 7.
    // dSpacing must be positive.
    double d = bNearing ? std::fmod(std::fabs(dNow), dSpacing) : std::fmod(dSpacing - std::fabs(dNow), dSpacing);
    if (d < 0.0)
        d += dSpacing;
    *pdDistance = d;
    return true;
}

} // namespace Guidance
