// The vehicle symbol, and what all the layers that move with the vehicle share: their ids and
// names, and which notifications redraw the scene.
#include "MapTestSupport.h"
#include "MovingLayersSupport.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVControlRTP.h"
#include "MapView/CMVLayerLookahead.h"
#include "MapView/CMVLayerR2P.h"
#include "MapView/CMVLayerR2PShadow.h"
#include "MapView/CMVLayerR2PVector.h"
#include "MapView/CMVLayerSpreaderBoom.h"
#include "MapView/CMVLayerVehicle.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewRTP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace LayerVehicleTestFile {

using namespace MapView;
using MapTest::CModelRecorder;

namespace
{
// The colours expected on the symbol's left, right and back faces. Recorded shapes must match them
// exactly, while rendered pixels are compared through ColourNear. The three differ clearly, so a
// pixel also tells which face covers it.
const float kLeft[3] = {1.0f, 0.1f, 0.1f};
const float kRight[3] = {0.6f, 0.0f, 0.0f};
const float kBack[3] = {1.0f, 1.0f, 0.0f};

// Turns a raw colour pointer into a value that EXPECT_EQ can compare element by element.
std::array<float, 3> rgb(const float c[3])
{
    return {c[0], c[1], c[2]};
}

// A camera without a scene: looking down at (x, y) from the distance, tilted by the pitch.
std::unique_ptr<CMVBaseView> camera(float x, float y, float distance, float pitch)
{
    // Update follows the setters, since callers use the matrices and the camera position of the
    // returned view at once. The distance matters to the tests: beyond 100 m the symbol is no
    // longer drawn at its own place.
    auto view = std::make_unique<CMVBaseView>(CMVBaseView::RTP);
    view->SetFar(1000);
    view->SetLocation(x, y);
    view->SetDistance(distance);
    view->SetPitch(pitch);
    view->SetSize(320, 240);
    view->Update();
    return view;
}
} // namespace

TEST(MovingLayers, EachClassHasItsOwnIdAndName)
{
    // The factories return the concrete layer, which converts to a base pointer, so one loop can
    // check six different classes.
    struct SCase
    {
        uint32_t id;
        std::function<std::unique_ptr<CMVBaseLayer>()> make;
        const char* name;
    } const cases[] = {
        {CMVLayerVehicle::LayerId(), [] { return std::make_unique<CMVLayerVehicle>(CMVLayerVehicle::LayerId()); },
         "Vehicle"},
        {CMVLayerSpreaderBoom::LayerId(),
         [] { return std::make_unique<CMVLayerSpreaderBoom>(CMVLayerSpreaderBoom::LayerId()); }, "SpreaderBoom"},
        {CMVLayerLookahead::LayerId(),
         [] { return std::make_unique<CMVLayerLookahead>(CMVLayerLookahead::LayerId()); }, "Lookahead"},
        {CMVLayerR2P::LayerId(), [] { return std::make_unique<CMVLayerR2P>(CMVLayerR2P::LayerId()); }, "R2P"},
        {CMVLayerR2PShadow::LayerId(),
         [] { return std::make_unique<CMVLayerR2PShadow>(CMVLayerR2PShadow::LayerId()); }, "R2PShadow"},
        {CMVLayerR2PVector::LayerId(),
         [] { return std::make_unique<CMVLayerR2PVector>(CMVLayerR2PVector::LayerId()); }, "R2PVector"},
    };
    std::set<uint32_t> ids;
    for (const SCase& c : cases)
    {
        // Each id is a single bit, so ids can be combined in one mask without clashing.
        EXPECT_EQ(__builtin_popcount(c.id), 1) << c.name;
        // The set drops duplicates, so its size after the loop tells whether two classes share a
        // bit.
        ids.insert(c.id);
        const auto layer = c.make();
        EXPECT_STREQ(layer->GetName(), c.name);
        EXPECT_EQ(layer->GetId(), c.id);
    }
    EXPECT_EQ(ids.size(), 6U);
    // Taken once: asking again gives the same bit.
    EXPECT_EQ(CMVLayerVehicle::LayerId(), cases[0].id);
    // The lookup goes by the class name, not by the shorter text that GetName returns, and must
    // lead to the same bit as the class's own LayerId.
    EXPECT_EQ(CMVBaseLayer::LayerIdFor("CMVLayerR2PVector"), CMVLayerR2PVector::LayerId());
}

