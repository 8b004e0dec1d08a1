// The boundary layer: recording a boundary as the vehicle drives, the rings, and the rings drawn
// as lines or, where wide lines are refused, as closed strips; through GL ES 2 and QPainter.
#include "LayerTestSupport.h"
#include "MapTestSupport.h"
#include "MapView/CMVLayerBoundary.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"

#include <gtest/gtest.h>

#include <memory>

namespace LayerBoundaryTestFile {

using MapTest::CTracingRenderer;
using MapView::CMVLayerBoundary;

namespace
{
const float kRing[3] = {0, 0, 0};
const float kRecorded[3] = {0.5f, 1, 1};
const float kWhite[3] = {1, 1, 1};
// A 40 x 30 m field from (10, 10), drawn on an 80 x 60 m page from (0, 0): 4 pixels a metre.
const std::vector<float> kField = {10, 10, 50, 10, 50, 40, 10, 40};
const std::vector<float> kHole = {20, 20, 25, 20, 25, 25};

class BoundaryLayer : public ::testing::Test
{
protected:
    BoundaryLayer()
    {
        auto owned = std::make_unique<CMVLayerBoundary>(CMVLayerBoundary::LayerId());
        layer = owned.get();
        scene.AddLayer(std::move(owned));
        scene.SetView(&view);
        view.SetSize(320, 240);
        scene.SetExtents(0, 0, 80, 60);
        view.SetCentre(40, 30);
        view.SetZoomLevel(0.3f);
        view.Update();
    }
    ~BoundaryLayer() override { scene.SetView(nullptr); }
    int points() const { return static_cast<int>(layer->GetRecordedPoints().size() / 2); }
    void drive(float x0, float y0, float dx, float dy, int fixes)
    {
        for (int i = 0; i < fixes; ++i)
            scene.SetPosition(x0 + dx * static_cast<float>(i), y0 + dy * static_cast<float>(i));
    }

