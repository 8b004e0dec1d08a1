/*
 * Fills and outlines the coverage held by the source's levels and its deferred trees. Both Render
 * calls load a world matrix and hand a visible box to renderRegions, which sets the puncture, the
 * cut key and the tiling choice before running the passes in painting order. With the GL
 * tesselator a fill is cut, tesselated into a CDrawRecorder and replayed on the real renderer from
 * its slot; other tesselators get every cut anew and draw directly. Outlines are collected from
 * the tree each frame. Boxes and trees are in absolute map coordinates, vertices relative to the
 * origin.
 */
#include "MapView/CMVLayerAppliedRegion.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVScene.h"
#include "MapView/CMVTesselatorGL.h"
#include "MapView/IMVAppliedSource.h"
#include "MapView/IMVBaseRenderer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"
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
// Row i - 1 colours level i, so two rows serve levels 1 and 2. A further level would need a row
// here and in the outlines, and another slot in m_levels.
const float kOverlapFill[2][3] = {{0.95f, 0.25f, 0.0f}, {0.45f, 0.1f, 0.0f}};
const float kDeferredOutline[3] = {0.0f, 0.0f, 0.5f};
const float kMainOutline[3] = {0.0f, 0.0f, 0.5f};
const float kOverlapOutline[2][3] = {{0.7f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}};

float distance(const float a[2], const float b[2])
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// About this many tiles across the visible box's longer side, none smaller than the least cell:
// a fix touches one to four of them.
constexpr double kTilesAcross = 16;
// In metres. It has to be a power of two: renderTiled only ever doubles it, and tileBox relies on
// exact multiples.
constexpr double kMinCell = 16;
// Lines within this of a tile count as meeting it (the cut's own tests allow 1e-6).
constexpr double kTileMargin = 1e-3;

// Line edits a tree keeps for the layer: many more than a few fixes make between two frames.
constexpr std::size_t kKeptLineEdits = 8192;

SBoundingBox grown(const SBoundingBox& b, double margin)
{
    return SBoundingBox(b.minX - margin, b.minY - margin, b.maxX + margin, b.maxY + margin);
}

// Boxes that merely share an edge count as meeting, so a tile touched at its border is cut again
// too.
bool meets(const SBoundingBox& a, const SBoundingBox& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Stored as the int kind of a recorded call. replayCalls names the first three and takes whatever
// is left as a fan, so a new kind needs its own case there.
enum EDrawKind : int
{
    LineLoop,
    Triangles,
    TriangleStrip,
    TriangleFan
};
} // namespace

// Stands in for the renderer while the tesselator works: keeps its draw calls with copies of
// their vertices, so that they can be made again on the real renderer, in the same order.
class CMVLayerAppliedRegion::CDrawRecorder : public IMVBaseRenderer
{
public:
    // Making a recorder already empties the slot, so a cut that yields no triangles leaves nothing
    // of the old drawing behind.
    explicit CDrawRecorder(SDrawn& out) : m_out(out)
    {
        m_out.vertices.clear();
        m_out.calls.clear();
    }
    // State calls are dropped because a slot holds geometry only: colour and matrices are whatever
    // the real renderer has at the time of the replay.
    void SetFilled(bool) override {}
    bool IsFilled() const override { return true; }
    void LoadWorldMatrix(const float*) override {}
    void LoadWorldIdentity() override {}
    void LoadProjectionMatrix(const float*) override {}
    void LoadProjectionIdentity() override {}
    void SetColor(const float*) override {}
    bool SetLineWidth(float) override { return true; }
    void TranslateWorld(float, float) override {}
    void TranslateWorld(float, float, float) override {}
    void ZRotateWorld(float) override {}
    void SetXYVertexPointer(const float* vertices) override { m_pVertices = vertices; }
    // Slots store two floats per vertex and no indices, so three-dimensional and indexed drawing
    // cannot be kept.
    void SetXYZVertexPointer(const float*) override { SV_FAIL("0==1"); }
    void DrawTriangleFan(int first, int count) override { keep(TriangleFan, first, count); }
    void DrawTriangleStrip(int first, int count) override { keep(TriangleStrip, first, count); }
    void DrawTriangles(int first, int count) override { keep(Triangles, first, count); }
    void DrawTriangles(const uint8_t*, int) override { SV_FAIL("0==1"); }
    void DrawLineLoop(int first, int count) override { keep(LineLoop, first, count); }
    void DrawLineStrip(int, int) override { SV_FAIL("0==1"); }
    void DrawLines(int, int) override { SV_FAIL("0==1"); }
    bool CheckForErrors(const char*, int) override { return true; }

private:
    // The call must be noted before the vertices are added, as its start is the size so far. With
    // 6 vertices kept, a fan of 4 is noted as starting at float 12 and then appends 8 floats.
    // Copying here frees the tesselator to reuse its array afterwards.
    void keep(int kind, int first, int count)
    {
        SV_ASSERT(m_pVertices != __null);
        m_out.calls.push_back({kind, m_out.vertices.size(), count});
        m_out.vertices.insert(m_out.vertices.end(), m_pVertices + 2 * first, m_pVertices + 2 * (first + count));
    }

