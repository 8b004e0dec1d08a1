// Steering figures for parallel guidance: the desired heading towards a straight guide and the
// distance left to the next pass when the passes are crossed.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/Guide/SDistPrecomputes.h"
#include "Hardware/CVelocityProvider.h"

class CGuideline;
class CGeoObjectSet;

namespace Guidance
{

// The two candidate bearings towards a pass whose compass bearing is dLineBearing, dCrossTrack
// metres away, reached after a run of dReach metres. The first is the line's bearing turned by the
// approach angle, clockwise for MoveToLeft and anticlockwise otherwise; the second is its mirror
// image for travel against the line. Within a metre of the pass they are the line's bearing and its
// reverse; a pass further away than the run is approached at right angles.
void vValidDirections(double dCrossTrack, CrossTrackDirection eDir, double dLineBearing, double dReach, double* pdFirst,
                      double* pdSecond);

// Updates the guide from the point dLookAheadTime seconds ahead of clPos and gives its cross-track
// distance, the side to move to and the desired compass bearing: the candidate of vValidDirections
// nearer the present travel, always turning towards the pass. The set's listeners hear 1 when the
// guide changed its pass.
void vComputeParallelStuff(CGuideline* pclCurrGuideline, const CPosition& clPos, const CVelocityProvider* pclVelocity,
                           double dLookAheadTime, CGeoObjectSet* pclNotify, double& dCrossTrack,
                           CrossTrackDirection& eDirection, double& dHeading);

// While the travel crosses the line (more steeply than dThreshold), the distance still to go to
// the next pass line of the family dSpacing apart; false, with pdDistance untouched, otherwise.
bool bDistToNextPass(double dThreshold, double dLineBearing, double dSpacing, const SDistPrecomputes* pstLine,
                     double dOffset, const CPosition& clPos, double dTravelBearing, double dStep, double* pdDistance);

} // namespace Guidance
