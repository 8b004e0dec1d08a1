/*
 * Keeps finished outlines and a live track, and draws both through one private draw routine. Calls
 * to AddBoundary fill the rings, while SetPosition extends the track, but only between
 * SetBoundaryCollection(true) and SetBoundaryCollection(false). Either Render overload first sets
 * up m_frame, for a view or for a page, and then calls draw, which relies on that setup. Each ring
 * in m_rings has its point count at the same index of m_ringCounts, so the two must change
 * together.
 */
#include "MapView/CMVLayerBoundary.h"

#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <iterator>

namespace MapView
{
namespace
{
const float kRingColour[3] = {0.0f, 0.0f, 0.0f};
const float kRecordedColour[3] = {0.5f, 1.0f, 1.0f};
const float kRingWidth = 3;
} // namespace

uint32_t CMVLayerBoundary::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerBoundary");
    return s_id;
}

CMVLayerBoundary::CMVLayerBoundary(uint32_t layerId) : CMVBaseLayer("Boundary", layerId) {}

void CMVLayerBoundary::Reset()
{
    m_bCollecting = false;
    m_recorded.clear();
    ClearBoundaryData();
    m_filter.vReset();
}

// Both starting and stopping discard the rings and the recorded track, so a caller that wants the
// track must read it before passing false. Repeating the current state returns early; otherwise a
// second true in mid-recording would wipe the track.
void CMVLayerBoundary::SetBoundaryCollection(bool inProgress)
{
    if (inProgress == m_bCollecting)
        return;
    ClearBoundaryData();
    m_recorded.clear();
    m_filter.vReset();
    m_bCollecting = inProgress;
    Invalidate();
}

void CMVLayerBoundary::SetPosition(float x, float y)
{
    if (!m_bCollecting)
        return;
    if (m_recorded.empty())
    {
        // A fixed first vertex and the moving last one.
        m_recorded.insert(m_recorded.end(), {x, y, x, y});
    }
    else
    {
        // The moving vertex is overwritten before the filter is asked, because on NewRun that
        // vertex becomes the fixed corner. From (0,0), a move to (5,0) gives 0,0,5,0; if that is a
        // new run, 5,0 is appended again, and a later (5,3) changes only this last copy.
        m_recorded[m_recorded.size() - 2] = x;
        m_recorded[m_recorded.size() - 1] = y;
        // A new straight run fixes the vertex just reached and starts a new moving one.
        if (m_filter.iAddPoint(x, y) == CCollinearFilter::NewRun)
            m_recorded.insert(m_recorded.end(), {x, y});
    }
    Invalidate();
}

void CMVLayerBoundary::AddBoundary(const std::vector<float>& outline, float minX, float minY, float maxX, float maxY)
{
    // Extents begin at zero, so a first ring spanning 10 to 20 in x yields 0 to 20.
    m_afExtents[0] = std::min(m_afExtents[0], minX);
    m_afExtents[1] = std::min(m_afExtents[1], minY);
    m_afExtents[2] = std::max(m_afExtents[2], maxX);
    m_afExtents[3] = std::max(m_afExtents[3], maxY);
    m_rings.push_back(std::make_unique<std::vector<float>>(outline));
    m_ringCounts.push_back(static_cast<int>(outline.size() / 2));
    Invalidate();
}

void CMVLayerBoundary::GetExtents(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = m_afExtents[0];
    minY = m_afExtents[1];
    maxX = m_afExtents[2];
    maxY = m_afExtents[3];
}

void CMVLayerBoundary::ClearBoundaryData()
{
    std::fill(std::begin(m_afExtents), std::end(m_afExtents), 0.0f);
    m_rings.clear();
    m_ringCounts.clear();
}

void CMVLayerBoundary::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    m_frame.SetView(view);
    draw(renderer);
}

void CMVLayerBoundary::Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh)
{
    if (!m_frame.SetPage(dw, dh, sx, sy, sw, sh))
        return;
    draw(renderer);
}

void CMVLayerBoundary::draw(IMVBaseRenderer* renderer)
{
    // A scene without a buffer renders with no renderer.
    if (!renderer)
        return;
    if (!m_rings.empty())
    {
        renderer->SetColor(kRingColour);
        // A false result means this width has to be built by DrawWideLine instead of drawn as a
        // line loop.
        if (renderer->SetLineWidth(kRingWidth))
        {
            m_frame.Load(renderer, true);
            for (size_t i = 0; i < m_rings.size(); ++i)
            {
                if (m_ringCounts[i] < 2)
                    continue;
                renderer->SetXYVertexPointer(m_rings[i]->data());
                renderer->DrawLineLoop(0, m_ringCounts[i]);
            }
        }
        else
        {
            for (size_t i = 0; i < m_rings.size(); ++i)
                m_frame.DrawWideLine(renderer, m_rings[i]->data(), m_ringCounts[i], true, kRingWidth);
        }
        // Back to width 1 before the recorded track, which is drawn after the rings and so lies
        // over them.
        renderer->SetLineWidth(1);
    }
    const int recorded = static_cast<int>(m_recorded.size() / 2);
    if (recorded >= 2)
    {
        m_frame.Load(renderer, false);
        renderer->SetColor(kRecordedColour);
        renderer->SetXYVertexPointer(m_recorded.data());
        renderer->DrawLineStrip(0, recorded);
    }
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