    SDrawn& m_out;
    const float* m_pVertices = nullptr;
};

namespace
{
// Stops at the first line it is shown.
class CAnyLine : public CompGeom::PMQT::LineInfoHandler
{
public:
    bool process(const CompGeom::PMQT::LineInfo*) override
    {
        found = true;
        return false;
    }
    bool found = false;
};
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

// Defined here and not in the header, where IMVBaseTesselator is only declared and the unique_ptr
// could not delete it.
CMVLayerAppliedRegion::~CMVLayerAppliedRegion() = default;

// Takes ownership; the pointer must not be null, since renderRegions uses it unchecked.
void CMVLayerAppliedRegion::SetTesselator(std::unique_ptr<IMVBaseTesselator> tesselator)
{
    SV_ASSERT(tesselator != nullptr);
    m_pTesselator = std::move(tesselator);
    // Decides between the recording and the direct path for all filled passes, so it has to follow
    // each change of tesselator.
    m_bKeep = dynamic_cast<CMVTesselatorGL*>(m_pTesselator.get()) != nullptr;
    Reset();
}

// Slots recognise a tree by address and edit serial. Clearing them keeps a later tree that happens
// to have the same address and serial from being shown with the old triangles. Source, mask and
// origin stay.
void CMVLayerAppliedRegion::Reset()
{
    for (STiled& t : m_levels)
        t = STiled();
    m_deferred.clear();
}

void CMVLayerAppliedRegion::SetDrawMask(unsigned mask)
{
    if (mask == m_uiDrawMask)
        return;
    m_uiDrawMask = mask;
    Invalidate();
}

// Kept vertices are relative to the old origin, yet nothing has to be dropped here: the origin is
// part of the cut key, so the next frame finds the slots out of date.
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

// Passes follow the draw mask as they do for a view; only the world matrix and the source of the
// pixel scale differ.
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
    // A metre must take as many pixels across as down. Half the longer source side becomes one
    // unit along the longer destination side, and the other axis is stretched by the ratio. For
    // 200 x 100 pixels and a 50 x 30 source, h is 25, xs 0.04 and ys 0.08; with one unit being
    // half the destination, both come to 4 pixels per metre.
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
    // Level 0's tree only supplies the rectangle. The origin is taken off in double before the
    // cast, so large map coordinates do not lose their small digits.
    Render(renderer, dw, dh, static_cast<float>(r.minX - m_adOrigin[0]), static_cast<float>(r.minY - m_adOrigin[1]),
           static_cast<float>(r.maxX - r.minX), static_cast<float>(r.maxY - r.minY));
}

