// The OpenGL output buffer off the board: pbuffer frames read back into the map widget, the
// render delay on a fake timer, frame timing on a fake clock.
#include "ShotDir.h"
#include "MapTestSupport.h"

#include "MapView/CMVBufferQGL.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/MVTimeData.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <unistd.h>

namespace BufferTestFile {

using namespace MapView;
using MapTest::CFakeDelayTimer;
using MapTest::CRecordingLayer;

namespace
{
// Stands in for the map's window: its only task is to pass paint events on to the buffer. The
// pointer stays null until the buffer exists, and a paint event before that draws nothing.
class CMapWidget : public QWidget
{
public:
    IMVBaseBuffer* buffer = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (buffer)
            buffer->Paint();
    }
};

// Screenshots go beside the test program's build folder, for people to look at.
QString shotDir()
{
    return TestShots::dir("MapView");
}

using Rgb = std::array<int, 3>;
Rgb rgb(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

// One step per channel is allowed because float colours fall between bytes: 0.9 x 255 = 229.5 may
// be read back as 229 or 230.
void expectNear(const Rgb& actual, const Rgb& expected, const char* where)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1) << where << ": (" << actual[0] << ", " << actual[1] << ", "
                                               << actual[2] << ")";
}

const Rgb BACKGROUND = {0, 128, 51};

// Builds a map of one triangle around a fake delay timer, so that a test decides with Fire() when
// a waiting frame is shown. The raw pointers only observe objects whose owners are named beside
// them.
class BufferFixture : public ::testing::Test
{
protected:
    void SetUp() override { build(320, 240, CMVBufferQGL::EOutput::Pbuffer); }

    void build(int w, int h, CMVBufferQGL::EOutput output)
    {
        auto fake = std::make_unique<CFakeDelayTimer>();
        // Taken before the timer is moved into the buffer; afterwards the unique_ptr is empty.
        timer = fake.get();
        widget = std::make_unique<CMapWidget>();
        widget->setObjectName("m_mapWidget");
        widget->resize(w, h);
        // The widget must be visible, since redraws for a hidden one are skipped.
        widget->show();
        buffer = new CMVBufferQGL(widget.get(), output, std::move(fake));
        widget->buffer = buffer;
        auto l = std::make_unique<CRecordingLayer>("Triangle", CMVBaseLayer::LayerIdFor("Triangle"));
        l->triangle = {-10, -10, 10, -10, 0, 10};
        l->color[0] = 0.9f;
        l->color[1] = 0.1f;
        l->color[2] = 0.7f;
        layer = l.get();
        scene.AddLayer(std::move(l));
        control = std::make_unique<CMVControlFRP>(&scene, buffer, false);
        control->SetZoomLevel(0); // 30 m either side of the centre across the wider side
        // Tests start from an inactive control: they can set the delay first, and their own
        // Activate() draws the first frame, so render counts start at one.
        control->Deactivate();
    }
    void TearDown() override
    {
        // The control was given pointers to the buffer and the scene, so it goes first. The widget
        // then takes the buffer and its timer along; the scene, a plain member, outlives both.
        control.reset();
        widget.reset();
    }

    // Declared first, so it is built before the widget and destroyed after it.
    MapTest::App app;
    CMVSceneEx scene;
    std::unique_ptr<CMapWidget> widget;
    CMVBufferQGL* buffer = nullptr; // owned by the widget
    CFakeDelayTimer* timer = nullptr; // owned by the buffer
    CRecordingLayer* layer = nullptr; // owned by the scene
    std::unique_ptr<CMVControlFRP> control;
};
} // namespace

TEST_F(BufferFixture, SceneIsDrawnReadBackAndPainted)
{
    control->Activate();
    ASSERT_TRUE(buffer->IsOutputReady());
    EXPECT_EQ(layer->renders, 1);
    EXPECT_TRUE(buffer->GetImage().isNull()); // rendered, not yet shown
    timer->Fire();
    const QImage image = buffer->GetImage();
    ASSERT_EQ(image.size(), QSize(320, 240));
    // 320 px span 60 m: the triangle's centre lies mid-picture, its apex 53 px above it.
    const Rgb colour = {230, 26, 179};
    expectNear(rgb(image, 160, 120), colour, "centre");
    // At 5.33 px per metre, row 75 lies 8.4 m above the centre, where the triangle is still about
    // 8 px wide. Column 240 is 15 m east, beyond the base's 10 m.
    expectNear(rgb(image, 160, 75), colour, "below the apex");
    expectNear(rgb(image, 160, 60), BACKGROUND, "above the apex");
    expectNear(rgb(image, 240, 120), BACKGROUND, "east of it");
    expectNear(rgb(image, 5, 5), BACKGROUND, "corner");
    // The widget paints the frame.
    const QImage painted = widget->grab().toImage();
    expectNear(rgb(painted, 160, 120), colour, "painted centre");
    expectNear(rgb(painted, 5, 5), BACKGROUND, "painted corner");
    EXPECT_TRUE(painted.save(shotDir() + "/map_qvga.png"));
}

