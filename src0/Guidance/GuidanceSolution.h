// The guidance solution of the engine: the record of the last solution, the mid-turn state, and
// the parallel guidance along a straight guide's pass that the straight AB and next-row patterns
// share.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/Guide/SDistPrecomputes.h"

#include <vector>

class CGeoObjectSet;
class CGuideline;
class CPosition;
class CVehicle;

namespace Guidance
{

// The result of the last solution.
struct SSolution
{
    bool bSolved = false;
    bool bHaveGuidance = false;
    double dPathAngle = 0.0;
    double dCrossTrack = 0.0;
    CrossTrackDirection eDirection = OnLine;
    double dHeadingError = 0.0;
    bool bOnApplied = false;
};

class GuidanceSolution
{
public:
    static constexpr int kLookAheadPoints = 4;

    const SSolution& stGet() const { return m_st; }
    // A new fix, or a guide changed: nothing solved yet.
    void vClearFlags();
    // The start of a solution: not in a turn until a guide says so.
    void vStart() { m_bInMidTurn = false; }
    void vStore(bool bGuidance, double dPathAngle, double dCrossTrack, CrossTrackDirection eDirection,
                double dHeadingError, bool bOnApplied);

    bool bInMidTurn() const { return m_bInMidTurn; }
    // Only while in mid-turn.
    double dDistToNextRow() const;
    // The mid-turn test against a guide line (with its chord offset) at the position.
    void vTestMidTurn(double dLineBearing, double dSpacing, const SDistPrecomputes& stLine, double dOffset,
                      const CPosition& clPos, double dBearing, double dCrossTrack);

    // Parallel guidance along the current pass of a straight guide, with the look-ahead points
    // projected onto that pass; false without an initialised guide.
    bool bStraight(CGuideline* pclGuide, const SDistPrecomputes& stLine, const CPosition& clGuidePoint,
                   const CPosition& clAntenna, CGeoObjectSet* pclGuidelines, const CVehicle& clVehicle,
                   double& dPathAngle, double& dCrossTrack, CrossTrackDirection& eDirection, double& dHeadingError,
                   std::vector<xy>& aLookAhead);

private:
    SSolution m_st;
    // The guide point is projected along the travel by speed times this time.
    double m_dProjectionTime = 1.5;
    // π/7: the heading change that counts as turning between passes.
    double m_dTurnAngle = 0.4487989505128276;
    bool m_bInMidTurn = false;
    double m_dDistToNextRow = 0.0;
};

} // namespace Guidance
