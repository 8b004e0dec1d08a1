/*
 * Turns polygon contours into draw calls by running them through GLU. BeginShape hands GLU this
 * object, the contours feed it vertices, and EndShape makes GLU finish the polygon through static
 * callbacks, which collect one primitive at a time and draw it with the renderer. Contours come
 * whole from the array given to SetXYVertexPointer or point by point between BeginContour and
 * EndContour. A renderer must be set before BeginShape.
 */
#include "MapView/CMVTesselatorGL.h"

#include "MapView/IMVBaseRenderer.h"
#include "Tools/SvAssert.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>

namespace MapView
{
namespace
{
// GLU takes every callback as a function without arguments; it calls it with the ones its kind needs.
template <typename F> _GLUfuncptr callback(F f)
{
    return reinterpret_cast<_GLUfuncptr>(f);
}
} // namespace

std::unique_ptr<CMVTesselatorGL> CMVTesselatorGL::Create()
{
    return std::make_unique<CMVTesselatorGL>(nullptr, false, 0.0);
}

// The tolerance here goes to GLU's own property. m_fTolerance, which filters vertices before GLU
// sees them, stays at -1 and so off until SetTolerance.
CMVTesselatorGL::CMVTesselatorGL(IMVBaseRenderer* renderer, bool boundaryOnly, double tolerance)
    : m_renderer(renderer), m_glTess(gluNewTess())
{
    if (m_glTess == __null)
    {
        std::printf("%s:%d: Failed to create GLU Tesselator.\n", __FILE__, __LINE__);
        std::fflush(stdout);
    }
    SV_ASSERT(m_glTess != __null);
    // The _DATA kinds pass on the pointer given to gluTessBeginPolygon, which is how the static
    // functions reach their object.
    gluTessCallback(m_glTess, GLU_TESS_BEGIN_DATA, callback(&CMVTesselatorGL::onBegin));
    gluTessCallback(m_glTess, GLU_TESS_VERTEX_DATA, callback(&CMVTesselatorGL::onVertex));
    gluTessCallback(m_glTess, GLU_TESS_COMBINE_DATA, callback(&CMVTesselatorGL::onCombine));
    gluTessCallback(m_glTess, GLU_TESS_END_DATA, callback(&CMVTesselatorGL::onEnd));
    gluTessCallback(m_glTess, GLU_TESS_ERROR_DATA, callback(&CMVTesselatorGL::onError));
    gluTessProperty(m_glTess, GLU_TESS_BOUNDARY_ONLY, boundaryOnly ? 1.0 : 0.0);
    gluTessProperty(m_glTess, GLU_TESS_TOLERANCE, static_cast<float>(tolerance));
    gluTessProperty(m_glTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

CMVTesselatorGL::~CMVTesselatorGL()
{
    resetBuffers();
    gluDeleteTess(m_glTess);
}

bool CMVTesselatorGL::SetRenderer(IMVBaseRenderer* renderer)
{
    m_renderer = renderer;
    return renderer != nullptr;
}

bool CMVTesselatorGL::SetTolerance(float tolerance)
{
    m_fTolerance = tolerance;
    return true;
}

bool CMVTesselatorGL::BeginShape()
{
    SV_ASSERT(m_glTess != __null);
    SV_ASSERT(m_renderer != __null);
    resetBuffers();
    gluTessBeginPolygon(m_glTess, this);
    return true;
}

void CMVTesselatorGL::EndShape()
{
    // GLU calls back from inside this call and still reads the pool vertices, so the buffers must
    // not be reset until it returns.
    gluTessEndPolygon(m_glTess);
    resetBuffers();
}

bool CMVTesselatorGL::BeginContour()
{
    if (m_deferredContour)
        return false;
    gluTessBeginContour(m_glTess);
    m_deferredContour = true;
    // Otherwise the first point could be dropped for lying near the last one of the previous
    // contour.
    m_bHaveLast = false;
    return true;
}

void CMVTesselatorGL::AddToContour(float x, float y)
{
    SV_ASSERT(m_deferredContour);
    feedVertex(x, y);
}

void CMVTesselatorGL::EndContour()
{
    SV_ASSERT(m_deferredContour);
    gluTessEndContour(m_glTess);
    m_deferredContour = false;
}

// Reads x, y pairs from the vertex array: first 4 and count 3 take floats 8 to 13. Fewer than
// three points enclose no area and are skipped.
void CMVTesselatorGL::AddContour(int first, int count)
{
    if (count < 3)
        return;
    SV_ASSERT(m_pVertices != __null);
    m_bHaveLast = false;
    gluTessBeginContour(m_glTess);
    for (int i = 0; i < count; ++i)
        feedVertex(m_pVertices[2 * (first + i)], m_pVertices[2 * (first + i) + 1]);
    gluTessEndContour(m_glTess);
}

void CMVTesselatorGL::AddContour(const uint8_t* indices, int count)
{
    if (count < 3)
        return;
    SV_ASSERT(m_pVertices != __null);
    SV_ASSERT(indices != __null);
    m_bHaveLast = false;
    gluTessBeginContour(m_glTess);
    for (int i = 0; i < count; ++i)
        feedVertex(m_pVertices[2 * indices[i]], m_pVertices[2 * indices[i] + 1]);
    gluTessEndContour(m_glTess);
}

// Compares with the last kept vertex, not the last offered, so small steps add up: with tolerance
// 0.5 and y fixed, x values 0, 0.3, 0.6 keep 0 and 0.6. A vertex is dropped only when both axes
// are within the tolerance.
bool CMVTesselatorGL::acceptVertex(float x, float y)
{
    if (m_fTolerance <= 0)
        return true;
    if (m_bHaveLast && std::fabs(m_afLast[0] - x) <= m_fTolerance && std::fabs(m_afLast[1] - y) <= m_fTolerance)
        return false;
    m_bHaveLast = true;
    m_afLast[0] = x;
    m_afLast[1] = y;
    return true;
}

double* CMVTesselatorGL::allocVertex(double x, double y, double z)
{
    // A block holds 1024 vertices; the 1025th opens the next block, which is reused if an earlier
    // shape left one in the pool.
    if (m_uBlocksUsed == 0 || m_iUsed + 3 > kBlockValues)
    {
        if (m_uBlocksUsed == m_pool.size())
            m_pool.push_back(std::make_unique<Block>());
        ++m_uBlocksUsed;
        m_iUsed = 0;
    }
    double* v = m_pool[m_uBlocksUsed - 1]->data() + m_iUsed;
    m_iUsed += 3;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    return v;
}

void CMVTesselatorGL::feedVertex(float x, float y)
{
    if (!acceptVertex(x, y))
        return;
    double* v = allocVertex(x, y, 0);
    // The same pointer serves as the coordinates and as the data GLU passes to onVertex.
    gluTessVertex(m_glTess, v, v);
}

void CMVTesselatorGL::resetOutput()
{
    m_iType = -1;
    m_output.clear();
}

void CMVTesselatorGL::resetBuffers()
{
    resetOutput();
    m_uBlocksUsed = 0;
    m_iUsed = 0;
}

void CMVTesselatorGL::onBegin(unsigned type, void* self)
{
    auto* t = static_cast<CMVTesselatorGL*>(self);
    t->m_iType = static_cast<int>(type);
    t->m_output.clear();
}

void CMVTesselatorGL::onVertex(void* vertex, void* self)
{
    auto* t = static_cast<CMVTesselatorGL*>(self);
    const double* v = static_cast<const double*>(vertex);
    t->m_output.push_back(static_cast<float>(v[0]));
    t->m_output.push_back(static_cast<float>(v[1]));
}

// GLU asks for a new vertex where edges cross. It must last as long as the fed ones, hence the
// pool; the weights are ignored because a vertex carries nothing but its position.
void CMVTesselatorGL::onCombine(double coords[3], void* /*neighbours*/[4], float /*weights*/[4], void** out,
                                void* self)
{
    *out = static_cast<CMVTesselatorGL*>(self)->allocVertex(coords[0], coords[1], coords[2]);
}

void CMVTesselatorGL::onEnd(void* self)
{
    auto* t = static_cast<CMVTesselatorGL*>(self);
    const int n = static_cast<int>(t->m_output.size() / 2);
    IMVBaseRenderer* r = t->m_renderer;
    // The pointer is good only until the next primitive clears and refills m_output.
    r->SetXYVertexPointer(t->m_output.data());
    switch (t->m_iType)
    {
    case GL_LINE_LOOP:
        if (n >= 2)
            r->DrawLineLoop(0, n);
        break;
    case GL_TRIANGLES:
        if (n >= 3)
            r->DrawTriangles(0, n);
        break;
    case GL_TRIANGLE_STRIP:
        if (n >= 3)
            r->DrawTriangleStrip(0, n);
        break;
    case GL_TRIANGLE_FAN:
        if (n >= 3)
            r->DrawTriangleFan(0, n);
        break;
    default:
        std::printf("CMVTesselatorGL Error: Unexpected callback type: %d\n", t->m_iType);
        std::fflush(stdout);
        SV_FAIL("1==0");
    }
}

void CMVTesselatorGL::onError(unsigned error, void* self)
{
    // GLU may still hold pool vertices of this shape, so only the output goes; EndShape frees the pool.
    static_cast<CMVTesselatorGL*>(self)->resetOutput();
    std::fprintf(stderr, "CMVTesselatorGL Error: %u\n", error);
}
} // namespace MapView
