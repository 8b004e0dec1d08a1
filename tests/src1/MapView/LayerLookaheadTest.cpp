// The look-ahead layer: which paths it keeps, a 3 px line where GL draws one, 3 px triangles
// where it refuses the width.
#include "MapTestSupport.h"
#include "MovingLayersSupport.h"
#include "MapView/CMVLayerLookahead.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewRTP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace LayerLookaheadTestFile {

using namespace MapView;
using MapTest::CModelRecorder;

namespace
{
// Checks the look-ahead path from the list of coordinates to the pixels. The first tests give a
// path straight to a layer and render it with a recorder, once accepting the 3 pixel width and
// once refusing it, which makes the layer project the points itself and draw triangles. The last
// test sends a curve through a whole scene and a straight path through a flat page, using GL with
// and without wide lines and, for the page, the painter. The colour here is compared with both the
// recorded shapes and the pixels.
const float kPath[3] = {0.0f, 0.2f, 0.6f};

// A camera far enough away that its held world matrix differs from the world matrix.
std::unique_ptr<CMVBaseView> farCamera()
{
    // The camera belongs to no scene; the tests hand it to the layer's Render directly.
    auto view = std::make_unique<CMVBaseView>(CMVBaseView::RTP);
    view->SetLocation(10, 20);
    view->SetDistance(150);
    view->SetPitch(0.4f);
    view->SetSize(320, 240);
    view->Update();
    return view;
}

int pathRowsInColumn(const QImage& image, int x)
{
    // For a path running across the image, the number of matching rows in a column is its
    // thickness in pixels.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += MapTest::ColourNear(image.pixel(x, y), kPath) ? 1 : 0;
    return n;
}
} // namespace

TEST(LookaheadLayer, KeepsPathsOfThreePointsOrMore)
{
    CMVLayerLookahead layer(CMVLayerLookahead::LayerId());
    const auto view = farCamera();
    CModelRecorder recorder;
    layer.SetLookahead({0, 0, 5, 5});
    // Two points are too few, so nothing is stored, and the render below sets no width at all.
    EXPECT_EQ(layer.GetPointCount(), 0);
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
    EXPECT_TRUE(recorder.widths.empty());

    layer.SetLookahead({0, 0, 5, 5, 10, 12});
    EXPECT_EQ(layer.GetPointCount(), 3);
    // A short list clears the path it replaces.
    layer.SetLookahead({0, 0, 5, 5, 9});
    // Five numbers are only two whole points, so the list is refused, and the three points held
    // before are gone too.
    EXPECT_EQ(layer.GetPointCount(), 0);
    layer.SetLookahead({0, 0, 5, 5, 10, 12, 15, 20});
    EXPECT_EQ(layer.GetPointCount(), 4);
    layer.ClearJobData();
    EXPECT_EQ(layer.GetPointCount(), 0);
    layer.SetLookahead({0, 0, 5, 5, 10, 12});
    layer.Reset();
    // The recorder was never used while a path was held, so a shape in it now could only come from
    // a path that survived Reset.
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
}

TEST(LookaheadLayer, WideLineThroughTheHeldWorld)
{
    CMVLayerLookahead layer(CMVLayerLookahead::LayerId());
    const auto view = farCamera();
    // Without this difference the check of the held matrix below would pass for either matrix.
    ASSERT_NE(std::vector<float>(view->GetWorldMatrix(), view->GetWorldMatrix() + 16),
              std::vector<float>(view->GetHoldWorldMatrix(), view->GetHoldWorldMatrix() + 16));
    const std::vector<float> path = {0, 0, 5, 5, 10, 12, 15, 20};
    layer.SetLookahead(path);
    CModelRecorder recorder;
    layer.Render(view.get(), &recorder);
    // The width goes to 3 for the path and back to 1 afterwards, so later drawing does not inherit
    // it.
    EXPECT_EQ(recorder.widths, (std::vector<float>{3, 1}));
    ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"LineStrip 4"}));
    EXPECT_EQ(recorder.shapes[0].colour, (std::array<float, 3>{kPath[0], kPath[1], kPath[2]}));
    EXPECT_EQ(recorder.shapes[0].world,
              std::vector<float>(view->GetHoldWorldMatrix(), view->GetHoldWorldMatrix() + 16));
    EXPECT_EQ(recorder.projection,
              std::vector<float>(view->GetProjectionMatrix(), view->GetProjectionMatrix() + 16));
    for (size_t i = 0; i < 4; ++i)
    {
        // The points arrive unchanged in world coordinates; the matrices do the projecting on this
        // path.
        EXPECT_EQ(recorder.shapes[0].points[i][0], path[2 * i]);
        EXPECT_EQ(recorder.shapes[0].points[i][1], path[2 * i + 1]);
    }
    EXPECT_EQ(recorder.checks, 1);
}

