// The polygon tesselator on GLU's: odd winding, so holes and overlapping rings cut each other out.
// GLU keeps pointers to the vertices until the polygon ends, so they live in a pool of fixed blocks
// for the whole shape.
#pragma once

#include "MapView/IMVBaseTesselator.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

struct GLUtesselator;

namespace MapView
{
class CMVTesselatorGL : public IMVBaseTesselator
{
public:
    // No renderer, filled output, GLU tolerance 0.
    static std::unique_ptr<CMVTesselatorGL> Create();

    CMVTesselatorGL(IMVBaseRenderer* renderer, bool boundaryOnly, double tolerance);
    ~CMVTesselatorGL() override;
    CMVTesselatorGL(const CMVTesselatorGL&) = delete;
    CMVTesselatorGL& operator=(const CMVTesselatorGL&) = delete;

    bool SetRenderer(IMVBaseRenderer* renderer) override;
    bool SetTolerance(float tolerance) override;
    bool BeginShape() override;
    void EndShape() override;
    void SetXYVertexPointer(const float* vertices) override { m_pVertices = vertices; }
    void AddContour(int first, int count) override;
    void AddContour(const uint8_t* indices, int count) override;
    bool BeginContour() override;
    void AddToContour(float x, float y) override;
    void EndContour() override;

    IMVBaseRenderer* GetRenderer() const { return m_renderer; }
    float GetTolerance() const { return m_fTolerance; }

private:
    // GLU keeps pointers to the vertices it is given until the shape ends, so they live in blocks that
    // never move; the blocks stay from shape to shape, so a shape after the first allocates nothing.
    static constexpr int kBlockValues = 3 * 1024; // x, y, z
    using Block = std::array<double, kBlockValues>;

    bool acceptVertex(float x, float y);
    double* allocVertex(double x, double y, double z);
    void feedVertex(float x, float y);
    void resetOutput();
    void resetBuffers();

    static void onBegin(unsigned type, void* self);
    static void onVertex(void* vertex, void* self);
    static void onCombine(double coords[3], void* neighbours[4], float weights[4], void** out, void* self);
    static void onEnd(void* self);
    static void onError(unsigned error, void* self);

    IMVBaseRenderer* m_renderer = nullptr; // not owned
    float m_fTolerance = -1;
    bool m_deferredContour = false;
    bool m_bHaveLast = false;
    float m_afLast[2] = {0, 0};
    GLUtesselator* m_glTess = nullptr; // owned
    const float* m_pVertices = nullptr;
    std::vector<std::unique_ptr<Block>> m_pool;
    std::size_t m_uBlocksUsed = 0; // of the pool, by this shape
    int m_iUsed = 0; // values used in the last of them
    int m_iType = -1;
    std::vector<float> m_output;
};
} // namespace MapView