// Every notification that changes a layer redraws the scene; Reset and ClearJobData leave that
// to the scene.
TEST(MovingLayers, NotificationsRedrawTheScene)
{
    MapTest::App app;
    CMVSceneEx scene;
    // Takes the layer by value, notes its address and then moves it into the scene. The address
    // must be read before the move, which leaves the local pointer empty; afterwards the scene
    // owns the layer.
    auto add = [&scene](auto layer)
    {
        auto* p = layer.get();
        scene.AddLayer(std::move(layer));
        return p;
    };
    auto* vehicle = add(std::make_unique<CMVLayerVehicle>(CMVLayerVehicle::LayerId()));
    auto* boom = add(std::make_unique<CMVLayerSpreaderBoom>(CMVLayerSpreaderBoom::LayerId()));
    auto* look = add(std::make_unique<CMVLayerLookahead>(CMVLayerLookahead::LayerId()));
    auto* r2p = add(std::make_unique<CMVLayerR2P>(CMVLayerR2P::LayerId()));
    auto* shadow = add(std::make_unique<CMVLayerR2PShadow>(CMVLayerR2PShadow::LayerId()));
    auto* vec = add(std::make_unique<CMVLayerR2PVector>(CMVLayerR2PVector::LayerId()));
    CMVViewRTP view;
    CModelRecorder recorder;
    scene.SetView(&view);
    // A recorder stands in for a real renderer, so the scene can be rendered here without a GL
    // frame.
    scene.SetRenderer(&recorder);
    view.Update();
    SwathManager::SectionsStatus on;
    on.setBit(0, true);

    // The rows run in order on the same layers, and some depend on earlier ones: "arrow mode
    // again" expects no redraw because the row before it has already switched the mode on. Keep
    // that order when adding rows.
    struct SCase
    {
        const char* what;
        std::function<void()> notify;
        bool redraws;
    } const cases[] = {
        {"vehicle position", [&] { vehicle->SetPosition(1, 2); }, true},
        {"vehicle velocity", [&] { vehicle->SetVelocity(2, 1); }, true},
        {"vehicle reset", [&] { vehicle->Reset(); }, false},
        {"boom sections", [&] { boom->SetSections({0, 0, 4, 0}, on, on); }, true},
        {"boom status", [&] { boom->SetSectionStatus(on); }, true},
        {"boom afts", [&] { boom->SetSectionAfts({1}); }, true},
        {"boom clear", [&] { boom->ClearJobData(); }, false},
        {"look-ahead", [&] { look->SetLookahead({0, 0, 1, 1, 2, 3}); }, true},
        {"look-ahead reset", [&] { look->Reset(); }, false},
        {"marker", [&] { r2p->SetReturnToPoint(true, 5, 5); }, true},
        {"marker reset", [&] { r2p->Reset(); }, false},
        {"shadow", [&] { shadow->SetReturnToPoint(true, 5, 5); }, true},
        {"arrow position", [&] { vec->SetPosition(3, 3); }, true},
        {"arrow point", [&] { vec->SetReturnToPoint(true, 40, 3); }, true},
        {"arrow mode on", [&] { vec->SetReturnToPointMode(true); }, true},
        {"arrow mode again", [&] { vec->SetReturnToPointMode(true); }, false},
        {"arrow reset", [&] { vec->Reset(); }, false},
    };
    for (const SCase& c : cases)
    {
        // Rendering clears the scene's dirty flag, and the assertion makes sure of it, so a flag
        // found set after notify can only come from that notification.
        scene.Render();
        ASSERT_FALSE(scene.IsDirty());
        c.notify();
        EXPECT_EQ(scene.IsDirty(), c.redraws) << c.what;
    }
    // The view is destroyed before the scene, being declared later, so the scene must let go of it
    // first.
    scene.SetView(nullptr);
}

