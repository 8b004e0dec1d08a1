// The path the vehicle is predicted to take, drawn as a 3 px line.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MapView
{
class CMVLayerLookahead : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerLookahead(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override { Reset(); }
    // x, y pairs; fewer than three points clear the path.
    void SetLookahead(const std::vector<float>& polyline) override;

    int GetPointCount() const { return m_iCount; }

private:
    int m_iCount = 0;
    std::unique_ptr<float[]> m_pfPoints;
    std::vector<float> m_wide; // four floats per point when the line is drawn as triangles
};
} // namespace MapView
