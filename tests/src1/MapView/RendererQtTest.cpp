// The QPainter renderer: where vertices land, which painter calls each draw call makes, and its
// preconditions.
#include "MapTestSupport.h"
#include "MapView/CMVRendererQt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RendererQtTestFile {

using MapView::CMVRendererQt;

namespace
{
// A paint device whose engine keeps the lines and polygons it is handed.
class CRecordingEngine : public QPaintEngine
{
public:
    struct SPolygon
    {
        std::vector<QPointF> points;
        PolygonDrawMode mode;
        bool pen;
        bool brush;
    };
    // Claiming all features makes QPainter pass primitives on as they are instead of emulating
    // missing ones, so the recorded calls stay close to those the renderer made.
    CRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Returning false here would leave the painter inactive, and no draw call would reach the
    // engine.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // No state is tracked here; the draw overrides read the pen and brush from the active painter
    // at the moment of each call.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    // One call may carry n lines, so lines grows by n and lineCalls by one. The two agree only if
    // the renderer sends its lines one at a time.
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.push_back(l[i]);
        // One entry for each call, not for each line. It is true only if a pen is set and the
        // brush is off.
        linePens.push_back(painter()->pen().style() != Qt::NoPen && painter()->brush().style() == Qt::NoBrush);
        ++lineCalls;
    }
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override
    {
        // The points are copied because the pointer is only good for the duration of the call.
        // Each call adds one entry, so the size of polygons is also the number of calls.
        polygons.push_back({std::vector<QPointF>(p, p + n), mode, painter()->pen().style() != Qt::NoPen,
                            painter()->brush().style() != Qt::NoBrush});
    }

    std::vector<QLineF> lines;
    std::vector<bool> linePens;
    int lineCalls = 0;
    std::vector<SPolygon> polygons;
};

class CRecordingDevice : public QPaintDevice
{
public:
    // QPaintDevice declares this const but wants a non-const engine pointer back, so the engine
    // member has to be mutable.
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable CRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m)
        {
        case PdmWidth:
            return 400;
        case PdmHeight:
            return 300;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        // With a ratio of 1, logical and device pixels coincide, and the recorded coordinates need
        // no conversion.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt asks for fractional ratios as an integer multiplied by a fixed scale; returning
            // the bare scale stands for a ratio of 1.0.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

class RendererQt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        painter = std::make_unique<QPainter>(&device);
        // Target 200 wide and 100 high with its corner at (10, 20). A normalised point lands at x
        // = 10 + (x + 1) * 100 and y = 20 + (1 - y) * 50, which is where the expected numbers
        // below come from.
        renderer.PrepareForUpdate(painter.get(), 200, 100, 10, 20);
    }
    CRecordingEngine& engine() { return device.engine; }

    // Members are built in this order and destroyed in reverse: the application object comes first
    // and goes last, and the painter ends before its device is gone.
    MapTest::App app;
    CRecordingDevice device;
    std::unique_ptr<QPainter> painter;
    CMVRendererQt renderer;
    // Seven vertices along a zig-zag, in painter coordinates (no matrices).
    const float zig[14] = {0, 0, 10, 0, 10, 10, 20, 10, 20, 20, 30, 20, 30, 30};
};

void expectPoint(const QPointF& p, double x, double y)
{
    // The renderer is fed floats while QPointF holds doubles, so exact equality would be too
    // strict.
    EXPECT_NEAR(p.x(), x, 1e-4);
    EXPECT_NEAR(p.y(), y, 1e-4);
}
} // namespace

