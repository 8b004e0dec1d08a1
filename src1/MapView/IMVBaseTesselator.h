// Turns polygons with holes, given contour by contour, into triangles drawn through a renderer.
#pragma once

#include <cstdint>

namespace MapView
{
class IMVBaseRenderer;

class IMVBaseTesselator
{
public:
    virtual ~IMVBaseTesselator() = default;
    // False for null.
    virtual bool SetRenderer(IMVBaseRenderer* renderer) = 0;
    // Vertices within the tolerance of the previous one in both axes are dropped; <= 0 keeps all.
    virtual bool SetTolerance(float tolerance) = 0;
    virtual bool BeginShape() = 0;
    // The triangles are drawn now.
    virtual void EndShape() = 0;
    // Two floats per vertex, for the AddContour forms; kept by pointer.
    virtual void SetXYVertexPointer(const float* vertices) = 0;
    virtual void AddContour(int first, int count) = 0;
    virtual void AddContour(const uint8_t* indices, int count) = 0;
    // False when a contour is already open.
    virtual bool BeginContour() = 0;
    virtual void AddToContour(float x, float y) = 0;
    virtual void EndContour() = 0;
};
} // namespace MapView
