/*
 * Draws a fine and a coarse grid over a box, which is either the visible area of a view or the
 * source rectangle of a page. Both Render overloads set up m_frame and then share draw, which
 * picks the step from the size of the box. The two grids are built one after the other in the same
 * buffer, so each has to be drawn before the next is built.
 */
#include "MapView/CMVLayerScalingGrid.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kFine[3] = {0.1f, 0.4f, 0.15f};
const float kCoarse[3] = {0.1f, 0.3f, 0.1f};
} // namespace

uint32_t CMVLayerScalingGrid::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerScalingGrid");
    return s_id;
}

CMVLayerScalingGrid::CMVLayerScalingGrid(uint32_t layerId) : CMVBaseLayer("ScalingGrid", layerId)
{
    // Room for the largest grid BuildGrid accepts, so rebuilding it for a frame does not allocate.
    m_buffer.reserve(4 * kMaxSegments);
}

float CMVLayerScalingGrid::FineStep(float w, float h)
{
    // Works on the squared diagonal; the factor 0.5 on the logarithm stands for the square root. A
    // box of 80 x 60 gives 10000, then 0.5 + 2 truncated to 2, less 1, so a step of 10. An empty
    // box gives a step of 0, which BuildGrid refuses.
    const double d2 = static_cast<double>(w) * w + static_cast<double>(h) * h;
    return static_cast<float>(std::pow(10.0, std::trunc(0.5 + 0.5 * std::log10(d2)) - 1));
}

bool CMVLayerScalingGrid::BuildGrid(float step, const MVBox2f& box, std::vector<float>& segments)
{
    segments.clear();
    // Written as a negation so that NaN is refused too.
    if (!(step > 0))
        return false;
    // Starting at a multiple of the step keeps the lines at fixed ground positions while the box
    // moves.
    const float x0 = std::trunc(box.minX / step) * step;
    const float y0 = std::trunc(box.minY / step) * step;
    // The limit applies to the steps of both axes together, and is tested before anything is
    // added.
    if (std::trunc(((box.maxX - x0) + (box.maxY - y0)) / step) > kMaxSteps)
        return false;
    // Lines are counted from the first, not summed, so rounding cannot add or drop one.
    for (int i = 0; x0 + static_cast<float>(i) * step < box.maxX; ++i)
    {
        const float x = x0 + static_cast<float>(i) * step;
        segments.insert(segments.end(), {x, box.minY, x, box.maxY});
    }
    for (int i = 0; y0 + static_cast<float>(i) * step < box.maxY; ++i)
    {
        const float y = y0 + static_cast<float>(i) * step;
        segments.insert(segments.end(), {box.minX, y, box.maxX, y});
    }
    return true;
}

void CMVLayerScalingGrid::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    m_frame.SetView(view);
    draw(renderer, view->GetVisibleAABB());
}

void CMVLayerScalingGrid::Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh)
{
    if (!m_frame.SetPage(dw, dh, sx, sy, sw, sh))
        return;
    draw(renderer, MVBox2f(sx, sy, sx + sw, sy + sh));
}

void CMVLayerScalingGrid::draw(IMVBaseRenderer* renderer, const MVBox2f& box)
{
    // A scene without a buffer renders with no renderer.
    if (!renderer)
        return;
    m_frame.Load(renderer, true);
    const float step = FineStep(box.maxX - box.minX, box.maxY - box.minY);
    renderer->SetColor(kFine);
    buildAndDrawGrid(renderer, step, box);
    renderer->SetColor(kCoarse);
    buildAndDrawGrid(renderer, 10 * step, box);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerScalingGrid::buildAndDrawGrid(IMVBaseRenderer* renderer, float step, const MVBox2f& box)
{
    // A grid can be accepted and still hold no line, when the box has no extent beyond the first
    // one.
    if (!BuildGrid(step, box, m_buffer) || m_buffer.empty())
        return;
    renderer->SetXYVertexPointer(m_buffer.data());
    renderer->DrawLines(0, static_cast<int>(m_buffer.size() / 2));
}
} // namespace MapView
