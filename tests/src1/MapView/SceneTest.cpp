// The scene graph: layer list, shared state, extents, attachments and the base camera.
#include "MapTestSupport.h"

#include "MapView/CMVBaseControl.h"
#include "MapView/CMVBaseView.h"
#include "MapView/CMVSceneEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace SceneTestFile {

using namespace MapView;
using MapTest::CCountingBuffer;
using MapTest::CRecordingLayer;

namespace
{
// Layers given the same journal write into one list, which makes the order between layers visible.
// Tests that look only at the scene leave it null.
std::unique_ptr<CRecordingLayer> layer(const char* name, uint32_t id, std::vector<std::string>* journal = nullptr)
{
    return std::make_unique<CRecordingLayer>(name, id, journal);
}
} // namespace

TEST(MapScene, NewLayerLearnsTheSharedStateAndOrdersDiffer)
{
    std::vector<std::string> journal;
    CMVSceneEx scene;
    // Set before any layer exists, so a layer can learn these values only from AddLayer.
    scene.SetPosition(3, 4);
    scene.SetVelocity(2, 0.5f);
    // AddLayer takes ownership and brings the newcomer up to date at once: position, velocity,
    // then size. With no view attached the size is 320 by 240.
    scene.AddLayer(layer("A", 1, &journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"A SetPosition 3.000000 4.000000", "A SetVelocity 2.000000 0.500000",
                                                 "A SetSize 320 240"}));
    EXPECT_TRUE(scene.IsDirty());
    scene.AddLayer(layer("B", 2, &journal));
    // B received the same three calls on being added; they are dropped so that only the next two
    // steps are compared.
    journal.clear();

    scene.Render();
    scene.SetPosition(5, 6);
    // Drawing runs from first to last, so later layers lie on top, while changes of state are
    // passed on from last to first.
    EXPECT_EQ(journal, (std::vector<std::string>{"A Render", "B Render", "B SetPosition 5.000000 6.000000",
                                                 "A SetPosition 5.000000 6.000000"}));
    // Render cleared the flag, and the position change after it did not set it again: telling the
    // layers and marking the scene dirty are separate things.
    EXPECT_FALSE(scene.IsDirty());
    journal.clear();
    scene.SetPosition(5, 6); // unchanged: nobody hears of it
    EXPECT_TRUE(journal.empty());

    // Hidden layers are not drawn.
    scene.SetVisibleLayers(2);
    scene.Render();
    EXPECT_EQ(journal, (std::vector<std::string>{"B Render"}));
}

TEST(MapScene, VelocityDirectionReduction)
{
    struct
    {
        float speed, direction;
        float storedSpeed, storedDirection;
    } const cases[] = {
        {2, 0.5f, 2, 0.5f},
        {0, 1.0f, 0, 0.5f}, // standing still keeps the last direction
        {1, -0.5f, 1, static_cast<float>(2 * M_PI - 0.5)},
        {1, 7, 1, static_cast<float>(7 - 2 * M_PI)},
    };
    CMVSceneEx scene;
    for (const auto& c : cases)
    {
        scene.SetVelocity(c.speed, c.direction);
        EXPECT_EQ(scene.GetSpeed(), c.storedSpeed);
        EXPECT_NEAR(scene.GetDirection(), c.storedDirection, 1e-6);
    }
}

TEST(MapScene, ExtentsGrowAndFullExtentsIncludeTheVehicle)
{
    CMVSceneEx scene;
    float x0, y0, x1, y1;
    scene.SetPosition(7, 8);
    // With no extents stored, the result shrinks to the vehicle's own position.
    scene.GetFullExtents(x0, y0, x1, y1);
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{7, 8, 7, 8}));

    // The first point replaces the empty extents instead of being merged with them; otherwise the
    // vehicle at (7, 8) or a zero would show up as the minimum.
    scene.ExpandExtentsToInclude(10, 20);
    EXPECT_TRUE(scene.AreExtentsValid());
    EXPECT_EQ((std::vector<float>{scene.GetMinX(), scene.GetMinY(), scene.GetMaxX(), scene.GetMaxY()}),
              (std::vector<float>{10, 20, 10, 20}));
    // Each side moves on its own: 5 lowers min x, 30 raises max y, and the other two stay.
    scene.ExpandExtentsToInclude(5, 30);
    EXPECT_EQ((std::vector<float>{scene.GetMinX(), scene.GetMinY(), scene.GetMaxX(), scene.GetMaxY()}),
              (std::vector<float>{5, 20, 10, 30}));

    scene.SetExtents(10, 10, 0, 0); // swapped into order
    scene.SetPosition(15, -3);
    scene.GetFullExtents(x0, y0, x1, y1);
    // The stored box 0..10 is joined with the vehicle at (15, -3), which pushes out min y and max
    // x only.
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{0, -3, 15, 10}));

    scene.ClearExtents();
    EXPECT_FALSE(scene.AreExtentsValid());
    // Once cleared, the single getters also fall back to the vehicle's position.
    EXPECT_EQ(scene.GetMinX(), 15.0f);
    EXPECT_EQ(scene.GetMaxY(), -3.0f);
}

