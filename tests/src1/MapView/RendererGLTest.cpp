// The GL ES 2 renderer, the EGL helper and the state dump on Mesa's software renderer.
#include "MapView/CMVRendererGL.h"
#include "MapView/EglHelper.h"
#include "MapView/MVGLStateDump.h"
#include "TestEnv.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

namespace RendererGLTestFile {

using namespace MapView;

namespace
{
using Rgb = std::array<int, 3>;

// A current 320 x 240 pbuffer with the renderer's program, released at the end.
class GLFixture : public ::testing::Test
{
protected:
    // The order matters: GL calls need a current context, so the pbuffer comes first, then the
    // viewport, then the renderer, whose Initialize() builds the shader program. Fill mode is set
    // explicitly because some tests switch it off on the object Instance() hands out. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, 320, 240));
        glViewport(0, 0, 320, 240);
        renderer = CMVRendererGL::Instance();
        ASSERT_TRUE(renderer->Initialize());
        renderer->SetFilled(true);
    }
    // The renderer goes first, while the context that owns its GL program is still there.
    void TearDown() override
    {
        renderer->Release();
        EglHelper::releaseFrame();
    }
    // Pixel (x, y) with y counted from the top, as in a picture.
    static Rgb pixel(int x, int y)
    {
        unsigned char p[4] = {};
        // GL counts rows from the bottom, so row 0 of the picture is GL row 239 and row 239 is GL
        // row 0. The 239 ties this to the 240-row pbuffer made in SetUp.
        glReadPixels(x, 239 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Lines on a pixel boundary may land on either side of it.
    static bool redNear(int x, int y)
    {
        // Looks at the 3 x 3 block around the point. Keep the point at least one pixel inside the
        // picture, since reads outside the framebuffer give undefined values.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(x + dx, y + dy)[0] > 200)
                    return true;
        return false;
    }
    void clear()
    {
        const float black[3] = {0, 0, 0};
        renderer->Clear(black);
    }

    // Obtained in SetUp from Instance(); the fixture releases its GL resources but does not delete
    // it.
    CMVRendererGL* renderer = nullptr;
    const float red[3] = {1, 0, 0};
};

// The default tolerance of 1 allows for rounding a float colour to 8 bits: 0.5 is 127.5 of 255 and
// may be stored as 127 or 128.
void expectNear(const Rgb& actual, const Rgb& expected, int tolerance = 1)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], tolerance)
            << "channel " << i << " of (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
}
} // namespace

TEST_F(GLFixture, ClearColourReadsBack)
{
    const float background[3] = {0.0f, 0.5f, 0.2f};
    renderer->Clear(background);
    // Opposite corners are read to show that the clear reaches the whole picture; 0.2 * 255 = 51.
    expectNear(pixel(0, 0), {0, 128, 51});
    expectNear(pixel(319, 239), {0, 128, 51});
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(GLFixture, FilledAndUnfilledTriangles)
{
    clear();
    renderer->SetColor(red);
    // Normalised device coordinates: the left half of the picture, split into two triangles.
    const float quad[] = {-1, -1, 0, -1, 0, 1, -1, -1, 0, 1, -1, 1};
    renderer->SetXYVertexPointer(quad);
    renderer->DrawTriangles(0, 6);
    // Pixel x is (device x + 1) * 160, so 80 is device x -0.5, inside the quad, and 240 is +0.5,
    // outside it.
    expectNear(pixel(80, 120), {255, 0, 0});
    expectNear(pixel(240, 120), {0, 0, 0});

    // Unfilled: the edges only; the inside stays as it was.
    clear();
    // The fan below covers pixels 160 to 240 across and 60 to 120 down, in two triangles that
    // share the diagonal from (0, 0) to (0.5, 0.5).
    renderer->SetFilled(false);
    const float fan[] = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f};
    renderer->SetXYVertexPointer(fan);
    renderer->DrawTriangleFan(0, 4);
    EXPECT_TRUE(redNear(240, 60));            // the top edge at y = 0.5
    // At x = 200 the shared diagonal passes row 90, so row 100 is clear of it by more than a
    // line's width.
    expectNear(pixel(200, 100), {0, 0, 0});   // inside, off every edge
    EXPECT_FALSE(renderer->CheckForErrors(__FILE__, __LINE__));
}

