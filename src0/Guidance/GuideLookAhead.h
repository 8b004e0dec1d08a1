// The christmas tree: four look-ahead points on the current pass ahead of the vehicle, spaced
// further apart the further they are; here for pivot circles and for passes beside recorded curves.
#pragma once

#include "AgData/PolylineRecord.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CVelocityProvider.h"
#include "Guidance/CWindow.h"

#include <vector>

class CGeoObjectSet;
class CGuideCircle;
class CGuideline;
class CPolylineRecord;

namespace Guidance
{

// 2, 2, 4, 8 for tree points 0 to 3; indices outside are held to the ends.
double dChristmasTreeStep(int k);

// Replaces *ppTangent (deleted first; the caller owns the new one) by the chord of the current ring
// around the vehicle, ahead point first, and puts the tree on that ring at arcs of 2, 4, 8 and 16
// times the speed (at most 3 m/s). Without an active, defined circle, or on a ring of no radius,
// there is no tangent and the tree keeps its four points. The set's listeners hear 1 when the ring
// changes.
void vBuildCircleTangent(CPointList& tree, CGuideline** ppTangent, CGuideCircle* pclCircle,
                         const CVelocityProvider* pclVehicle, const CPosition& clPos, CGeoObjectSet* pclNotify,
                         int iZone, int iHemisphere, double dWidth);

} // namespace Guidance
