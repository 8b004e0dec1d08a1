/*
 * Derives yaw, pitch, location and distance of a following camera from the single zoom level.
 * Update looks the zoom up in four tables, combines the results with the scene's position,
 * direction and spray width, and then lets the base view update itself from the new values.
 * Without a scene it leaves the camera alone.
 */
#include "MapView/CMVViewRTP.h"

#include "MapView/CMVScene.h"

#include <algorithm>
#include <cmath>

namespace MapView
{
// The twelve entries lie 1/11 of the zoom range apart; Update repeats the count in its look-ups.
const float CMVViewRTP::PITCH_TABLE[12] = {0, 0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.8f, 0.9f, 1, 1, 1, 1};
const float CMVViewRTP::FOLLOW_TABLE[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0};
const float CMVViewRTP::DISTANCE_TABLE[12] = {0, 0.15f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1};
const float CMVViewRTP::LOCATION_TABLE[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

CMVViewRTP::CMVViewRTP() : CMVBaseView(RTP)
{
    setStartCamera();
}

float CMVViewRTP::Interpolate(float t, int n, const float* table)
{
    const float x = static_cast<float>(n - 1) * t;
    if (x <= 0)
        return table[0];
    if (x >= static_cast<float>(n - 1))
        return table[n - 1];
    // For t 0.5 over PITCH_TABLE x is 5.5, which gives 0.6 + 0.5 * 0.2 = 0.7. The checks above
    // keep i + 1 inside the table.
    const int i = static_cast<int>(std::trunc(x));
    const float f = x - static_cast<float>(i);
    if (f == 0)
        return table[i];
    return table[i] + f * (table[i + 1] - table[i]);
}

void CMVViewRTP::Update()
{
    if (!m_pScene)
        return;
    const float a = Interpolate(m_fZoom, 12, PITCH_TABLE);
    const float b = Interpolate(m_fZoom, 12, FOLLOW_TABLE);
    const float c = Interpolate(m_fZoom, 12, DISTANCE_TABLE);
    const float e = Interpolate(m_fZoom, 12, LOCATION_TABLE);

    const float px = m_pScene->GetPositionX();
    const float py = m_pScene->GetPositionY();
    const float cx = (m_pScene->GetMinX() + m_pScene->GetMaxX()) / 2;
    const float cy = (m_pScene->GetMinY() + m_pScene->GetMaxY()) / 2;
    float lx = px, ly = py;
    if (e <= 0)
        lx = cx, ly = cy;
    else if (e < 1)
        lx = cx + e * (px - cx), ly = cy + e * (py - cy);

    // Yaw that puts the direction of travel at the top of the screen, in [-pi, pi].
    constexpr float PI = 3.14159265358979f;
    constexpr float TWO_PI = 2 * PI;
    float y0 = m_pScene->GetDirection() - PI / 2;
    y0 -= std::trunc(y0 / TWO_PI) * TWO_PI;
    if (y0 < -PI)
        y0 += TWO_PI;
    else if (y0 > PI)
        y0 -= TWO_PI;

    constexpr float STEEPEST = 1.4835298f; // 85 degrees from the vertical
    float pitch = STEEPEST * (1 - a);
    if (a <= 0)
        pitch = STEEPEST;
    else if (a >= 1)
        pitch = 0;

    // Spray width 24 starts at 28.8; with c at 0.65 the distance becomes 28.8 + 0.65 * 121.2,
    // about 107.6.
    float d = std::max(1.2f * m_pScene->GetSprayWidth(), 20.0f);
    if (c > 0)
        d = c >= 1 ? 150.0f : d + c * (150.0f - d);

    // Scaling the wrapped angle fades to north the short way: 3/2 pi has become -pi/2, so half of
    // it is -pi/4.
    SetYaw(y0 * b);
    SetPitch(pitch);
    SetLocation(lx, ly);
    SetDistance(d);
    CMVBaseView::Update();
}
} // namespace MapView