    MapTest::App app;
    MapView::CMVSceneEx scene;
    MapView::CMVViewFRP view;
    CMVLayerBoundary* layer = nullptr;
};
} // namespace

TEST_F(BoundaryLayer, Identity)
{
    EXPECT_STREQ(layer->GetName(), "Boundary");
    EXPECT_EQ(layer->GetId(), CMVLayerBoundary::LayerId());
    EXPECT_EQ(__builtin_popcount(layer->GetId()), 1);
}

TEST_F(BoundaryLayer, RecordingKeepsOneVertexPerStraightRun)
{
    // Not collecting: positions are not recorded.
    drive(0, 0, 1, 0, 5);
    EXPECT_EQ(points(), 0);

    scene.SetBoundaryCollection(true);
    EXPECT_TRUE(layer->IsCollecting());
    scene.SetPosition(0, 0);
    EXPECT_EQ(points(), 2);
    // East along a straight line: the first three positions and the moving last one.
    drive(1, 0, 1, 0, 60);
    ASSERT_EQ(points(), 4);
    const std::vector<float>& p = layer->GetRecordedPoints();
    EXPECT_EQ(std::vector<float>(p.begin(), p.end()), (std::vector<float>{0, 0, 1, 0, 2, 0, 60, 0}));

    // North: 1 m off the line still extends it, 2 m fixes a new vertex there.
    scene.SetPosition(60, 1);
    EXPECT_EQ(points(), 4);
    scene.SetPosition(60, 2);
    ASSERT_EQ(points(), 5);
    EXPECT_EQ(p[6], 60);
    EXPECT_EQ(p[7], 2);
    drive(60, 3, 0, 1, 30);
    EXPECT_EQ(points(), 5);
    EXPECT_EQ(p[8], 60);
    EXPECT_EQ(p[9], 32);
    // A repeated fix changes nothing.
    scene.SetPosition(60, 32);
    EXPECT_EQ(points(), 5);
}

TEST_F(BoundaryLayer, CollectionChangesClearOnce)
{
    scene.AddBoundary(kField, 10, 10, 50, 40);
    EXPECT_EQ(layer->GetRingCount(), 1);
    EXPECT_EQ(layer->GetRingPointCount(0), 4);

    scene.SetBoundaryCollection(true);
    EXPECT_EQ(layer->GetRingCount(), 0);
    EXPECT_TRUE(scene.IsDirty());
    scene.SetPosition(1, 1);
    scene.AddBoundary(kField, 10, 10, 50, 40);

    // The same value again: the ring and the recorded points stay.
    scene.Render();
    scene.SetBoundaryCollection(true);
    EXPECT_EQ(layer->GetRingCount(), 1);
    EXPECT_EQ(points(), 2);
    EXPECT_FALSE(scene.IsDirty());

    // Stopping clears the recorded boundary and the rings; the driver adds the new rings after.
    scene.SetBoundaryCollection(false);
    EXPECT_EQ(layer->GetRingCount(), 0);
    EXPECT_EQ(points(), 0);
    scene.SetPosition(3, 3);
    EXPECT_EQ(points(), 0);

    scene.SetBoundaryCollection(true);
    scene.SetPosition(1, 1);
    scene.AddBoundary(kField, 10, 10, 50, 40);
    scene.Reset();
    EXPECT_FALSE(layer->IsCollecting());
    EXPECT_EQ(layer->GetRingCount(), 0);
    EXPECT_EQ(points(), 0);
    // The filter starts afresh too: the first fixes of a new recording are kept.
    scene.SetBoundaryCollection(true);
    drive(7, 7, 1, 0, 3);
    EXPECT_EQ(points(), 4);
}

TEST_F(BoundaryLayer, RingsAsLineLoopsThenTheRecordedBoundary)
{
    CTracingRenderer r;
    layer->Render(&view, &r);
    EXPECT_TRUE(r.calls.empty());

    scene.AddBoundary(kField, 10, 10, 50, 40);
    scene.AddBoundary(kHole, 20, 20, 25, 25);
    scene.SetBoundaryCollection(false);
    layer->Render(&view, &r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Colour 0 0 0", "Width 3", "DrawLineLoop 4", "DrawLineLoop 3",
                                                 "Width 1"}));
    EXPECT_EQ(r.world, std::vector<float>(view.GetHoldWorldMatrix(), view.GetHoldWorldMatrix() + 16));
    EXPECT_EQ(r.projection, std::vector<float>(view.GetProjectionMatrix(), view.GetProjectionMatrix() + 16));
    ASSERT_EQ(r.lines.size(), 7U);
    // The closing side of the field.
    EXPECT_EQ(r.lines[3].v, (std::array<float, 4>{10, 40, 10, 10}));

    // The boundary being recorded is drawn live, over the rings, in its own colour.
    scene.SetBoundaryCollection(true);
    scene.AddBoundary(kField, 10, 10, 50, 40);
    drive(5, 5, 1, 0, 10);
    r.Clear();
    layer->Render(&view, &r);
    ASSERT_EQ(r.Calls("Draw"), (std::vector<std::string>{"DrawLineLoop 4", "DrawLineStrip 4"}));
    EXPECT_EQ(r.lines.back().colour, (std::array<float, 3>{0.5f, 1, 1}));
    EXPECT_EQ(r.lines.back().v, (std::array<float, 4>{7, 5, 14, 5}));
    EXPECT_EQ(r.world, std::vector<float>(view.GetWorldMatrix(), view.GetWorldMatrix() + 16));
}

TEST_F(BoundaryLayer, RefusedWidthDrawsClosedStripsInDeviceUnits)
{
    scene.AddBoundary(kField, 10, 10, 50, 40);
    CTracingRenderer r;
    r.maxWidth = 1;
    layer->Render(&view, &r);
    EXPECT_EQ(r.Calls("Draw"), (std::vector<std::string>{"DrawTriangleStrip 16"}));
    EXPECT_TRUE(r.world.empty());
    EXPECT_TRUE(r.projection.empty());
    EXPECT_EQ(r.calls.back(), "Width 1");
    // Four vertices a side, the last side closing the ring: each pair lies 3 pixels across a
    // projected corner, level sides offset up and down, upright sides left and right.
    for (int side = 0; side < 4; ++side)
        for (int end = 0; end < 2; ++end)
        {
            float ndc[2];
            view.ProjectXY(&kField[static_cast<size_t>(2 * ((side + end) % 4))], ndc);
            const float* a = r.vertices + 8 * side + 4 * end;
            const float dx = (a[0] - a[2]) * 160;
            const float dy = (a[1] - a[3]) * 120;
            EXPECT_NEAR(std::fabs(side % 2 == 0 ? dy : dx), 3.0f, 1e-3) << side << " " << end;
            EXPECT_NEAR(side % 2 == 0 ? dx : dy, 0.0f, 1e-6) << side << " " << end;
            EXPECT_NEAR((a[0] + a[2]) / 2, ndc[0], 1e-6) << side << " " << end;
            EXPECT_NEAR((a[1] + a[3]) / 2, ndc[1], 1e-6) << side << " " << end;
        }
}