// Refused: every point projected to device units and widened by 3 px across the line's main axis.
TEST(LookaheadLayer, RefusedWidthDrawsTrianglesInDeviceUnits)
{
    CMVLayerLookahead layer(CMVLayerLookahead::LayerId());
    const auto view = farCamera();
    const std::vector<float> path = {0, 0, 5, 5, 10, 12, 15, 20, 16, 40};
    layer.SetLookahead(path);
    CModelRecorder recorder;
    // A limit of 1 makes the recorder refuse the 3 pixels the layer asks for.
    recorder.maxLineWidth = 1;
    layer.Render(view.get(), &recorder);
    // The recorder notes a width even when it refuses it, so the list is the same as for the wide
    // line.
    EXPECT_EQ(recorder.widths, (std::vector<float>{3, 1}));
    // Five points give 10 strip vertices, which make 8 triangles; the recorder lists three points
    // for each, 24 in all.
    ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Strip 24"}));
    const auto& s = recorder.shapes[0];
    // The points are already in device units, so neither a world nor a projection matrix is set.
    EXPECT_TRUE(s.world.empty());
    EXPECT_TRUE(recorder.projection.empty());
    // Strip vertices 2i and 2i+1 straddle point i.
    std::vector<std::array<float, 3>> strip = {s.points[0], s.points[1]};
    for (size_t k = 0; k < s.points.size(); k += 3)
        strip.push_back(s.points[k + 2]);
    ASSERT_EQ(strip.size(), 10U);
    for (size_t i = 0; i < 5; ++i)
    {
        float ndc[2];
        // The camera's own projection gives the point that each pair must have at its middle.
        view->ProjectXY(&path[2 * i], ndc);
        const auto& a = strip[2 * i];
        const auto& b = strip[2 * i + 1];
        EXPECT_NEAR((a[0] + b[0]) / 2, ndc[0], 1e-5) << i;
        EXPECT_NEAR((a[1] + b[1]) / 2, ndc[1], 1e-5) << i;
        const float dx = std::fabs(a[0] - b[0]) / 2, dy = std::fabs(a[1] - b[1]) / 2;
        // Half the gap is compared: 3 pixels of 240 rows are 6 / 240 device units, so 3 / 240 to
        // each side, or 3 / 320 when widened sideways. One of the two offsets must be exactly
        // zero, because a pair is spread along a single axis.
        EXPECT_TRUE((dx == 0 && std::fabs(dy - 3 / 240.0f) < 1e-6) || (dy == 0 && std::fabs(dx - 3 / 320.0f) < 1e-6))
            << i << " " << dx << " " << dy;
    }
}

