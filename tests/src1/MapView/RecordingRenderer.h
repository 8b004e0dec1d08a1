// A renderer stand-in for the layer and tesselator tests: keeps every draw call, with the
// triangles and lines it would draw (fans and strips taken apart) in the coordinates given.
#pragma once

#include "MapView/IMVBaseRenderer.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace MapTest
{
// Stands in for a real renderer by turning draw calls into plain records that a test can read
// back. The setters hold the current fill mode, colour, matrices and vertex pointer; a draw call
// logs its name and count, then hands vertex numbers to triangle() or segment(), which copy the
// coordinates and colour of that moment. The vertex pointer must be set before a draw, and its
// array must live until the draw returns. Matrices are stored but not applied to the recorded
// coordinates.
class CRecordingRenderer : public MapView::IMVBaseRenderer
{
public:
    struct STriangle
    {
        std::array<float, 6> v;
        std::array<float, 3> colour;
        bool filled;
        // Half the cross product of the two edges leaving the first corner; fabs makes the winding
        // irrelevant. Corners (0,0), (2,0), (0,2) give (2 * 2 - 0 * 0) / 2 = 2.
        double Area() const { return std::fabs((v[2] - v[0]) * (v[5] - v[1]) - (v[4] - v[0]) * (v[3] - v[1])) / 2; }
    };
    struct SLine
    {
        std::array<float, 4> v;
        std::array<float, 3> colour;
    };

    // Logged among the draw calls, so a test can check that the mode changed before a given draw.
    void SetFilled(bool f) override
    {
        filled = f;
        calls.push_back(f ? "SetFilled 1" : "SetFilled 0");
    }
    bool IsFilled() const override { return filled; }
    // Copies the 16 floats, so the caller's matrix may go away afterwards. An empty vector stands
    // for identity.
    void LoadWorldMatrix(const float* m) override { world.assign(m, m + 16); }
    void LoadWorldIdentity() override { world.clear(); }
    void LoadProjectionMatrix(const float* m) override { projection.assign(m, m + 16); }
    void LoadProjectionIdentity() override { projection.clear(); }
    void SetColor(const float* rgb) override { colour = {rgb[0], rgb[1], rgb[2]}; }
    bool SetLineWidth(float w) override { return w > 0; }
    void TranslateWorld(float, float) override {}
    void TranslateWorld(float, float, float) override {}
    void ZRotateWorld(float) override {}
    void SetXYVertexPointer(const float* v) override { vertices = v; }
    void SetXYZVertexPointer(const float* v) override { vertices = v; }
    // A count of 4 from 0 gives 0-1-2 and 0-2-3. Below 3 the call is logged but yields no
    // triangle.
    void DrawTriangleFan(int first, int count) override
    {
        calls.push_back("DrawTriangleFan " + std::to_string(count));
        for (int k = 2; k < count; ++k)
            triangle(first, first + k - 1, first + k);
    }
    // A count of 4 from 0 gives 0-1-2 and 1-2-3; the alternating winding is left as it comes.
    void DrawTriangleStrip(int first, int count) override
    {
        calls.push_back("DrawTriangleStrip " + std::to_string(count));
        for (int k = 2; k < count; ++k)
            triangle(first + k - 2, first + k - 1, first + k);
    }
    // Leftover vertices are dropped: 7 give two triangles.
    void DrawTriangles(int first, int count) override
    {
        calls.push_back("DrawTriangles " + std::to_string(count));
        for (int k = 0; k + 2 < count; k += 3)
            triangle(first + k, first + k + 1, first + k + 2);
    }
    void DrawTriangles(const uint8_t* idx, int count) override
    {
        calls.push_back("DrawTriangles[] " + std::to_string(count));
        for (int k = 0; k + 2 < count; k += 3)
            triangle(idx[k], idx[k + 1], idx[k + 2]);
    }
    void DrawLineLoop(int first, int count) override
    {
        calls.push_back("DrawLineLoop " + std::to_string(count));
        // The modulo joins the last vertex to the first: 4 vertices give 0-1, 1-2, 2-3, 3-0.
        for (int k = 0; k < count; ++k)
            segment(first + k, first + (k + 1) % count);
    }
    void DrawLineStrip(int first, int count) override
    {
        calls.push_back("DrawLineStrip " + std::to_string(count));
        for (int k = 1; k < count; ++k)
            segment(first + k - 1, first + k);
    }
    void DrawLines(int first, int count) override
    {
        calls.push_back("DrawLines " + std::to_string(count));
        for (int k = 0; k + 1 < count; k += 2)
            segment(first + k, first + k + 1);
    }
    bool CheckForErrors(const char*, int) override { return false; }

    // Overlapping triangles count twice, so a total above the expected area reveals double cover.
    double Area() const
    {
        double a = 0;
        for (const STriangle& t : triangles)
            a += t.Area();
        return a;
    }
    // Empties the records but keeps fill mode, colour, matrices and vertex pointer for the next
    // draws.
    void Clear()
    {
        calls.clear();
        triangles.clear();
        lines.clear();
    }

    bool filled = true;
    std::array<float, 3> colour{};
    std::vector<float> world;
    std::vector<float> projection;
    // Borrowed from the caller, not copied; null until a pointer setter runs.
    const float* vertices = nullptr;
    std::vector<std::string> calls;
    std::vector<STriangle> triangles;
    std::vector<SLine> lines;

private:
    void triangle(int a, int b, int c)
    {
        triangles.push_back({{vertices[2 * a], vertices[2 * a + 1], vertices[2 * b], vertices[2 * b + 1],
                              vertices[2 * c], vertices[2 * c + 1]},
                             colour,
                             filled});
    }
    void segment(int a, int b)
    {
        lines.push_back({{vertices[2 * a], vertices[2 * a + 1], vertices[2 * b], vertices[2 * b + 1]}, colour});
    }
};
} // namespace MapTest