TEST_F(GLFixture, UnfilledFanOfManyVerticesIsDrawnWhole)
{
    // A circle as a fan around its centre with 300 rim vertices: with indices reduced modulo 256
    // the last 44 spokes and rim pieces would join the wrong vertices.
    clear();
    // Vertex 0 is the centre, so the rim takes numbers 1 to 300 and passes the 255 limit of an
    // 8-bit index.
    std::vector<float> v = {0, 0};
    const int rim = 300;
    for (int i = 0; i < rim; ++i)
    {
        // Dividing by rim - 1 puts the last rim vertex back on the first, which closes the circle
        // without an extra vertex.
        const double a = 2 * M_PI * i / (rim - 1);
        v.push_back(static_cast<float>(0.8 * std::cos(a)));
        v.push_back(static_cast<float>(0.8 * std::sin(a)));
    }
    renderer->SetFilled(false);
    renderer->SetColor(red);
    renderer->SetXYVertexPointer(v.data());
    // The count includes the centre, hence rim + 1.
    renderer->DrawTriangleFan(0, rim + 1);
    // The rim near its end (angle just below a full turn) lies south-east of the centre.
    const double a = 2 * M_PI * 290 / (rim - 1);
    // Step 290 is vertex 291, past the 8-bit limit. Its angle is about 349 degrees, which lands on
    // pixel (286, 138); the sine is subtracted below because picture rows grow downwards.
    const int x = static_cast<int>(std::lround(160 + 0.8 * std::cos(a) * 160));
    const int y = static_cast<int>(std::lround(120 - 0.8 * std::sin(a) * 120));
    EXPECT_TRUE(redNear(x, y)) << x << ", " << y;
    EXPECT_FALSE(renderer->CheckForErrors(__FILE__, __LINE__));
}

TEST_F(GLFixture, UnfilledStripPastSixteenBitIndices)
{
    // A strip far into a long array: its edges sit at vertex numbers beyond 65,536.
    const int first = 70000;
    // The filler value 5 lies outside the -1 to 1 range that is visible, so a wrapped index draws
    // nothing near the strip: 70000 modulo 65536 is 4464, which is filler.
    std::vector<float> v(static_cast<size_t>(first + 4) * 2, 5.0f);
    const float strip[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    // Two floats per vertex, so vertex 70000 starts at float 140000.
    std::copy(std::begin(strip), std::end(strip), v.begin() + first * 2);
    clear();
    renderer->SetFilled(false);
    renderer->SetColor(red);
    renderer->SetXYVertexPointer(v.data());
    renderer->DrawTriangleStrip(first, 4);
    EXPECT_TRUE(redNear(160, 180)); // the bottom edge, y = -0.5
    // The inner edge of the strip runs from (0.5, -0.5) to (-0.5, 0.5) and crosses x = 120 at row
    // 90, ten rows above this point.
    expectNear(pixel(120, 100), {0, 0, 0});
    EXPECT_FALSE(renderer->CheckForErrors(__FILE__, __LINE__));
}

TEST_F(GLFixture, WorldMatrixOperations)
{
    // With an identity projection the combined matrix equals the world matrix, so the checks below
    // read the world operations directly.
    renderer->LoadProjectionIdentity();
    renderer->LoadWorldIdentity();
    renderer->ZRotateWorld(90);
    // The pointer is fetched once and read after each later operation, so these checks also
    // require the combined matrix to be refreshed in place. It is column-major: elements 0 and 1
    // are where the x axis goes, and 12 to 14 are the translation.
    const float* c = CMVRendererGL::CombinedMatrix();
    // (1, 0) goes to (0, 1).
    EXPECT_NEAR(c[0], 0, 1e-6);
    EXPECT_NEAR(c[1], 1, 1e-6);
    renderer->LoadWorldIdentity();
    renderer->TranslateWorld(2, 3);
    renderer->TranslateWorld(1, 1, 4);
    // Translations add up: 2 + 1 = 3 and 3 + 1 = 4. The two-argument form leaves z at 0, so the 4
    // in element 14 comes from the second call alone.
    EXPECT_EQ(c[12], 3.0f);
    EXPECT_EQ(c[13], 4.0f);
    EXPECT_EQ(c[14], 4.0f);
    EXPECT_EQ(c[15], 1.0f);
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    renderer->LoadProjectionMatrix(scale);
    // The projection is applied after the world matrix, so the x translation of 3 is doubled.
    // Loading the projection is enough to recombine the two.
    EXPECT_EQ(c[12], 6.0f);
}

TEST_F(GLFixture, LineWidthOutsideTheRangeIsRefused)
{
    float range[2];
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    float width = 0;
    // The lower limit itself must be accepted.
    EXPECT_TRUE(renderer->SetLineWidth(range[0]));
    EXPECT_FALSE(renderer->SetLineWidth(range[1] + 1));
    EXPECT_FALSE(renderer->SetLineWidth(range[0] / 2));
    // GL still holds the accepted width, so neither refused value got through to it.
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, range[0]);
}