TEST_F(BufferFixture, LargerWidgetGetsALargerFrame)
{
    control->Activate();
    timer->Fire();
    widget->resize(800, 600);
    // The test widget forwards painting only, so the control has to be told of the new size.
    control->Resize();
    EXPECT_EQ(buffer->GetViewport()[2], 800);
    control->Redraw(); // the size change left the scene dirty
    timer->Fire();
    const QImage image = buffer->GetImage();
    ASSERT_EQ(image.size(), QSize(800, 600));
    expectNear(rgb(image, 400, 300), {230, 26, 179}, "centre");
    // 800 px now span the 60 m, 13.3 px per metre: the apex is 133 px above the centre, at row
    // 167, and row 150 is just past it.
    expectNear(rgb(image, 400, 150), BACKGROUND, "above the apex");
    expectNear(rgb(image, 10, 590), BACKGROUND, "corner");
    EXPECT_TRUE(widget->grab().toImage().save(shotDir() + "/map_svga.png"));
}

TEST_F(BufferFixture, RedrawsWithinTheDelayCollapseIntoOne)
{
    control->Activate();
    EXPECT_EQ(timer->interval, 160);
    // Rendering happens at once; the delay only holds back showing the result.
    EXPECT_EQ(layer->renders, 1);
    for (int i = 0; i < 2; ++i)
    {
        // Both requests arrive while the first frame waits, so they are remembered as one and
        // nothing is rendered yet.
        scene.Invalidate();
        control->Redraw();
    }
    EXPECT_EQ(layer->renders, 1);
    EXPECT_EQ(buffer->GetShownFrameCount(), 0);

    timer->Fire(); // shows the first frame, renders the second at once
    EXPECT_EQ(buffer->GetShownFrameCount(), 1);
    EXPECT_EQ(layer->renders, 2);
    EXPECT_TRUE(buffer->IsFramePending());
    timer->Fire();
    EXPECT_EQ(buffer->GetShownFrameCount(), 2);
    EXPECT_FALSE(buffer->IsFramePending());

    // A request while a frame waits, with nothing changed by then: one frame only.
    scene.Invalidate();
    control->Redraw();
    control->Redraw();
    timer->Fire();
    EXPECT_EQ(buffer->GetShownFrameCount(), 3);
    EXPECT_EQ(layer->renders, 3);
    EXPECT_FALSE(timer->IsActive());

    // Hidden widgets and clean scenes are not drawn.
    scene.Invalidate();
    widget->hide();
    control->Redraw();
    EXPECT_EQ(layer->renders, 3);
}

TEST_F(BufferFixture, NegativeDelayShowsAtOnceAndDetachDropsAPendingFrame)
{
    control->SetDelayInRenderLoop(-1);
    control->Activate();
    EXPECT_EQ(buffer->GetShownFrameCount(), 1);
    // A negative delay bypasses the timer altogether: the frame is shown within Activate().
    EXPECT_EQ(timer->starts, 0);
    EXPECT_FALSE(buffer->GetImage().isNull());

    control->SetDelayInRenderLoopHigh();
    EXPECT_EQ(buffer->GetDelayInRenderLoop(), 80);
    scene.Invalidate();
    control->Redraw();
    scene.Invalidate();
    // The redraw before this one rendered the second frame, which now waits; this request is only
    // remembered.
    control->Redraw(); // requested while pending
    EXPECT_EQ(timer->interval, 80);
    control->Deactivate();
    EXPECT_FALSE(buffer->IsFramePending());
    EXPECT_FALSE(timer->IsActive());
    EXPECT_TRUE(buffer->GetImage().isNull());
    // A late timeout must neither show the dropped frame nor serve the remembered request: one
    // frame shown and two rendered is where the counts stay.
    timer->Fire();
    EXPECT_EQ(buffer->GetShownFrameCount(), 1);
    EXPECT_EQ(layer->renders, 2);

    // Showing the widget again sets the output up afresh.
    control->SetDelayInRenderLoop(-1);
    control->Activate();
    EXPECT_TRUE(buffer->IsOutputReady());
    // The shown count carries on across the detach, from 1 to 2.
    EXPECT_EQ(buffer->GetShownFrameCount(), 2);
}