TEST(MapScene, ForwardedDataGrowTheExtents)
{
    CMVSceneEx scene;
    // The extents are taken from the four numbers passed along, not worked out from the points,
    // which reach only from 0 to 2.
    scene.AddBoundary({0, 0, 1, 1, 2, 0}, -10, -20, 30, 40);
    EXPECT_EQ((std::vector<float>{scene.GetMinX(), scene.GetMinY(), scene.GetMaxX(), scene.GetMaxY()}),
              (std::vector<float>{-10, -20, 30, 40}));
    // 50 and 60 exceed the previous maxima of 30 and 40, so both sides have to move.
    scene.AddSegment(1, 2, 50, 0, 0, 60);
    EXPECT_EQ(scene.GetMaxX(), 50.0f);
    EXPECT_EQ(scene.GetMaxY(), 60.0f);

    const std::vector<float> lines = {100, 0, 101, 0, 102, 0, 103, -50};
    // All off, no stored words: the sections do not spray and the extents stay.
    scene.SetSections(lines, BitArray(), BitArray());
    EXPECT_EQ(scene.GetMaxX(), 50.0f);
    BitArray on;
    // One set bit is enough for the sections to count; the last pair (103, -50) then sets both the
    // new max x and the new min y.
    on.setBit(1, true);
    scene.SetSections(lines, on, on);
    EXPECT_EQ(scene.GetMaxX(), 103.0f);
    EXPECT_EQ(scene.GetMinY(), -50.0f);
}

TEST(MapScene, LayerLookups)
{
    CMVSceneEx scene;
    scene.AddLayer(layer("A", 1));
    scene.AddLayer(layer("B", 2));
    // Id 1 is given twice on purpose: ids need not be unique, and the lookups have to choose.
    scene.AddLayer(layer("C", 1));
    // The search runs from the last layer down, so the topmost match at index 2 wins over index 0.
    EXPECT_EQ(scene.IndexOfLayer(1), 2);
    EXPECT_EQ(scene.IndexOfLayer(8), -1);
    EXPECT_EQ(scene.FindLayer(1), scene.GetLayer(2));
    // The range is inclusive and cut to the layers that exist: -4..1 becomes 0..1 and 1..99
    // becomes 1..2. A reversed range such as 5..2 finds nothing.
    EXPECT_EQ(scene.FindLayer(1, -4, 1), scene.GetLayer(0));
    EXPECT_EQ(scene.FindLayer(1, 1, 99), scene.GetLayer(2));
    EXPECT_EQ(scene.FindLayer(1, 5, 2), nullptr);
    EXPECT_EQ(scene.FindLayer(4), nullptr);
    scene.SetLayersVisible(1, false);
    EXPECT_FALSE(scene.GetLayer(0)->IsVisible());
    EXPECT_TRUE(scene.GetLayer(1)->IsVisible());
    EXPECT_EQ(scene.GetLayer(0)->GetScene(), &scene);
}

TEST(MapScene, ViewsAndBuffersBelongToOneSceneAtATime)
{
    CCountingBuffer buffer;
    CMVSceneEx first, second;
    CMVBaseView view(CMVBaseView::FRP);
    // Attaching links both sides: the scene knows its view, and the view knows its scene.
    first.SetView(&view);
    first.SetBuffer(&buffer);
    EXPECT_TRUE(first.IsReady());
    EXPECT_EQ(view.GetScene(), &first);
    EXPECT_EQ(buffer.GetScene(), &first);

    // Attaching to another scene first has to undo the old link, or the first scene would keep a
    // pointer to a view that now reports to the second.
    second.SetView(&view);
    second.SetBuffer(&buffer);
    EXPECT_EQ(first.GetView(), nullptr);
    EXPECT_EQ(first.GetBuffer(), nullptr);
    EXPECT_FALSE(first.IsReady());
    EXPECT_EQ(view.GetScene(), &second);
    EXPECT_EQ(buffer.GetScene(), &second);

    second.Redraw();
    EXPECT_EQ(buffer.redraws, 1);
    first.Redraw(); // no buffer: nothing
    EXPECT_EQ(buffer.redraws, 1);
}