// The field on a page through GL (wide lines, and wide lines refused) and through the painter: a
// closed 3 pixel outline in each, and the recorded boundary over it.
TEST_F(BoundaryLayer, DrawnThroughGLAndPainter)
{
    scene.AddBoundary(kField, 10, 10, 50, 40);
    const auto page = [this](MapView::IMVBaseRenderer* r) { layer->Render(r, 320, 240, 0, 0, 80, 60); };
    const MapTest::SPagePictures pictures = MapTest::drawPageThreeWays(page, "layer_boundary_page");
    const QImage& wide = pictures.wide;
    const QImage& strips = pictures.strips;
    const QImage& painted = pictures.painted;
    ASSERT_FALSE(wide.isNull());
    ASSERT_FALSE(strips.isNull());

    // Sides at x = 40 and 200 pixels, y = 200 and 80 pixels (row 0 at the top).
    const QRgb black = MapTest::rgbOf(kRing);
    struct SImage
    {
        const QImage* image;
        const char* name;
    } const images[] = {{&wide, "gl"}, {&strips, "gl strips"}, {&painted, "painter"}};
    for (const SImage& s : images)
    {
        const QImage& im = *s.image;
        // A column through the middle crosses the bottom and top sides, a row the left (closing)
        // and right sides: 3 pixels each, give or take one for rasterisation.
        const int column = MapTest::countInColumn(im, 120, black, 60);
        const int row = MapTest::countInRow(im, 140, black, 60);
        EXPECT_GE(column, 2 * 3 - 1) << s.name;
        EXPECT_LE(column, 2 * 3 + 2) << s.name;
        EXPECT_GE(row, 2 * 3 - 1) << s.name;
        EXPECT_LE(row, 2 * 3 + 2) << s.name;
        // Each side is complete: along all four, every pixel is dark.
        int gaps = 0;
        for (int x = 44; x <= 196; ++x)
            gaps += (qGray(im.pixel(x, 200)) > 128) + (qGray(im.pixel(x, 80)) > 128);
        for (int y = 84; y <= 196; ++y)
            gaps += (qGray(im.pixel(40, y)) > 128) + (qGray(im.pixel(200, y)) > 128);
        EXPECT_EQ(gaps, 0) << s.name;
        // Inside and outside stay white.
        EXPECT_EQ(im.pixel(120, 140), qRgb(255, 255, 255)) << s.name;
        EXPECT_EQ(im.pixel(20, 20), qRgb(255, 255, 255)) << s.name;
    }

    // Plan camera with a boundary being recorded, for people to look at.
    scene.SetBoundaryCollection(true);
    scene.AddBoundary(kField, 10, 10, 50, 40);
    drive(15, 15, 1, 0, 20);
    drive(34, 16, 0, 1, 15);
    view.SetCentre(30, 25);
    view.SetZoomLevel(0.5f);
    view.Update();
    const QImage plan = MapTest::drawWithGL(320, 240, kWhite, [this](MapView::CMVRendererGL* gl)
                                            { layer->Render(&view, gl); });
    EXPECT_TRUE(plan.save(MapTest::layerShotDir() + "/layer_boundary.png"));
    EXPECT_GT(MapTest::countColour(plan, MapTest::rgbOf(kRecorded)), 20);
    EXPECT_GT(MapTest::countColour(plan, black, 60), 200);
}

}  // namespace LayerBoundaryTestFile
