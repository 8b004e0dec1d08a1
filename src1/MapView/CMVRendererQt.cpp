/*
 * Paints map lines and triangles on a QPainter by doing in software what a GL pipeline would do.
 * PrepareForUpdate comes first, because the matrix, colour, vertex and draw calls assert that a
 * painter is bound. The setters only store pointers and clear the combined flag; the first
 * projected vertex after that rebuilds the matrix. A draw call picks pen or brush, sends each
 * vertex number through ProjectPoint and hands the resulting painter coordinates to Qt.
 */
#include "MapView/CMVRendererQt.h"

#include "Tools/SvAssert.h"

#include <QLineF>
#include <QPainter>
#include <QPointF>

#include <cmath>

namespace MapView
{
CMVRendererQt* CMVRendererQt::Instance()
{
    static CMVRendererQt* s_instance = new CMVRendererQt();
    return s_instance;
}

void CMVRendererQt::PrepareForUpdate(QPainter* painter, float width, float height, float x, float y)
{
    SV_ASSERT(painter != __null);
    SV_ASSERT(width >= 1.0f);
    SV_ASSERT(height >= 1.0f);
    m_pclPainter = painter;
    m_target = {x, y, width, height};
    m_fLineWidth = 1.0f;
    m_pVertices = nullptr;
    m_pWorld = nullptr;
    m_pProjection = nullptr;
    // m_pMatrix still points at the last matrix used; clearing the flag makes updateCombined
    // replace it before the next vertex is projected.
    m_bCombinedValid = false;
}

void CMVRendererQt::PrepareForUpdate(QPainter* painter, const STarget& target)
{
    PrepareForUpdate(painter, target.width, target.height, target.x, target.y);
}

void CMVRendererQt::Release()
{
    m_pclPainter = nullptr;
    m_pVertices = nullptr;
    m_pWorld = nullptr;
    m_pProjection = nullptr;
    m_bCombinedValid = false;
}

void CMVRendererQt::requirePainter() const
{
    SV_ASSERT(m_pclPainter != __null);
}

// The caller's matrix, or identity for null; the combined one is rebuilt on the next draw.
void CMVRendererQt::setMatrix(const float*& slot, const float* mat)
{
    slot = mat;
    m_bCombinedValid = false;
}

void CMVRendererQt::LoadWorldMatrix(const float* mat)
{
    requirePainter();
    SV_ASSERT(mat != __null);
    // Matrices are column-major, so these four elements are the bottom row. With 0 0 0 1 there,
    // the world matrix leaves w at 1.
    SV_ASSERT(mat[ 3]==0.0f);
    SV_ASSERT(mat[ 7]==0.0f);
    SV_ASSERT(mat[11]==0.0f);
    SV_ASSERT(mat[15]==1.0f);
    setMatrix(m_pWorld, mat);
}

void CMVRendererQt::LoadWorldIdentity()
{
    requirePainter();
    setMatrix(m_pWorld, nullptr);
}

void CMVRendererQt::LoadProjectionMatrix(const float* mat)
{
    requirePainter();
    SV_ASSERT(mat != __null);
    // These are the elements that updateCombined leaves out of its product, so a nonzero one would
    // be lost there. Elements 11 and 15 are not checked; both go into w.
    SV_ASSERT(mat[ 1]==0.0f);
    SV_ASSERT(mat[ 2]==0.0f);
    SV_ASSERT(mat[ 3]==0.0f);
    SV_ASSERT(mat[ 4]==0.0f);
    SV_ASSERT(mat[ 6]==0.0f);
    SV_ASSERT(mat[ 7]==0.0f);
    SV_ASSERT(mat[ 8]==0.0f);
    SV_ASSERT(mat[ 9]==0.0f);
    setMatrix(m_pProjection, mat);
}

void CMVRendererQt::LoadProjectionIdentity()
{
    requirePainter();
    setMatrix(m_pProjection, nullptr);
}

void CMVRendererQt::SetColor(const float* clr)
{
    requirePainter();
    SV_ASSERT(clr != __null);
    // Pen and brush get the same opaque colour, so switching between filled and outlined drawing
    // needs no second call. Only three floats are read.
    const QColor c = QColor::fromRgbF(clr[0], clr[1], clr[2], 1.0f);
    m_pen.setColor(c);
    m_brush.setColor(c);
}

bool CMVRendererQt::SetLineWidth(float width)
{
    requirePainter();
    // Zero and negative widths are refused and the old width stays. Qt would take a pen of width 0
    // as a cosmetic one-pixel line.
    if (width <= 0)
        return false;
    m_fLineWidth = width;
    m_pen.setWidthF(width);
    return true;
}

// The own matrix becomes the caller's world matrix (made affine) or identity, unless it is in use.
void CMVRendererQt::ownWorldFrom(const float* m)
{
    // Already on the own matrix: keeping it lets successive moves and rotations accumulate.
    if (m == m_afOwnWorld)
        return;
    // Without a source this writes the identity: i % 5 is 0 at 0, 5, 10 and 15, the diagonal.
    for (int i = 0; i < 16; ++i)
        m_afOwnWorld[i] = m ? m[i] : (i % 5 == 0 ? 1.0f : 0.0f);
    m_afOwnWorld[3] = m_afOwnWorld[7] = m_afOwnWorld[11] = 0.0f;
    m_afOwnWorld[15] = 1.0f;
    m_pWorld = m_afOwnWorld;
}

void CMVRendererQt::TranslateWorld(float x, float y)
{
    TranslateWorld(x, y, 0);
}

void CMVRendererQt::TranslateWorld(float x, float y, float z)
{
    requirePainter();
    ownWorldFrom(m_pWorld);
    // The offset is applied along the already rotated and scaled axes. After ZRotateWorld(90) the
    // first column is about (0, 1, 0), so TranslateWorld(10, 0) adds 10 to element 13, the y
    // translation.
    for (int r = 0; r < 3; ++r)
        m_afOwnWorld[12 + r] += x * m_afOwnWorld[r] + y * m_afOwnWorld[4 + r] + z * m_afOwnWorld[8 + r];
    m_bCombinedValid = false;
}

void CMVRendererQt::ZRotateWorld(float degrees)
{
    requirePainter();
    ownWorldFrom(m_pWorld);
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Mixes the first two columns and leaves the translation column alone, so the turn is about
    // the current world origin, from x towards y for positive angles. Both old values are read
    // before either is overwritten.
    for (int r = 0; r < 4; ++r)
    {
        const float c0 = m_afOwnWorld[r];
        const float c1 = m_afOwnWorld[4 + r];
        m_afOwnWorld[r] = c * c0 + s * c1;
        m_afOwnWorld[4 + r] = -s * c0 + c * c1;
    }
    m_bCombinedValid = false;
}

void CMVRendererQt::SetXYVertexPointer(const float* vertices)
{
    requirePainter();
    m_pVertices = vertices;
    m_bXYZ = false;
}

void CMVRendererQt::SetXYZVertexPointer(const float* vertices)
{
    requirePainter();
    m_pVertices = vertices;
    m_bXYZ = true;
}

bool CMVRendererQt::CheckForErrors(const char* /*file*/, int /*line*/)
{
    requirePainter();
    return false;
}

// With only one matrix loaded, that array is used in place, so later changes to its contents show
// at once. With two, the product stays as computed until a load, move or rotation clears the flag.
void CMVRendererQt::updateCombined()
{
    if (m_bCombinedValid)
        return;
    m_bCombinedValid = true;
    if (m_pWorld && m_pProjection)
    {
        // The projection holds scale and translation only.
        const float* p = m_pProjection;
        const float* w = m_pWorld;
        for (int c = 0; c < 4; ++c)
        {
            const float* col = w + 4 * c;
            m_afCombined[4 * c + 0] = p[0] * col[0] + p[12] * col[3];
            m_afCombined[4 * c + 1] = p[5] * col[1] + p[13] * col[3];
            m_afCombined[4 * c + 2] = p[10] * col[2] + p[14] * col[3];
            m_afCombined[4 * c + 3] = p[11] * col[2] + p[15] * col[3];
        }
        m_pMatrix = m_afCombined;
    }
    else
        m_pMatrix = m_pWorld ? m_pWorld : m_pProjection;
}

QPointF CMVRendererQt::ProjectPoint(int i)
{
    SV_ASSERT(m_pVertices != __null);
    // The stride is 3 or 2 floats: vertex 4 starts at float 12 or at float 8. The array's length
    // is not known here, so the caller must keep i inside it.
    const float* v = m_pVertices + (m_bXYZ ? 3 : 2) * i;
    return ProjectXYZ(v[0], v[1], m_bXYZ ? v[2] : 0.0f);
}

QPointF CMVRendererQt::ProjectXYZ(float x, float y, float z)
{
    updateCombined();
    const float* m = m_pMatrix;
    // With neither matrix loaded, coordinates are taken as painter units and the target rectangle
    // is not applied.
    if (!m)
        return {x, y};
    const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    // Avoids the division by zero; the point comes back untransformed.
    if (w == 0.0f)
        return {x, y};
    const float nx = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
    const float ny = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
    // Maps -1..1 to the target rectangle and flips y, which grows downwards in the painter. For a
    // target at (10, 20) sized 200 x 100, (0.5, 0.5) becomes (160, 45).
    return {m_target.x + (nx + 1.0f) * 0.5f * m_target.width, m_target.y + (1.0f - ny) * 0.5f * m_target.height};
}

// The path goes to the painter without projection, so it must already be in painter coordinates,
// for example built from ProjectPoint results.
void CMVRendererQt::FillWithPainter(const QPainterPath& path, bool outline)
{
    requirePainter();
    const bool filled = m_bFilled;
    // Borrows the fill flag so that selectPenOrBrush makes the choice, then restores it for later
    // triangle calls.
    m_bFilled = !outline;
    selectPenOrBrush(true);
    m_bFilled = filled;
    m_pclPainter->drawPath(path);
}

// Lines use the pen whatever the fill flag says; only triangles follow it. Filled shapes get no
// pen, which would widen them by half the line width.
void CMVRendererQt::selectPenOrBrush(bool triangles)
{
    if (triangles && m_bFilled)
    {
        m_pclPainter->setPen(Qt::NoPen);
        m_pclPainter->setBrush(m_brush);
    }
    else
    {
        m_pclPainter->setPen(m_pen);
        m_pclPainter->setBrush(Qt::NoBrush);
    }
}

void CMVRendererQt::drawLine(int a, int b)
{
    const QLineF l(ProjectPoint(a), ProjectPoint(b));
    m_pclPainter->drawLines(&l, 1);
}

void CMVRendererQt::drawTriangle(int a, int b, int c)
{
    const QPointF t[3] = {ProjectPoint(a), ProjectPoint(b), ProjectPoint(c)};
    m_pclPainter->drawPolygon(t, 3, Qt::OddEvenFill);
}

void CMVRendererQt::DrawLines(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    if (count < 2)
        return;
    selectPenOrBrush(false);
    for (int k = 0; k + 1 < count; k += 2)
        drawLine(start + k, start + k + 1);
}

void CMVRendererQt::DrawLineStrip(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    SV_ASSERT(count>=2);
    selectPenOrBrush(false);
    for (int k = 1; k < count; ++k)
        drawLine(start + k - 1, start + k);
}

void CMVRendererQt::DrawLineLoop(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    SV_ASSERT(count>=2);
    selectPenOrBrush(false);
    for (int k = 1; k < count; ++k)
        drawLine(start + k - 1, start + k);
    if (count > 2)
        drawLine(start + count - 1, start);
}

void CMVRendererQt::DrawTriangles(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    SV_ASSERT(count>=3);
    selectPenOrBrush(true);
    // An incomplete last group is dropped: 7 vertices give two triangles.
    for (int k = 0; k + 2 < count; k += 3)
        drawTriangle(start + k, start + k + 1, start + k + 2);
}

void CMVRendererQt::DrawTriangles(const uint8_t* indices, int count)
{
    requirePainter();
    SV_ASSERT(indices!=__null);
    SV_ASSERT(count>=3);
    selectPenOrBrush(true);
    // The indices count from the start of the vertex array and, being bytes, reach only vertices 0
    // to 255.
    for (int k = 0; k + 2 < count; k += 3)
        drawTriangle(indices[k], indices[k + 1], indices[k + 2]);
}

void CMVRendererQt::DrawTriangleStrip(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    SV_ASSERT(count>=3);
    selectPenOrBrush(true);
    // Each vertex from the third on forms a triangle with the two before it: 5 vertices give
    // 0-1-2, 1-2-3 and 2-3-4. Winding alternates, which does not matter to a polygon fill.
    for (int k = 2; k < count; ++k)
        drawTriangle(start + k - 2, start + k - 1, start + k);
}

void CMVRendererQt::DrawTriangleFan(int start, int count)
{
    requirePainter();
    SV_ASSERT(start>=0);
    SV_ASSERT(count>=3);
    selectPenOrBrush(true);
    // All triangles share the first vertex: 5 vertices from 10 give 10-11-12, 10-12-13 and
    // 10-13-14.
    for (int k = 2; k < count; ++k)
        drawTriangle(start, start + k - 1, start + k);
}
} // namespace MapView