TEST_F(GLFixture, ErrorsAreReportedAndDrawingGoesOn)
{
    // GL keeps the error flag until it is queried, so the check below finds it; the line width
    // itself stays unchanged.
    glLineWidth(-1); // GL_INVALID_VALUE
    testing::internal::CaptureStderr();
    // The result is false even though an error was pending. The finding shows in the text on
    // stderr, which is why stderr is captured first.
    EXPECT_FALSE(renderer->CheckForErrors("x", 7));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in x at 7: A numeric argument is out of range.\n");
    EXPECT_FALSE(renderer->CheckForErrors("x", 8));
}

TEST_F(GLFixture, ReleaseThenInitializeCompilesAgain)
{
    const float green[3] = {0, 1, 0};
    // SetUp has already initialized the renderer, so it has to be released before Initialize() can
    // be seen to build a program again. A program number of -1 marks the released state.
    renderer->Release();
    EXPECT_FALSE(CMVRendererGL::IsShaderValid());
    EXPECT_EQ(Shader::program, -1);
    ASSERT_TRUE(renderer->Initialize());
    EXPECT_TRUE(CMVRendererGL::IsShaderValid());
    EXPECT_TRUE(glIsProgram(static_cast<GLuint>(Shader::program)));
    clear();
    renderer->SetColor(green);
    const float tri[] = {-1, -1, 1, -1, 0, 1};
    renderer->SetXYVertexPointer(tri);
    renderer->DrawTriangles(0, 3);
    // Row 200 is device y of about -0.67, well inside the triangle near its wide base.
    expectNear(pixel(160, 200), {0, 255, 0});
}

