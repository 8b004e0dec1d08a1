// The sky above the horizon of the perspective view, with the horizon line; nothing in a plan view.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerHorizon : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerHorizon(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    void ClearJobData() override {}

private:
    float m_afProjection[16] = {};
    float m_afBand[8] = {};
};
} // namespace MapView
