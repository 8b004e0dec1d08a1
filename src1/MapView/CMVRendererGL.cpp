/*
 * Implements the renderer on OpenGL ES 2 with a single program that has one matrix and one flat
 * colour. The state lives in statics, so it is shared by the whole process. Initialize needs a
 * current GL context and comes before drawing; a layer then loads its matrices, sets a colour and
 * a vertex pointer, and draws. Any matrix change recomputes projection times world and uploads it.
 * Triangles go straight to GL when filled, and otherwise become lists of edges drawn as lines.
 */
#include "MapView/CMVRendererGL.h"

#include "Tools/SvAssert.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace MapView
{
// -1 means that there is no such object or location, which Initialize, Release and bindVertices
// test for.
int Shader::positionHandle = -1;
int Shader::colorHandle = -1;
int Shader::matrixHandle = -1;
int Shader::program = -1;
int Shader::vertexShader = -1;
int Shader::fragmentShader = -1;

// Seven lines of 40 characters each.
const char* const Shader::vertexSource = "uniform   mat4  u_Matrix;               \n"
                                         "attribute vec4  a_Position;             \n"
                                         "                                        \n"
                                         "void main()                             \n"
                                         "{                                       \n"
                                         "  gl_Position = u_Matrix * a_Position;  \n"
                                         "}                                       \n";
const char* const Shader::fragmentSource = "precision mediump float;                \n"
                                           "uniform vec4  u_Color;                  \n"
                                           "                                        \n"
                                           "void main()                             \n"
                                           "{                                       \n"
                                           "  gl_FragColor = u_Color;               \n"
                                           "}                                       \n";

namespace
{
// Set as the last step of a successful build and cleared by Release; while false, no uniform is
// uploaded and no edges are drawn.
bool g_bShaderValid = false;
// The matrices are column-major, as GL expects: column c, row r is at 4 * c + r, and the
// translation is at 12 to 14.
float g_world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float g_projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float g_combined[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Borrowed, not copied: the caller's array must stay alive until its draws are done. It is
// remembered so that drawEdges can bind parts of it and then restore it.
const float* g_pVertices = nullptr;
int g_iComponents = 2;

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// 16-bit indices address this many vertices from the vertex pointer.
constexpr uint32_t INDEX_SPAN = 0xFFFF;

// Computes projection times world, so a vertex goes through the world matrix first. With a
// projection that scales x by 0.1 and a world translation of 5 in x, entry 12 becomes 0.5.
void loadCombined()
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += g_projection[4 * k + r] * g_world[4 * c + k];
            g_combined[4 * c + r] = sum;
        }
    // The upload goes to the program in use. The product is computed without a shader too, so
    // CombinedMatrix stays current.
    if (g_bShaderValid)
        glUniformMatrix4fv(Shader::matrixHandle, 1, GL_FALSE, g_combined);
}

// Hands GL a client-side array, tightly packed because the stride is 0. With two components GL
// fills in z = 0 and w = 1, so XY data lies on the ground plane.
void bindVertices(const float* vertices, int components)
{
    if (Shader::positionHandle < 0)
        return;
    const auto h = static_cast<GLuint>(Shader::positionHandle);
    glVertexAttribPointer(h, components, GL_FLOAT, GL_FALSE, 0, vertices);
    glEnableVertexAttribArray(h);
}

// Shaders and programs need different GL queries, which the flag selects. On failure the log is
// printed up to the length GL reports.
bool checkCompiled(const char* name, GLuint object, bool program)
{
    GLint ok = 0;
    if (program)
        glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else
        glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok)
        return true;
    static char log[10000];
    GLsizei len = 0;
    if (program)
        glGetProgramInfoLog(object, sizeof(log), &len, log);
    else
        glGetShaderInfoLog(object, sizeof(log), &len, log);
    std::printf("Error(s) in %s:\n%.*s", name, static_cast<int>(len), log);
    return false;
}

// Returns the shader object whether or not it compiled; the caller checks it and deletes it on
// failure.
GLuint compile(GLenum type, const char* source)
{
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}
} // namespace

