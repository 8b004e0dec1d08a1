// The return point's marker, its shadow and the arrow that leads back to it.
#include "MapTestSupport.h"
#include "MovingLayersSupport.h"
#include "MapView/CMVLayerR2P.h"
#include "MapView/CMVLayerR2PShadow.h"
#include "MapView/CMVLayerR2PVector.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewRTP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace LayerReturnToPointTestFile {

using namespace MapView;
using MapTest::CModelRecorder;

namespace
{
// The fill colours expected from the layers: red for marker and arrow, dark green for the shadow.
// Tests with a CModelRecorder compare them exactly with the recorded shapes, and the last test
// looks for them in rendered pixels through ColourNear.
const float kRed[3] = {0.8f, 0.0f, 0.0f};
const float kShadow[3] = {0.0f, 0.25f, 0.1f};

// Copies the three floats into an array so that EXPECT_EQ compares values; two raw pointers would
// be compared by address.
std::array<float, 3> rgb(const float c[3])
{
    return {c[0], c[1], c[2]};
}

// Builds a view without a scene, looking at the map point (x, y) from the given distance. Update
// comes after the setters because the tests read the matrices straight from the returned view.
std::unique_ptr<CMVBaseView> camera(float x, float y, float distance)
{
    auto view = std::make_unique<CMVBaseView>(CMVBaseView::RTP);
    view->SetFar(1000);
    view->SetLocation(x, y);
    view->SetDistance(distance);
    view->SetPitch(0.9f);
    view->SetYaw(0.3f);
    view->SetSize(320, 240);
    view->Update();
    return view;
}

// The eye-space point of a map point through the view's world matrix.
std::array<float, 3> eye(const CMVBaseView& view, float x, float y, float z)
{
    // The matrix is stored by columns: w[r], w[4 + r] and w[8 + r] weigh x, y and z, and w[12 + r]
    // is the translation. The bottom row is left out, so this holds for a matrix without a
    // perspective part.
    const float* w = view.GetWorldMatrix();
    std::array<float, 3> e{};
    for (int r = 0; r < 3; ++r)
        e[static_cast<size_t>(r)] = w[r] * x + w[4 + r] * y + w[8 + r] * z + w[12 + r];
    return e;
}
} // namespace

TEST(ReturnToPointLayers, MarkerShapeIsAHexagonOfRadiusTwo)
{
    // The shape is a ready triangle fan of eight x, y pairs: the centre, six rim points, then the
    // first rim point again to close it.
    const float* v = CMVLayerR2P::MarkerShape();
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 0.0f);
    for (int i = 0; i < 7; ++i)
    {
        // The modulo brings the seventh rim entry back to angle 0. For i = 1 the angle is 60
        // degrees, so v[4], v[5] must be about (1, 1.732).
        const double a = (i % 6) * M_PI / 3;
        EXPECT_NEAR(v[2 + 2 * i], 2 * std::cos(a), 1e-6) << i;
        EXPECT_NEAR(v[3 + 2 * i], 2 * std::sin(a), 1e-6) << i;
    }
    // Exact equality here, unlike the tolerance above: the closing vertex must coincide with the
    // first rim point, or the fan would leave a sliver open.
    EXPECT_EQ(v[14], v[2]);
    EXPECT_EQ(v[15], v[3]);
}