TEST_F(RendererQt, ScaleProjectionMapsTheUnitSquareOntoTheTarget)
{
    const float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float v[] = {0, 0, 1, 1, -1, -1};
    renderer.LoadWorldIdentity();
    renderer.LoadProjectionMatrix(unit);
    // The call gets no vertex count, so the renderer cannot copy the array; it has to outlive
    // every later call that reads vertices.
    renderer.SetXYVertexPointer(v);
    // Normalised y grows upward and painter y downward: (0, 0) is the centre (110, 70), (1, 1) the
    // top right corner (210, 20) and (-1, -1) the bottom left (10, 120).
    expectPoint(renderer.ProjectPoint(0), 110, 70);
    expectPoint(renderer.ProjectPoint(1), 210, 20);
    expectPoint(renderer.ProjectPoint(2), 10, 120);

    // Projection times world: world doubles and shifts, projection halves and shifts.
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    // Matrices are column-major, with the translation in elements 12 and 13. The shifts also
    // reveal a swapped product: projection first would send (0, 0) to (0, 0.5) and not to (0,
    // 0.25).
    const float proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, -0.5f, 0.25f, 0, 1};
    renderer.LoadWorldMatrix(world);
    renderer.LoadProjectionMatrix(proj);
    // (0, 0) -> world (1, 0) -> ndc (0, 0.25).
    expectPoint(renderer.ProjectPoint(0), 110, 20 + 0.75 * 0.5 * 100);

    // Without matrices the vertices are painter coordinates; an XYZ array steps by three.
    renderer.LoadWorldIdentity();
    renderer.LoadProjectionIdentity();
    const float xyz[] = {1, 2, 3, 4, 5, 6};
    // The z values are skipped. A step of two would make vertex 1 the point (3, 4).
    renderer.SetXYZVertexPointer(xyz);
    expectPoint(renderer.ProjectPoint(1), 4, 5);
}

TEST_F(RendererQt, WorldChangesWorkOnTheRenderersOwnCopy)
{
    // With only a world matrix, its result is the normalised position in the target.
    const auto pixel = [](double x, double y) { return QPointF(10 + (x + 1) * 100, 20 + (1 - y) * 50); };
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Snapshot of the caller's array, to show that TranslateWorld does not write through the
    // pointer it was loaded from.
    const std::vector<float> before(world, world + 16);
    const float v[] = {0, 0, 1, 0};
    renderer.LoadWorldMatrix(world);
    // The step is applied before the loaded scale: 1 times 2 moves the origin to (2, 0), not (1,
    // 0).
    renderer.TranslateWorld(1, 0);
    EXPECT_EQ(std::vector<float>(world, world + 16), before);
    renderer.SetXYVertexPointer(v);
    expectPoint(renderer.ProjectPoint(0), pixel(2, 0).x(), pixel(2, 0).y());
    // A second translation grows the own matrix's translation by the scaled step.
    renderer.TranslateWorld(0, 1);
    expectPoint(renderer.ProjectPoint(0), pixel(2, 2).x(), pixel(2, 2).y());
    // Angles are in degrees, counter-clockwise. Vertex 1 at (1, 0) turns to (0, 1), is scaled to
    // (0, 2) and shifted by (2, 2), giving (2, 4).
    renderer.ZRotateWorld(90);
    expectPoint(renderer.ProjectPoint(1), pixel(2, 4).x(), pixel(2, 4).y());
    // From identity too.
    renderer.LoadWorldIdentity();
    // Rotating from identity puts a world matrix in force, so results count as normalised
    // positions again and no longer as painter coordinates.
    renderer.ZRotateWorld(90);
    expectPoint(renderer.ProjectPoint(1), pixel(0, 1).x(), pixel(0, 1).y());
}