TEST(MapBuffer, FrameTimingGoesWhereItsNamesSay)
{
    SvClock::ScopedFakeClock clock;
    MapTest::App app;
    CMVSceneEx scene;
    CMapWidget widget;
    widget.resize(64, 48);
    widget.show();
    auto* buffer = new CMVBufferQGL(&widget, CMVBufferQGL::EOutput::Pbuffer, std::make_unique<CFakeDelayTimer>());
    auto l = std::make_unique<CRecordingLayer>("Slow", CMVBaseLayer::LayerIdFor("Slow"));
    // Each render takes exactly 20 ms of fake time, while flushing takes none, so the two times
    // cannot be mixed up unnoticed.
    l->onRender = [&clock] { clock.advance(std::chrono::milliseconds(20)); };
    scene.AddLayer(std::move(l));
    // Declared after the scene and the widget, so it is destroyed before them and the buffer.
    CMVControlFRP control(&scene, buffer, false);
    control.SetDelayInRenderLoop(-1);
    // The timing data is static and would otherwise carry over values from earlier tests.
    MVTimeData::reset();

    control.Activate();
    scene.Invalidate();
    control.Redraw();
    EXPECT_EQ(MVTimeData::frameCount(), 0); // reported every 10 s only
    // The step takes the third frame past the reporting interval. Three renders of 20 ms give 0.06
    // s, and the whole span is 10 + 0.06 s.
    clock.advance(std::chrono::seconds(10));
    scene.Invalidate();
    control.Redraw();
    EXPECT_EQ(MVTimeData::frameCount(), 3);
    EXPECT_EQ(MVTimeData::bufferType(), MVTimeData::ChromaFb);
    EXPECT_STREQ(MVTimeData::bufferTypeName(), "ChromaFb");
    EXPECT_NEAR(MVTimeData::renderElapsed(), 0.06, 1e-6);
    EXPECT_NEAR(MVTimeData::flushElapsed(), 0.0, 1e-6);
    EXPECT_NEAR(MVTimeData::averageRenderTime(), 0.02, 1e-6);
    EXPECT_NEAR(MVTimeData::framesPerSecond(), 3 / 10.06, 1e-6);
    control.Deactivate();
}

TEST(MapBuffer, TimeDataArithmetic)
{
    MVTimeData::reset();
    // With no frames and no elapsed time the averages are 0, not the result of a division by zero.
    EXPECT_EQ(MVTimeData::framesPerSecond(), 0.0);
    EXPECT_EQ(MVTimeData::averageRenderTime(), 0.0);
    // Type 3, 50 frames in 10 s, 0.5 s rendering and 1.5 s flushing: 50 / 10 = 5 frames per
    // second, 0.5 / 50 = 0.01 s and 1.5 / 50 = 0.03 s per frame.
    MVTimeData::update(3, 50, 10.0, 0.5, 1.5);
    EXPECT_DOUBLE_EQ(MVTimeData::framesPerSecond(), 5.0);
    EXPECT_DOUBLE_EQ(MVTimeData::averageRenderTime(), 0.01);
    EXPECT_DOUBLE_EQ(MVTimeData::averageFlushTime(), 0.03);
    EXPECT_STREQ(MVTimeData::bufferTypeName(7), "Unknown");
    EXPECT_STREQ(MVTimeData::bufferTypeName(1), "OrvikFb");
}

TEST(MapBuffer, FailedOutputShowsAnEmptyMapWithALogLine)
{
    MapTest::App app;
    CMVSceneEx scene;
    CMapWidget widget;
    widget.resize(320, 240);
    widget.show();
    // The frame-buffer output on a machine without the board's frame buffers.
    auto* buffer =
        new CMVBufferQGL(&widget, CMVBufferQGL::EOutput::FrameBuffer, std::make_unique<CFakeDelayTimer>());
    auto l = std::make_unique<CRecordingLayer>("Any", CMVBaseLayer::LayerIdFor("Any"));
    CRecordingLayer* layer = l.get();
    scene.AddLayer(std::move(l));
    CMVControlFRP control(&scene, buffer, false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    control.Activate();
    // A redraw after the failed set-up must be harmless too: the layer is still not rendered.
    control.Redraw();
    control.Deactivate();
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(buffer->IsOutputReady());
    EXPECT_EQ(layer->renders, 0);
    EXPECT_NE(out.find("EglHelper::initWindow(EglHelper::R8G8B8A8D0, \"/dev/fb1\") Failed\n"), std::string::npos);
    EXPECT_NE(out.find("$DUDO,ERR,Map view: the OpenGL output could not be set up, the map stays empty\n"),
              std::string::npos)
        << out;
    // The widget shows the chroma-key colour, nothing else.
    const QImage painted = widget.grab().toImage();
    EXPECT_EQ(painted.pixelColor(100, 100), QColor(0x08, 0x04, 0x08));
}

TEST(MapBuffer, BoardViewportCountsRowsFromTheScreenBottom)
{
    MapTest::App app;
    CMapWidget widget;
    // Without a window frame, the position given to move() is that of the drawing area itself.
    widget.setWindowFlags(Qt::FramelessWindowHint);
    widget.resize(200, 100);
    auto* buffer =
        new CMVBufferQGL(&widget, CMVBufferQGL::EOutput::FrameBuffer, std::make_unique<CFakeDelayTimer>());
    // At the screen's bottom edge, then 100 px higher.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    struct
    {
        int top, viewportY;
    } const cases[] = {{screenHeight - 100, 0}, {screenHeight - 200, 100}};
    widget.show();
    for (const auto& c : cases)
    {
        widget.move(30, c.top);
        // Called by hand after the move; the control and the output are not needed for the
        // viewport. Its y is screen height - top - widget height: a top 200 px above the screen's
        // bottom gives 200 - 100 = 100.
        buffer->UpdateGeometry();
        const int* v = buffer->GetViewport();
        EXPECT_EQ(v[0], 30);
        EXPECT_EQ(v[1], c.viewportY) << c.top;
        EXPECT_EQ(v[2], 200);
        EXPECT_EQ(v[3], 100);
    }
}

}  // namespace BufferTestFile
