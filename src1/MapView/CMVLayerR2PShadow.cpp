/*
 * Draws the return point's disc flat on the ground by reusing the vertex array of CMVLayerR2P.
 * SetReturnToPoint stores the point and asks for a redraw, and Render draws nothing while no point
 * is set.
 */
#include "MapView/CMVLayerR2PShadow.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVLayerR2P.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

namespace MapView
{
namespace
{
const float kShadowColour[3] = {0.0f, 0.25f, 0.1f};
} // namespace

uint32_t CMVLayerR2PShadow::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerR2PShadow");
    return s_id;
}

CMVLayerR2PShadow::CMVLayerR2PShadow(uint32_t layerId) : CMVBaseLayer("R2PShadow", layerId) {}

void CMVLayerR2PShadow::Reset()
{
    m_bSet = false;
    m_afPoint[0] = m_afPoint[1] = 0;
}

void CMVLayerR2PShadow::SetReturnToPoint(bool set, float x, float y)
{
    m_bSet = set;
    m_afPoint[0] = x;
    m_afPoint[1] = y;
    Invalidate();
}

void CMVLayerR2PShadow::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    if (!m_bSet)
        return;
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetWorldMatrix());
    renderer->SetColor(kShadowColour);
    // Has to follow LoadWorldMatrix, which replaces the whole world matrix and would discard the
    // offset.
    renderer->TranslateWorld(m_afPoint[0], m_afPoint[1]);
    renderer->SetXYVertexPointer(CMVLayerR2P::MarkerShape());
    // The eighth vertex repeats the first rim point; without it one of the six slices would be
    // missing.
    renderer->DrawTriangleFan(0, 8);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
