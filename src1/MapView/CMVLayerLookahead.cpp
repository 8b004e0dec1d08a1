/*
 * Stores a copy of one polyline and draws it in a fixed pixel width. SetLookahead replaces the
 * whole path each time, and a count of zero makes Render return early. Render uses the renderer's
 * own wide lines where SetLineWidth accepts the width, and otherwise projects the points itself
 * and draws a triangle strip.
 */
#include "MapView/CMVLayerLookahead.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "MapView/MVMath.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace MapView
{
namespace
{
const float kPathColour[3] = {0.0f, 0.2f, 0.6f};
constexpr float kPathWidth = 3.0f;
} // namespace

uint32_t CMVLayerLookahead::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerLookahead");
    return s_id;
}

CMVLayerLookahead::CMVLayerLookahead(uint32_t layerId) : CMVBaseLayer("Lookahead", layerId) {}

void CMVLayerLookahead::Reset()
{
    m_pfPoints.reset();
    m_iCount = 0;
}

void CMVLayerLookahead::SetLookahead(const std::vector<float>& polyline)
{
    // Clearing first means a path that is too short leaves no old one behind: 5 floats are only 2
    // points, so the count stays 0. The redraw is requested in either case.
    Reset();
    if (polyline.size() / 2 >= 3)
    {
        m_iCount = static_cast<int>(polyline.size() / 2);
        m_pfPoints = std::make_unique<float[]>(polyline.size());
        std::copy(polyline.begin(), polyline.end(), m_pfPoints.get());
    }
    Invalidate();
}

void CMVLayerLookahead::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    if (m_iCount == 0)
        return;
    renderer->SetColor(kPathColour);
    if (renderer->SetLineWidth(kPathWidth))
    {
        renderer->LoadWorldMatrix(view->GetHoldWorldMatrix());
        renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
        renderer->SetXYVertexPointer(m_pfPoints.get());
        renderer->DrawLineStrip(0, m_iCount);
    }
    else
    {
        // Triangles of the same width in pixels, built in normalised device coordinates.
        renderer->LoadWorldIdentity();
        renderer->LoadProjectionIdentity();
        m_wide.assign(4 * static_cast<size_t>(m_iCount), 0.0f);
        // Each point's projection goes to the start of its group of four floats, leaving room for
        // the two strip vertices it becomes. Three points take 12 floats and give 6 vertices.
        for (int i = 0; i < m_iCount; ++i)
            view->ProjectXY(&m_pfPoints[2 * i], &m_wide[4 * static_cast<size_t>(i)]);
        // Device coordinates span 2 across the view, so 3 / 600 = 0.005 on a view 600 pixels wide
        // is 1.5 pixels, half the line's width.
        BuildWideLineVertices(kPathWidth / view->GetWidth(), kPathWidth / view->GetHeight(), m_iCount,
                              m_wide.data());
        renderer->SetXYVertexPointer(m_wide.data());
        renderer->DrawTriangleStrip(0, 2 * m_iCount);
    }
    renderer->SetLineWidth(1);
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