TEST(MapScene, ControlAttachesAndDetaches)
{
    CCountingBuffer bufferA, bufferB;
    CMVSceneEx scene;
    scene.AddLayer(layer("A", 1));
    scene.AddLayer(layer("B", 2));
    CMVBaseView viewA(CMVBaseView::FRP), viewB(CMVBaseView::RTP);
    // Both controls share one scene but bring their own view and buffer; only an activated one is
    // attached.
    CMVBaseControl a(&scene, &viewA, &bufferA);
    CMVBaseControl b(&scene, &viewB, &bufferB);

    // The choice is kept in the control, and Activate carries it over to the scene's layers.
    a.SetLayerVisible(2, false);
    // The flag selects which ids the mask reports: false gives the hidden ones, here 2. GetLayers
    // limits the answer to the ids asked for, so of 1 and 2 only 1 is visible.
    EXPECT_EQ(a.GetLayerMask(false), 2U);
    EXPECT_EQ(a.GetLayers(3, true), 1U);
    a.Activate();
    EXPECT_EQ(scene.GetView(), &viewA);
    EXPECT_EQ(scene.GetBuffer(), &bufferA);
    EXPECT_FALSE(scene.GetLayer(1)->IsVisible());
    // Activation asks for exactly one redraw and leaves the camera with no pending changes.
    EXPECT_EQ(bufferA.redraws, 1);
    EXPECT_EQ(viewA.GetPending(), 0U);

    // b was never shown; deactivating it still detaches what is attached.
    b.Deactivate();
    EXPECT_EQ(scene.GetView(), nullptr);
    EXPECT_EQ(scene.GetBuffer(), nullptr);
    EXPECT_EQ(bufferA.GetScene(), nullptr);
    // The suspended buffer is b's own, although the one detached from the scene was a's.
    EXPECT_EQ(bufferB.suspends, 1);

    a.SetDelayInRenderLoopSlow();
    // The delay goes to the control's own buffer, even though that buffer is no longer attached to
    // the scene.
    EXPECT_EQ(bufferA.delay, 400);
}

TEST(MapScene, EqualCameraInputsChangeNothing)
{
    CMVSceneEx scene;
    CMVBaseView view(CMVBaseView::FRP);
    scene.SetView(&view);
    // Update settles the camera's pending bits and Render the scene's dirty flag, so anything seen
    // afterwards comes from the setters.
    view.Update();
    scene.Render();
    ASSERT_FALSE(scene.IsDirty());
    // These are the camera's initial values; setting an equal value must not cost a new update or
    // redraw.
    view.SetYaw(0);
    view.SetLocation(0, 0);
    view.SetDistance(2);
    view.SetFovy(45);
    EXPECT_EQ(view.GetPending(), 0U);
    EXPECT_FALSE(scene.IsDirty());
    view.SetFovy(60);
    // Only the bit of the changed input is raised, and the change reaches the scene through the
    // view's link to it.
    EXPECT_EQ(view.GetPending(), static_cast<uint32_t>(CMVBaseView::PendingFovy));
    EXPECT_TRUE(scene.IsDirty());
}

