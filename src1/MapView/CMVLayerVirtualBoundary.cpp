/*
 * Keeps copies of boundary outlines and draws them as closed wide loops. AddVirtualBoundary
 * appends an outline and its vertex count to two parallel lists and widens the common extents;
 * clearing empties all of it together. Render asks the renderer for the line width and falls back
 * to the frame's DrawWideLine when it is refused.
 */
#include "MapView/CMVLayerVirtualBoundary.h"

#include "MapView/IMVBaseRenderer.h"

#include <algorithm>

namespace MapView
{
namespace
{
const float kColour[3] = {0.8f, 0.6f, 1.0f};
const float kWidth = 4.0f;
} // namespace

uint32_t CMVLayerVirtualBoundary::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerVirtualBoundary");
    return s_id;
}

CMVLayerVirtualBoundary::CMVLayerVirtualBoundary(uint32_t layerId) : CMVBaseLayer("VirtualBoundary", layerId) {}

CMVLayerVirtualBoundary::~CMVLayerVirtualBoundary()
{
    // During destruction this virtual call resolves to this class's own version.
    ClearVirtualBoundaryData();
}

void CMVLayerVirtualBoundary::AddVirtualBoundary(const std::vector<float>& outline, float minX, float minY,
                                                 float maxX, float maxY)
{
    m_apfOutlines.push_back(std::make_unique<std::vector<float>>(outline));
    // Two floats make a vertex; this entry must keep the same index as its outline.
    m_aiVertexCounts.push_back(static_cast<int>(outline.size() / 2));
    // The extents begin as 0, so they include the origin: a first box from 10 to 20 gives 0 to 20.
    m_fMinX = std::min(m_fMinX, minX);
    m_fMinY = std::min(m_fMinY, minY);
    m_fMaxX = std::max(m_fMaxX, maxX);
    m_fMaxY = std::max(m_fMaxY, maxY);
    Invalidate();
}

void CMVLayerVirtualBoundary::ClearVirtualBoundaryData()
{
    m_fMinX = m_fMinY = m_fMaxX = m_fMaxY = 0.0f;
    m_apfOutlines.clear();
    m_aiVertexCounts.clear();
}

void CMVLayerVirtualBoundary::GetExtents(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = m_fMinX;
    minY = m_fMinY;
    maxX = m_fMaxX;
    maxY = m_fMaxY;
}

void CMVLayerVirtualBoundary::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    if (!renderer)
        return;
    if (!m_apfOutlines.empty())
    {
        m_frame.SetView(view);
        renderer->SetColor(kColour);
        const bool accepted = renderer->SetLineWidth(kWidth);
        if (accepted)
            m_frame.Load(renderer, true);
        for (size_t i = 0; i < m_apfOutlines.size(); ++i)
        {
            // A loop needs at least two vertices to show a line.
            if (m_aiVertexCounts[i] < 2)
                continue;
            if (accepted)
            {
                renderer->SetXYVertexPointer(m_apfOutlines[i]->data());
                renderer->DrawLineLoop(0, m_aiVertexCounts[i]);
            }
            else
                m_frame.DrawWideLine(renderer, m_apfOutlines[i]->data(), m_aiVertexCounts[i], true, kWidth);
        }
        // The width is renderer state that outlasts this layer, so it is put back for whatever is
        // drawn next.
        renderer->SetLineWidth(1.0f);
    }
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