// The plan map hides the boom, the shadow and the arrow; the perspective map shows all six.
TEST(MovingLayers, ControlsChooseWhichAreShown)
{
    MapTest::CCountingBuffer planBuffer, perspectiveBuffer;
    CMVSceneEx scene;
    scene.AddLayer(std::make_unique<CMVLayerVehicle>(CMVLayerVehicle::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerSpreaderBoom>(CMVLayerSpreaderBoom::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerLookahead>(CMVLayerLookahead::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerR2P>(CMVLayerR2P::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerR2PShadow>(CMVLayerR2PShadow::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerR2PVector>(CMVLayerR2PVector::LayerId()));
    // Both controls work on the same scene, so the visibility flags of its layers change with
    // whichever control is activated.
    CMVControlFRP plan(&scene, &planBuffer, false);
    CMVControlRTP perspective(&scene, &perspectiveBuffer, false);
    plan.Activate();
    // The entries follow the order in which the layers were added above, which is also the order
    // of GetLayer's index. A layer inserted between them needs its entry at the same place.
    const bool planShows[6] = {true, false, true, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene.GetLayer(i)->IsVisible(), planShows[i]) << scene.GetLayer(i)->GetName();
    // Activating this control after the plan one also shows that the three hidden layers are
    // switched on again.
    perspective.Activate();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(scene.GetLayer(i)->IsVisible()) << scene.GetLayer(i)->GetName();
}

TEST(VehicleLayer, NotificationsSetPlaceAndHeading)
{
    CMVLayerVehicle layer(CMVLayerVehicle::LayerId());
    layer.SetPosition(12.5f, -3);
    // The direction goes in as radians and GetHeading answers in degrees: pi / 2 becomes 90.
    layer.SetVelocity(4, static_cast<float>(M_PI / 2));
    EXPECT_EQ(layer.GetX(), 12.5f);
    EXPECT_EQ(layer.GetY(), -3.0f);
    EXPECT_NEAR(layer.GetHeading(), 90.0f, 1e-4);
    // Clearing job data keeps the vehicle where it is; Reset below puts place and heading back to
    // zero.
    layer.ClearJobData();
    EXPECT_EQ(layer.GetX(), 12.5f);
    layer.Reset();
    EXPECT_EQ(layer.GetX(), 0.0f);
    EXPECT_EQ(layer.GetY(), 0.0f);
    EXPECT_EQ(layer.GetHeading(), 0.0f);
}

// The arrowhead's nose (5 m ahead) and raised apex (3 m behind, 2 m up) follow the heading; its
// three faces come in a fixed order and colour.
TEST(VehicleLayer, ArrowheadPointsAlongTheHeading)
{
    // At 40 m the camera is near enough for the symbol to stay at its true place, so the corners
    // can be checked against the vehicle's position without a shift.
    const auto view = camera(20, 30, 40, 0.5f);
    CMVLayerVehicle layer(CMVLayerVehicle::LayerId());
    layer.SetPosition(20, 30);
    // The headings include both axes, a slanted one past 90 degrees and a negative one, so a
    // swapped sine and cosine or a wrong sign would show.
    for (double heading : {0.0, M_PI / 2, 3 * M_PI / 4, M_PI, -M_PI / 3})
    {
        CModelRecorder recorder;
        layer.SetVelocity(1, static_cast<float>(heading));
        layer.Render(view.get(), &recorder);
        // Three separate draws of one triangle, because the colour changes from face to face.
        ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Indexed 3", "Indexed 3", "Indexed 3"}));
        EXPECT_EQ(recorder.shapes[0].colour, rgb(kLeft));
        EXPECT_EQ(recorder.shapes[1].colour, rgb(kRight));
        EXPECT_EQ(recorder.shapes[2].colour, rgb(kBack));
        // The recorded points already contain the rotation and the vehicle's place: the world
        // matrix is the view's own, so they are plain map coordinates.
        EXPECT_EQ(recorder.shapes[0].world, std::vector<float>(view->GetWorldMatrix(), view->GetWorldMatrix() + 16));
        EXPECT_EQ(recorder.projection,
                  std::vector<float>(view->GetProjectionMatrix(), view->GetProjectionMatrix() + 16));
        EXPECT_EQ(recorder.checks, 1);
        // The left face begins with the apex and then the nose; the checks below rely on that
        // vertex order.
        const auto& apex = recorder.shapes[0].points[0];
        const auto& nose = recorder.shapes[0].points[1];
        // Heading 0 is east: the nose is then at (25, 30) and the apex at (17, 30). At pi / 2 they
        // are at (20, 35) and (20, 27).
        const float c = static_cast<float>(std::cos(heading)), s = static_cast<float>(std::sin(heading));
        EXPECT_NEAR(nose[0], 20 + 5 * c, 1e-4) << heading;
        EXPECT_NEAR(nose[1], 30 + 5 * s, 1e-4) << heading;
        EXPECT_NEAR(nose[2], 0, 1e-6);
        EXPECT_NEAR(apex[0], 20 - 3 * c, 1e-4) << heading;
        EXPECT_NEAR(apex[1], 30 - 3 * s, 1e-4) << heading;
        EXPECT_NEAR(apex[2], 2, 1e-6);
        // The back face spans the 10 m wide tail, 5 m behind.
        const auto& tail = recorder.shapes[2].points;
        // Vertices 1 and 2 of the back face are the two tail corners; vertex 0 is left out of the
        // width.
        EXPECT_NEAR(std::hypot(tail[1][0] - tail[2][0], tail[1][1] - tail[2][1]), 10, 1e-4);
    }
}

// From 200 m the symbol moves halfway to the camera: same place on screen, drawn as from 100 m.
TEST(VehicleLayer, FarCameraDrawsItHalfwayToTheCamera)
{
    const auto view = camera(-40, 60, 200, 0.7f);
    const MVVec3f cam = view->GetCamera();
    CMVLayerVehicle layer(CMVLayerVehicle::LayerId());
    layer.SetPosition(-40, 60);
    layer.SetVelocity(1, static_cast<float>(M_PI / 2)); // no rotation: the model's axes are the map's
    CModelRecorder recorder;
    layer.Render(view.get(), &recorder);
    // The checks below read the first shape, so the test stops here if the faces are missing.
    ASSERT_EQ(recorder.shapes.size(), 3U);
    const auto& apex = recorder.shapes[0].points[0];
    // The midpoint between the vehicle on the ground and the camera; the ground height is 0, so z
    // is simply half the camera's height.
    const float half[3] = {(-40 + cam.x) / 2, (60 + cam.y) / 2, cam.z / 2};
    EXPECT_NEAR(apex[0], half[0], 1e-3);
    // The symbol keeps its size in metres when moved: the apex is still 3 m behind, which is south
    // when heading north, and 2 m up.
    EXPECT_NEAR(apex[1], half[1] - 3, 1e-3);
    EXPECT_NEAR(apex[2], half[2] + 2, 1e-3);
    float here[3], there[3];
    const float ground[3] = {-40, 60, 0};
    // The ground point and the midpoint lie on one ray from the camera, so they must project to
    // the same x and y. The third value is not compared, as the two points differ in depth.
    view->ProjectPoint(ground, here);
    view->ProjectPoint(half, there);
    EXPECT_NEAR(here[0], there[0], 1e-4);
    EXPECT_NEAR(here[1], there[1], 1e-4);

    // At 100 m and nearer it stays where it is.
    const auto near = camera(-40, 60, 100, 0.7f);
    // Without this the first shape would still be the one from the far camera.
    recorder.Clear();
    layer.Render(near.get(), &recorder);
    // The apex is offset in y alone when heading north, so its x equals the vehicle's, and a
    // height of 2 m means that nothing was added for the camera.
    EXPECT_NEAR(recorder.shapes[0].points[0][0], -40, 1e-4);
    EXPECT_NEAR(recorder.shapes[0].points[0][2], 2, 1e-6);
}

// The symbol through GL behind the vehicle, and on a page through GL and the painter alike.
TEST(VehicleLayer, DrawnThroughGLAndThePainter)
{
    MapTest::App app;
    CMVSceneEx scene;
    auto owned = std::make_unique<CMVLayerVehicle>(CMVLayerVehicle::LayerId());
    // The scene owns the layer after the move; this pointer is used to turn and draw it alone on
    // the page.
    CMVLayerVehicle* layer = owned.get();
    scene.AddLayer(std::move(owned));
    CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    view.SetZoomLevel(0.3f);
    scene.SetPosition(30, 40);
    scene.SetVelocity(2, static_cast<float>(M_PI / 6));
    view.Update();

    QImage glView, glPage;
    // From (-10, 10) the page reaches 80 m east and 60 m north, so its middle, pixel (160, 120),
    // is the vehicle's place (30, 40).
    MapTest::CPageView page(320, 240, -10, 10, 80, 60);
    {
        MapTest::CGLFrame frame;
        ASSERT_TRUE(frame.IsReady());
        scene.SetRenderer(frame.gl);
        scene.Render();
        glView = frame.Read();
        // The scene is detached from renderer and view while both still exist; from here on the
        // layer is drawn directly.
        scene.SetRenderer(nullptr);
        scene.SetView(nullptr);

        // A page of 80 x 60 m centred on the vehicle heading north: 4 pixels per metre.
        layer->SetVelocity(2, static_cast<float>(M_PI / 2));
        frame.Clear();
        layer->Render(&page, frame.gl);
        glPage = frame.Read();
    }
    EXPECT_TRUE(glView.save(MapTest::layerShotDir() + "/layer_vehicle.png"));
    int px = 0, py = 0;
    // The assertion comes before the pixel is read, so a point that cannot be placed in the
    // picture ends the test.
    ASSERT_TRUE(MapTest::GLPixel(view, 30, 40, 0, px, py));
    const QRgb centre = glView.pixel(px, py);
    // The vehicle's place lies close to the ridge between the faces, so the test accepts whichever
    // face covers that pixel.
    EXPECT_TRUE(MapTest::ColourNear(centre, kLeft) || MapTest::ColourNear(centre, kRight) ||
                MapTest::ColourNear(centre, kBack));
    EXPECT_GT(MapTest::CountColour(glView, kLeft) + MapTest::CountColour(glView, kRight), 100);

    const QImage qtPage = MapTest::PaintImage(320, 240, [&](IMVBaseRenderer* r) { layer->Render(&page, r); });
    EXPECT_TRUE(glPage.save(MapTest::layerShotDir() + "/layer_vehicle_page_gl.png"));
    EXPECT_TRUE(qtPage.save(MapTest::layerShotDir() + "/layer_vehicle_page_qt.png"));
    // Offsets in metres from the vehicle, dx to the right and dy ahead. At dy = 0 the symbol
    // reaches 2.5 m to each side, so 2 m is still inside. The back face lies between 3 and 5 m
    // behind on the centre line, which is why it is probed at -4.
    struct SProbe
    {
        float dx, dy;
        const float* colour;
    } const probes[] = {{-2, 0, kLeft}, {2, 0, kRight}, {0, -4, kBack}, {-0.5f, 2, kLeft}, {0.5f, 2, kRight}};
    for (const SProbe& p : probes)
    {
        // For (0, -4) this gives pixel (160, 136): rows grow downwards, so a point behind the
        // vehicle lies lower in the picture.
        const int x = 160 + static_cast<int>(p.dx * 4);
        const int y = 120 - static_cast<int>(p.dy * 4);
        EXPECT_TRUE(MapTest::ColourNear(glPage.pixel(x, y), p.colour)) << p.dx << " " << p.dy;
        EXPECT_TRUE(MapTest::ColourNear(qtPage.pixel(x, y), p.colour)) << p.dx << " " << p.dy;
    }
    // Outside the symbol the ground shows, and both cover about the 50 m² of the symbol.
    EXPECT_TRUE(MapTest::ColourNear(glPage.pixel(160 + 24, 120), MapTest::CGLFrame::kGround));
    const auto covered = [](const QImage& i)
    { return MapTest::CountColour(i, kLeft) + MapTest::CountColour(i, kRight) + MapTest::CountColour(i, kBack); };
    // A triangle 10 m wide and 10 m long covers 50 square metres, at 16 pixels each 800 in all.
    // From above the faces do not overlap and take about 320, 320 and 160 of them; the tolerance
    // leaves room for edge pixels.
    EXPECT_NEAR(covered(glPage), 50 * 16, 50);
    EXPECT_NEAR(covered(qtPage), 50 * 16, 50);
}

}  // namespace LayerVehicleTestFile