// The marker stands 2 m above the point in eye space, facing the camera, and no further than
// 100 m from it.
TEST(ReturnToPointLayers, MarkerFacesTheCameraWithin100Metres)
{
    const auto view = camera(0, 0, 40);
    CMVLayerR2P layer(CMVLayerR2P::LayerId());
    CModelRecorder recorder;
    // A new layer has no point yet, so rendering must leave the recorder empty.
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());

    struct SCase
    {
        float x, y;
    } const cases[] = {{10, 20}, {-300, 450}};
    // The first point lies within 100 m of the camera and keeps its true place; the second is far
    // beyond and is pulled in. The same layer serves both, so the second call also shows that a
    // new point replaces the old one.
    for (const SCase& c : cases)
    {
        layer.SetReturnToPoint(true, c.x, c.y);
        recorder.Clear();
        layer.Render(view.get(), &recorder);
        // The fan is counted in triangle corners: 8 vertices make 6 triangles, hence 18. The
        // outline has just the six rim points, as a loop closes itself.
        ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Fan 18", "Loop 6"}));
        EXPECT_EQ(recorder.shapes[0].colour, rgb(kRed));
        // The temporary array lives until the end of the full expression, so rgb can still read
        // through its data pointer.
        EXPECT_EQ(recorder.shapes[1].colour, rgb(std::array<float, 3>{0, 0, 0}.data()));
        EXPECT_EQ(recorder.projection,
                  std::vector<float>(view->GetProjectionMatrix(), view->GetProjectionMatrix() + 16));
        const std::vector<float>& w = recorder.shapes[0].world;
        // Stops the test on a wrong size, since the checks below index up to element 14.
        ASSERT_EQ(w.size(), 16U);
        // A pure translation.
        for (int i : {0, 5, 10, 15})
            EXPECT_EQ(w[static_cast<size_t>(i)], 1.0f);
        // With no rotation left in the matrix, the hexagon's plane stays parallel to the screen
        // whatever the camera's pitch and yaw. Elements 12 to 14 are missing here because they
        // hold the translation checked further down.
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
            EXPECT_EQ(w[static_cast<size_t>(i)], 0.0f);
        const auto e = eye(*view, c.x, c.y, 2);
        const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        // The camera is the origin of eye space, so scaling the whole vector shortens the distance
        // without changing the direction, and the marker keeps its place on screen. At a length of
        // 500 m, k is 0.2 and the marker lands exactly 100 m away.
        const float k = length > 100 ? 100 / length : 1;
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(w[12 + static_cast<size_t>(r)], e[static_cast<size_t>(r)] * k, 1e-3) << c.x;
        // The outline runs round the six rim points.
        EXPECT_NEAR(recorder.shapes[1].points[0][0], 2, 1e-6);
    }
    // Guards the choice of the second case: the point is about 541 m from the origin and the
    // camera about 40 m, so their distance must exceed 100 m and the scaled branch is really
    // taken.
    EXPECT_GT(std::hypot(-300, 450), 100 + 40);

    layer.Reset();
    EXPECT_FALSE(layer.IsSet());
    recorder.Clear();
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
}

TEST(ReturnToPointLayers, ShadowLiesFlatUnderThePoint)
{
    const auto view = camera(0, 0, 40);
    CMVLayerR2PShadow layer(CMVLayerR2PShadow::LayerId());
    CModelRecorder recorder;
    // Valid coordinates with the flag off must still draw nothing: the flag decides, not the
    // position.
    layer.SetReturnToPoint(false, 5, 6);
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
    layer.SetReturnToPoint(true, 5, 6);
    layer.Render(view.get(), &recorder);
    ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Fan 18"}));
    EXPECT_EQ(recorder.shapes[0].colour, rgb(kShadow));
    // The view's own world matrix is loaded unchanged, unlike for the marker, so the recorded
    // points are map coordinates and can be compared with (5, 6) directly.
    EXPECT_EQ(recorder.shapes[0].world, std::vector<float>(view->GetWorldMatrix(), view->GetWorldMatrix() + 16));
    for (const auto& p : recorder.shapes[0].points)
    {
        // Rim corners lie exactly 2 m out, so the limit leaves a little room for float rounding.
        EXPECT_LE(std::hypot(p[0] - 5, p[1] - 6), 2.0001);
        EXPECT_EQ(p[2], 0.0f);
    }
    // A regular hexagon of radius r covers 1.5 * sqrt(3) * r * r, which for r = 2 is 6 * sqrt(3),
    // about 10.39 square metres.
    EXPECT_NEAR(CModelRecorder::Area(recorder.shapes[0]), 6 * std::sqrt(3.0), 1e-4);
    layer.Reset();
    recorder.Clear();
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
}

