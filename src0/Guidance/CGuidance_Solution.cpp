// The guidance solution of the active pattern: cross-track distance and side, heading error, pass
// number, mid-turn state and the look-ahead points.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "Geodetic/GuideGeometry.h"
#include "Geometry/CompGeom/CompGeom_Helpers.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuideLookAhead.h"
#include "Guidance/ParallelGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace
{

// Folds the side into the sign: 0.3 with MoveToRight stays 0.3, while 0.3 with any other direction
// becomes -0.3.
double dSigned(double dDistance, Guidance::CrossTrackDirection e)
{
    return e == Guidance::MoveToRight ? dDistance : -dDistance;
}

} // namespace

// Computes one fix's solution: it resets the outputs, lets the active pattern fill in distance,
// side, heading error and look-ahead points, then stores the result in m_clSolution, where the map
// and bOnGuideline read it. Only the straight and next-row patterns are given dPathAngle; for the
// others it stays 0.
bool CGuidance::vChristmasTree(double& dPathAngle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                               std::vector<xy>& aLookAhead, bool& bOnApplied, const CVehicle& clVehicle)
{
    // Reset ahead of the position test, so a caller that gets false for lack of data still reads
    // defined values. On that path aLookAhead keeps its old contents and nothing is stored.
    dPathAngle = 0.0;
    dCrossTrack = 0.0;
    eDirection = Guidance::OnLine;
    bOnApplied = false;
    if (!m_clGPSPosition.bTestFlag(CPosition::BIT_HAVE_DATA))
        return false;

    // Sized once for all patterns, before any solver receives the vector to fill.
    aLookAhead.resize(Guidance::GuidanceSolution::kLookAheadPoints);
    bOnApplied = bIsPositionApplied(0.0, m_clBoomPosition);
    const double dBearing = clVehicle.dGetBearing();
    double dHeadingError = 0.0;
    bool bGuidance = false;

    m_clSolution.vStart();
    CGuideAdaptiveCurve* pclAdaptive = m_clAdaptive.bHave() ? m_clAdaptive.pclGet() : nullptr;
    // Runs whichever pattern is active, so the adaptive curve follows the vehicle even while
    // another pattern steers. The adaptive case below relies on this update and makes none of its
    // own.
    if (pclAdaptive != nullptr)
        pclAdaptive->vUpdatePosition(m_clBoomPosition, dBearing, true);

    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        bGuidance = m_clSolution.bStraight(m_clStraight.pclGet(), m_clStraight.stPrecomputes(), m_clGuidePointPosition,
                                           m_clGPSPosition, m_clSets.pclGuidelines(), clVehicle, dPathAngle,
                                           dCrossTrack, eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_NEXTROW:
        // Both tests are needed: the guide is dereferenced right after, and a latched row without
        // a guide object gives no guidance.
        if (m_clNextRow.bHave() && m_clNextRow.pclGetGuide() != nullptr)
        {
            // The next-row guide is brought to the boom position before it is solved; from there
            // it takes the same path through bStraight as an AB line, with its own precomputes.
            m_clNextRow.pclGetGuide()->vUpdatePosition(m_clBoomPosition, dBearing, false);
            bGuidance = m_clSolution.bStraight(
                m_clNextRow.pclGetGuide(), m_clNextRow.stPrecomputes(), m_clGuidePointPosition, m_clGPSPosition,
                m_clSets.pclGuidelines(), clVehicle, dPathAngle, dCrossTrack, eDirection, dHeadingError, aLookAhead);
        }
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        bGuidance = m_clCurved.bSolve(m_clGuidePointPosition, m_clBoomPosition, clVehicle, m_clSolution, dCrossTrack,
                                      eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_CIRCLE:
        // Called even without a circle, then with null. Whether there is a solution is decided
        // afterwards, by whether a tangent exists.
        m_clCircle.vBuildTangent(aLookAhead, m_clCircle.bHave() ? m_clCircle.pclGet() : nullptr, clVehicle,
                                 m_clGuidePointPosition);
        if (CGuideline* pclTangent = m_clCircle.pclGetTangent())
        {
            // The circle is steered as a straight line: distance and side are measured to the
            // tangent, and the heading error is taken against the tangent's heading.
            pclTangent->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);
            dHeadingError = Guidance::dLineHeadingError(pclTangent->dGetHeading(), dBearing);
            bGuidance = true;
        }
        break;
    case Guidance::I_PATTERN_FREEFORM:
        bGuidance = bFreeformSolution(clVehicle, dCrossTrack, eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_HEADLAND:
    {
        eDirection = Guidance::OnLine;
        // bNearest reports the side as an int, so it is received in a local and converted only on
        // success. The heading error stays 0 for this pattern.
        int iDirection = Guidance::OnLine;
        if (m_clHeadland.bNearest(m_clBoomPosition, dBearing, dCrossTrack, iDirection))
        {
            eDirection = Guidance::eHeadlandDirection(iDirection);
            bGuidance = true;
        }
        break;
    }
    case Guidance::I_PATTERN_ADAPTIVE:
        // An adaptive curve guides only in the Latched mode; in any other mode the fix ends
        // without guidance.
        if (pclAdaptive != nullptr && pclAdaptive->iGetMode() == CGuideAdaptiveCurve::Latched)
        {
            CompGeom::Primitives::ESide eSide = CompGeom::Primitives::Same;
            double dGuideAngle = 0.0;
            pclAdaptive->vGetDirectionsToLine(&dCrossTrack, &eDirection, &eSide, &dGuideAngle);
            // The side travels in eDirection, so the distance is reduced to its magnitude: -0.4 is
            // passed on as 0.4.
            dCrossTrack = std::fabs(dCrossTrack);
            dHeadingError = Guidance::dLineHeadingError(dGuideAngle, dBearing);
            bGuidance = true;
        }
        break;
    default:
        break;
    }

    // Stored even when no guidance was found, so that a solution from an earlier fix does not stay
    // in force.
    m_clSolution.vStore(bGuidance, dPathAngle, dCrossTrack, eDirection, dHeadingError, bOnApplied);
    return bGuidance;
}

// Gathers what the freeform pattern needs from the engine: the applied regions, the section lines,
// the guidance width and two positions, the GPS position as a plain point and the guide point.
bool CGuidance::bFreeformSolution(const CVehicle& clVehicle, double& dCrossTrack,
                                  Guidance::CrossTrackDirection& eDirection, double& dHeadingError,
                                  std::vector<xy>& aLookAhead)
{
    return m_clFreeform.bSolve(m_clApplied.clRegions(), m_aSectionLines, m_clGPSPosition.stGetXY(),
                               m_clGuidePointPosition, m_clSets.dGuidanceWidth(), clVehicle, dCrossTrack, eDirection,
                               dHeadingError, aLookAhead);
}

// Uses the same regions, section lines and width as bFreeformSolution but goes through a static
// function, so m_clFreeform and its guide are not involved.
void CGuidance::vBuildFreeformPath(std::vector<xy>& aPath, const CVehicle& clVehicle)
{
    Guidance::FreeformPattern::vBuildPath(m_clApplied.clRegions(), m_aSectionLines, m_clGPSPosition.stGetXY(),
                                          m_clSets.dGuidanceWidth(), clVehicle, aPath);
}

// Signed cross-track of any position against the active guide, positive for MoveToRight. A result
// of 0.0 can also mean that there is no usable guide, so it does not prove that the position is on
// the line.
double CGuidance::dCalculateCrossTrack(const CPosition& clPos, double dBearing)
{
    double d = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    CGuidelineBase* pclGuide = nullptr;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        if (m_clStraight.pclGet() != nullptr && m_clStraight.pclGet()->iInitialized())
            pclGuide = m_clStraight.pclGet();
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        // A curve counts only once its state is closed; one still being marked leaves pclGuide
        // null and gives 0.0.
        if (m_clCurved.pclGet() != nullptr && m_clCurved.pclGet()->eGetState() == CGeoData::I_DATA_CLOSED)
            pclGuide = m_clCurved.pclGet();
        break;
    case Guidance::I_PATTERN_ADAPTIVE:
        pclGuide = m_clAdaptive.pclGet();
        break;
    case Guidance::I_PATTERN_NEXTROW:
        if (m_clNextRow.pclGetGuide() != nullptr && m_clNextRow.pclGetGuide()->iInitialized())
            pclGuide = m_clNextRow.pclGetGuide();
        break;
    case Guidance::I_PATTERN_FREEFORM:
        pclGuide = m_clFreeform.pclGuide();
        break;
    case Guidance::I_PATTERN_HEADLAND:
    {
        int iDirection = Guidance::OnLine;
        if (!m_clHeadland.bNearest(clPos, dBearing, d, iDirection))
            return 0.0;
        return dSigned(d, static_cast<Guidance::CrossTrackDirection>(iDirection));
    }
    case Guidance::I_PATTERN_CIRCLE:
    // Circles do not belong here: their distance needs a tangent built first, which
    // dCalculateCircleCrossTrack does.
    case Guidance::I_PATTERN_NONE:
    default:
        SV_FAIL("false");
    }
    if (pclGuide == nullptr)
        return 0.0;
    // Updates the active guide itself, not a copy. The guide is left at clPos, and later readers
    // see that until the next position update.
    pclGuide->vUpdatePosition(clPos, dBearing, false);
    pclGuide->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    return dSigned(d, e);
}

