#include "MapView/CMVLayerAppliedRegion.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVScene.h"
#include "MapView/CMVTesselatorGL.h"
#include "MapView/IMVAppliedSource.h"
#include "MapView/IMVBaseRenderer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"
#include "Geometry/PSO/CompGeom_PSO_Subregion.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MapView
{
using CompGeom::Primitives::SBoundingBox;
using CompGeom::PolygonSetOps::PunctureHandle;
using CompGeom::PolygonSetOps::Subregion;

namespace
{
const float kDeferredFill[3] = {0.15f, 0.25f, 1.0f};
const float kMainFill[3] = {0.15f, 0.25f, 1.0f};
const float kOverlapFill[2][3] = {{0.95f, 0.25f, 0.0f}, {0.45f, 0.1f, 0.0f}};
const float kDeferredOutline[3] = {0.0f, 0.0f, 0.5f};
const float kMainOutline[3] = {0.0f, 0.0f, 0.5f};
const float kOverlapOutline[2][3] = {{0.7f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}};

float distance(const float a[2], const float b[2])
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}
} // namespace

uint32_t CMVLayerAppliedRegion::LayerId()
{
    static const uint32_t s_id = CMVBaseLayer::LayerIdFor("CMVLayerAppliedRegion");
    return s_id;
}

CMVLayerAppliedRegion::CMVLayerAppliedRegion(unsigned drawMask, uint32_t layerId)
    : CMVBaseLayer("AppliedRegion", layerId), m_uiDrawMask(drawMask), m_pTesselator(CMVTesselatorGL::Create())
{
}

CMVLayerAppliedRegion::~CMVLayerAppliedRegion() = default;

void CMVLayerAppliedRegion::SetTesselator(std::unique_ptr<IMVBaseTesselator> tesselator)
{
    SV_ASSERT(tesselator != nullptr);
    m_pTesselator = std::move(tesselator);
}

void CMVLayerAppliedRegion::SetDrawMask(unsigned mask)
{
    if (mask == m_uiDrawMask)
        return;
    m_uiDrawMask = mask;
    Invalidate();
}

void CMVLayerAppliedRegion::SetOrigin(double x, double y)
{
    m_adOrigin[0] = x;
    m_adOrigin[1] = y;
}

void CMVLayerAppliedRegion::Render(CMVBaseView* view, IMVBaseRenderer* renderer)
{
    SV_ASSERT(view != __null);
    renderer->LoadProjectionMatrix(view->GetProjectionMatrix());
    renderer->LoadWorldMatrix(view->GetHoldWorldMatrix());
    const MVBox2f& b = view->GetVisibleAABB();
    renderRegions(renderer, b.minX, b.minY, b.maxX, b.maxY,
                  {static_cast<int>(view->GetType()), view->GetWidth(), view->GetHeight(), view});
}

void CMVLayerAppliedRegion::Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh)
{
    if (sw <= 0 || sh <= 0)
    {
        std::printf("May not render as \"as applied\" region with an empty source rectangle.\n");
        std::fflush(stdout);
        return;
    }
    const float h = std::max(sw, sh) / 2;
    const float fw = static_cast<float>(dw);
    const float fh = static_cast<float>(dh);
    float xs, ys;
    if (dw < dh)
    {
        xs = fh / (h * fw);
        ys = 1 / h;
    }
    else
    {
        xs = 1 / h;
        ys = fw / (h * fh);
    }
    // The painter renderer keeps the pointer: the matrix lives as long as the layer.
    const float world[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, 1, 0, -(sx + sw / 2) * xs, -(sy + sh / 2) * ys, 0, 1};
    std::copy(world, world + 16, m_afPageWorld);
    renderer->LoadWorldMatrix(m_afPageWorld);
    // A page's map has a report camera; drawn without one, the destination sets the scale.
    const CMVBaseView* view = GetScene() ? GetScene()->GetView() : nullptr;
    const SPixels pixels = view ? SPixels{static_cast<int>(view->GetType()), view->GetWidth(), view->GetHeight(), view}
                                : SPixels{CMVBaseView::Report, fw, fh, nullptr};
    renderRegions(renderer, sx, sy, sx + sw, sy + sh, pixels);
}

void CMVLayerAppliedRegion::RenderWholeRegion(IMVBaseRenderer* renderer, int dw, int dh)
{
    if (!m_pSource || m_pSource->LevelCount() == 0)
        return;
    const SBoundingBox& r = m_pSource->Level(0).tree()->region();
    Render(renderer, dw, dh, static_cast<float>(r.minX - m_adOrigin[0]), static_cast<float>(r.minY - m_adOrigin[1]),
           static_cast<float>(r.maxX - r.minX), static_cast<float>(r.maxY - r.minY));
}

std::unique_ptr<PunctureHandle> CMVLayerAppliedRegion::makePuncture(const SBoundingBox& box,
                                                                    const SPixels& pixels) const
{
    using namespace CompGeom::PolygonSetOps;
    const double w = std::max(1.0f, pixels.width);
    const double h = std::max(1.0f, pixels.height);
    if (pixels.type == CMVBaseView::RTP && pixels.view)
    {
        // Corners 0 and 1 lie on the far edge of the visible ground, 2 and 3 on the bottom edge.
        const MVQuad2f& q = pixels.view->GetVisibleQuad();
        const float near[2] = {(q.p[2][0] + q.p[3][0]) / 2, (q.p[2][1] + q.p[3][1]) / 2};
        const float far[2] = {(q.p[0][0] + q.p[1][0]) / 2, (q.p[0][1] + q.p[1][1]) / 2};
        const double farDistance = distance(near, far);
        return std::make_unique<RadialPunctureHandle>(xy(near[0] + m_adOrigin[0], near[1] + m_adOrigin[1]),
                                                      distance(q.p[2], q.p[3]) / w, farDistance * farDistance,
                                                      8.0 * distance(q.p[0], q.p[1]) / w);
    }
    const double m = std::min((box.maxX - box.minX) / w, (box.maxY - box.minY) / h);
    return std::make_unique<ConstantPunctureHandle>((pixels.type == CMVBaseView::Report ? 5.0 : 3.0) * m);
}

