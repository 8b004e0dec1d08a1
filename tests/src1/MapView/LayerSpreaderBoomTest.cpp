// The boom layer: one quad per section from its line and aft distance, filled while on.
#include "MapTestSupport.h"
#include "MovingLayersSupport.h"
#include "MapView/CMVLayerSpreaderBoom.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewRTP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace LayerSpreaderBoomTestFile {

using namespace MapView;
using MapTest::CModelRecorder;

namespace
{
const std::array<float, 3> kWhite = {1, 1, 1};
const std::array<float, 3> kGrey = {0.5f, 0.5f, 0.5f};
const std::array<float, 3> kBlack = {0, 0, 0};

SwathManager::SectionsStatus status(std::initializer_list<unsigned> on)
{
    SwathManager::SectionsStatus s;
    for (unsigned i : on)
        s.setBit(i, true);
    return s;
}
} // namespace

// A section from (0, 0) to (10, 0): its left normal points north.
TEST(SpreaderBoomLayer, SectionQuadFromLineWidthAndAft)
{
    struct SCase
    {
        float aft;
        float north, south; // metres each side of the line
    } const cases[] = {{0, 1, 1}, {3, 1, 4}, {-0.5f, 0.5f, 1}, {-1, 0, 1}};
    const float p1[2] = {0, 0}, p2[2] = {10, 0};
    for (const SCase& c : cases)
    {
        float q[8];
        ASSERT_TRUE(CMVLayerSpreaderBoom::SectionQuad(p1, p2, 2, c.aft, q));
        const float expected[8] = {0, c.north, 0, -c.south, 10, -c.south, 10, c.north};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(q[i], expected[i], 1e-6) << "aft " << c.aft << " corner value " << i;
    }
    // A slanted section keeps its length and width.
    const float a[2] = {100, 200}, b[2] = {103, 204};
    float q[8];
    ASSERT_TRUE(CMVLayerSpreaderBoom::SectionQuad(a, b, 2, 0, q));
    EXPECT_NEAR(std::hypot(q[0] - q[2], q[1] - q[3]), 2, 1e-4);
    EXPECT_NEAR(std::hypot(q[4] - q[2], q[5] - q[3]), 5, 1e-4);
    EXPECT_NEAR(q[0], 100 - 0.8f, 1e-4); // left of the line, north-west of the start
    EXPECT_NEAR(q[1], 200 + 0.6f, 1e-4);

    // Ends closer than 1 mm make no quad.
    const float c1[2] = {5, 5}, c2[2] = {5.0005f, 5};
    float untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(CMVLayerSpreaderBoom::SectionQuad(c1, c2, 2, 0, untouched));
    EXPECT_EQ(untouched[0], 7.0f);
}

// Three sections, the middle one without length: the first on (filled white, grey outline), the
// last off (black outline only); the afts given cover only the first section.
TEST(SpreaderBoomLayer, SectionsDrawnByState)
{
    CMVBaseView view(CMVBaseView::RTP);
    view.Update();
    CMVLayerSpreaderBoom layer(CMVLayerSpreaderBoom::LayerId());
    const std::vector<float> lines = {0, 0, 4, 0, 4, 0, 4, 0, 8, 0, 12, 0};
    layer.SetSections(lines, status({0, 1}), status({}));
    layer.SetSectionAfts({3});
    ASSERT_TRUE(layer.HaveSections());
    CModelRecorder recorder;
    layer.Render(&view, &recorder);
    ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"Fan 6", "Loop 4", "Loop 4"}));
    EXPECT_EQ(recorder.shapes[0].colour, kWhite);
    EXPECT_EQ(recorder.shapes[1].colour, kGrey);
    EXPECT_EQ(recorder.shapes[2].colour, kBlack);
    EXPECT_EQ(recorder.shapes[0].world, std::vector<float>(view.GetWorldMatrix(), view.GetWorldMatrix() + 16));
    EXPECT_EQ(recorder.checks, 1);
    // 4 m long; 1 m north and 4 m south for the aft of 3 m; the last section 2 m deep.
    EXPECT_NEAR(CModelRecorder::Area(recorder.shapes[0]), 4 * 5, 1e-4);
    for (const auto& p : recorder.shapes[0].points)
    {
        EXPECT_TRUE(p[1] == 1 || p[1] == -4) << p[1];
        EXPECT_EQ(p[2], 0.0f);
    }
    for (const auto& p : recorder.shapes[2].points)
        EXPECT_EQ(std::fabs(p[1]), 1.0f);

    // A new status changes the fills only.
    layer.SetSectionStatus(status({2}));
    recorder.Clear();
    layer.Render(&view, &recorder);
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"Loop 4", "Fan 6", "Loop 4"}));
    EXPECT_EQ(recorder.shapes[0].colour, kBlack);
}

