// A ring made from fixes can hold points the union's comparer calls equal: a boom end that stood
// still or moved less than the tolerance, a boom folded back onto itself. The union takes only
// rings whose points are apart, so such a ring is cleaned first: equal neighbours merged, the ring
// split where it touches itself, and the pieces without area left out.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/CompGeom/DoubleComparer.h"

#include <vector>

namespace CompGeom::PolygonSetOps
{

// True when no two points of the ring are equal under the comparer: the ring goes in as it is.
bool bRingPointsApart(const doubleComparer& cmp, const std::vector<xy>& ring);

// The pieces of a ring whose points are not all apart, each with its points apart and three or
// more of them, counter-clockwise (a swept lobe is ground whichever way round the fold made it). A
// piece thinner than the tolerance over its whole length has no area to keep and is left out; the
// result may be empty.
std::vector<std::vector<xy>> cleanRing(const doubleComparer& cmp, const std::vector<xy>& ring);

} // namespace CompGeom::PolygonSetOps