// The expected values are GL's initial state plus the viewport from SetUp. Drawing, clearing or
// changing state before the dump could alter them.
TEST_F(GLFixture, StateDumpOfAFreshContext)
{
    testing::internal::CaptureStdout();
    DumpGLState();
    const std::string out = testing::internal::GetCapturedStdout();
    auto line = [](const char* name, const std::string& value) {
        std::string s = name;
        // Names are padded to 38 characters so that the values line up in one column.
        s.resize(38, ' ');
        return s + value + "\n";
    };
    // Excerpts in the order the dump prints them. The vendor line is cut to 46 characters, 38 of
    // name and 8 of value, which drops the closing newline so that any vendor text starting with
    // Mesa matches.
    const std::string expected[] = {
        "\n-- Vertex Array --\n" + line("GL_ARRAY_BUFFER_BINDING", " = 0") +
            line("GL_ELEMENT_ARRAY_BUFFER_BINDING", " = 0"),
        "\n-- Transformation --\n" + line("GL_VIEWPORT", " = { 0, 0, 320, 240 }") +
            line("GL_DEPTH_RANGE", " = { 0.000000, 1.000000 }"),
        "\n-- Rasterization --\n" + line("GL_LINE_WIDTH", " = 1.000000") + line("GL_CULL_FACE", " = Disabled") +
            line("GL_POLYGON_OFFSET_FACTOR", " = 0.000000"),
        line("GL_SAMPLE_COVERAGE_INVERT", " = False"),
        "\n-- Pixel Operations --\n" + line("GL_SCISSOR_TEST", " = Disabled") + line("GL_STENCIL_TEST", " = Disabled") +
            line("GL_DEPTH_TEST", " = Disabled") + line("GL_BLEND", " = Disabled") + line("GL_DITHER", " = Enabled"),
        "\n-- Framebuffer Control --\n" + line("GL_COLOR_WRITEMASK", " = True"),
        line("GL_COLOR_CLEAR_VALUE", " = { 0.000000, 0.000000, 0.000000, 0.000000 }"),
        "\n-- Hint --\n" + line("GL_GENERATE_MIPMAP_HINT", " = 4352"),
        "\n-- Implementation-Dependent --\n" + line("GL_VENDOR", " = \"Mesa").substr(0, 46),
        line("GL_SHADER_COMPILER", " = True"),
    };
    size_t at = 0;
    for (const std::string& e : expected)
    {
        // Each search starts where the previous match ended, so an excerpt that is present but too
        // early fails as well. Text between excerpts is ignored.
        const size_t found = out.find(e, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order:\n" << e << "\nin:\n" << out;
        at = found + e.size();
    }
    // Culling is disabled in this context, and the dump then leaves out the culling mode.
    EXPECT_EQ(out.find("GL_CULL_FACE_MODE"), std::string::npos);
}

TEST(EglHelper, WindowOnAMissingFileChangesNothing)
{
    const std::string path = TestEnv::root() + "/no-such-fb";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The path is announced on stdout before the open fails and the reason goes to stderr, so both
    // streams are captured. The descriptor and display keep their unset values.
    EXPECT_FALSE(EglHelper::initWindow(EglHelper::R8G8B8A8D0, path.c_str()));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Native window file: \"" + path + "\"\n");
    EXPECT_EQ(err, "ERROR opening native window file descriptor: No such file or directory\n");
    EXPECT_EQ(EglHelper::nativeWindowFd(), -1);
    EXPECT_EQ(EglHelper::display(), EGL_NO_DISPLAY);
}

TEST(EglHelper, FailedReleaseStillClosesTheNativeWindowFile)
{
    // A plain file is no window: the window surface is refused with the file open.
    const std::string path = TestEnv::root() + "/fb1";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // initWindow opens it.
    std::ofstream(path) << "frame";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(EglHelper::initWindow(EglHelper::R8G8B8A8D0, path.c_str()));
    // The number is saved now because releaseFrame() resets the stored descriptor to -1, and the
    // check further down needs the old one.
    const int fd = EglHelper::nativeWindowFd();
    ASSERT_GE(fd, 0);
    EglHelper::releaseFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error in "), std::string::npos);
    EXPECT_NE(out.find("(initWindow): Failed("), std::string::npos);
    EXPECT_EQ(EglHelper::nativeWindowFd(), -1);
    errno = 0;
    // F_GETFD on a closed descriptor fails with EBADF. Do not open anything between the release
    // and this check, or the number could be reused and the call would succeed.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(EglHelper::display(), EGL_NO_DISPLAY);
}