TEST(SpreaderBoomLayer, NothingWithoutSections)
{
    CMVBaseView view(CMVBaseView::RTP);
    view.Update();
    CMVLayerSpreaderBoom layer(CMVLayerSpreaderBoom::LayerId());
    CModelRecorder recorder;
    layer.Render(&view, &recorder);
    layer.SetSections({0, 0, 4}, status({0}), status({}));
    EXPECT_FALSE(layer.HaveSections());
    layer.Render(&view, &recorder);
    EXPECT_TRUE(recorder.shapes.empty());

    layer.SetSections({0, 0, 4, 0}, status({0}), status({}));
    layer.Reset();
    layer.Render(&view, &recorder);
    EXPECT_TRUE(recorder.shapes.empty());
    // After a reset the status is all off, even when lines come again without one.
    layer.SetSections({0, 0, 4, 0}, status({0}), status({}));
    layer.ClearJobData();
    EXPECT_FALSE(layer.HaveSections());
    layer.SetSections({0, 0, 4, 0}, status({}), status({0}));
    layer.Render(&view, &recorder);
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"Loop 4"}));
}

// Five 4 m sections across a page, the second and fourth on, through GL and the painter; and the
// boom behind the vehicle in the perspective view.
TEST(SpreaderBoomLayer, DrawnThroughGLAndThePainter)
{
    MapTest::App app;
    CMVSceneEx scene;
    auto owned = std::make_unique<CMVLayerSpreaderBoom>(CMVLayerSpreaderBoom::LayerId());
    CMVLayerSpreaderBoom* layer = owned.get();
    scene.AddLayer(std::move(owned));
    std::vector<float> lines;
    for (int i = 0; i < 5; ++i)
        lines.insert(lines.end(), {-10.0f + 4 * i, 0, -6.0f + 4 * i, 0});
    scene.SetSections(lines, status({1, 3}), status({}));
    CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    scene.SetPosition(0, 3);
    scene.SetVelocity(2, static_cast<float>(M_PI / 2));
    scene.SetSprayWidth(20);
    view.SetZoomLevel(0.2f);
    view.Update();
    MapTest::CPageView page(320, 240, -40, -30, 80, 60);

    QImage glView, glPage;
    {
        MapTest::CGLFrame frame;
        ASSERT_TRUE(frame.IsReady());
        scene.SetRenderer(frame.gl);
        scene.Render();
        glView = frame.Read();
        scene.SetRenderer(nullptr);
        frame.Clear();
        layer->Render(&page, frame.gl);
        glPage = frame.Read();
    }
    scene.SetView(nullptr);
    const QImage qtPage = MapTest::PaintImage(320, 240, [&](IMVBaseRenderer* r) { layer->Render(&page, r); });
    EXPECT_TRUE(glView.save(MapTest::layerShotDir() + "/layer_spreader_boom.png"));
    EXPECT_TRUE(glPage.save(MapTest::layerShotDir() + "/layer_spreader_boom_page_gl.png"));
    EXPECT_TRUE(qtPage.save(MapTest::layerShotDir() + "/layer_spreader_boom_page_qt.png"));

    const float white[3] = {1, 1, 1};
    const float black[3] = {0, 0, 0};
    int px = 0, py = 0;
    ASSERT_TRUE(MapTest::GLPixel(view, -4, 0, 0, px, py));
    EXPECT_TRUE(MapTest::ColourNear(glView.pixel(px, py), white));
    ASSERT_TRUE(MapTest::GLPixel(view, 0, 0, 0, px, py));
    EXPECT_TRUE(MapTest::ColourNear(glView.pixel(px, py), MapTest::CGLFrame::kGround));

    // 4 pixels per metre, the boom along the page's middle row.
    for (const QImage* image : {static_cast<const QImage*>(&glPage), &qtPage})
    {
        for (int i = 0; i < 5; ++i)
        {
            const int x = 160 + (-8 + 4 * i) * 4;
            const bool on = i == 1 || i == 3;
            EXPECT_TRUE(MapTest::ColourNear(image->pixel(x, 120), on ? white : MapTest::CGLFrame::kGround))
                << i;
        }
        // Off sections show their outline 1 m either side of the line.
        EXPECT_TRUE(MapTest::ColourNear(image->pixel(160 + 1, 120 - 4), black) ||
                    MapTest::ColourNear(image->pixel(160 + 1, 120 - 5), black));
        // Two sections of 4 x 2 m filled: 128 pixels each, less their grey outline.
        EXPECT_NEAR(MapTest::CountColour(*image, white), 2 * 128, 70);
    }
}

}  // namespace LayerSpreaderBoomTestFile
