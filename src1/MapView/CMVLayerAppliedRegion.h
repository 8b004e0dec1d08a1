// The applied coverage of the running job, the first layer of the map. It cuts the visible part out
// of the store's unions and fills it through the tesselator, or outlines it. Vertices go to the
// renderer relative to the map origin, so floats keep centimetres.
// Cutting and tesselating is most of a frame's work, so with the GL tesselator every filled pass
// keeps the triangles it drew and draws them again while its tree is unchanged (the tree's edit
// serial) and the cut is the same (the visible box, the view's scale and the origin). The levels,
// which change a little with every fix, are cut in tiles of a fixed grid, and a tile again only
// when lines came or went near it (the tree keeps the boxes of its last line edits), so a frame
// after a fix costs about the tiles the fix touched. Points on a tile's border are never merged and
// are worked out the same from both sides, so tiles fill up to each other without a seam, and a
// tile kept is the tile a fresh cut makes. The driving view's cut moves with the vehicle: it keeps
// one tile, the whole visible box.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace CompGeom::PMQT
{
class Tree;
}
namespace CompGeom::PolygonSetOps
{
class PunctureHandle;
class Subregion;
class UnionCollector;
}
namespace CompGeom::Primitives
{
struct SBoundingBox;
}

namespace MapView
{
class IMVAppliedSource;
class IMVBaseTesselator;

class CMVLayerAppliedRegion : public CMVBaseLayer
{
public:
    // Passes of the draw mask.
    enum EDrawBits : unsigned
    {
        DeferredOutline = 0x01,
        DeferredFilled = 0x02,
        MainOutline = 0x04,
        MainFilled = 0x08,
        OverlapOutline = 0x10,
        OverlapFilled = 0x20,
        ShowTriangles = 0x40,
        DefaultMask = 0x2A
    };

    static uint32_t LayerId();

    CMVLayerAppliedRegion(unsigned drawMask, uint32_t layerId);
    ~CMVLayerAppliedRegion() override;

    // Not owned; null draws nothing.
    void SetAppliedSource(const IMVAppliedSource* source) { m_pSource = source; }
    const IMVAppliedSource* GetAppliedSource() const { return m_pSource; }
    void SetDrawMask(unsigned mask);
    // The GL tesselator by default; painter output fills through its own.
    void SetTesselator(std::unique_ptr<IMVBaseTesselator> tesselator);
    unsigned GetDrawMask() const { return m_uiDrawMask; }
    double GetOriginX() const { return m_adOrigin[0]; }
    double GetOriginY() const { return m_adOrigin[1]; }
    // Tiles of the levels cut since the layer was made: a frame after a small change cuts few.
    std::size_t TilesCut() const { return m_uTilesCut; }

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // For pages: the source rectangle (metres relative to the origin) centred and scaled so that
    // its longer side spans a destination of dw x dh; the caller has loaded the projection.
    void Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh);
    void RenderWholeRegion(IMVBaseRenderer* renderer, int dw, int dh);
    // Both drop what the filled passes kept.
    void Reset() override;
    void ClearJobData() override { Reset(); }
    void SetOrigin(double x, double y) override;

private:
    // How finely the cut follows the coverage: from the metres per pixel of what is drawn.
    struct SPixels
    {
        int type;
        float width;
        float height;
        const CMVBaseView* view;
    };

    // The triangles of one filled pass and what they were made from.
    struct SDrawn
    {
        struct SCall
        {
            int kind; // the renderer's draw call, see CDrawRecorder
            std::size_t first; // floats into vertices
            int count; // vertices
        };
        const CompGeom::PMQT::Tree* tree = nullptr;
        uint64_t edit = 0;
        std::vector<double> cut;
        std::vector<float> vertices;
        std::vector<SCall> calls;
    };
    class CDrawRecorder;

    // A filled level cut tile by tile; a tile is what the grid cell holds of the visible box.
    struct STiled
    {
        struct STile
        {
            bool cut = false; // drawn holds its cut
            bool empty = false; // no line meets it
            bool covered = false; // when empty
            SDrawn drawn;
        };
        CompGeom::PMQT::Tree* tree = nullptr;
        uint64_t edit = 0;
        std::vector<double> cut;
        double cell = 0; // 0: one tile, the whole box
        long i0 = 0, j0 = 0;
        int nx = 0, ny = 0;
        std::vector<STile> tiles; // row by row from the south-west
    };

    void renderRegions(IMVBaseRenderer* renderer, float x0, float y0, float x1, float y1, const SPixels& pixels);
    std::vector<double> cutKey(const CompGeom::Primitives::SBoundingBox& box, const SPixels& pixels) const;
    // Cuts and tesselates through cut and draws the result, or draws what the slot kept from the same
    // cut of the same tree state.
    template <typename Cut>
    void renderKept(IMVBaseRenderer* renderer, SDrawn& slot, const CompGeom::PMQT::Tree* tree, const float* colour,
                    Cut cut);
    static void replay(IMVBaseRenderer* renderer, const SDrawn& drawn, const float* colour);
    static void replayCalls(IMVBaseRenderer* renderer, const SDrawn& drawn);
    std::unique_ptr<CompGeom::PolygonSetOps::PunctureHandle>
    makePuncture(const CompGeom::Primitives::SBoundingBox& box, const SPixels& pixels) const;
    void renderFilled(IMVBaseRenderer* renderer, unsigned index, const CompGeom::Primitives::SBoundingBox& box,
                      const CompGeom::PolygonSetOps::PunctureHandle* puncture, const float* colour);
    void renderTiled(IMVBaseRenderer* renderer, STiled& slot, const CompGeom::PolygonSetOps::UnionCollector& level,
                     const CompGeom::Primitives::SBoundingBox& box,
                     const CompGeom::PolygonSetOps::PunctureHandle* puncture, const float* colour);
    void cutTile(IMVBaseRenderer* renderer, STiled::STile& tile, const CompGeom::Primitives::SBoundingBox& tileBox,
                 const CompGeom::PolygonSetOps::UnionCollector& level,
                 const CompGeom::PolygonSetOps::PunctureHandle* puncture, const float* colour);
    void fillEmptyTiles(STiled& slot, const CompGeom::Primitives::SBoundingBox& box);
    static CompGeom::Primitives::SBoundingBox tileBox(const STiled& slot, const CompGeom::Primitives::SBoundingBox& box,
                                                      std::size_t t);
    void renderFilledDeferred(IMVBaseRenderer* renderer, const CompGeom::Primitives::SBoundingBox& box);
    void renderSubregion(IMVBaseRenderer* renderer, const CompGeom::PolygonSetOps::Subregion& subregion,
                         const float* colour);
    void renderOutline(IMVBaseRenderer* renderer, const CompGeom::PMQT::Tree* tree,
                       const CompGeom::Primitives::SBoundingBox& box, const float* colour);

    unsigned m_uiDrawMask;
    std::unique_ptr<IMVBaseTesselator> m_pTesselator;
    // Only the GL tesselator draws through the renderer it is given, so only its output is kept.
    bool m_bKeep = true;
    bool m_bTiles = true; // this frame's cut is in tiles
    std::vector<double> m_cut; // this frame's
    STiled m_levels[3];
    std::vector<SDrawn> m_deferred; // one per epoch, front to back
    std::vector<float> m_outline;
    std::size_t m_uTilesCut = 0;
    double m_adOrigin[2] = {0, 0};
    float m_afPageWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const IMVAppliedSource* m_pSource = nullptr; // not owned
};
} // namespace MapView
