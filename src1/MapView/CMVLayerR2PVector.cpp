/*
 * Draws a notched arrow that starts from the vehicle position and aims at the return point. The
 * setters only store their input and mark the geometry dirty; the arrow is rebuilt at most once
 * per Render, however many updates came in between. Render needs both a set point and the guidance
 * mode, and leaves the dirty flag alone while either is missing, so the rebuild happens once the
 * arrow is wanted.
 */
#include "MapView/CMVLayerR2PVector.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVLayerVehicle.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kArrowFill[3] = {0.8f, 0.0f, 0.0f};
const float kArrowOutline[3] = {0.0f, 0.0f, 0.0f};
constexpr float kHiddenWithin = 10.0f;
constexpr float kFarthestTip = 30.0f;
constexpr float kLength = 10.0f;
constexpr float kHalfWidth = 2.5f;
constexpr float kNotch = 1.0f;
} // namespace

uint32_t CMVLayerR2PVector::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerR2PVector");
    return s_id;
}

CMVLayerR2PVector::CMVLayerR2PVector(uint32_t layerId) : CMVBaseLayer("R2PVector", layerId) {}

void CMVLayerR2PVector::Reset()
{
    // The old arrow and its visible flag may stay: Render stops at m_bSet, and the call that sets
    // a point again also marks the arrow dirty.
    m_bSet = m_bMode = m_bDirty = false;
    m_afPoint[0] = m_afPoint[1] = 0;
    m_afPosition[0] = m_afPosition[1] = 0;
}

void CMVLayerR2PVector::SetPosition(float x, float y)
{
    m_afPosition[0] = x;
    m_afPosition[1] = y;
    m_bDirty = true;
    Invalidate();
}

void CMVLayerR2PVector::SetReturnToPoint(bool set, float x, float y)
{
    m_bSet = set;
    m_afPoint[0] = x;
    m_afPoint[1] = y;
    m_bDirty = true;
    Invalidate();
}

void CMVLayerR2PVector::SetReturnToPointMode(bool on)
{
    // The mode does not affect the geometry, so a change needs a redraw but no rebuild.
    if (on == m_bMode)
        return;
    m_bMode = on;
    Invalidate();
}

void CMVLayerR2PVector::UpdateArrow()
{
    m_bDirty = false;
    const float dx = m_afPoint[0] - m_afPosition[0];
    const float dy = m_afPoint[1] - m_afPosition[1];
    const float length = std::hypot(dx, dy);
    // Returning here also keeps the divisions below away from a zero length.
    if (length <= kHiddenWithin)
    {
        m_bVisible = false;
        return;
    }
    m_bVisible = true;
    const float ux = dx / length;
    const float uy = dy / length;
    if (length <= kFarthestTip)
    {
        m_afTip[0] = m_afPoint[0];
        m_afTip[1] = m_afPoint[1];
    }
    else
    {
        m_afTip[0] = m_afPosition[0] + kFarthestTip * ux;
        m_afTip[1] = m_afPosition[1] + kFarthestTip * uy;
    }
    // With the vehicle at (0, 0) and the point at (0, 50), the tip is (0, 30), the base (0, 20),
    // the notch (0, 21) and the wings (2.5, 20) and (-2.5, 20).
    const float bx = m_afTip[0] - kLength * ux;
    const float by = m_afTip[1] - kLength * uy;
    // Across the arrow, to its right.
    const float sx = kHalfWidth * uy;
    const float sy = -kHalfWidth * ux;
    // The notch comes first because the outline is concave there: a fan from it fills both halves
    // without covering the notch.
    const float arrow[8] = {bx + kNotch * ux, by + kNotch * uy, bx + sx, by + sy, m_afTip[0], m_afTip[1],
                            bx - sx, by - sy};
    for (int i = 0; i < 8; ++i)
        m_afArrow[i] = arrow[i];
}

void CMVLayerR2PVector::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    if (!m_bSet || !m_bMode)
        return;
    if (m_bDirty)
        UpdateArrow();
    if (!m_bVisible)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetWorldMatrix());
    const float s = NearObjectShift(view->GetDistance());
    if (s > 0)
    {
        const MVVec3f& c = view->GetCamera();
        // The vertices are already world positions, so this adds just the vehicle's shift towards
        // the camera.
        renderer->TranslateWorld(s * (c.x - m_afPosition[0]), s * (c.y - m_afPosition[1]), s * c.z);
    }
    renderer->SetXYVertexPointer(m_afArrow);
    renderer->SetColor(kArrowFill);
    renderer->DrawTriangleFan(0, 4);
    renderer->SetColor(kArrowOutline);
    renderer->DrawLineLoop(0, 4);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
