// The drawing interface of every map layer: matrices as 16 column-major floats, colours as three
// floats (always opaque), client-side vertex arrays of two or three floats per vertex. The caller
// keeps a vertex array alive and unchanged until its last draw call.
#pragma once

#include <cstdint>

namespace MapView
{
class IMVBaseRenderer
{
public:
    virtual ~IMVBaseRenderer() = default;
    // Triangles filled (true) or drawn as their edges.
    virtual void SetFilled(bool filled) = 0;
    virtual bool IsFilled() const = 0;
    virtual void LoadWorldMatrix(const float* m) = 0;
    virtual void LoadWorldIdentity() = 0;
    virtual void LoadProjectionMatrix(const float* m) = 0;
    virtual void LoadProjectionIdentity() = 0;
    virtual void SetColor(const float* rgb) = 0;
    // False when the width cannot be drawn; layers then draw wide lines as triangles.
    virtual bool SetLineWidth(float width) = 0;
    virtual void TranslateWorld(float x, float y) = 0;
    virtual void TranslateWorld(float x, float y, float z) = 0;
    // Counter-clockwise about z.
    virtual void ZRotateWorld(float degrees) = 0;
    virtual void SetXYVertexPointer(const float* vertices) = 0;
    virtual void SetXYZVertexPointer(const float* vertices) = 0;
    virtual void DrawTriangleFan(int first, int count) = 0;
    virtual void DrawTriangleStrip(int first, int count) = 0;
    virtual void DrawTriangles(int first, int count) = 0;
    virtual void DrawTriangles(const uint8_t* indices, int count) = 0;
    virtual void DrawLineLoop(int first, int count) = 0;
    virtual void DrawLineStrip(int first, int count) = 0;
    virtual void DrawLines(int first, int count) = 0;
    // Reports a pending drawing error with the caller's file and line; the result carries nothing.
    virtual bool CheckForErrors(const char* file, int line) = 0;
};
} // namespace MapView
