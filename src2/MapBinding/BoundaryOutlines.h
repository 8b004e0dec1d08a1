// The model's field or virtual boundary rings as local float outlines, for a map scene's layers.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <functional>
#include <utility>
#include <vector>

namespace MapView
{
struct SBoundaryOutline
{
    std::vector<float> xy;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// toLocal turns a world point into local map metres; a scene fixes its origin in it, so it sees
// each ring's first point first. Rings of fewer than three points are left out.
std::vector<SBoundaryOutline> modelBoundaryOutlines(bool field,
                                                    const std::function<std::pair<float, float>(const xy&)>& toLocal);
} // namespace MapView
