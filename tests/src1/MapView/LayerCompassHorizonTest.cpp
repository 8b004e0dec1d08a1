// The horizon and compass layers: nothing in a plan view; the sky band and the horizon line, the
// compass letters and ticks placed by the camera's yaw; the perspective layers through GL ES 2,
// and the overlays (an orthographic projection) through QPainter too.
#include "LayerTestSupport.h"
#include "MapTestSupport.h"
#include "MapView/CMVLayerCompass.h"
#include "MapView/CMVLayerFadingGrid.h"
#include "MapView/CMVLayerHorizon.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"
#include "MapView/CMVViewRTP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace LayerCompassHorizonTestFile {

using MapTest::CBoxView;
using MapTest::CTracingRenderer;
using MapView::CMVLayerCompass;
using MapView::CMVLayerHorizon;

namespace
{
const float kSky[3] = {0.5f, 0.7f, 1.0f};
const float kLetters[3] = {0.1f, 0.0f, 0.0f};
const float kSmallTick[3] = {0.1f, 0.2f, 0.5f};
const float kGround[3] = {0.3f, 0.25f, 0.1f};
const float kInner[3] = {0.1f, 0.4f, 0.15f};

} // namespace

TEST(HorizonLayer, NothingInAPlanView)
{
    MapTest::App app;
    CMVLayerHorizon horizon(CMVLayerHorizon::LayerId());
    CMVLayerCompass compass(CMVLayerCompass::LayerId());
    EXPECT_STREQ(horizon.GetName(), "Horizon");
    EXPECT_STREQ(compass.GetName(), "Compass");
    EXPECT_NE(horizon.GetId(), compass.GetId());
    CBoxView view(MapView::CMVBaseView::FRP);
    CTracingRenderer r;
    for (float h : {-1.0f, -1000.0f})
    {
        view.SetHorizon(h);
        horizon.Render(&view, &r);
        compass.Render(&view, &r);
    }
    EXPECT_TRUE(r.calls.empty());

    MapView::CMVSceneEx scene;
    MapView::CMVViewFRP plan;
    scene.SetView(&plan);
    plan.Update();
    EXPECT_LT(plan.GetHorizon(), 0);
    horizon.Render(&plan, &r);
    compass.Render(&plan, &r);
    EXPECT_TRUE(r.calls.empty());
    scene.SetView(nullptr);
}

TEST(HorizonLayer, SkyBandDownToTheHorizonInScreenFractions)
{
    MapTest::App app;
    CMVLayerHorizon horizon(CMVLayerHorizon::LayerId());
    CBoxView view;
    view.SetSize(320, 240);
    view.SetHorizon(96);
    CTracingRenderer r;
    horizon.Render(&view, &r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"WorldIdentity", "Colour 0.5 0.7 1", "DrawTriangleFan 4",
                                                 "Colour 0 0 0", "DrawLines 2"}));
    EXPECT_EQ(r.projection, (std::vector<float>{-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}));
    ASSERT_EQ(r.triangles.size(), 2U);
    EXPECT_NEAR(r.Area(), 0.2, 1e-6);
    ASSERT_EQ(r.lines.size(), 1U);
    EXPECT_EQ(r.lines[0].v, (std::array<float, 4>{1, 0.2f, 0, 0.2f}));

    // Report output is drawn upside down.
    view.SetFlipY(true);
    horizon.Render(&view, &r);
    EXPECT_EQ(r.projection, (std::vector<float>{-2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, -1, 1, 1}));
}

