/*
 * Draws a filled, outlined hexagon at a stored ground point, facing the screen whatever the
 * camera's direction. SetReturnToPoint stores the point and switches the marker on or off. Render
 * transforms the point to eye space, limits its distance and loads the result as a pure
 * translation, so the shared shape from MarkerShape needs no change per frame.
 */
#include "MapView/CMVLayerR2P.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kMarkerFill[3] = {0.8f, 0.0f, 0.0f};
const float kMarkerOutline[3] = {0.0f, 0.0f, 0.0f};
constexpr float kMarkerHeight = 2.0f;
constexpr float kMarkerRadius = 2.0f;
constexpr float kFarthest = 100.0f;

struct SMarker
{
    float v[16];
    SMarker() : v{}
    {
        // Vertex 0 stays at the centre and 1 to 6 are the corners, 60 degrees apart. The modulo
        // makes vertex 7 an exact copy of vertex 1, which closes the fan without a gap.
        for (int i = 0; i < 7; ++i)
        {
            const double a = (i % 6) * M_PI / 3;
            v[2 + 2 * i] = static_cast<float>(kMarkerRadius * std::cos(a));
            v[3 + 2 * i] = static_cast<float>(kMarkerRadius * std::sin(a));
        }
    }
};
} // namespace

const float* CMVLayerR2P::MarkerShape()
{
    static const SMarker s_marker;
    return s_marker.v;
}

uint32_t CMVLayerR2P::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerR2P");
    return s_id;
}

CMVLayerR2P::CMVLayerR2P(uint32_t layerId) : CMVBaseLayer("R2P", layerId)
{
    // Building the shared shape here spares the first Render that work.
    MarkerShape();
}

void CMVLayerR2P::Reset()
{
    m_bSet = false;
    m_afPoint[0] = m_afPoint[1] = 0;
}

void CMVLayerR2P::SetReturnToPoint(bool set, float x, float y)
{
    m_bSet = set;
    m_afPoint[0] = x;
    m_afPoint[1] = y;
    Invalidate();
}

void CMVLayerR2P::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    if (!m_bSet)
        return;
    // The marker's place in eye space; the world matrix is affine.
    const float* w = view->GetWorldMatrix();
    const float p[3] = {m_afPoint[0], m_afPoint[1], kMarkerHeight};
    float e[3];
    // The matrix is stored by columns, so its translation is in elements 12 to 14.
    for (int r = 0; r < 3; ++r)
        e[r] = w[r] * p[0] + w[4 + r] * p[1] + w[8 + r] * p[2] + w[12 + r];
    const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // Scaling all three components keeps the direction from the eye, so a distant marker stops
    // shrinking but stays in line with its point: (120, 0, -160) has length 200 and becomes (60,
    // 0, -80).
    if (length > kFarthest)
        for (float& c : e)
            c *= kFarthest / length;
    // No rotation: the marker's plane is the screen's.
    m_afEye[12] = e[0];
    m_afEye[13] = e[1];
    m_afEye[14] = e[2];
    renderer->LoadWorldMatrix(m_afEye);
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->SetXYVertexPointer(MarkerShape());
    renderer->SetColor(kMarkerFill);
    renderer->DrawTriangleFan(0, 8);
    renderer->SetColor(kMarkerOutline);
    // The outline skips the centre and the repeated corner, since a line loop closes itself.
    renderer->DrawLineLoop(1, 6);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