TEST(EglHelper, ErrorAndAttributePrinting)
{
    testing::internal::CaptureStdout();
    // The result is 0 for success and 1 for an error, including a code that has no known text.
    EXPECT_EQ(EglHelper::printEglError(EGL_SUCCESS), 0);
    EXPECT_EQ(EglHelper::printEglError(EGL_BAD_DISPLAY), 1);
    EXPECT_EQ(EglHelper::printEglError(0x1234), 1);
    std::printf("\n");
    // The rows follow the order of the expected string below. Surface type 5 is the pbuffer bit 1
    // plus the window bit 4; 0x105 has a further bit, so its decimal value 261 is printed ahead of
    // the two names. A boolean attribute of 2 is neither true nor false and prints as a number.
    const struct
    {
        EGLint attribute, value;
    } values[] = {
        {EGL_CONFIG_CAVEAT, EGL_NON_CONFORMANT_CONFIG},
        {EGL_CONFIG_CAVEAT, EGL_SLOW_CONFIG},
        {EGL_CONFIG_CAVEAT, EGL_NONE},
        {EGL_SURFACE_TYPE, 5},
        {EGL_SURFACE_TYPE, 0x105},
        {EGL_SAMPLE_BUFFERS, 1},
        {EGL_BIND_TO_TEXTURE_RGB, 2},
        {EGL_TRANSPARENT_TYPE, EGL_TRANSPARENT_RGB},
        {EGL_NATIVE_VISUAL_TYPE, EGL_NONE},
        {EGL_RED_SIZE, 8},
    };
    for (const auto& v : values)
    {
        EglHelper::printAttributeValue(v.attribute, v.value);
        std::printf(";");
    }
    std::printf("\n");
    // Both names are padded to 27 columns, the first with dots and the second with blanks.
    EglHelper::printAttributeLine(EGL_BUFFER_SIZE, 32);
    EglHelper::printAttributeLine(EGL_RED_SIZE, 8);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "(0x3000) The last function succeeded without error.\n"
              "(0x3008) An EGLDisplay argument does not name a valid EGL display connection.\n"
              "(0x1234) Unknown error.\n\n"
              "NonConformat;Slow;None;|Pbuffer|Window;261|Pbuffer|Window;Yes;2;RGB;None;8;\n"
              "EGL_BUFFER_SIZE............ = 32\n"
              "EGL_RED_SIZE                = 8\n");
    // An index outside the known formats gives null. EGL lists alternate attribute and value, so
    // element 1 is the value of the first attribute.
    EXPECT_EQ(EglHelper::attributeList(6), nullptr);
    EXPECT_EQ(EglHelper::attributeList(EglHelper::R5G6B5A0D16)[1], 5);
}

TEST(EglHelper, PbufferAndItsConfigurationDump)
{
    ASSERT_TRUE(EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, 64, 32));
    EXPECT_EQ(EglHelper::getAttribute(EglHelper::config(), EGL_RED_SIZE), 8);
    EXPECT_TRUE(EglHelper::getAttribute(EglHelper::config(), EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT);
    testing::internal::CaptureStdout();
    EglHelper::printCurrentConfig(true);
    EglHelper::printAllAttributes(false);
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests that the output starts with this text.
    EXPECT_EQ(out.rfind("===== Config 0x", 0), 0U);
    EXPECT_NE(out.find("EGL_RED_SIZE                = 8\n"), std::string::npos);
    EXPECT_NE(out.find("Config, EGL_BUFFER_SIZE, EGL_RED_SIZE,"), std::string::npos);
    ASSERT_TRUE(EglHelper::resizePbuffer(100, 50));
    EGLint w = 0;
    // A pbuffer's size is fixed when it is created, so the surface is fetched again after the
    // resize instead of being kept from before.
    eglQuerySurface(EglHelper::display(), EglHelper::surface(), EGL_WIDTH, &w);
    EXPECT_EQ(w, 100);
    // Unbinding and binding again must both work before the release, which ends the initialized
    // state.
    EXPECT_TRUE(EglHelper::doneCurrent());
    EXPECT_TRUE(EglHelper::makeCurrent());
    EXPECT_TRUE(EglHelper::releaseFrame());
    EXPECT_FALSE(EglHelper::isInitialized());
}

}  // namespace RendererGLTestFile
