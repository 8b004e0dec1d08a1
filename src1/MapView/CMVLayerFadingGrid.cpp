/*
 * Builds the line segments of one square cell once, in the constructor, and then draws that cell
 * repeatedly across the view's visible box. Render picks the first corner with FirstCell and walks
 * columns and rows until it passes the box's maximum. The vertex order set in the constructor must
 * match the ranges Render passes to DrawLines.
 */
#include "MapView/CMVLayerFadingGrid.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace MapView
{
namespace
{
const float kInner[3] = {0.1f, 0.4f, 0.15f};
const float kBorder[3] = {0.1f, 0.3f, 0.1f};
} // namespace

uint32_t CMVLayerFadingGrid::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerFadingGrid");
    return s_id;
}

CMVLayerFadingGrid::CMVLayerFadingGrid(uint32_t layerId) : CMVBaseLayer("FadingGrid", layerId)
{
    const float s = kStep;
    const float border[16] = {s, 0, s, s, 0, s, s, s, 0, 0, 0, s, 0, 0, s, 0};
    int k = 0;
    for (float f : border)
        m_afCell[k++] = f;
    for (int i = 1; i <= 3; ++i)
    {
        const float x = s * static_cast<float>(i) / 4;
        const float line[4] = {x, 0, x, s};
        for (float f : line)
            m_afCell[k++] = f;
    }
    for (int i = 1; i <= 3; ++i)
    {
        const float y = s * static_cast<float>(i) / 4;
        const float line[4] = {0, y, s, y};
        for (float f : line)
            m_afCell[k++] = f;
    }
    // 16 border floats plus six inner lines of 4 floats each fill the array exactly.
    SV_ASSERT(k == 40);
}

float CMVLayerFadingGrid::FirstCell(float minimum)
{
    // Truncation rounds towards zero, so one step is subtracted first to keep the corner at or
    // below the minimum. For -250, -3.5 becomes -3 and gives -300; for 250, 1.5 becomes 1 and
    // gives 100, one spare cell.
    return std::trunc((minimum - kStep) / kStep) * kStep;
}

void CMVLayerFadingGrid::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != nullptr);
    if (!renderer)
        return;
    const MVBox2f& box = view->GetVisibleAABB();
    const float x0 = FirstCell(box.minX);
    const float y0 = FirstCell(box.minY);
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->SetXYVertexPointer(m_afCell);
    // Counted, not summed, so the cells stay on whole 100 m however far from the origin.
    for (int i = 0; x0 + static_cast<float>(i) * kStep <= box.maxX; ++i)
    {
        const float x = x0 + static_cast<float>(i) * kStep;
        for (int j = 0; y0 + static_cast<float>(j) * kStep <= box.maxY; ++j)
        {
            const float y = y0 + static_cast<float>(j) * kStep;
            // The view's matrix is reloaded per cell because the translation is relative to it;
            // without this the offsets would pile up.
            renderer->LoadWorldMatrix(view->GetWorldMatrix());
            renderer->TranslateWorld(x, y);
            renderer->SetColor(kInner);
            renderer->DrawLines(8, 12);
            renderer->SetColor(kBorder);
            renderer->DrawLines(0, 8);
        }
    }
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