// A straight path across a page is 3 px thick through GL's wide line, GL's triangles and the
// painter; the perspective picture is kept for people to look at.
TEST(LookaheadLayer, DrawnThroughGLAndThePainter)
{
    MapTest::App app;
    CMVSceneEx scene;
    auto owned = std::make_unique<CMVLayerLookahead>(CMVLayerLookahead::LayerId());
    // Kept before the layer is moved into the scene, since the page pictures below render it
    // without the scene.
    CMVLayerLookahead* layer = owned.get();
    scene.AddLayer(std::move(owned));
    CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    scene.SetPosition(0, 0);
    scene.SetVelocity(2, static_cast<float>(M_PI / 2));
    view.SetZoomLevel(0.2f);
    view.Update();
    std::vector<float> curve;
    for (int i = 0; i <= 20; ++i)
    {
        // An arc of radius 40 m that starts at (0, 0) heading along y. The angle goes from 0 to 20
        // * pi / 80, an eighth of a circle, so it ends near (11.7, 28.3).
        const double a = i * M_PI / 80;
        curve.insert(curve.end(), {static_cast<float>(40 - 40 * std::cos(a)), static_cast<float>(40 * std::sin(a))});
    }
    // Half a pixel off the page's middle row boundary, so a 3 px band covers exactly 3 rows.
    const std::vector<float> straight = {-30, 0.125f, 0, 0.125f, 30, 0.125f};
    // 80 m over 320 pixels is 4 pixels a metre, so 0.125 m is half a pixel. The path's middle lies
    // at 119.5 from the top, and 3 pixels around it fill rows 118, 119 and 120.
    MapTest::CPageView page(320, 240, -40, -30, 80, 60);

    QImage glView, glNarrowView, glPage, glNarrowPage;
    {
        MapTest::CGLFrame frame;
        ASSERT_TRUE(frame.IsReady());
        // Draws into the same frame but refuses wide lines, so the layer falls back to triangles.
        MapTest::CNarrowLineGL narrow(frame.gl);
        scene.SetLookahead(curve);
        scene.SetRenderer(frame.gl);
        scene.Render();
        glView = frame.Read();
        // One frame serves all four pictures, so it is read and then cleared before the next one;
        // otherwise the earlier path would be counted again.
        frame.Clear();
        scene.SetRenderer(&narrow);
        scene.Render();
        glNarrowView = frame.Read();
        // The frame and the narrow renderer end with this block while the scene lives on, so it
        // must let go of them here.
        scene.SetRenderer(nullptr);

        // Replaces the curve in the same layer; from here on the page is the camera and the scene
        // takes no part.
        layer->SetLookahead(straight);
        frame.Clear();
        layer->Render(&page, frame.gl);
        glPage = frame.Read();
        frame.Clear();
        layer->Render(&page, &narrow);
        glNarrowPage = frame.Read();
    }
    // The camera was declared after the scene and is destroyed before it, so it is detached first.
    scene.SetView(nullptr);
    const QImage qtPage = MapTest::PaintImage(320, 240, [&](IMVBaseRenderer* r) { layer->Render(&page, r); });
    EXPECT_TRUE(glView.save(MapTest::layerShotDir() + "/layer_lookahead.png"));
    EXPECT_TRUE(glNarrowView.save(MapTest::layerShotDir() + "/layer_lookahead_triangles.png"));
    EXPECT_TRUE(glPage.save(MapTest::layerShotDir() + "/layer_lookahead_page_gl.png"));
    EXPECT_TRUE(qtPage.save(MapTest::layerShotDir() + "/layer_lookahead_page_qt.png"));

    // The path spans columns 40 to 280, so these three lie inside it, and 160 is where its two
    // segments meet.
    for (int x : {60, 160, 250})
    {
        EXPECT_EQ(pathRowsInColumn(glPage, x), 3) << x;
        EXPECT_EQ(pathRowsInColumn(glNarrowPage, x), 3) << x;
        EXPECT_EQ(pathRowsInColumn(qtPage, x), 3) << x;
        // Row 119 is the middle one of the three, so this fixes where the band lies as well as how
        // thick it is.
        EXPECT_TRUE(MapTest::ColourNear(glPage.pixel(x, 119), kPath));
        EXPECT_TRUE(MapTest::ColourNear(qtPage.pixel(x, 119), kPath));
    }
    // The curve in perspective covers about as many pixels either way.
    const int wide = MapTest::CountColour(glView, kPath);
    const int triangles = MapTest::CountColour(glNarrowView, kPath);
    EXPECT_GT(wide, 100);
    // The margin grows with the count: for 1000 pixels of wide line, 650 to 1350 pixels of
    // triangles pass.
    EXPECT_NEAR(triangles, wide, 0.35 * wide);
}

}  // namespace LayerLookaheadTestFile
