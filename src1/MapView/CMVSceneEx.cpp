/*
 * Passes job and guidance data from the caller to the layers, last added first, without storing it
 * in this class. Sprayed section ends, boundaries and segments also grow the scene's extents, and
 * do so before the layers are notified, so a layer that reads the extents sees the new ones. The
 * Clear methods leave the extents as they are. The lambdas capture by reference, which works
 * because forEachLayerReverse runs them before it returns.
 */
#include "MapView/CMVSceneEx.h"

#include "MapView/CMVBaseLayer.h"

namespace MapView
{
void CMVSceneEx::SetOrigin(double x, double y)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetOrigin(x, y); });
}

// Only the layers are told; the position stored in the scene stays.
void CMVSceneEx::ClearPosition()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearPosition(); });
}

void CMVSceneEx::SetSectionStatus(const SwathManager::SectionsStatus& status)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetSectionStatus(status); });
}

void CMVSceneEx::SetSections(const std::vector<float>& lines, const SwathManager::SectionsStatus& reported,
                             const SwathManager::SectionsStatus& applied)
{
    // A status that stores words counts as spraying here, even when every stored bit is off.
    if (!reported.isAll(false) && lines.size() >= 2)
    {
        // The values are read as x, y pairs and only the first and last points count: of 6 values,
        // 0 and 1, then 4 and 5. With just one point both calls use it. The reported status
        // decides this, not the applied one, and the layers are notified either way.
        ExpandExtentsToInclude(lines[0], lines[1]);
        ExpandExtentsToInclude(lines[lines.size() - 2], lines[lines.size() - 1]);
    }
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetSections(lines, reported, applied); });
}

void CMVSceneEx::SetSectionAfts(const std::vector<float>& afts)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetSectionAfts(afts); });
}

void CMVSceneEx::SetBoundaryCollection(bool inProgress)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetBoundaryCollection(inProgress); });
}

void CMVSceneEx::AddBoundary(const std::vector<float>& outline, float minX, float minY, float maxX, float maxY)
{
    // Two opposite corners are enough to include the whole box. The limits are the caller's and
    // are not checked against the outline.
    ExpandExtentsToInclude(minX, minY);
    ExpandExtentsToInclude(maxX, maxY);
    forEachLayerReverse([&](CMVBaseLayer& l) { l.AddBoundary(outline, minX, minY, maxX, maxY); });
}

void CMVSceneEx::ClearBoundaryData()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearBoundaryData(); });
}

void CMVSceneEx::AddVirtualBoundary(const std::vector<float>& outline, float minX, float minY, float maxX,
                                    float maxY)
{
    // Virtual boundaries widen the same extents as real ones.
    ExpandExtentsToInclude(minX, minY);
    ExpandExtentsToInclude(maxX, maxY);
    forEachLayerReverse([&](CMVBaseLayer& l) { l.AddVirtualBoundary(outline, minX, minY, maxX, maxY); });
}

void CMVSceneEx::ClearVirtualBoundaryData()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearVirtualBoundaryData(); });
}

// Guidelines, like the lookahead line, do not widen the extents.
void CMVSceneEx::AddGuideline(int swathOffset, const std::vector<float>& polyline)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.AddGuideline(swathOffset, polyline); });
}

void CMVSceneEx::ClearGuidelines()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearGuidelines(); });
}

void CMVSceneEx::SetLookahead(const std::vector<float>& polyline)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetLookahead(polyline); });
}

void CMVSceneEx::AddSegment(uint32_t a, uint32_t b, float x0, float y0, float x1, float y1)
{
    // Including both ends covers the whole straight segment; a and b are passed on unread.
    ExpandExtentsToInclude(x0, y0);
    ExpandExtentsToInclude(x1, y1);
    forEachLayerReverse([&](CMVBaseLayer& l) { l.AddSegment(a, b, x0, y0, x1, y1); });
}

void CMVSceneEx::ClearAppliedData()
{
    forEachLayerReverse([](CMVBaseLayer& l) { l.ClearAppliedData(); });
}

void CMVSceneEx::SetReturnToPoint(bool set, float x, float y)
{
    // The coordinates are passed on even when set is false, so a layer has to look at the flag
    // first.
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetReturnToPoint(set, x, y); });
}

void CMVSceneEx::SetReturnToPointMode(bool on)
{
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetReturnToPointMode(on); });
}

void CMVSceneEx::SetABPoints(bool haveA, float ax, float ay, bool haveB, float bx, float by)
{
    // Each point has its own flag, so A can be passed on as present while B is not; neither widens
    // the extents.
    forEachLayerReverse([&](CMVBaseLayer& l) { l.SetABPoints(haveA, ax, ay, haveB, bx, by); });
}
} // namespace MapView
