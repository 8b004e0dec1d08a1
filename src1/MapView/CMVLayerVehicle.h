// The vehicle symbol: a raised arrowhead at the vehicle's position, pointing along its heading.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerVehicle : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerVehicle(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override {}
    void SetPosition(float x, float y) override;
    // direction: radians counter-clockwise from east.
    void SetVelocity(float speed, float direction) override;

    float GetX() const { return m_afPosition[0]; }
    float GetY() const { return m_afPosition[1]; }
    float GetHeading() const { return m_fHeading; }

private:
    float m_afPosition[2] = {0, 0};
    float m_fHeading = 0; // degrees
};

// Cameras further than this draw near objects as if from this distance.
constexpr float kNearObjectDistance = 100.0f;
// The fraction of the way from a point to the camera that keeps it on screen and shows it as from
// kNearObjectDistance; 0 when the camera is no further away.
float NearObjectShift(float viewDistance);
} // namespace MapView