// Builds into local names and fills the shared handles only after linking has succeeded. A failing
// step deletes the objects made so far.
bool Shader::compileShaders()
{
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    if (!checkCompiled("Vertex Shader", vs, false))
    {
        glDeleteShader(vs);
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!checkCompiled("Fragment Shader", fs, false))
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    const GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    if (!checkCompiled("Shader Program", prog, true))
    {
        // The shaders are still attached here, so GL only marks them and frees them along with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        glDeleteProgram(prog);
        program = -1;
        return false;
    }
    vertexShader = static_cast<int>(vs);
    fragmentShader = static_cast<int>(fs);
    program = static_cast<int>(prog);
    // GL returns -1 for a name that is not active in the linked program, which the asserts below
    // catch.
    matrixHandle = glGetUniformLocation(prog, "u_Matrix");
    colorHandle = glGetUniformLocation(prog, "u_Color");
    positionHandle = glGetAttribLocation(prog, "a_Position");
    SV_ASSERT((int)matrixHandle >= 0);
    SV_ASSERT((int)colorHandle >= 0);
    SV_ASSERT((int)positionHandle >= 0);
    g_bShaderValid = true;
    return true;
}

CMVRendererGL* CMVRendererGL::Instance()
{
    // Held by a plain pointer, so no destructor runs at exit and the instance outlasts other
    // static objects.
    static CMVRendererGL* const s_pInstance = new CMVRendererGL();
    return s_pInstance;
}

bool CMVRendererGL::Initialize()
{
    // glIsProgram asks the current context, so a program name left from a context that has been
    // replaced is noticed and the shaders are built again. With a valid program the call just
    // resets the state.
    if (Shader::program < 0 || !glIsProgram(static_cast<GLuint>(Shader::program)) || !g_bShaderValid)
    {
        g_bShaderValid = false;
        Shader::compileShaders();
        const bool shaderValid = g_bShaderValid;
        SV_ASSERT(shaderValid);
    }
    // Has to come before loadCombined, whose upload goes to the program in use.
    glUseProgram(static_cast<GLuint>(Shader::program));
    std::memcpy(g_world, IDENTITY, sizeof(g_world));
    std::memcpy(g_projection, IDENTITY, sizeof(g_projection));
    loadCombined();
    CheckForErrors(__FILE__, __LINE__);
    return true;
}

void CMVRendererGL::Release()
{
    g_bShaderValid = false;
    // GL puts off deleting a program while it is in use, so it is released first.
    glUseProgram(0);
    if (Shader::program >= 0)
    {
        const auto prog = static_cast<GLuint>(Shader::program);
        if (Shader::vertexShader >= 0)
        {
            glDetachShader(prog, static_cast<GLuint>(Shader::vertexShader));
            glDeleteShader(static_cast<GLuint>(Shader::vertexShader));
        }
        if (Shader::fragmentShader >= 0)
        {
            glDetachShader(prog, static_cast<GLuint>(Shader::fragmentShader));
            glDeleteShader(static_cast<GLuint>(Shader::fragmentShader));
        }
        glDeleteProgram(prog);
    }
    // Back to "none", so a second Release deletes nothing and the next Initialize builds afresh.
    Shader::positionHandle = Shader::colorHandle = Shader::matrixHandle = -1;
    Shader::program = Shader::vertexShader = Shader::fragmentShader = -1;
    g_pVertices = nullptr;
}