TEST(CompassLayer, LetterAtTheCentreFollowsTheYaw)
{
    MapTest::App app;
    CMVLayerCompass compass(CMVLayerCompass::LayerId());
    CBoxView view;
    view.SetSize(320, 240);
    view.SetHorizon(120);
    struct SCase
    {
        float yaw;
        int letter; // first stroke vertex
    } const cases[] = {{0, 6}, {static_cast<float>(M_PI / 2), 54}, {static_cast<float>(M_PI), 34},
                       {static_cast<float>(-M_PI / 2), 18}, {static_cast<float>(-M_PI), 34}};
    for (const SCase& c : cases)
    {
        view.SetYaw(c.yaw);
        CTracingRenderer r;
        compass.Render(&view, &r);
        // With a 45 degree field of view a quarter turn spans the whole width: one letter shows.
        std::vector<std::string> fans = r.Calls("DrawTriangleFan");
        ASSERT_FALSE(fans.empty()) << c.yaw;
        ASSERT_FALSE(r.translations.empty());
        const auto& last = r.translations.back();
        EXPECT_NEAR(last[0], 0.5f, 1e-5) << c.yaw;
        EXPECT_NEAR(last[1], 0.25f - 0.1f, 1e-6) << c.yaw;
        // The fans of the letter start at its first stroke and go four vertices a stroke.
        const int strokes = c.letter == 6 ? 3 : (c.letter == 34 ? 5 : 4);
        EXPECT_EQ(fans.size(), static_cast<size_t>(strokes)) << c.yaw;
        const float* glyphs = compass.GetGlyphs();
        ASSERT_EQ(r.vertices, glyphs);
        const auto& first = r.triangles[r.triangles.size() - 2 * static_cast<size_t>(strokes)];
        EXPECT_EQ(first.v[0], glyphs[2 * c.letter]) << c.yaw;
        EXPECT_EQ(first.v[1], glyphs[2 * c.letter + 1]) << c.yaw;
    }
}

TEST(CompassLayer, TicksAndLettersAlongTheHorizon)
{
    MapTest::App app;
    CMVLayerCompass compass(CMVLayerCompass::LayerId());
    CBoxView view;
    view.SetSize(320, 240);
    view.SetHorizon(120);
    view.SetFovy(90);
    view.SetYaw(0);
    CTracingRenderer r;
    compass.Render(&view, &r);
    // A quarter turn is half the width: N at the centre, E to its right at the edge, W at the
    // left edge, S out of sight.
    const float q = 0.5f;
    std::vector<float> letters, small, large;
    std::string colour;
    size_t t = 0;
    std::array<float, 2> at{};
    bool fresh = false;
    for (const std::string& c : r.calls)
    {
        if (c.rfind("Colour", 0) == 0)
            colour = c;
        else if (c.rfind("Translate", 0) == 0)
        {
            at = r.translations[t++];
            fresh = true;
        }
        else if (c == "DrawTriangles 3")
        {
            EXPECT_NEAR(at[1], 0.25f, 1e-6);
            (colour == "Colour 0.1 0.2 0.5" ? small : large).push_back(at[0]);
        }
        else if (c.rfind("DrawTriangleFan", 0) == 0 && fresh)
        {
            fresh = false;
            EXPECT_NEAR(at[1], 0.15f, 1e-6);
            letters.push_back(at[0]);
        }
    }
    ASSERT_EQ(letters.size(), 3U);
    EXPECT_NEAR(letters[0], 0.5f, 1e-5);
    EXPECT_NEAR(letters[1], 0.5f - q, 1e-5);
    EXPECT_NEAR(letters[2], 0.5f + q, 1e-5);
    // Every visible tick, and only those: small ticks a sixth of a quarter turn apart over the
    // visible 1.2 of the width, large ones on every third of them.
    EXPECT_EQ(small.size(), 15U);
    EXPECT_EQ(large.size(), 5U);
    for (float u : small)
    {
        EXPECT_GE(u, -0.1f);
        EXPECT_LE(u, 1.1f);
        const float k = (0.5f - u) / (q / 6);
        EXPECT_NEAR(k, std::round(k), 1e-3) << u;
    }
    for (float u : large)
    {
        const float k = (0.5f - u) / (q / 2);
        EXPECT_NEAR(k, std::round(k), 1e-3) << u;
    }
    EXPECT_EQ(r.Calls("Colour").front(), "Colour 0.1 0.2 0.5");
    EXPECT_EQ(r.Calls("Colour").back(), "Colour 0.1 0 0");
}

