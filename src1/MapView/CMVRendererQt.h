// The map drawing interface on a QPainter, for pages and images. Plan views only: the projection
// must be a scale plus translation. Matrices are kept by pointer, not copied, so the caller's arrays
// must outlive the draw calls.
#pragma once

#include "MapView/IMVBaseRenderer.h"

#include <QBrush>
#include <QPen>

class QPainter;
class QPainterPath;
class QPointF;

namespace MapView
{
class CMVRendererQt : public IMVBaseRenderer
{
public:
    struct STarget
    {
        float x = 0, y = 0, width = 1, height = 1;
    };

    // The one painter renderer of the process, never destroyed.
    static CMVRendererQt* Instance();

    CMVRendererQt() = default;

    // Binds the painter (not owned) and its target rectangle; forgets the vertex array and both
    // matrices.
    void PrepareForUpdate(QPainter* painter, float width, float height, float x, float y);
    void PrepareForUpdate(QPainter* painter, const STarget& target);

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

    float GetLineWidth() const { return m_fLineWidth; }
    const QPen& GetPen() const { return m_pen; }
    // Vertex i of the current array in painter coordinates.
    QPointF ProjectPoint(int i);
    // One world point in painter coordinates, through the current matrices.
    QPointF ProjectXYZ(float x, float y, float z = 0.0f);
    QPainter* GetPainter() const { return m_pclPainter; }
    // Forgets the painter, the vertex array and both matrices.
    void Release();
    // Paints the path in the current colour: filled without pen, or its outline with the pen.
    void FillWithPainter(const QPainterPath& path, bool outline);

private:
    void requirePainter() const;
    void setMatrix(const float*& slot, const float* mat);
    void ownWorldFrom(const float* m);
    void updateCombined();
    void selectPenOrBrush(bool triangles);
    void drawLine(int a, int b);
    void drawTriangle(int a, int b, int c);

    bool m_bFilled = true;
    QPainter* m_pclPainter = nullptr; // not owned
    STarget m_target;
    float m_fLineWidth = 1;
    QPen m_pen;
    QBrush m_brush{Qt::SolidPattern};
    bool m_bXYZ = false;
    const float* m_pVertices = nullptr;
    const float* m_pWorld = nullptr;      // the caller's or m_afOwnWorld; null for identity
    const float* m_pProjection = nullptr; // the caller's; null for identity
    float m_afOwnWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_afCombined[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* m_pMatrix = nullptr; // the matrix in use; null for none
    bool m_bCombinedValid = false;
};
} // namespace MapView
