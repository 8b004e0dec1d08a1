// The field boundary rings and, while the operator drives a new boundary, the boundary being
// recorded: the recorded outline gains a vertex only where the track turns, its last vertex
// follows the vehicle.
#pragma once

#include "MapView/CCollinearFilter.h"
#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MapView
{
class CMVLayerBoundary : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerBoundary(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // For pages: the source rectangle (metres relative to the origin) centred and scaled so that
    // its longer side spans a destination of dw x dh; the caller has loaded the projection.
    void Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh);
    void Reset() override;
    void ClearJobData() override {}
    void SetBoundaryCollection(bool inProgress) override;
    void SetPosition(float x, float y) override;
    void AddBoundary(const std::vector<float>& outline, float minX, float minY, float maxX, float maxY) override;
    void ClearBoundaryData() override;

    bool IsCollecting() const { return m_bCollecting; }
    // x, y per point.
    const std::vector<float>& GetRecordedPoints() const { return m_recorded; }
    int GetRingCount() const { return static_cast<int>(m_rings.size()); }
    const std::vector<float>& GetRing(int i) const { return *m_rings[static_cast<size_t>(i)]; }
    int GetRingPointCount(int i) const { return m_ringCounts[static_cast<size_t>(i)]; }
    // The rings' extent; it starts at the origin and only grows until the rings are cleared.
    void GetExtents(float& minX, float& minY, float& maxX, float& maxY) const;

private:
    void draw(IMVBaseRenderer* renderer);

    bool m_bCollecting = false;
    CCollinearFilter m_filter{1.0};
    std::vector<float> m_recorded;
    std::vector<std::unique_ptr<std::vector<float>>> m_rings;
    std::vector<int> m_ringCounts;
    CMVDrawFrame m_frame;
    float m_afExtents[4] = {0, 0, 0, 0};
};
} // namespace MapView
