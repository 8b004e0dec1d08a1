#include "MapView/CMVDrawFrame.h"

#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseRenderer.h"
#include "MapView/MVMath.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace MapView
{
void CMVDrawFrame::OverlayProjection(bool flipY, float out[16])
{
    const float m[16] = {-2, 0, 0, 0, 0, flipY ? 2.0f : -2.0f, 0, 0, 0, 0, 2, 0, 1, flipY ? -1.0f : 1.0f, 1, 1};
    std::copy(m, m + 16, out);
}

void CMVDrawFrame::SetView(const CMVBaseView* view)
{
    SV_ASSERT(view != nullptr);
    m_pView = view;
    m_fWidth = view->GetWidth();
    m_fHeight = view->GetHeight();
}

bool CMVDrawFrame::SetPage(int dw, int dh, float sx, float sy, float sw, float sh)
{
    if (!(dw > 0 && dh > 0 && sw > 0 && sh > 0))
        return false;
    m_pView = nullptr;
    m_fWidth = static_cast<float>(dw);
    m_fHeight = static_cast<float>(dh);
    const float h = std::max(sw, sh) / 2;
    float xs, ys;
    if (dw < dh)
    {
        xs = m_fHeight / (h * m_fWidth);
        ys = 1 / h;
    }
    else
    {
        xs = 1 / h;
        ys = m_fWidth / (h * m_fHeight);
    }
    const float world[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, 1, 0, -(sx + sw / 2) * xs, -(sy + sh / 2) * ys, 0, 1};
    std::copy(world, world + 16, m_afPage);
    return true;
}

void CMVDrawFrame::Load(IMVBaseRenderer* renderer, bool heldWorld) const
{
    if (!m_pView)
    {
        renderer->LoadWorldMatrix(m_afPage);
        return;
    }
    renderer->LoadProjectionMatrix(m_pView->GetProjectionMatrix());
    renderer->LoadWorldMatrix(heldWorld ? m_pView->GetHoldWorldMatrix() : m_pView->GetWorldMatrix());
}

bool CMVDrawFrame::project(const float p[2], float ndc[2]) const
{
    return m_pView ? m_pView->ProjectXY(p, ndc) : ProjectXY(p, m_afPage, ndc, 1.0f);
}

void CMVDrawFrame::DrawWideLine(IMVBaseRenderer* renderer, const float* points, int n, bool closed, float width)
{
    if (n < 2)
        return;
    const int segments = closed ? n : n - 1;
    // Device units: the page keeps the caller's projection, which for pages is a plain scale.
    renderer->LoadWorldIdentity();
    if (m_pView)
        renderer->LoadProjectionIdentity();
    // Each segment is widened on its own, across the axis it mostly runs along: widened point by
    // point, a corner between a level and an upright side would flatten the upright side to nothing.
    // The segments follow each other in one strip; the triangles between two of them fill the joint.
    m_strip.assign(static_cast<size_t>(8 * segments), 0.0f);
    for (int s = 0; s < segments; ++s)
    {
        float* quad = m_strip.data() + 8 * s;
        project(points + 2 * s, quad);
        project(points + 2 * ((s + 1) % n), quad + 4);
        BuildWideLineVertices(width / m_fWidth, width / m_fHeight, 2, quad);
    }
    renderer->SetXYVertexPointer(m_strip.data());
    renderer->DrawTriangleStrip(0, 4 * segments);
}
} // namespace MapView
