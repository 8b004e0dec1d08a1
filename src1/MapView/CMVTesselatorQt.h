// Fills shapes on the painter renderer without triangulating: every contour of a shape becomes a
// closed subpath of one path, filled odd-even, so contours inside others become holes whatever
// their winding.
#pragma once

#include "MapView/IMVBaseTesselator.h"

#include <memory>

class QPainterPath;

namespace MapView
{
class CMVRendererQt;

class CMVTesselatorQt : public IMVBaseTesselator
{
public:
    // Fill mode, no renderer; the caller owns it.
    static std::unique_ptr<CMVTesselatorQt> Create();

    CMVTesselatorQt(CMVRendererQt* renderer, bool outline);
    ~CMVTesselatorQt() override;

    // Only the painter renderer is kept; anything else leaves the tesselator without one.
    bool SetRenderer(IMVBaseRenderer* renderer) override;
    bool SetTolerance(float tolerance) override;
    bool BeginShape() override;
    void EndShape() override;
    void SetXYVertexPointer(const float* vertices) override { m_pfVertices = vertices; }
    void AddContour(int first, int count) override;
    void AddContour(const uint8_t* indices, int count) override;
    bool BeginContour() override;
    void AddToContour(float x, float y) override;
    void EndContour() override;

    bool ShapeOpen() const { return m_pclPath != nullptr; }

private:
    bool AcceptVertex(float x, float y);
    template <typename Index> void addIndexed(Index index, int count);

    CMVRendererQt* m_pclRenderer = nullptr; // not owned
    float m_fTolerance = -1.0f;
    bool m_deferredContour = false;
    bool m_bHavePrevious = false;
    float m_fPrevX = 0.0f;
    float m_fPrevY = 0.0f;
    bool m_bOutline = false;
    std::unique_ptr<QPainterPath> m_pclPath;
    const float* m_pfVertices = nullptr; // not owned
};
} // namespace MapView