double CGuidance::dCalculateCircleCrossTrack(const CPosition& clPos, std::vector<xy>& aLookAhead,
                                             const CVehicle& clVehicle)
{
    if (!m_clCircle.bHave() || m_clCircle.pclGet() == nullptr)
        return 0.0;
    // Rebuilds the tangent that vChristmasTree also uses, this time for clPos, and passes
    // aLookAhead along to be filled, so a caller that needs its earlier points should hand in a
    // separate vector.
    m_clCircle.vBuildTangent(aLookAhead, m_clCircle.pclGet(), clVehicle, clPos);
    if (m_clCircle.pclGetTangent() == nullptr)
        return 0.0;
    double d = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    m_clCircle.pclGetTangent()->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    return dSigned(d, e);
}

// Freeform, adaptive and next-row guidance have no pass number and return I_NO_SWATH_NUMBER, as
// does a pattern whose guide is missing or not initialized.
int CGuidance::iGetSwathNumber() const
{
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        if (pclGetAB() != nullptr && pclGetAB()->iInitialized())
            return static_cast<int>(pclGetAB()->iGetSwathNumber());
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (pclGetCurvedAB() != nullptr && pclGetCurvedAB()->iInitialized())
            return static_cast<int>(pclGetCurvedAB()->iGetSwathNumber());
        break;
    case Guidance::I_PATTERN_CIRCLE:
        if (bHaveCircle() && pclGetCircle() != nullptr)
            return static_cast<int>(pclGetCircle()->iGetRingNumber());
        break;
    case Guidance::I_PATTERN_HEADLAND:
        if (bHaveGuidePolygons())
            return 1;
        break;
    default:
        break;
    }
    return I_NO_SWATH_NUMBER;
}

