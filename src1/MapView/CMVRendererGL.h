// The map's OpenGL ES 2.0 renderer: one shader program that transforms by projection x world and
// paints one uniform colour. There is one GL context in the process, so the program, the handles
// and the matrices are module state; the object only keeps the filled flag.
#pragma once

#include "MapView/IMVBaseRenderer.h"

#include <cstdint>
#include <vector>

namespace MapView
{
struct Shader
{
    static int positionHandle;
    static int colorHandle;
    static int matrixHandle;
    static int program;
    static int vertexShader;
    static int fragmentShader;
    static const char* const vertexSource;
    static const char* const fragmentSource;
    static bool compileShaders();
};

class CMVRendererGL : public IMVBaseRenderer
{
public:
    // The one renderer of the process, never destroyed.
    static CMVRendererGL* Instance();

    // With the EGL surface current: compiles the program when none is valid and loads identities.
    bool Initialize();
    // Drops the program; the next Initialize compiles again.
    void Release();
    void Clear(const float* rgb);
    void Finish();
    void Flush();

    void SetFilled(bool filled) override { m_bFilled = filled; }
    bool IsFilled() const override { return m_bFilled; }
    void LoadWorldMatrix(const float* m) override;
    void LoadWorldIdentity() override;
    void LoadProjectionMatrix(const float* m) override;
    void LoadProjectionIdentity() override;
    void SetColor(const float* rgb) override;
    bool SetLineWidth(float width) override;
    void TranslateWorld(float x, float y) override;
    void TranslateWorld(float x, float y, float z) override;
    void ZRotateWorld(float degrees) override;
    void SetXYVertexPointer(const float* vertices) override;
    void SetXYZVertexPointer(const float* vertices) override;
    void DrawTriangleFan(int first, int count) override;
    void DrawTriangleStrip(int first, int count) override;
    void DrawTriangles(int first, int count) override;
    void DrawTriangles(const uint8_t* indices, int count) override;
    void DrawLineLoop(int first, int count) override;
    void DrawLineStrip(int first, int count) override;
    void DrawLines(int first, int count) override;
    bool CheckForErrors(const char* file, int line) override;

    // The edges that unfilled triangle calls draw, as pairs of vertex numbers.
    enum class EPrimitive
    {
        Fan,
        Strip,
        Triangles
    };
    static std::vector<uint32_t> EdgeIndices(EPrimitive primitive, int first, int count);
    static std::vector<uint32_t> EdgeIndices(const uint8_t* indices, int count);
    // The combined matrix loaded into the shader.
    static const float* CombinedMatrix();
    static bool IsShaderValid();

private:
    CMVRendererGL() = default;
    void drawEdges(const std::vector<uint32_t>& edges);

    bool m_bFilled = true;
};
} // namespace MapView