TEST(MapScene, CameraDerivedValues)
{
    CMVBaseView view(CMVBaseView::FRP);
    view.SetSize(480, 272);
    view.SetDistance(400);
    view.Update();
    // 480 / 272 is 1.7647. The default field of view is 45 degrees, so its half is pi / 8, and the
    // wider axis is scaled up by the ratio.
    EXPECT_NEAR(view.GetRatio(), 1.7647, 1e-3);
    EXPECT_NEAR(view.GetTanFYN(), std::tan(M_PI / 8), 1e-6);
    EXPECT_NEAR(view.GetTanFXN(), view.GetTanFYN() * view.GetRatio(), 1e-6);
    // Looking straight down: no horizon, the whole screen sees ground.
    EXPECT_EQ(view.GetHorizon(), -1000.0f);
    EXPECT_EQ(view.GetCoveredQuad().p[0][1], 0.0f);
    const MVBox2f box = view.GetVisibleAABB();
    // Half the visible ground is distance times tangent: 400 * 0.4142 is about 165.7 up and down,
    // and 1.7647 times that, about 292.4, to each side.
    EXPECT_NEAR(box.maxX, 400 * view.GetTanFXN(), 1e-2);
    EXPECT_NEAR(box.minY, -400 * view.GetTanFYN(), 1e-2);
    // Far camera: the held world is the world scaled by 100 / distance, all but its last element.
    for (int i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ(view.GetHoldWorldMatrix()[i], view.GetWorldMatrix()[i] * 0.25f) << i;
    EXPECT_EQ(view.GetHoldWorldMatrix()[15], view.GetWorldMatrix()[15]);
    // The ground point seen in the middle of the screen projects back there.
    float x = 1, y = 1;
    ASSERT_TRUE(view.UnprojectToGround(240, 136, x, y));
    EXPECT_NEAR(x, 0, 1e-3);
    EXPECT_NEAR(y, 0, 1e-3);
    const float ground[2] = {x, y};
    float px[2];
    // The way back has to give the same pixel, which ties the two conversions to each other.
    EXPECT_TRUE(view.ProjectXYToPixel(ground, px));
    EXPECT_NEAR(px[0], 240, 1e-2);
    EXPECT_NEAR(px[1], 136, 1e-2);

    // Portrait: the field of view runs across the width.
    CMVBaseView tall(CMVBaseView::FRP);
    tall.SetSize(240, 320);
    tall.Update();
    EXPECT_NEAR(tall.GetTanFXN(), std::tan(M_PI / 8), 1e-6);
    // With 240 by 320 the height is the longer side: its tangent is 0.4142 * 320 / 240, about
    // 0.552.
    EXPECT_GT(tall.GetTanFYN(), tall.GetTanFXN());

    // Tilted: a horizon appears and the screen above it sees no ground.
    CMVBaseView tilted(CMVBaseView::RTP);
    // The pitch is in radians, here 85 degrees, which leaves the camera looking almost level.
    tilted.SetPitch(1.4835298f);
    tilted.SetDistance(36);
    tilted.Update();
    EXPECT_GT(tilted.GetHorizon(), 0.0f);
    // The size is still 320 by 240, so row 0 is the top of the screen in the sky and row 239 the
    // bottom, which meets the ground.
    EXPECT_FALSE(tilted.UnprojectToGround(160, 0, x, y));
    EXPECT_TRUE(tilted.UnprojectToGround(160, 239, x, y));
}

TEST(MapScene, DumpLabelsTheCamera)
{
    CMVBaseView view(CMVBaseView::FRP);
    // Update comes first, so the dump shows no pending bits and matrices that match the inputs.
    view.Update();
    testing::internal::CaptureStdout();
    view.Dump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ViewType = FRP\n"), std::string::npos);
    EXPECT_NE(out.find("Pending  = 0x00\n"), std::string::npos);
    EXPECT_NE(out.find("Distance = 2.000000\n"), std::string::npos);
    EXPECT_NE(out.find("Loc      = {0.000000, 0.000000}\n"), std::string::npos);
    // The dump multiplies the world matrix by its inverse; a first row of 1, 0, 0, 0 shows that
    // the two belong together.
    EXPECT_NE(out.find("W*IW = I = [[1.000000, 0.000000, 0.000000, 0.000000],\n"), std::string::npos);
}

TEST(MapScene, ResetRestoresTheSharedStateButKeepsExtentsValidity)
{
    std::vector<std::string> journal;
    CMVSceneEx scene;
    scene.AddLayer(layer("A", 1, &journal));
    scene.AddLayer(layer("B", 2, &journal));
    scene.SetSprayWidth(24);
    scene.SetVelocity(3, 1);
    scene.ExpandExtentsToInclude(100, 100);
    // Adding the layers and setting the velocity already wrote to the journal; only the calls of
    // Reset are of interest.
    journal.clear();
    scene.Reset();
    // Reset runs from last to first, as does ClearJobData below.
    EXPECT_EQ(journal, (std::vector<std::string>{"B Reset", "A Reset"}));
    EXPECT_EQ(scene.GetSprayWidth(), 10.0f);
    EXPECT_EQ(scene.GetSpeed(), 0.0f);
    // The box around (100, 100) is gone, yet the extents still count as valid, unlike after
    // ClearExtents.
    EXPECT_EQ(scene.GetMaxX(), 5.0f);
    EXPECT_TRUE(scene.AreExtentsValid());
    EXPECT_TRUE(scene.IsDirty());
    journal.clear();
    scene.ClearJobData();
    EXPECT_EQ(journal, (std::vector<std::string>{"B ClearJobData", "A ClearJobData"}));
}

TEST(MapSceneDeathTest, ProgrammingErrorsStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CMVSceneEx scene;
    CMVBaseView view(CMVBaseView::FRP);
    CCountingBuffer buffer;
    // A control insists on a scene and a buffer from the moment it is built.
    EXPECT_DEATH(CMVBaseControl(nullptr, &view, &buffer), "scene!=__null");
    EXPECT_DEATH(CMVBaseControl(&scene, &view, nullptr), "buffer!=__null");
    // Every comparison with NaN is false, so swapping the ends cannot bring them into order, and
    // the order check stops the call.
    EXPECT_DEATH(scene.SetExtents(std::nanf(""), 0, 1, 1), "m_fX0<=m_fX1");
}

}  // namespace SceneTestFile