void CMVRendererGL::Clear(const float* rgb)
{
    glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Without culling, triangles show whichever way they wind; without the depth test, later draws
    // cover earlier ones, so the order of the layers decides what is on top.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void CMVRendererGL::Finish()
{
    glFinish();
}

void CMVRendererGL::Flush()
{
    glFlush();
}

const float* CMVRendererGL::CombinedMatrix()
{
    return g_combined;
}

bool CMVRendererGL::IsShaderValid()
{
    return g_bShaderValid;
}

void CMVRendererGL::LoadWorldMatrix(const float* m)
{
    // Copies 16 floats and replaces the matrix, which also drops the translations and rotations of
    // the layer drawn before.
    std::memcpy(g_world, m, sizeof(g_world));
    loadCombined();
}

void CMVRendererGL::LoadWorldIdentity()
{
    LoadWorldMatrix(IDENTITY);
}

void CMVRendererGL::LoadProjectionMatrix(const float* m)
{
    std::memcpy(g_projection, m, sizeof(g_projection));
    loadCombined();
}

void CMVRendererGL::LoadProjectionIdentity()
{
    LoadProjectionMatrix(IDENTITY);
}

void CMVRendererGL::SetColor(const float* rgb)
{
    // The colour stays in force for later draws until it is set again; it is opaque, with alpha 1.
    if (g_bShaderValid)
        glUniform4f(Shader::colorHandle, rgb[0], rgb[1], rgb[2], 1.0f);
}

bool CMVRendererGL::SetLineWidth(float width)
{
    // GL ES guarantees no width but 1, so the supported range is queried. A width outside it
    // leaves the current one unchanged and returns false, so that the caller can draw the line
    // another way.
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    if (width < range[0] || width > range[1])
        return false;
    glLineWidth(width);
    return true;
}

void CMVRendererGL::TranslateWorld(float x, float y)
{
    TranslateWorld(x, y, 0);
}

// Multiplies by a translation from the right, so x, y and z are measured along the current world
// axes, including any rotation or scale already applied.
void CMVRendererGL::TranslateWorld(float x, float y, float z)
{
    // World matrices are affine: the homogeneous entry of column 3 stays.
    for (int r = 0; r < 3; ++r)
        g_world[12 + r] += x * g_world[r] + y * g_world[4 + r] + z * g_world[8 + r];
    loadCombined();
}

// Turns counter-clockwise for positive degrees by mixing columns 0 and 1. At 90 degrees the new
// column 0 is the old column 1, and the new column 1 is the old column 0 negated.
void CMVRendererGL::ZRotateWorld(float degrees)
{
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (int r = 0; r < 4; ++r)
    {
        // Both old values are read before either is overwritten, since each result needs both.
        const float c0 = g_world[r];
        const float c1 = g_world[4 + r];
        g_world[r] = c * c0 + s * c1;
        g_world[4 + r] = -s * c0 + c * c1;
    }
    loadCombined();
}

void CMVRendererGL::SetXYVertexPointer(const float* vertices)
{
    g_pVertices = vertices;
    g_iComponents = 2;
    bindVertices(vertices, 2);
}

void CMVRendererGL::SetXYZVertexPointer(const float* vertices)
{
    g_pVertices = vertices;
    g_iComponents = 3;
    bindVertices(vertices, 3);
}

// Turns a primitive into vertex pairs for GL_LINES, counted from the vertex pointer. In a fan or
// strip an edge shared by neighbouring triangles appears once.
std::vector<uint32_t> CMVRendererGL::EdgeIndices(EPrimitive primitive, int first, int count)
{
    std::vector<uint32_t> e;
    // At least two vertices are needed below, or 4 * n - 6 would wrap around in unsigned
    // arithmetic.
    if (first < 0 || count < 2)
        return e;
    const auto f = static_cast<uint32_t>(first);
    const auto n = static_cast<uint32_t>(count);
    switch (primitive)
    {
    case EPrimitive::Fan:
        // One edge to start with and two more for each further vertex: n = 4 gives 0-1, 0-2, 2-1,
        // 0-3, 3-2, which is 10 indices.
        e.reserve(4 * n - 6);
        e.insert(e.end(), {f, f + 1});
        for (uint32_t k = 2; k < n; ++k)
            e.insert(e.end(), {f, f + k, f + k, f + k - 1});
        break;
    case EPrimitive::Strip:
        e.reserve(4 * n - 6);
        e.insert(e.end(), {f, f + 1});
        // Joins each new vertex to the two before it: n = 4 gives 0-1, 1-2, 2-0, 2-3, 3-1.
        for (uint32_t k = 2; k < n; ++k)
            e.insert(e.end(), {f + k - 1, f + k, f + k, f + k - 2});
        break;
    case EPrimitive::Triangles:
        e.reserve(2 * n);
        // One or two vertices left over at the end form no triangle and are skipped, as GL does.
        for (uint32_t t = 0; t + 3 <= n; t += 3)
        {
            const uint32_t a = f + t, b = f + t + 1, c = f + t + 2;
            e.insert(e.end(), {b, a, a, c, c, b});
        }
        break;
    }
    return e;
}

std::vector<uint32_t> CMVRendererGL::EdgeIndices(const uint8_t* indices, int count)
{
    std::vector<uint32_t> e;
    // Here count is the number of indices, not of triangles; an incomplete last triple is skipped.
    for (int t = 0; t + 3 <= count; t += 3)
    {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        e.insert(e.end(), {b, a, a, c, c, b});
    }
    return e;
}

// 16-bit index lists, each relative to a vertex pointer moved to its lowest vertex; an edge whose
// ends lie too far apart for that (the spokes of a huge fan) is drawn from a copy of its two ends.
void CMVRendererGL::drawEdges(const std::vector<uint32_t>& edges)
{
    if (edges.empty() || !g_pVertices || !g_bShaderValid)
        return;
    const float* const vertices = g_pVertices;
    const int comps = g_iComponents;
    std::vector<uint16_t> piece;
    std::vector<float> loose;
    uint32_t base = 0;
    auto flush = [&]() {
        if (piece.empty())
            return;
        // Moving the pointer to vertex base makes the 16-bit indices count from there. GL reads
        // client arrays during the draw call, so the piece can be cleared right after it.
        bindVertices(vertices + static_cast<size_t>(base) * static_cast<size_t>(comps), comps);
        glDrawElements(GL_LINES, static_cast<GLsizei>(piece.size()), GL_UNSIGNED_SHORT, piece.data());
        piece.clear();
    };
    for (size_t i = 0; i + 1 < edges.size(); i += 2)
    {
        const uint32_t a = edges[i];
        const uint32_t b = edges[i + 1];
        const uint32_t lo = std::min(a, b);
        const uint32_t hi = std::max(a, b);
        // For example, the spoke from 0 to 70000 of a fan spans more than 65535, so no single base
        // can reach both ends.
        if (hi - lo > INDEX_SPAN)
        {
            for (uint32_t v : {a, b})
                loose.insert(loose.end(), vertices + static_cast<size_t>(v) * static_cast<size_t>(comps),
                             vertices + static_cast<size_t>(v + 1) * static_cast<size_t>(comps));
            continue;
        }
        // The lower test keeps a - base from wrapping below zero, the upper one keeps it within 16
        // bits. With base 0, the edge 65535-65536 does not fit: the piece is drawn, and the edge
        // starts a new one as 0-1 from base 65535.
        if (!piece.empty() && (lo < base || hi - base > INDEX_SPAN))
            flush();
        if (piece.empty())
            base = lo;
        piece.push_back(static_cast<uint16_t>(a - base));
        piece.push_back(static_cast<uint16_t>(b - base));
    }
    flush();
    if (!loose.empty())
    {
        bindVertices(loose.data(), comps);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(loose.size() / static_cast<size_t>(comps)));
    }
    // Restores the caller's pointer, because later draws may rely on it and the copied ends are
    // freed on return.
    bindVertices(vertices, comps);
}

