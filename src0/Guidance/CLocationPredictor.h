// Where the vehicle will be: section valves take time to move, so sections are tested where they
// will be when a switch command takes effect.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

namespace Guidance
{

class CLocationPredictor
{
public:
    virtual ~CLocationPredictor() = default;
    // Displacement (east, north) in metres of the reference point after dSeconds.
    virtual xy stFutureCenter(double dSeconds) const = 0;
    // The same for the boom's left and right ends.
    virtual xy stFutureLeftOffset(double dSeconds) const = 0;
    virtual xy stFutureRightOffset(double dSeconds) const = 0;
};

} // namespace Guidance