void CMVLayerAppliedRegion::renderRegions(IMVBaseRenderer* renderer, float x0, float y0, float x1, float y1,
                                          const SPixels& pixels)
{
    if (!m_pTesselator->SetRenderer(renderer))
        return;
    m_pTesselator->SetTolerance(-1);
    const bool triangles = (m_uiDrawMask & ShowTriangles) != 0;
    if (triangles)
        renderer->SetFilled(false);
    const SBoundingBox box(x0 - 1.0 + m_adOrigin[0], y0 - 1.0 + m_adOrigin[1], x1 + 1.0 + m_adOrigin[0],
                           y1 + 1.0 + m_adOrigin[1]);
    const std::unique_ptr<PunctureHandle> puncture = makePuncture(box, pixels);
    const unsigned levels = m_pSource ? m_pSource->LevelCount() : 0;

    if (m_uiDrawMask & DeferredFilled)
        renderFilledDeferred(renderer, box);
    if ((m_uiDrawMask & MainFilled) && levels >= 1)
        renderFilled(renderer, 0, box, puncture.get(), kMainFill);
    if (m_uiDrawMask & OverlapFilled)
        for (unsigned i = 1; i < std::min(levels, 3U); ++i)
            renderFilled(renderer, i, box, puncture.get(), kOverlapFill[i - 1]);
    if ((m_uiDrawMask & DeferredOutline) && m_pSource && m_pSource->Deferred())
        for (const CompGeom::PMQT::Tree* tree : *m_pSource->Deferred())
            renderOutline(renderer, tree, box, kDeferredOutline);
    if ((m_uiDrawMask & MainOutline) && levels >= 1)
        renderOutline(renderer, m_pSource->Level(0).tree(), box, kMainOutline);
    if (m_uiDrawMask & OverlapOutline)
        for (unsigned i = 1; i < std::min(levels, 3U); ++i)
            renderOutline(renderer, m_pSource->Level(i).tree(), box, kOverlapOutline[i - 1]);

    if (triangles)
        renderer->SetFilled(true);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerAppliedRegion::renderFilled(IMVBaseRenderer* renderer, unsigned index, const SBoundingBox& box,
                                         const PunctureHandle* puncture, const float* colour)
{
    const CompGeom::PolygonSetOps::UnionCollector& level = m_pSource->Level(index);
    if (level.empty())
        return;
    Subregion subregion;
    const bool okay = subregion.assign(&level, box, puncture);
    SV_ASSERT(okay);
    renderSubregion(renderer, subregion, colour);
}

void CMVLayerAppliedRegion::renderFilledDeferred(IMVBaseRenderer* renderer, const SBoundingBox& box)
{
    if (!m_pSource || !m_pSource->Deferred() || m_pSource->LevelCount() == 0)
        return;
    const doubleComparer& comparer = m_pSource->Level(0).comparer();
    for (const CompGeom::PMQT::Tree* tree : *m_pSource->Deferred())
    {
        if (tree->lineCount() == 0)
            continue;
        Subregion subregion;
        const bool okay = subregion.assignTree(comparer, tree, box, nullptr, false);
        SV_ASSERT(okay);
        renderSubregion(renderer, subregion, kDeferredFill);
    }
}

void CMVLayerAppliedRegion::renderSubregion(IMVBaseRenderer* renderer, const Subregion& subregion,
                                            const float* colour)
{
    if (!m_pTesselator->BeginShape())
        return;
    renderer->SetColor(colour);
    for (const auto& ring : subregion)
    {
        if (!m_pTesselator->BeginContour())
            continue;
        for (const xy& p : ring->points())
            m_pTesselator->AddToContour(static_cast<float>(p.x - m_adOrigin[0]),
                                        static_cast<float>(p.y - m_adOrigin[1]));
        m_pTesselator->EndContour();
    }
    m_pTesselator->EndShape();
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerAppliedRegion::renderOutline(IMVBaseRenderer* renderer, const CompGeom::PMQT::Tree* tree,
                                          const SBoundingBox& box, const float* colour)
{
    if (tree->lineCount() == 0)
        return;
    m_outline.clear();
    CompGeom::PMQT::LineInfoSet lines;
    tree->collectLines(lines, CompGeom::PMQT::Region(box), false);
    for (const CompGeom::PMQT::LineInfo* l : lines)
    {
        const line& s = l->getLine();
        m_outline.push_back(static_cast<float>(s.stP1.x - m_adOrigin[0]));
        m_outline.push_back(static_cast<float>(s.stP1.y - m_adOrigin[1]));
        m_outline.push_back(static_cast<float>(s.stP2.x - m_adOrigin[0]));
        m_outline.push_back(static_cast<float>(s.stP2.y - m_adOrigin[1]));
    }
    if (m_outline.empty())
        return;
    renderer->SetColor(colour);
    renderer->SetXYVertexPointer(m_outline.data());
    renderer->DrawLines(0, static_cast<int>(m_outline.size() / 2));
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
