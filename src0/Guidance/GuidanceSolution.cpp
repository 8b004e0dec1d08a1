/*
 * Holds the outcome of the last guidance calculation and the mid-turn state, and computes guidance
 * along the current pass of a straight guide. bStraight hands its results back through its
 * reference arguments; they enter the record only when vStore is called. The mid-turn state, by
 * contrast, is updated directly during the calculation.
 */
#include "Guidance/GuidanceSolution.h"

#include "AgData/CGuideline.h"
#include "Geodetic/GuideGeometry.h"
#include "Guidance/GuideLookAhead.h"
#include "Guidance/ParallelGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

namespace Guidance
{

void GuidanceSolution::vClearFlags()
{
    // Only the flags are reset; the angles and distances keep their old values, so a reader has to
    // test the flags first.
    m_st.bSolved = false;
    m_st.bHaveGuidance = false;
}

void GuidanceSolution::vStore(bool bGuidance, double dPathAngle, double dCrossTrack, CrossTrackDirection eDirection,
                              double dHeadingError, bool bOnApplied)
{
    m_st.bSolved = true;
    m_st.bHaveGuidance = bGuidance;
    m_st.dPathAngle = dPathAngle;
    m_st.dCrossTrack = dCrossTrack;
    m_st.eDirection = eDirection;
    m_st.dHeadingError = dHeadingError;
    m_st.bOnApplied = bOnApplied;
}

double GuidanceSolution::dDistToNextRow() const
{
    SV_ASSERT(m_bInMidTurn);
    return m_dDistToNextRow;
}

void GuidanceSolution::vTestMidTurn(double dLineBearing, double dSpacing, const SDistPrecomputes& stLine,
                                    double dOffset, const CPosition& clPos, double dBearing, double dCrossTrack)
{
    m_bInMidTurn = bDistToNextPass(m_dTurnAngle, dLineBearing, dSpacing, &stLine, dOffset, clPos, dBearing, dCrossTrack,
                                   &m_dDistToNextRow);
}

bool GuidanceSolution::bStraight(CGuideline* pclGuide, const SDistPrecomputes& stLine, const CPosition& clGuidePoint,
                                 const CPosition& clAntenna, CGeoObjectSet* pclGuidelines, const CVehicle& clVehicle,
                                 double& dPathAngle, double& dCrossTrack, CrossTrackDirection& eDirection,
                                 double& dHeadingError, std::vector<xy>& aLookAhead)
{
    if (pclGuide == nullptr || !pclGuide->iInitialized())
        return false;
    const double dBearing = clVehicle.dGetBearing();
    // Has to run before the mid-turn test, which takes the cross track produced here.
    vComputeParallelStuff(pclGuide, clGuidePoint, &clVehicle, m_dProjectionTime, pclGuidelines, dCrossTrack, eDirection,
                          dPathAngle);
    // Measured at the antenna, not at the guide point used above.
    vTestMidTurn(pclGuide->dGetHeading(), pclGuide->dGetBoomWidth(), stLine, 0.0, clAntenna, dBearing, dCrossTrack);
    dHeadingError = dLineHeadingError(pclGuide->dGetHeading(), dBearing);

    const long lPass = pclGuide->lGetCurrentLine();
    const line stPass(pclGuide->stGetLineRefPoint(lPass, CompGeom::Primitives::StartPoint),
                      pclGuide->stGetLineRefPoint(lPass, CompGeom::Primitives::EndPoint));
    const double dSpeed = clVehicle.dGetSpeed();
    for (int i = 0; i < kLookAheadPoints; ++i)
    {
        // Each point is the antenna carried along the bearing by speed times the step, then
        // dropped onto the pass: speed 5 and a step of 2 look 10 ahead. At standstill all the
        // points coincide. aLookAhead must already hold kLookAheadPoints elements, as they are
        // assigned by index.
        const xy p = stParallelOffsetPoint(clAntenna.stGetXY(), dBearing, dSpeed * dChristmasTreeStep(i), 0);
        aLookAhead[i] = stProjectOntoLine(stPass, p);
    }
    return true;
}

} // namespace Guidance