TEST_F(RendererQt, DrawCallsMakeOnePainterCallPerLineOrTriangle)
{
    renderer.SetXYVertexPointer(zig);
    struct SCase
    {
        const char* name;
        std::function<void()> draw;
        size_t lines;
        size_t polygons;
    };
    // For n vertices: lines give n / 2 and triangles n / 3, with leftovers ignored; a line strip
    // gives n - 1, a triangle strip or fan n - 2. A loop gives n lines, except that two vertices
    // give one, since the closing line would only repeat it. The first argument is the start
    // vertex, so the triangle strip uses vertices 1 to 5.
    const SCase cases[] = {
        {"lines of 5 vertices", [&] { renderer.DrawLines(0, 5); }, 2, 0},
        {"lines of 1 vertex", [&] { renderer.DrawLines(0, 1); }, 0, 0},
        {"strip of 4", [&] { renderer.DrawLineStrip(0, 4); }, 3, 0},
        {"loop of 2", [&] { renderer.DrawLineLoop(0, 2); }, 1, 0},
        {"loop of 4", [&] { renderer.DrawLineLoop(0, 4); }, 4, 0},
        {"triangles of 7", [&] { renderer.DrawTriangles(0, 7); }, 0, 2},
        {"triangle strip of 5", [&] { renderer.DrawTriangleStrip(1, 5); }, 0, 3},
        {"fan of 5", [&] { renderer.DrawTriangleFan(0, 5); }, 0, 3},
    };
    for (const SCase& c : cases)
    {
        engine().lines.clear();
        engine().polygons.clear();
        engine().lineCalls = 0;
        c.draw();
        EXPECT_EQ(engine().lines.size(), c.lines) << c.name;
        // Equal counts of calls and lines mean that no call carried a batch.
        EXPECT_EQ(static_cast<size_t>(engine().lineCalls), c.lines) << c.name;
        EXPECT_EQ(engine().polygons.size(), c.polygons) << c.name;
    }

    // The loop closes from the last vertex to the first; a fan turns round vertex 0.
    engine().lines.clear();
    renderer.DrawLineLoop(0, 3);
    ASSERT_EQ(engine().lines.size(), 3U);
    expectPoint(engine().lines[2].p1(), 10, 10);
    expectPoint(engine().lines[2].p2(), 0, 0);
    engine().polygons.clear();
    renderer.DrawTriangleFan(0, 4);
    ASSERT_EQ(engine().polygons.size(), 2U);
    // Vertices 0 to 3 give the triangles (0, 1, 2) and (0, 2, 3); this is the second.
    expectPoint(engine().polygons[1].points[0], 0, 0);
    expectPoint(engine().polygons[1].points[1], 10, 10);
    expectPoint(engine().polygons[1].points[2], 20, 10);
    // The mode tells drawPolygon from drawConvexPolygon, which would arrive as ConvexMode.
    EXPECT_EQ(engine().polygons[1].mode, QPaintEngine::OddEvenMode);

    engine().polygons.clear();
    // The bytes are vertex numbers, and their order is kept: 6 is (30, 30) and 3 is (20, 10).
    const uint8_t idx[] = {6, 0, 3};
    renderer.DrawTriangles(idx, 3);
    ASSERT_EQ(engine().polygons.size(), 1U);
    expectPoint(engine().polygons[0].points[0], 30, 30);
    expectPoint(engine().polygons[0].points[2], 20, 10);
}

TEST_F(RendererQt, FilledTrianglesUseTheBrushAndEverythingElseThePen)
{
    const float colour[3] = {1, 0.5f, 0};
    renderer.SetColor(colour);
    renderer.SetXYVertexPointer(zig);
    renderer.DrawTriangles(0, 3);
    // The switch affects only later calls, so the same triangle is recorded once filled and once
    // outlined.
    renderer.SetFilled(false);
    EXPECT_FALSE(renderer.IsFilled());
    renderer.DrawTriangles(0, 3);
    renderer.DrawLines(0, 2);
    ASSERT_EQ(engine().polygons.size(), 2U);
    EXPECT_FALSE(engine().polygons[0].pen);
    EXPECT_TRUE(engine().polygons[0].brush);
    EXPECT_TRUE(engine().polygons[1].pen);
    EXPECT_FALSE(engine().polygons[1].brush);
    // Two vertices make one line and therefore one call, hence a single entry.
    ASSERT_EQ(engine().linePens.size(), 1U);
    EXPECT_TRUE(engine().linePens[0]);
    EXPECT_EQ(renderer.GetPen().color(), QColor::fromRgbF(1, 0.5f, 0));
}

