/*
 * Fills the screen above the horizon with a sky colour and rules a line along its lower edge. A
 * negative horizon from the view means there is nothing to draw.
 */
#include "MapView/CMVLayerHorizon.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVDrawFrame.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

namespace MapView
{
namespace
{
const float kSky[3] = {0.5f, 0.7f, 1.0f};
const float kLine[3] = {0.0f, 0.0f, 0.0f};
} // namespace

uint32_t CMVLayerHorizon::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerHorizon");
    return s_id;
}

CMVLayerHorizon::CMVLayerHorizon(uint32_t layerId) : CMVBaseLayer("Horizon", layerId) {}

void CMVLayerHorizon::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != nullptr);
    if (!renderer)
        return;
    const float h = view->GetHorizon();
    if (h < 0)
        return;
    // A horizon value of 0.6 times the view's height gives v = 0.3, so the band covers the top 30
    // percent of the overlay.
    const float v = 0.5f * h / view->GetHeight();
    // The band from the top edge down to the horizon across the whole width.
    const float band[8] = {1, 0, 1, v, 0, v, 0, 0};
    for (int i = 0; i < 8; ++i)
        m_afBand[i] = band[i];
    CMVDrawFrame::OverlayProjection(view->GetFlipY(), m_afProjection);
    // The band is already in overlay coordinates, so no world transform may remain from another
    // layer.
    renderer->LoadWorldIdentity();
    renderer->LoadProjectionMatrix(m_afProjection);
    renderer->SetXYVertexPointer(m_afBand);
    renderer->SetColor(kSky);
    renderer->DrawTriangleFan(0, 4);
    renderer->SetColor(kLine);
    // Vertices 1 and 2 are the band's two lower corners, so this one segment is the horizon line.
    renderer->DrawLines(1, 2);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
