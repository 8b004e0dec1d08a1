// The return point: a round marker standing 2 m above the ground, always facing the camera and
// never drawn further than 100 m from it, so it stays visible from afar.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerR2P : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    // Eight XY vertices: the centre, then six rim points of a 2 m circle with the first repeated.
    static const float* MarkerShape();

    explicit CMVLayerR2P(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override {}
    void SetReturnToPoint(bool set, float x, float y) override;

    bool IsSet() const { return m_bSet; }
    float GetX() const { return m_afPoint[0]; }
    float GetY() const { return m_afPoint[1]; }

private:
    bool m_bSet = false;
    float m_afPoint[2] = {0, 0};
    float m_afEye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
} // namespace MapView