// The vehicle at (3, 4), the point along (0.6, 0.8) at a distance: hidden within 10 m, the tip on
// the point up to 30 m, else 30 m out.
TEST(ReturnToPointLayers, ArrowByDistanceToThePoint)
{
    const auto view = camera(0, 0, 60);
    // The distances 10 and 30 sit on the limits: at 10 the arrow is still hidden, at 30 the tip
    // still touches the point. The two rows at 50 with one flag off show that both set and mode
    // are needed. tipDistance is not read where drawn is false.
    struct SCase
    {
        float distance;
        bool set, mode;
        bool drawn;
        float tipDistance;
    } const cases[] = {
        {8, true, true, false, 0},   {10, true, true, false, 0},   {20, true, true, true, 20},
        {30, true, true, true, 30},  {50, true, true, true, 30},   {50, true, false, false, 0},
        {50, false, true, false, 0}, {400, true, true, true, 30},
    };
    for (const SCase& c : cases)
    {
        // A new layer for each case, so no arrow built for an earlier distance can carry over.
        CMVLayerR2PVector layer(CMVLayerR2PVector::LayerId());
        layer.SetPosition(3, 4);
        // (0.6, 0.8) has length 1, so the factor is the distance in metres: 20 puts the point at
        // (15, 20).
        layer.SetReturnToPoint(c.set, 3 + 0.6f * c.distance, 4 + 0.8f * c.distance);
        layer.SetReturnToPointMode(c.mode);
        CModelRecorder recorder;
        layer.Render(view.get(), &recorder);
        if (!c.drawn)
        {
            EXPECT_TRUE(recorder.shapes.empty()) << c.distance << c.set << c.mode;
            continue;
        }
        // The four corners make a fan of two triangles, counted as 6 triangle corners, followed by
        // the four-point outline.
        ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Fan 6", "Loop 4"})) << c.distance;
        EXPECT_EQ(recorder.shapes[0].colour, rgb(kRed));
        EXPECT_EQ(recorder.shapes[1].colour, (std::array<float, 3>{0, 0, 0}));
        EXPECT_EQ(recorder.shapes[0].world, std::vector<float>(view->GetWorldMatrix(), view->GetWorldMatrix() + 16));
        EXPECT_TRUE(layer.IsArrowVisible());
        // For the point at 50 m the tip stops at 30 m, which is (21, 28).
        EXPECT_NEAR(layer.GetTipX(), 3 + 0.6f * c.tipDistance, 1e-4) << c.distance;
        EXPECT_NEAR(layer.GetTipY(), 4 + 0.8f * c.tipDistance, 1e-4) << c.distance;
        // Notch, wing, tip, wing: 10 m long with a 1 m notch, 5 m across, the first wing on the right.
        const float* a = layer.GetArrow();
        // The array holds x, y pairs, so a[0] and a[4] start the notch and the tip. They are 9 m
        // apart: the 10 m length less the 1 m notch.
        EXPECT_NEAR(std::hypot(a[4] - a[0], a[5] - a[1]), 9, 1e-4);
        EXPECT_NEAR(std::hypot(a[2] - a[6], a[3] - a[7]), 5, 1e-4);
        // The midpoint between the wings lies 10 m behind the tip along (0.6, 0.8), which is 6 m
        // in x and 8 m in y.
        EXPECT_NEAR((a[2] + a[6]) / 2, layer.GetTipX() - 6, 1e-4);
        EXPECT_NEAR((a[3] + a[7]) / 2, layer.GetTipY() - 8, 1e-4);
        // The cross product of notch-to-tip with notch-to-wing is negative when the wing lies
        // clockwise from the arrow's direction, that is on its right.
        EXPECT_LT((a[4] - a[0]) * (a[3] - a[1]) - (a[5] - a[1]) * (a[2] - a[0]), 0);
        // The full triangle of 25 square metres less the 2.5 of the notch. Starting the fan at the
        // notch splits the concave outline along its axis, so the two triangles neither overlap
        // nor cover the notch.
        EXPECT_NEAR(CModelRecorder::Area(recorder.shapes[0]), 5 * 10 / 2.0 - 5 * 1 / 2.0, 1e-3);
    }
}

