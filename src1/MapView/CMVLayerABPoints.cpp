/*
 * Draws up to two marks of a guideline as hexagons, each filled and then outlined. The constructor
 * works out the shape once around (0, 0); SetABPoints stores the positions and asks for a redraw.
 * Both Render calls only prepare the frame, from a view or a page rectangle, and then share draw,
 * which moves the same shape to each point through the world matrix.
 */
#include "MapView/CMVLayerABPoints.h"

#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kFillA[3] = {0.0f, 0.5f, 0.5f};
const float kFillB[3] = {0.0f, 0.7f, 0.3f};
const float kOutline[3] = {0.0f, 0.0f, 0.0f};
const float kRadius = 2.0f;
} // namespace

uint32_t CMVLayerABPoints::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerABPoints");
    return s_id;
}

CMVLayerABPoints::CMVLayerABPoints(uint32_t layerId) : CMVBaseLayer("ABPoints", layerId)
{
    // Corners lie 60 degrees apart, counterclockwise from the x axis: i = 1 gives (1, 1.732).
    for (int i = 0; i < 6; ++i)
    {
        const double a = i * M_PI / 3;
        m_afShape[2 * i] = static_cast<float>(kRadius * std::cos(a));
        m_afShape[2 * i + 1] = static_cast<float>(kRadius * std::sin(a));
    }
}

void CMVLayerABPoints::Reset()
{
    m_bHaveA = m_bHaveB = false;
    m_afA[0] = m_afA[1] = m_afB[0] = m_afB[1] = 0;
}

void CMVLayerABPoints::SetABPoints(bool haveA, float ax, float ay, bool haveB, float bx, float by)
{
    m_bHaveA = haveA;
    m_afA[0] = ax;
    m_afA[1] = ay;
    m_bHaveB = haveB;
    m_afB[0] = bx;
    m_afB[1] = by;
    Invalidate();
}

void CMVLayerABPoints::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    m_frame.SetView(view);
    draw(renderer);
}

void CMVLayerABPoints::Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh)
{
    if (!m_frame.SetPage(dw, dh, sx, sy, sw, sh))
        return;
    draw(renderer);
}

void CMVLayerABPoints::draw(IMVBaseRenderer* renderer)
{
    // A scene without a buffer renders with no renderer.
    if (!renderer)
        return;
    if (!m_bHaveA && !m_bHaveB)
        return;
    // Set once for both marks, since only the world matrix differs between them.
    renderer->SetXYVertexPointer(m_afShape);
    if (m_bHaveA)
        drawMark(renderer, m_afA, kFillA);
    if (m_bHaveB)
        drawMark(renderer, m_afB, kFillB);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerABPoints::drawMark(IMVBaseRenderer* renderer, const float* point, const float* fill)
{
    // The plain world matrix: each mark translates it afresh.
    m_frame.Load(renderer, false);
    // Load has just replaced the matrix, so B's shift does not add to A's.
    renderer->TranslateWorld(point[0], point[1]);
    renderer->SetColor(fill);
    renderer->DrawTriangleFan(0, 6);
    // The outline comes after the fill, which would otherwise paint over its inner half.
    renderer->SetColor(kOutline);
    renderer->DrawLineLoop(0, 6);
}
} // namespace MapView