std::unique_ptr<PunctureHandle> CMVLayerAppliedRegion::makePuncture(const SBoundingBox& box,
                                                                    const SPixels& pixels) const
{
    using namespace CompGeom::PolygonSetOps;
    // At least one pixel, so a view without a size does not divide by zero.
    const double w = std::max(1.0f, pixels.width);
    const double h = std::max(1.0f, pixels.height);
    if (pixels.type == CMVBaseView::RTP && pixels.view)
    {
        // Corners 0 and 1 lie on the far edge of the visible ground, 2 and 3 on the bottom edge.
        const MVQuad2f& q = pixels.view->GetVisibleQuad();
        // The radial handle is given the middle of the bottom edge, the metres per pixel there,
        // the squared distance to the middle of the far edge, and eight times the metres per pixel
        // at that edge. With a bottom edge of 20 m and a far edge of 200 m on 1000 pixels, the two
        // scales are 0.02 and 1.6.
        const float near[2] = {(q.p[2][0] + q.p[3][0]) / 2, (q.p[2][1] + q.p[3][1]) / 2};
        const float far[2] = {(q.p[0][0] + q.p[1][0]) / 2, (q.p[0][1] + q.p[1][1]) / 2};
        const double farDistance = distance(near, far);
        return std::make_unique<RadialPunctureHandle>(xy(near[0] + m_adOrigin[0], near[1] + m_adOrigin[1]),
                                                      distance(q.p[2], q.p[3]) / w, farDistance * farDistance,
                                                      8.0 * distance(q.p[0], q.p[1]) / w);
    }
    // The finer of the two axes sets the scale. A 400 x 300 m box on 800 x 500 pixels has 0.5 and
    // 0.6 metres per pixel, so m is 0.5 and the handle gets 1.5 m, or 2.5 m for a report.
    const double m = std::min((box.maxX - box.minX) / w, (box.maxY - box.minY) / h);
    return std::make_unique<ConstantPunctureHandle>((pixels.type == CMVBaseView::Report ? 5.0 : 3.0) * m);
}

