/*
 * Reads the current context's GL state with glGet and glIsEnabled calls and prints it in named
 * groups, changing no GL state itself. DumpGLState is a fixed list of macro calls; each macro
 * hands the constant and its spelled-out name to the print helper for the value's type. The
 * helpers share one layout, a name column of 38 characters followed by the value. The capability
 * helper also returns what it read, which lets the list leave out details of a disabled feature.
 */
#include "MapView/MVGLStateDump.h"

#include "Tools/SvAssert.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace MapView
{
namespace
{
// Large enough for any state's full value (GL_COMPRESSED_TEXTURE_FORMATS aside, which is not read).
constexpr int BUFFER = 64;

// size sets only how many values are printed. GL itself decides how many it writes for pname,
// which is why the buffer is far larger than the 16 values allowed here. A viewport with size 4
// prints like = { 0, 0, 800, 480 }.
void printInts(const char* name, GLenum pname, int size)
{
    SV_ASSERT(size>0);
    SV_ASSERT(size<=16);
    // Zeroed because a glGet call that fails with an error leaves the array untouched; zeros are
    // then printed instead of stack contents.
    GLint v[BUFFER] = {};
    glGetIntegerv(pname, v);
    std::printf("%-38s", name);
    if (size == 1)
    {
        std::printf(" = %d\n", v[0]);
        return;
    }
    std::printf(" = { %d", v[0]);
    for (int i = 1; i < size; ++i)
        std::printf(", %d", v[i]);
    std::printf(" }\n");
}

void printFloats(const char* name, GLenum pname, int size)
{
    SV_ASSERT(size>0);
    SV_ASSERT(size<=16);
    GLfloat v[BUFFER] = {};
    glGetFloatv(pname, v);
    std::printf("%-38s", name);
    if (size == 1)
    {
        std::printf(" = %f\n", static_cast<double>(v[0]));
        return;
    }
    if (size == 16)
    {
        for (int r = 0; r < 4; ++r)
        {
            if (r > 0)
                std::printf("%-38s", "");
            std::printf("%s %f, %f, %f, %f]%s\n", r == 0 ? " = [[" : "    [", static_cast<double>(v[4 * r]),
                        static_cast<double>(v[4 * r + 1]), static_cast<double>(v[4 * r + 2]),
                        static_cast<double>(v[4 * r + 3]), r == 3 ? "]" : ",");
        }
        return;
    }
    std::printf(" = { %f", static_cast<double>(v[0]));
    for (int i = 1; i < size; ++i)
        std::printf(", %f", static_cast<double>(v[i]));
    std::printf(" }\n");
}

// Returns the state it printed so that the caller can make further output depend on it.
bool printCapability(const char* name, GLenum cap)
{
    const bool on = glIsEnabled(cap) == GL_TRUE;
    std::printf("%-38s = %s\n", name, on ? "Enabled" : "Disabled");
    return on;
}

void printBoolean(const char* name, GLenum pname)
{
    GLboolean v[BUFFER] = {};
    glGetBooleanv(pname, v);
    std::printf("%-38s = %s\n", name, v[0] ? "True" : "False");
}

void printString(const char* name, GLenum pname)
{
    // glGetString returns null on an error, and passing null to %s is undefined, hence the
    // replacement below.
    const GLubyte* s = glGetString(pname);
    std::printf("%-38s = \"%s\"\n", name, s ? reinterpret_cast<const char*>(s) : "");
}

// #e turns the argument into text before it is expanded, so the output shows GL_VIEWPORT and not
// its number. Pass the constant itself, not a variable holding it.
#define INTS(e, n) printInts(#e, e, n)
#define FLOATS(e, n) printFloats(#e, e, n)
#define CAPABILITY(e) printCapability(#e, e)
#define BOOLEAN(e) printBoolean(#e, e)
#define STRING(e) printString(#e, e)
} // namespace

void DumpGLState()
{
    std::printf("\n-- Vertex Array --\n");
    INTS(GL_ARRAY_BUFFER_BINDING, 1);
    INTS(GL_ELEMENT_ARRAY_BUFFER_BINDING, 1);

    std::printf("\n-- Transformation --\n");
    INTS(GL_VIEWPORT, 4);
    FLOATS(GL_DEPTH_RANGE, 2);

    std::printf("\n-- Rasterization --\n");
    FLOATS(GL_LINE_WIDTH, 1);
    // Mode and winding are printed only while culling is on, so their absence from the output
    // means disabled, not a failed query.
    if (CAPABILITY(GL_CULL_FACE))
    {
        INTS(GL_CULL_FACE_MODE, 1);
        INTS(GL_FRONT_FACE, 1);
    }
    FLOATS(GL_POLYGON_OFFSET_FACTOR, 1);
    FLOATS(GL_POLYGON_OFFSET_UNITS, 1);
    CAPABILITY(GL_POLYGON_OFFSET_FILL);

    std::printf("\n-- Multisampling --\n");
    CAPABILITY(GL_SAMPLE_ALPHA_TO_COVERAGE);
    CAPABILITY(GL_SAMPLE_COVERAGE);
    FLOATS(GL_SAMPLE_COVERAGE_VALUE, 1);
    BOOLEAN(GL_SAMPLE_COVERAGE_INVERT);

    std::printf("\n-- Texturing --\n");
    // Prints the enum value, not the unit index: unit 2 is GL_TEXTURE0 + 2 and appears as 33986.
    INTS(GL_ACTIVE_TEXTURE, 1);

    std::printf("\n-- Pixel Operations --\n");
    if (CAPABILITY(GL_SCISSOR_TEST))
        INTS(GL_SCISSOR_BOX, 4);
    if (CAPABILITY(GL_STENCIL_TEST))
    {
        // ES 2.0 keeps separate stencil state for back faces; these names read the front-face set.
        // Functions and operations appear as decimal enum values, GL_ALWAYS as 519.
        INTS(GL_STENCIL_FUNC, 1);
        INTS(GL_STENCIL_VALUE_MASK, 1);
        INTS(GL_STENCIL_REF, 1);
        INTS(GL_STENCIL_FAIL, 1);
        INTS(GL_STENCIL_PASS_DEPTH_FAIL, 1);
        INTS(GL_STENCIL_PASS_DEPTH_PASS, 1);
    }
    if (CAPABILITY(GL_DEPTH_TEST))
        INTS(GL_DEPTH_FUNC, 1);
    CAPABILITY(GL_BLEND);
    CAPABILITY(GL_DITHER);

    std::printf("\n-- Framebuffer Control --\n");
    BOOLEAN(GL_COLOR_WRITEMASK);
    BOOLEAN(GL_DEPTH_WRITEMASK);
    INTS(GL_STENCIL_WRITEMASK, 1);
    FLOATS(GL_COLOR_CLEAR_VALUE, 4);
    INTS(GL_DEPTH_CLEAR_VALUE, 1);
    INTS(GL_STENCIL_CLEAR_VALUE, 1);

    std::printf("\n-- Hint --\n");
    INTS(GL_GENERATE_MIPMAP_HINT, 1);

    std::printf("\n-- Implementation-Dependent --\n");
    STRING(GL_VENDOR);
    STRING(GL_VERSION);
    STRING(GL_RENDERER);
    // In ES 2.0 this is a single string with the names separated by spaces, so it can make a very
    // long line.
    STRING(GL_EXTENSIONS);
    STRING(GL_SHADING_LANGUAGE_VERSION);
    BOOLEAN(GL_SHADER_COMPILER);
    INTS(GL_SUBPIXEL_BITS, 1);
    INTS(GL_MAX_TEXTURE_SIZE, 1);
    INTS(GL_MAX_VIEWPORT_DIMS, 1);
    FLOATS(GL_ALIASED_POINT_SIZE_RANGE, 2);
    FLOATS(GL_ALIASED_LINE_WIDTH_RANGE, 2);
    INTS(GL_SAMPLE_BUFFERS, 1);
    INTS(GL_SAMPLES, 1);
    INTS(GL_NUM_COMPRESSED_TEXTURE_FORMATS, 1);
}
} // namespace MapView