// The arrow is rebuilt at the first draw after the vehicle or the point moved, and only then.
TEST(ReturnToPointLayers, ArrowIsRebuiltLazily)
{
    const auto view = camera(0, 0, 60);
    CMVLayerR2PVector layer(CMVLayerR2PVector::LayerId());
    // No position has been given, so the vehicle counts as being at (0, 0) and the point is 20 m
    // away, near enough for the tip to sit on it.
    layer.SetReturnToPoint(true, 20, 0);
    layer.SetReturnToPointMode(true);
    EXPECT_TRUE(layer.IsDirty());
    CModelRecorder recorder;
    layer.Render(view.get(), &recorder);
    EXPECT_FALSE(layer.IsDirty());
    EXPECT_EQ(layer.GetTipX(), 20.0f);
    // Switching the mode off and on leaves the corners valid, as they depend on the two positions
    // alone.
    layer.SetReturnToPointMode(false);
    layer.SetReturnToPointMode(true);
    EXPECT_FALSE(layer.IsDirty());
    layer.SetPosition(-40, 0);
    EXPECT_TRUE(layer.IsDirty());
    // The setter just marks the arrow; the getter returns the old tip until the next Render.
    EXPECT_EQ(layer.GetTipX(), 20.0f);
    layer.Render(view.get(), &recorder);
    // The point is now 60 m away, so the tip is 30 m out from the vehicle: -40 + 30 = -10.
    EXPECT_NEAR(layer.GetTipX(), -10, 1e-5);
    // Within 10 m it goes, and comes back when the vehicle leaves.
    layer.SetPosition(15, 0);
    recorder.Clear();
    layer.Render(view.get(), &recorder);
    EXPECT_FALSE(layer.IsArrowVisible());
    EXPECT_TRUE(recorder.shapes.empty());
    layer.SetPosition(0, 0);
    // No Clear is needed before this, as the previous Render recorded nothing.
    layer.Render(view.get(), &recorder);
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"Fan 6", "Loop 4"}));

    layer.Reset();
    recorder.Clear();
    layer.Render(view.get(), &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
}

// From 200 m the arrow moves halfway to the camera with the vehicle symbol.
TEST(ReturnToPointLayers, FarCameraMovesTheArrowWithTheVehicle)
{
    const auto view = camera(5, 5, 200);
    const MVVec3f c = view->GetCamera();
    CMVLayerR2PVector layer(CMVLayerR2PVector::LayerId());
    layer.SetPosition(5, 5);
    layer.SetReturnToPoint(true, 45, 5);
    layer.SetReturnToPointMode(true);
    CModelRecorder recorder;
    layer.Render(view.get(), &recorder);
    ASSERT_FALSE(recorder.shapes.empty());
    const auto& tip = recorder.shapes[0].points[1]; // the fan's second vertex is the first wing
    // GetArrow keeps the unshifted map coordinates. The move towards the camera shows only in the
    // drawn points, so the difference between the two is the shift.
    const float* a = layer.GetArrow();
    // The shift is half the way from the vehicle at (5, 5, 0) to the camera, not from the arrow's
    // own place, so arrow and vehicle symbol stay together.
    EXPECT_NEAR(tip[0], a[2] + (c.x - 5) / 2, 1e-3);
    EXPECT_NEAR(tip[1], a[3] + (c.y - 5) / 2, 1e-3);
    EXPECT_NEAR(tip[2], c.z / 2, 1e-3);
}