void CMVLayerAppliedRegion::renderRegions(IMVBaseRenderer* renderer, float x0, float y0, float x1, float y1,
                                          const SPixels& pixels)
{
    // A renderer the tesselator refuses ends the whole frame, outlines included.
    if (!m_pTesselator->SetRenderer(renderer))
        return;
    m_pTesselator->SetTolerance(-1);
    const bool triangles = (m_uiDrawMask & ShowTriangles) != 0;
    if (triangles)
        renderer->SetFilled(false);
    // Back to absolute coordinates, with a metre to spare on each side so that the border of the
    // cut falls outside the rectangle asked for. With the origin at 500000, an x0 of -50 becomes
    // 499949.
    const SBoundingBox box(x0 - 1.0 + m_adOrigin[0], y0 - 1.0 + m_adOrigin[1], x1 + 1.0 + m_adOrigin[0],
                           y1 + 1.0 + m_adOrigin[1]);
    const std::unique_ptr<PunctureHandle> puncture = makePuncture(box, pixels);
    // This and m_bTiles must be set before the first pass, because renderKept and renderTiled
    // compare and lay out their slots by them.
    m_cut = cutKey(box, pixels);
    m_bTiles = pixels.type != CMVBaseView::RTP;
    const unsigned levels = m_pSource ? m_pSource->LevelCount() : 0;

    // Later passes paint over earlier ones: deferred, main and overlap fills, then the outlines in
    // the same order.
    if (m_uiDrawMask & DeferredFilled)
        renderFilledDeferred(renderer, box);
    if ((m_uiDrawMask & MainFilled) && levels >= 1)
        renderFilled(renderer, 0, box, puncture.get(), kMainFill);
    // The cap matches the three slots of m_levels and the two overlap colours. With two levels
    // only i = 1 runs, with none the loop is skipped.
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

    // Fill mode is the renderer's state, so it is put back for whatever is drawn next.
    if (triangles)
        renderer->SetFilled(true);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

std::vector<double> CMVLayerAppliedRegion::cutKey(const SBoundingBox& box, const SPixels& pixels) const
{
    // Everything the cut, its puncture and the vertices' floats depend on besides the tree.
    std::vector<double> key{box.minX, box.minY, box.maxX, box.maxY, m_adOrigin[0], m_adOrigin[1],
                            static_cast<double>(pixels.type), pixels.width, pixels.height};
    // The radial puncture is made from the corners, and two camera positions can share a bounding
    // box while their corners differ.
    if (pixels.type == CMVBaseView::RTP && pixels.view)
        for (const auto& corner : pixels.view->GetVisibleQuad().p)
            key.insert(key.end(), {corner[0], corner[1]});
    return key;
}

// Serves the deferred fills, whose whole box is one slot. The cut callback runs only when the slot
// is out of date, and the result reaches the screen through replay whether it is new or kept.
template <typename Cut>
void CMVLayerAppliedRegion::renderKept(IMVBaseRenderer* renderer, SDrawn& slot, const CompGeom::PMQT::Tree* tree,
                                       const float* colour, Cut cut)
{
    if (!m_bKeep)
    {
        Subregion subregion;
        cut(subregion);
        renderSubregion(renderer, subregion, colour);
        return;
    }
    // Any difference in tree, edit serial or cut key makes the slot stale; there is no partial
    // update here, unlike in renderTiled.
    if (slot.tree != tree || slot.edit != tree->editSerial() || slot.cut != m_cut)
    {
        Subregion subregion;
        cut(subregion);
        CDrawRecorder recorder(slot);
        // The tesselator must be pointed back at the real renderer before the recorder goes out of
        // scope, or the next pass would draw into a dead object.
        m_pTesselator->SetRenderer(&recorder);
        renderSubregion(&recorder, subregion, colour);
        m_pTesselator->SetRenderer(renderer);
        // Stamped even if the cut came out empty, so an empty result is kept as well and not
        // worked out again each frame.
        slot.tree = tree;
        slot.edit = tree->editSerial();
        slot.cut = m_cut;
    }
    replay(renderer, slot, colour);
}

void CMVLayerAppliedRegion::replay(IMVBaseRenderer* renderer, const SDrawn& drawn, const float* colour)
{
    renderer->SetColor(colour);
    replayCalls(renderer, drawn);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

// Sets no colour: the caller does so first, which lets renderTiled set it once for all its tiles.
void CMVLayerAppliedRegion::replayCalls(IMVBaseRenderer* renderer, const SDrawn& drawn)
{
    for (const SDrawn::SCall& c : drawn.calls)
    {
        // c.first counts floats, not vertices, so the pointer is moved to the call's start and
        // each draw begins at vertex 0.
        renderer->SetXYVertexPointer(drawn.vertices.data() + c.first);
        switch (c.kind)
        {
        case LineLoop:
            renderer->DrawLineLoop(0, c.count);
            break;
        case Triangles:
            renderer->DrawTriangles(0, c.count);
            break;
        case TriangleStrip:
            renderer->DrawTriangleStrip(0, c.count);
            break;
        default:
            renderer->DrawTriangleFan(0, c.count);
            break;
        }
    }
}

// The index must be below both the source's level count and the size of m_levels; renderRegions
// sees to that.
void CMVLayerAppliedRegion::renderFilled(IMVBaseRenderer* renderer, unsigned index, const SBoundingBox& box,
                                         const PunctureHandle* puncture, const float* colour)
{
    const CompGeom::PolygonSetOps::UnionCollector& level = m_pSource->Level(index);
    if (level.empty())
        return;
    if (m_bKeep)
    {
        renderTiled(renderer, m_levels[index], level, box, puncture, colour);
        return;
    }
    Subregion subregion;
    const bool okay = subregion.assign(&level, box, puncture);
    SV_ASSERT(okay);
    renderSubregion(renderer, subregion, colour);
}

// Tiles count row by row. With nx = 5, i0 = -2, j0 = 3 and a cell of 16, tile 7 is column 2, row
// 1, so its cell starts at (0, 64). Cells on the rim are clipped to the visible box, which stays
// the same for the life of a slot because it is in the cut key.
SBoundingBox CMVLayerAppliedRegion::tileBox(const STiled& slot, const SBoundingBox& box, std::size_t t)
{
    if (slot.cell == 0)
        return box;
    // Grid lines are whole multiples of a power of two: the same doubles from both sides.
    const std::size_t nx = static_cast<std::size_t>(slot.nx);
    const double x = static_cast<double>(slot.i0 + static_cast<long>(t % nx)) * slot.cell;
    const double y = static_cast<double>(slot.j0 + static_cast<long>(t / nx)) * slot.cell;
    return SBoundingBox(std::max(box.minX, x), std::max(box.minY, y), std::min(box.maxX, x + slot.cell),
                        std::min(box.maxY, y + slot.cell));
}

void CMVLayerAppliedRegion::cutTile(IMVBaseRenderer* renderer, STiled::STile& tile, const SBoundingBox& tileBox,
                                    const CompGeom::PolygonSetOps::UnionCollector& level,
                                    const PunctureHandle* puncture, const float* colour)
{
    // Marks the drawing as current, so later frames leave the tile alone until an edit comes near
    // it.
    tile.cut = true;
    ++m_uTilesCut;
    Subregion subregion;
    const bool okay = subregion.assign(&level, tileBox, puncture);
    SV_ASSERT(okay);
    // Made before the test for rings on purpose: its constructor clears the tile's former
    // triangles, also when the new cut is empty.
    CDrawRecorder recorder(tile.drawn);
    if (subregion.rings().empty())
        return;
    m_pTesselator->SetRenderer(&recorder);
    renderSubregion(&recorder, subregion, colour);
    m_pTesselator->SetRenderer(renderer);
}

void CMVLayerAppliedRegion::fillEmptyTiles(STiled& slot, const SBoundingBox& box)
{
    // Tiles no line meets are covered whole or not at all, and so are their neighbours of the same
    // kind: no line runs between them. One look at the tree per group of such tiles, from its
    // first tile in the scan, whose neighbour to the west has lines or lies off the grid, so that
    // the look ends soon. Tiles the edits reached come here uncut, so a group without one is as it was.
    const std::size_t count = slot.tiles.size();
    const std::size_t nx = static_cast<std::size_t>(slot.nx);
    // Tiles are marked when they are pushed, not when they are taken off the stack, so none enters
    // a group twice.
    std::vector<bool> seen(count, false);
    std::vector<std::size_t> group, todo;
    for (std::size_t first = 0; first < count; ++first)
    {
        if (seen[first] || !slot.tiles[first].empty)
            continue;
        group.clear();
        todo.assign(1, first);
        seen[first] = true;
        bool look = false;
        while (!todo.empty())
        {
            const std::size_t t = todo.back();
            todo.pop_back();
            group.push_back(t);
            // One uncut tile is enough to ask the tree again, and the answer then holds for the
            // whole group.
            look = look || !slot.tiles[t].cut;
            const int i = static_cast<int>(t % nx);
            const int j = static_cast<int>(t / nx);
            const int next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& n : next)
            {
                if (n[0] < 0 || n[1] < 0 || n[0] >= slot.nx || n[1] >= slot.ny)
                    continue;
                const std::size_t u = static_cast<std::size_t>(n[1]) * nx + static_cast<std::size_t>(n[0]);
                if (!seen[u] && slot.tiles[u].empty)
                {
                    seen[u] = true;
                    todo.push_back(u);
                }
            }
        }
        if (!look)
            continue;
        const SBoundingBox b = tileBox(slot, box, first);
        // The centre of the tile cannot lie on a line, as no line comes within the margin of an
        // empty tile.
        const bool covered = slot.tree->containsPoint(xy((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2),
                                                      CompGeom::Primitives::Right);
        for (std::size_t t : group)
        {
            STiled::STile& tile = slot.tiles[t];
            // A tile joined by new neighbours keeps its drawing if the answer is the same; only
            // changed or uncut tiles are rebuilt and counted.
            if (tile.cut && tile.covered == covered)
                continue;
            tile.cut = true;
            tile.covered = covered;
            ++m_uTilesCut;
            tile.drawn.vertices.clear();
            tile.drawn.calls.clear();
            if (!covered)
                continue;
            const SBoundingBox c = tileBox(slot, box, t);
            const float x0 = static_cast<float>(c.minX - m_adOrigin[0]);
            const float x1 = static_cast<float>(c.maxX - m_adOrigin[0]);
            const float y0 = static_cast<float>(c.minY - m_adOrigin[1]);
            const float y1 = static_cast<float>(c.maxY - m_adOrigin[1]);
            // The whole tile as a fan of two triangles, counterclockwise from the south-west
            // corner. Neighbours turn the same grid doubles into floats, so their shared corners
            // agree exactly.
            tile.drawn.vertices = {x0, y0, x1, y0, x1, y1, x0, y1};
            tile.drawn.calls.push_back({TriangleFan, 0, 4});
        }
    }
}

void CMVLayerAppliedRegion::renderTiled(IMVBaseRenderer* renderer, STiled& slot,
                                        const CompGeom::PolygonSetOps::UnionCollector& level, const SBoundingBox& box,
                                        const PunctureHandle* puncture, const float* colour)
{
    CompGeom::PMQT::Tree* tree = level.tree();
    // Asked for ahead of the first cut, so that the edits after it can be looked up in the next
    // frame.
    tree->keepLineEdits(kKeptLineEdits);
    // Another tree or cut key throws the whole slot away, as the grid and the clipping hang on the
    // box. A changed serial alone leads to the partial update below.
    const bool fresh = slot.tree != tree || slot.cut != m_cut;
    if (fresh)
    {
        slot = STiled();
        slot.tree = tree;
        slot.cut = m_cut;
        if (m_bTiles)
        {
            const double span = std::max(box.maxX - box.minX, box.maxY - box.minY);
            slot.cell = kMinCell;
            // A span of 1000 m goes from 16 through 32 to 64, the first cell of which sixteen
            // reach across. As the box need not start on a grid line, a side can have 17 tiles:
            // from -10 to 990 they run from column -1 to column 15.
            while (slot.cell * kTilesAcross < span)
                slot.cell *= 2;
            // Floor and not a plain cast, which would round -10 / 64 to 0 and lose the westernmost
            // column.
            slot.i0 = static_cast<long>(std::floor(box.minX / slot.cell));
            slot.j0 = static_cast<long>(std::floor(box.minY / slot.cell));
            slot.nx = std::max(1, static_cast<int>(std::ceil(box.maxX / slot.cell) - static_cast<double>(slot.i0)));
            slot.ny = std::max(1, static_cast<int>(std::ceil(box.maxY / slot.cell) - static_cast<double>(slot.j0)));
        }
        else
            slot.nx = slot.ny = 1; // the whole box: its cut changes with every move of the camera
        slot.tiles.resize(static_cast<std::size_t>(slot.nx) * slot.ny);
    }
    if (fresh || slot.edit != tree->editSerial())
    {
        // The coverage changed only inside the box of the lines that came or went, so tiles away
        // from it stay as they are, those without lines too.
        SBoundingBox edited(0.0, 0.0, 0.0, 0.0);
        // False for a new slot, and when the tree cannot tell what was edited since the stored
        // serial; every tile is then looked at again.
        const bool known = !fresh && tree->linesEditedSince(slot.edit, edited);
        edited = grown(edited, kTileMargin);
        for (std::size_t t = 0; t < slot.tiles.size(); ++t)
        {
            STiled::STile& tile = slot.tiles[t];
            const SBoundingBox b = tileBox(slot, box, t);
            // An uncut tile is never skipped, whatever the edits were.
            if (known && tile.cut && !meets(b, edited))
                continue;
            CAnyLine any;
            // The search reaches a little past the tile, so a line running along a shared border
            // counts for the tiles on both sides.
            tree->foreachLine(&any, CompGeom::PMQT::Region(grown(b, kTileMargin)), false);
            tile.empty = !any.found;
            // Tiles without lines are only marked here. Whether they are covered is settled after
            // the loop, since the grouping needs the empty flag of every tile to be up to date.
            if (tile.empty)
                tile.cut = false;
            else
                cutTile(renderer, tile, b, level, puncture, colour);
        }
        fillEmptyTiles(slot, box);
        slot.edit = tree->editSerial();
    }
    renderer->SetColor(colour);
    for (const STiled::STile& tile : slot.tiles)
        replayCalls(renderer, tile.drawn);
    renderer->CheckForErrors(__FILE__, __LINE__);
}

void CMVLayerAppliedRegion::renderFilledDeferred(IMVBaseRenderer* renderer, const SBoundingBox& box)
{
    // Without a level there is no comparer to cut the deferred trees with.
    if (!m_pSource || !m_pSource->Deferred() || m_pSource->LevelCount() == 0)
        return;
    const doubleComparer& comparer = m_pSource->Level(0).comparer();
    // Epochs move up the queue fix by fix, so what was kept follows its tree, not its place.
    std::vector<SDrawn> kept;
    for (const CompGeom::PMQT::Tree* tree : *m_pSource->Deferred())
    {
        if (tree->lineCount() == 0)
            continue;
        const auto old = std::find_if(m_deferred.begin(), m_deferred.end(),
                                      [tree](const SDrawn& d) { return d.tree == tree; });
        // The slot is moved over with its vertices, so an unchanged epoch costs no new cut. The
        // reference to kept.back() is used only until renderKept returns, before the vector can
        // grow again.
        kept.push_back(old != m_deferred.end() ? std::move(*old) : SDrawn());
        renderKept(renderer, kept.back(), tree, kDeferredFill,
                   [&](Subregion& subregion)
                   {
                       const bool okay = subregion.assignTree(comparer, tree, box, nullptr, false);
                       SV_ASSERT(okay);
                   });
    }
    // Slots of trees that left the queue, or have no lines now, are dropped with the old list.
    m_deferred = std::move(kept);
}

// The renderer passed in must be the one the tesselator currently draws to: the recorder while a
// slot is filled, otherwise the real one. All rings become contours of a single shape, and a
// contour the tesselator refuses is left out without ending the shape.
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
        // The subtraction is done in double. Around 5000000 floats are half a metre apart, so
        // casting first would visibly shift the points.
        for (const xy& p : ring->points())
            m_pTesselator->AddToContour(static_cast<float>(p.x - m_adOrigin[0]),
                                        static_cast<float>(p.y - m_adOrigin[1]));
        m_pTesselator->EndContour();
    }
    m_pTesselator->EndShape();
    renderer->CheckForErrors(__FILE__, __LINE__);
}

// Needs neither tesselator nor slot: the lines are drawn as the tree holds them, with no puncture
// applied.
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
    // Two floats make a vertex and two vertices a line, so 3 lines give 12 floats and a count of
    // 6.
    renderer->DrawLines(0, static_cast<int>(m_outline.size() / 2));
    renderer->CheckForErrors(__FILE__, __LINE__);
}
} // namespace MapView
