// The plan and perspective cameras and their controls.
#include "MapTestSupport.h"

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVControlRTP.h"
#include "MapView/CMVSceneEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ViewsTestFile {

using namespace MapView;
using MapTest::CCountingBuffer;

namespace
{
// A 400 m x 300 m field with a 24 m implement, vehicle in the middle.
struct PlanFixture : public ::testing::Test
{
    // The scene is filled before the control is activated, and the redraw counter is zeroed last,
    // so each test counts just the redraws it causes itself.
    PlanFixture()
    {
        scene.SetExtents(0, 0, 400, 300);
        scene.SetSprayWidth(24);
        scene.SetPosition(200, 150);
        control.Activate();
        buffer.redraws = 0;
    }
    CMVViewFRP& view() { return *control.GetFrpView(); }
    float halfSize() { return view().GetDistance() * std::max(view().GetTanFXN(), view().GetTanFYN()); }

    // The control takes the addresses of the scene and the buffer, so both are declared before it:
    // members are built in this order and destroyed in reverse.
    CCountingBuffer buffer;
    CMVSceneEx scene;
    CMVControlFRP control{&scene, &buffer, false};
};
} // namespace

TEST_F(PlanFixture, HalfSizeFollowsTheZoomLevel)
{
    struct
    {
        // Growth is not linear: halfway between 30 and 480 would be 255, yet zoom 0.5 must give
        // about 109.5.
        float zoom, halfSize;
    } const cases[] = {{0, 30}, {1, 480}, {0.5f, 109.5f}};
    for (const auto& c : cases)
    {
        control.SetZoomLevel(c.zoom);
        view().Update();
        EXPECT_NEAR(halfSize(), c.halfSize, 0.1) << c.zoom;
        EXPECT_EQ(view().GetYaw(), 0.0f);
        EXPECT_EQ(view().GetPitch(), 0.0f);
    }
}

TEST_F(PlanFixture, CentreIsClampedAndPanningPastTheEdgeDoesNotRedraw)
{
    // Both coordinates lie outside the field and are pulled to its edge, 1000 to 400 and -50 to 0.
    // The centre still moved, hence true and one redraw.
    EXPECT_TRUE(control.SetCentre(1000, -50));
    EXPECT_EQ(control.GetCentreX(), 400.0f);
    EXPECT_EQ(control.GetCentreY(), 0.0f);
    EXPECT_EQ(buffer.redraws, 1);
    view().Update();
    // The centre already sits at the right and lower limits (400, 0), so these pans change nothing
    // and the count stays at 1.
    EXPECT_FALSE(control.PanRight());
    EXPECT_FALSE(control.PanDown());
    EXPECT_EQ(buffer.redraws, 1);

    // One pan step is a sixth of the picture's width.
    ASSERT_TRUE(control.SetCentre(200, 150));
    view().Update();
    const float step = control.GetPanStepX();
    EXPECT_NEAR(step, view().GetDistance() * view().GetTanFXN() * 0.5f, 1e-4);
    EXPECT_TRUE(control.PanRight());
    EXPECT_NEAR(control.GetCentreX(), 200 + 0.33f * step, 1e-3);
    // Three in all: the clamped centre, the move back to (200, 150) and this pan. The two refused
    // pans added none.
    EXPECT_EQ(buffer.redraws, 3);

    // Reset centres on the vehicle at the widest zoom.
    scene.SetPosition(50, 60);
    EXPECT_TRUE(control.ResetView());
    EXPECT_EQ(control.GetZoomLevel(), 1.0f);
    EXPECT_EQ(control.GetCentreX(), 50.0f);
    EXPECT_EQ(control.GetCentreY(), 60.0f);
    // Zoom and centre are already at their reset values, so a second reset reports no change.
    EXPECT_FALSE(control.ResetView());
}

TEST_F(PlanFixture, ZoomInFromTheFreshLevelRedraws)
{
    // Shares the fixture's buffer, so its redraws land in the same counter. It starts at 20, far
    // above the widest zoom of 1.
    CMVControlFRP fresh(&scene, &buffer, false);
    EXPECT_EQ(fresh.GetZoomLevel(), 20.0f);
    // The first step in lands on 1 rather than just below 20; after that a step is 0.025.
    EXPECT_TRUE(fresh.ZoomIn());
    EXPECT_EQ(fresh.GetZoomLevel(), 1.0f);
    EXPECT_EQ(buffer.redraws, 1);
    EXPECT_TRUE(fresh.ZoomIn());
    EXPECT_NEAR(fresh.GetZoomLevel(), 0.975f, 1e-6);
    // From 0.975 one step reaches 1, where a further step must return false; && stops at that
    // first refusal.
    EXPECT_FALSE(fresh.ZoomOut() && fresh.ZoomOut() && fresh.ZoomOut());
    EXPECT_EQ(fresh.GetZoomLevel(), 1.0f);
}

