// The scene plus one forwarding operation per layer notification that keeps no state in the
// scene; the map-view driver is one. Boundaries, segments and spraying sections grow the extents.
#pragma once

#include "MapView/CMVScene.h"
#include "Hardware/SectionsStatus.h"

#include <vector>

namespace MapView
{
class CMVSceneEx : public CMVScene
{
public:
    CMVSceneEx() = default;
    ~CMVSceneEx() override = default;

    void SetOrigin(double x, double y);
    void ClearPosition();
    void SetSectionStatus(const SwathManager::SectionsStatus& status);
    void SetSections(const std::vector<float>& lines, const SwathManager::SectionsStatus& reported,
                     const SwathManager::SectionsStatus& applied);
    void SetSectionAfts(const std::vector<float>& afts);
    void SetBoundaryCollection(bool inProgress);
    void AddBoundary(const std::vector<float>& outline, float minX, float minY, float maxX, float maxY);
    void ClearBoundaryData();
    void AddVirtualBoundary(const std::vector<float>& outline, float minX, float minY, float maxX, float maxY);
    void ClearVirtualBoundaryData();
    void AddGuideline(int swathOffset, const std::vector<float>& polyline);
    void ClearGuidelines();
    void SetLookahead(const std::vector<float>& polyline);
    void AddSegment(uint32_t a, uint32_t b, float x0, float y0, float x1, float y1);
    void ClearAppliedData();
    void SetReturnToPoint(bool set, float x, float y);
    void SetReturnToPointMode(bool on);
    void SetABPoints(bool haveA, float ax, float ay, bool haveB, float bx, float by);
};
} // namespace MapView