// All three in the perspective view through GL; shadow and arrow on a page through GL and the
// painter.
TEST(ReturnToPointLayers, DrawnThroughGLAndThePainter)
{
    MapTest::App app;
    CMVSceneEx scene;
    auto shadowOwned = std::make_unique<CMVLayerR2PShadow>(CMVLayerR2PShadow::LayerId());
    auto markerOwned = std::make_unique<CMVLayerR2P>(CMVLayerR2P::LayerId());
    auto arrowOwned = std::make_unique<CMVLayerR2PVector>(CMVLayerR2PVector::LayerId());
    // The scene takes ownership below, so plain pointers are kept to render single layers on the
    // page later.
    CMVLayerR2PShadow* shadow = shadowOwned.get();
    CMVLayerR2P* marker = markerOwned.get();
    CMVLayerR2PVector* arrow = arrowOwned.get();
    scene.AddLayer(std::move(shadowOwned));
    scene.AddLayer(std::move(markerOwned));
    scene.AddLayer(std::move(arrowOwned));
    CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    view.SetZoomLevel(0.1f);
    scene.SetPosition(-20, 0);
    scene.SetVelocity(2, 0);
    scene.SetReturnToPoint(true, 20, 0);
    scene.SetReturnToPointMode(true);
    view.Update();
    // 320 x 240 pixels over 80 x 60 m, with map point (0, 0) in the middle.
    MapTest::CPageView page(320, 240, -40, -30, 80, 60);

    QImage glView, glPage;
    {
        MapTest::CGLFrame frame;
        ASSERT_TRUE(frame.IsReady());
        scene.SetRenderer(frame.gl);
        scene.Render();
        glView = frame.Read();
        // The scene lets go of the renderer before the frame's scope ends; the layers are then
        // drawn directly, without the scene.
        scene.SetRenderer(nullptr);
        frame.Clear();
        shadow->Render(&page, frame.gl);
        arrow->Render(&page, frame.gl);
        glPage = frame.Read();
    }
    // The view is declared after the scene and so is destroyed first; detaching it keeps the scene
    // from holding a dead pointer.
    scene.SetView(nullptr);
    const QImage qtPage = MapTest::PaintImage(320, 240,
                                              [&](IMVBaseRenderer* r)
                                              {
                                                  shadow->Render(&page, r);
                                                  arrow->Render(&page, r);
                                              });
    EXPECT_TRUE(glView.save(MapTest::layerShotDir() + "/layer_return_to_point.png"));
    EXPECT_TRUE(glPage.save(MapTest::layerShotDir() + "/layer_return_to_point_page_gl.png"));
    EXPECT_TRUE(qtPage.save(MapTest::layerShotDir() + "/layer_return_to_point_page_qt.png"));

    // The marker stands above its shadow: its centre, 2 m up, is red; the shadow shows below it.
    int px = 0, py = 0;
    ASSERT_TRUE(MapTest::GLPixel(view, 20, 0, 2, px, py));
    EXPECT_TRUE(MapTest::ColourNear(glView.pixel(px, py), kRed));
    // The camera looks east: the shadow's near half shows below the marker.
    ASSERT_TRUE(MapTest::GLPixel(view, 18.5f, 0, 0, px, py));
    EXPECT_TRUE(MapTest::ColourNear(glView.pixel(px, py), kShadow));
    // The point was given to the scene, so this shows that the scene passed it on to the layer.
    EXPECT_FALSE(marker->GetX() != 20);

    // 4 pixels per metre: the arrow from (-20, 0) ends 30 m out at (10, 0), its notch at (1, 0).
    struct SProbe
    {
        float x, y;
        const float* colour;
    } const probes[] = {{7, 0, kRed},       {6, 0.5f, kRed},     {6, -0.5f, kRed}, {0.5f, 0, MapTest::CGLFrame::kGround},
                        {12, 0, MapTest::CGLFrame::kGround}, {20, 0, kShadow}, {20, 1.5f, kShadow}};
    // The cast gives both list entries the same pointer type, without which the braced list has no
    // common type. Image rows grow downwards, so y is subtracted: (6, 0.5) is pixel (184, 118).
    for (const QImage* image : {static_cast<const QImage*>(&glPage), &qtPage})
        for (const SProbe& p : probes)
            EXPECT_TRUE(MapTest::ColourNear(image->pixel(160 + static_cast<int>(p.x * 4),
                                                         120 - static_cast<int>(p.y * 4)),
                                            p.colour))
                << p.x << " " << p.y << (image == &qtPage ? " painter" : " GL");
}

}  // namespace LayerReturnToPointTestFile