TEST(MapViews, PerspectiveCameraAcrossTheZoomRange)
{
    CCountingBuffer buffer;
    CMVSceneEx scene;
    CMVControlRTP control(&scene, &buffer, false);
    control.Activate();
    scene.SetSprayWidth(30);
    scene.SetPosition(10, 20);
    scene.SetVelocity(3, 0); // travelling east
    CMVViewRTP& view = *control.GetRtpView();

    struct
    {
        // 1.4835298 rad is 85 degrees. At zoom 0.9 the distance and pitch already equal those at
        // zoom 1, while the yaw still has 55 % of the quarter turn left, -49.5 degrees.
        float zoom, distance, pitch, yaw;
    } const cases[] = {
        {0, 36, 1.4835298f, static_cast<float>(-M_PI / 2)},  // low, behind, travel direction up
        {1, 150, 0, 0},                                        // from above, north up
        {0.9f, 150, 0, static_cast<float>(-M_PI / 2 * 0.55)}, // turning toward north up
    };
    for (const auto& c : cases)
    {
        control.SetZoomLevel(c.zoom);
        view.Update();
        EXPECT_NEAR(view.GetDistance(), c.distance, 1e-3) << c.zoom;
        EXPECT_NEAR(view.GetPitch(), c.pitch, 1e-5) << c.zoom;
        EXPECT_NEAR(view.GetYaw(), c.yaw, 1e-5) << c.zoom;
        EXPECT_EQ(view.GetLocationX(), 10.0f);
        EXPECT_EQ(view.GetLocationY(), 20.0f);
    }
    // At zoom 0 the vehicle's direction of travel (east) points to the top of the screen.
    control.SetZoomLevel(0);
    view.Update();
    // This point lies 50 m east of the vehicle at (10, 20). Pixel rows count downward, so a row
    // below 120 is higher on the screen.
    const float ahead[2] = {60, 20};
    float px[2];
    ASSERT_TRUE(view.ProjectXYToPixel(ahead, px));
    EXPECT_NEAR(px[0], 160, 1);
    EXPECT_LT(px[1], 120);
}

TEST(MapViews, PerspectiveControlZoomResults)
{
    CCountingBuffer buffer;
    CMVSceneEx scene;
    CMVControlRTP control(&scene, &buffer, false);
    control.Activate();
    buffer.redraws = 0;
    EXPECT_FALSE(control.ZoomIn());
    // Returns true although no redraw follows, so the result does not tell whether the picture was
    // refreshed.
    EXPECT_TRUE(control.SetZoomLevel(0));
    EXPECT_EQ(buffer.redraws, 0);
    EXPECT_TRUE(control.ZoomOut());
    // One step out is 0.02 here, against 0.025 in the plan control.
    EXPECT_NEAR(control.GetZoomLevel(), 0.02f, 1e-7);
    EXPECT_EQ(buffer.redraws, 1);
}

TEST(MapViews, ControlsHideTheirLayers)
{
    // The layers exist before the controls, as they do in the console, so their ids come first.
    CCountingBuffer planBuffer, perspectiveBuffer;
    CMVSceneEx scene;
    for (const char* name : {"CMVLayerCompass", "CMVLayerScalingGrid", "CMVLayerVehicle"})
        scene.AddLayer(std::make_unique<MapTest::CRecordingLayer>(name, CMVBaseLayer::LayerIdFor(name)));
    CMVControlFRP plan(&scene, &planBuffer, true);
    CMVControlRTP perspective(&scene, &perspectiveBuffer, false);
    EXPECT_TRUE(plan.GetView()->GetFlipY());

    plan.Activate();
    EXPECT_FALSE(scene.GetLayer(0)->IsVisible());
    EXPECT_TRUE(scene.GetLayer(1)->IsVisible());
    EXPECT_TRUE(scene.GetLayer(2)->IsVisible());
    // Activating the second control undoes the first one's choice: the compass comes back, the
    // scaling grid goes, and the plan buffer lets go of the scene.
    perspective.Activate();
    EXPECT_EQ(planBuffer.GetScene(), nullptr);
    EXPECT_TRUE(scene.GetLayer(0)->IsVisible());
    EXPECT_FALSE(scene.GetLayer(1)->IsVisible());
    EXPECT_TRUE(scene.GetLayer(2)->IsVisible());
}

}  // namespace ViewsTestFile