TEST_F(RendererQt, LineWidthMustBePositive)
{
    // Zero is refused as well as negatives; to QPen a width of 0 would mean a cosmetic one-pixel
    // line, not an invisible one.
    EXPECT_FALSE(renderer.SetLineWidth(0));
    EXPECT_FALSE(renderer.SetLineWidth(-1));
    EXPECT_TRUE(renderer.SetLineWidth(7.5f));
    EXPECT_FLOAT_EQ(renderer.GetLineWidth(), 7.5f);
    EXPECT_DOUBLE_EQ(renderer.GetPen().widthF(), 7.5);
    // A new page starts at width 1; the pen keeps its width.
    renderer.PrepareForUpdate(painter.get(), 10, 10, 0, 0);
    EXPECT_FLOAT_EQ(renderer.GetLineWidth(), 1.0f);
    EXPECT_DOUBLE_EQ(renderer.GetPen().widthF(), 7.5);
    EXPECT_FALSE(renderer.CheckForErrors(__FILE__, __LINE__));
}

TEST_F(RendererQt, PaintsIntoAnImage)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    CMVRendererQt r;
    r.PrepareForUpdate(&p, 100, 100, 0, 0);
    // Only a projection is loaded; a tenth of the scale makes the 100 pixels span -10 to 10. The
    // square therefore covers columns 25 to 75 and rows 0 to 50.
    const float ortho[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    r.LoadProjectionMatrix(ortho);
    const float green[3] = {0, 1, 0};
    r.SetColor(green);
    // The square [-5, 5] x [0, 10] metres: the upper middle of the picture.
    const float v[] = {-5, 0, 5, 0, 5, 10, -5, 10};
    r.SetXYVertexPointer(v);
    r.DrawTriangleFan(0, 4);
    // Painting has to be finished before the pixels are read back.
    p.end();
    // Inside the square; the next two probes lie below it and to its left, so a flipped y axis or
    // a wrong scale would show.
    EXPECT_EQ(image.pixel(50, 25), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(50, 75), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 25), qRgb(0, 0, 0));
}

TEST(RendererQtDeathTest, PreconditionsStop)
{
    // This style runs the test again from its start in a fresh process for each death check, which
    // matters where other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MapTest::App app;
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    // Element 4 adds half of y to x. The projection check demands zero there, whereas a world
    // matrix may turn, as ZRotateWorld shows.
    const float skew[16] = {1, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Element 3 makes w depend on x, which would call for a perspective divide.
    const float projective[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_DEATH(
        {
            CMVRendererQt r;
            r.PrepareForUpdate(&p, 10, 10, 0, 0);
            r.LoadProjectionMatrix(skew);
        },
        "mat\\[ 4\\]==0.0f");
    EXPECT_DEATH(
        {
            CMVRendererQt r;
            r.PrepareForUpdate(&p, 10, 10, 0, 0);
            r.LoadWorldMatrix(projective);
        },
        "mat\\[ 3\\]==0.0f");
    // Without PrepareForUpdate there is no painter, and the draw call stops. The pattern relies on
    // NULL expanding to __null, as it does with GCC and Clang.
    EXPECT_DEATH(
        {
            CMVRendererQt r;
            r.DrawLines(0, 2);
        },
        "m_pclPainter != __null");
    EXPECT_DEATH(
        {
            CMVRendererQt r;
            r.PrepareForUpdate(&p, 0.5f, 10, 0, 0);
        },
        "width >= 1.0f");
    // The matrix serves merely as some floats to point at; the count of 1 is what stops the call.
    // Two is the smallest loop allowed.
    EXPECT_DEATH(
        {
            CMVRendererQt r;
            r.PrepareForUpdate(&p, 10, 10, 0, 0);
            r.SetXYVertexPointer(skew);
            r.DrawLineLoop(0, 1);
        },
        "count>=2");
}

}  // namespace RendererQtTestFile
