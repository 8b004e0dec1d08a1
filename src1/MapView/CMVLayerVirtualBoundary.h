// The virtual (offset) boundary's outlines as closed violet loops. The report scene leaves it out;
// it is kept whole so a scene can place it.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"

#include <memory>
#include <vector>

namespace MapView
{
class CMVLayerVirtualBoundary : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    explicit CMVLayerVirtualBoundary(uint32_t layerId);
    ~CMVLayerVirtualBoundary() override;

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override { ClearVirtualBoundaryData(); }
    void ClearJobData() override {}
    void AddVirtualBoundary(const std::vector<float>& outline, float minX, float minY, float maxX,
                            float maxY) override;
    void ClearVirtualBoundaryData() override;

    int GetOutlineCount() const { return static_cast<int>(m_apfOutlines.size()); }
    // Starts at the origin and only grows until cleared.
    void GetExtents(float& minX, float& minY, float& maxX, float& maxY) const;

private:
    float m_fMinX = 0, m_fMinY = 0, m_fMaxX = 0, m_fMaxY = 0;
    std::vector<std::unique_ptr<std::vector<float>>> m_apfOutlines;
    std::vector<int> m_aiVertexCounts;
    CMVDrawFrame m_frame;
};
} // namespace MapView