void CMVRendererGL::DrawTriangleFan(int first, int count)
{
    // In outline mode the same vertices are drawn as edges, in the current colour and line width.
    if (m_bFilled)
        glDrawArrays(GL_TRIANGLE_FAN, first, count);
    else
        drawEdges(EdgeIndices(EPrimitive::Fan, first, count));
}

void CMVRendererGL::DrawTriangleStrip(int first, int count)
{
    if (m_bFilled)
        glDrawArrays(GL_TRIANGLE_STRIP, first, count);
    else
        drawEdges(EdgeIndices(EPrimitive::Strip, first, count));
}

void CMVRendererGL::DrawTriangles(int first, int count)
{
    if (m_bFilled)
        glDrawArrays(GL_TRIANGLES, first, count);
    else
        drawEdges(EdgeIndices(EPrimitive::Triangles, first, count));
}

void CMVRendererGL::DrawTriangles(const uint8_t* indices, int count)
{
    if (m_bFilled)
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices);
    else
        drawEdges(EdgeIndices(indices, count));
}

void CMVRendererGL::DrawLineLoop(int first, int count)
{
    // The line primitives look the same in both modes, so they do not depend on m_bFilled.
    glDrawArrays(GL_LINE_LOOP, first, count);
}

void CMVRendererGL::DrawLineStrip(int first, int count)
{
    glDrawArrays(GL_LINE_STRIP, first, count);
}

void CMVRendererGL::DrawLines(int first, int count)
{
    glDrawArrays(GL_LINES, first, count);
}

bool CMVRendererGL::CheckForErrors(const char* file, int line)
{
    // Reading the error also clears it, so it may stem from any GL call since the last check, not
    // just the one before this. The three usage errors below are logged and execution goes on;
    // running out of memory and unknown codes lead to SV_FAIL.
    const GLenum err = glGetError();
    if (err == GL_NO_ERROR)
        return false;
    std::fprintf(stderr, "Error in %s at %d: ", file, line);
    switch (err)
    {
    case GL_INVALID_ENUM:
        std::fprintf(stderr, "An unacceptable value is specified for an enumerated argument.\n");
        return false;
    case GL_INVALID_VALUE:
        std::fprintf(stderr, "A numeric argument is out of range.\n");
        return false;
    case GL_INVALID_OPERATION:
        std::fprintf(stderr, "The specified operation is not allowed in the current state.\n");
        return false;
    case GL_OUT_OF_MEMORY:
        std::fprintf(stderr, "There is not enough memory left to execute the command.\n");
        break;
    default:
        std::fprintf(stderr, "Unknown Error (ErrNo. %d)\n", static_cast<int>(err));
        break;
    }
    SV_FAIL("!assertion");
}
} // namespace MapView