// Only adaptive and curved guides look at stPoint, since they may not cover every place; for the
// other known patterns, having guidance is enough.
bool CGuidance::bOnGuideline(const xy& stPoint) const
{
    if (!m_clSolution.stGet().bHaveGuidance)
        return false;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_CIRCLE:
    case Guidance::I_PATTERN_HEADLAND:
    case Guidance::I_PATTERN_NEXTROW:
        return true;
    case Guidance::I_PATTERN_ADAPTIVE:
        return pclGetAdaptiveCurve() != nullptr && pclGetAdaptiveCurve()->bInProperArea(stPoint);
    case Guidance::I_PATTERN_CURVE_AB:
        return pclGetCurvedAB() != nullptr && pclGetCurvedAB()->iCheckOffset(stPoint.x, stPoint.y) != 0;
    default:
        return false;
    }
}

double CGuidance::dDistToNextRow() const
{
    return m_clSolution.dDistToNextRow();
}

// On false both outputs keep their previous values. For a target 3 m east and 4 m north of the
// vehicle the distance is 5 m.
bool CGuidance::bDistanceAndBearingTo(double& dBearing, double& dDistance, const CPosition& clTarget,
                                      const CVehicle& clVehicle) const
{
    CVehicle::SKinematic stNow;
    // The newest sample only: no prediction is computed, the vehicle is only read.
    if (!const_cast<CVehicle&>(clVehicle).bGetPrediction(&stNow, 0.0F))
        return false;
    const xy stFrom(stNow.dX, stNow.dY);
    dBearing = CompGeom::Helpers::dBearing(stFrom, clTarget.stGetXY());
    dDistance = std::hypot(clTarget.dGetEasting() - stFrom.x, clTarget.dGetNorthing() - stFrom.y);
    return true;
}