// The perspective view heading north over a ground colour: the sky above the horizon, the
// fading grid below it and the compass on it, through GL; the overlays through the painter too.
TEST(CompassLayer, PerspectiveDrawnThroughGLAndPainter)
{
    MapTest::App app;
    MapView::CMVSceneEx scene;
    auto horizon = std::make_unique<CMVLayerHorizon>(CMVLayerHorizon::LayerId());
    auto grid = std::make_unique<MapView::CMVLayerFadingGrid>(MapView::CMVLayerFadingGrid::LayerId());
    auto compass = std::make_unique<CMVLayerCompass>(CMVLayerCompass::LayerId());
    CMVLayerHorizon* h = horizon.get();
    MapView::CMVLayerFadingGrid* g = grid.get();
    CMVLayerCompass* c = compass.get();
    scene.AddLayer(std::move(horizon));
    scene.AddLayer(std::move(grid));
    scene.AddLayer(std::move(compass));
    MapView::CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    scene.SetPosition(30, 40);
    scene.SetVelocity(2, static_cast<float>(M_PI / 2));
    view.SetZoomLevel(0);
    view.Update();
    const float hz = view.GetHorizon();
    ASSERT_GT(hz, 0) << "the perspective view shows its horizon";
    const int horizonRow = static_cast<int>(std::lround(0.5f * hz));
    ASSERT_GT(horizonRow, 20);
    ASSERT_LT(horizonRow, 220);

    const QImage gl = MapTest::drawWithGL(320, 240, kGround,
                                          [&](MapView::CMVRendererGL* r)
                                          {
                                              h->Render(&view, r);
                                              g->Render(&view, r);
                                              c->Render(&view, r);
                                          });
    ASSERT_FALSE(gl.isNull());
    EXPECT_TRUE(gl.save(MapTest::layerShotDir() + "/layer_horizon_compass_fading_grid.png"));
    const QImage painted = MapTest::drawWithPainter(320, 240, QColor::fromRgbF(kGround[0], kGround[1], kGround[2]),
                                                    [&](MapView::CMVRendererQt* r)
                                                    {
                                                        h->Render(&view, r);
                                                        c->Render(&view, r);
                                                    });
    EXPECT_TRUE(painted.save(MapTest::layerShotDir() + "/layer_horizon_compass_qt.png"));

    for (const QImage* im : {&gl, &painted})
    {
        const char* name = im == &gl ? "gl" : "painter";
        // Sky over the whole width above the horizon; the horizon line under it, where the ticks
        // do not cover it.
        EXPECT_EQ(MapTest::countInRow(*im, horizonRow / 2, MapTest::rgbOf(kSky)), 320) << name;
        EXPECT_EQ(MapTest::countInRow(*im, 0, MapTest::rgbOf(kSky)), 320) << name;
        int dark = 0;
        for (int y = horizonRow - 1; y <= horizonRow + 1; ++y)
            dark = std::max(dark, MapTest::countInRow(*im, y, qRgb(0, 0, 0), 3));
        EXPECT_GE(dark, 200) << name;
        // N heads the compass at the centre, 0.1 of the height above the horizon.
        int letter = 0;
        for (int y = horizonRow - 24 - 8; y <= horizonRow - 24 + 8; ++y)
            for (int x = 152; x <= 168; ++x)
                letter += MapTest::nearColour(im->pixel(x, y), MapTest::rgbOf(kLetters), 3) ? 1 : 0;
        EXPECT_GT(letter, 40) << name;
        // Small ticks sit on the horizon.
        EXPECT_GT(MapTest::countColour(*im, MapTest::rgbOf(kSmallTick)), 20) << name;
    }
    // The grid only on the ground (its farthest lines run into the horizon line).
    int above = 0, below = 0;
    for (int y = 0; y < 240; ++y)
        if (y < horizonRow - 2 || y > horizonRow + 2)
            (y < horizonRow ? above : below) += MapTest::countInRow(gl, y, MapTest::rgbOf(kInner), 3);
    EXPECT_EQ(above, 0);
    EXPECT_GT(below, 100);
    scene.SetView(nullptr);
}

}  // namespace LayerCompassHorizonTestFile
