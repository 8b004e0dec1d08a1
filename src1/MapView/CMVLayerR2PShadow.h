// The return point's shadow: the marker's disc lying flat on the ground under it.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerR2PShadow : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerR2PShadow(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override {}
    void SetReturnToPoint(bool set, float x, float y) override;

    bool IsSet() const { return m_bSet; }

private:
    bool m_bSet = false;
    float m_afPoint[2] = {0, 0};
};
} // namespace MapView
