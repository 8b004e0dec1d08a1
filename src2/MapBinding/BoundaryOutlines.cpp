/*
 * Turns the boundary rings of the field model, either the field's or the virtual ones, into flat
 * lists of local x and y floats, each with its bounding box. Without a valid region the result is
 * empty.
 */
#include "MapBinding/BoundaryOutlines.h"

#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoundaries.h"

#include <algorithm>

namespace MapView
{
std::vector<SBoundaryOutline> modelBoundaryOutlines(bool field,
                                                    const std::function<std::pair<float, float>(const xy&)>& toLocal)
{
    std::vector<SBoundaryOutline> outlines;
    const FieldModelBoundaries& m = FieldApplicationModel::boundariesPart();
    if (field ? !m.haveValidBoundedRegion() : !m.haveValidVirtualBoundedRegion())
        return outlines;
    const BoundedRegion* region = field ? m.boundedRegion() : m.virtualBoundedRegion();
    if (region == nullptr)
        return outlines;
    for (const auto& entry : region->boundaries())
    {
        const std::vector<xy> points = BoundedRegion::outline(*entry.second);
        if (points.empty())
            continue;
        SBoundaryOutline o;
        o.xy.reserve(2 * points.size());
        for (const xy& p : points)
        {
            const auto [x, y] = toLocal(p);
            // The first point starts the box. Starting from the zero defaults would stretch it to
            // the origin: a ring from x 10 to 20 would get a minX of 0.
            if (o.xy.empty())
                o.minX = o.maxX = x, o.minY = o.maxY = y;
            o.xy.push_back(x);
            o.xy.push_back(y);
            o.minX = std::min(o.minX, x);
            o.maxX = std::max(o.maxX, x);
            o.minY = std::min(o.minY, y);
            o.maxY = std::max(o.maxY, y);
        }
        // Tested after the conversion, so even a dropped ring has passed its points to toLocal.
        if (points.size() >= 3)
            outlines.push_back(std::move(o));
    }
    return outlines;
}
} // namespace MapView
