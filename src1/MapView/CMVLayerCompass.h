// A compass ribbon along the horizon of the perspective view: small ticks every 15 degrees,
// large ones every 45 and the letters N, E, S and W, placed by the camera's yaw.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerCompass : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    // Vertices of the glyph array: ticks, then the strokes of N, E, S and W, 4 vertices each.
    static constexpr int kVertexCount = 70;

    explicit CMVLayerCompass(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    void ClearJobData() override {}

    const float* GetGlyphs() const { return m_afGlyphs; }

private:
    void drawAt(IMVBaseRenderer* renderer, float u, float v);

    float m_afGlyphs[2 * kVertexCount];
    float m_afProjection[16] = {};
};
} // namespace MapView
