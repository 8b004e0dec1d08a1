// The ground grid of the perspective view: 100 m cells with 25 m subdivisions, one cell drawn
// per visible 100 m square; the perspective makes it fade towards the horizon.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerFadingGrid : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    static constexpr float kStep = 100;

    explicit CMVLayerFadingGrid(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    void ClearJobData() override {}

    // The corner of the first cell drawn for a visible box's minimum.
    static float FirstCell(float minimum);
    const float* GetCell() const { return m_afCell; }

private:
    // Vertices 0-7 the border, 8-19 the inner lines: 10 segments.
    float m_afCell[40];
};
} // namespace MapView
