// The guideline and AB-point layers: which set a guide goes into, the order and widths they are
// drawn in, wide lines refused, and both layers through GL ES 2 and QPainter.
#include "LayerTestSupport.h"
#include "MapTestSupport.h"
#include "MapView/CMVLayerABPoints.h"
#include "MapView/CMVLayerGuideline.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace LayerGuidelineTestFile {

using MapTest::CTracingRenderer;
using MapView::CMVLayerABPoints;
using MapView::CMVLayerGuideline;

namespace
{
// Guides and A/B points enter through the scene, which passes them to two layers it owns, and the
// tests look at what comes out at three levels. The layers' own getters show what was kept, a
// tracing renderer shows the order of colours, widths and draw calls, and finished images show the
// pixels. The fixture keeps plain pointers to both layers, so a test can feed the scene and then
// render one layer alone. Several tests call Render on the scene first, because that clears the
// dirty flag whose return they check.
const float kWhite[3] = {1, 1, 1};
const float kCurrent[3] = {0.97f, 0.58f, 0.12f};
const float kNeighbour[3] = {0.2f, 0.125f, 0.0f};
const float kOther[3] = {0.1f, 0.25f, 0.1f};
const float kFillA[3] = {0.0f, 0.5f, 0.5f};
const float kFillB[3] = {0.0f, 0.7f, 0.3f};

class LineLayers : public ::testing::Test
{
protected:
    LineLayers()
    {
        // The plain pointers are taken before the layers are moved into the scene; afterwards g
        // and ab are empty. They stay usable as long as the scene keeps its layers.
        auto g = std::make_unique<CMVLayerGuideline>(CMVLayerGuideline::LayerId());
        auto ab = std::make_unique<CMVLayerABPoints>(CMVLayerABPoints::LayerId());
        guides = g.get();
        marks = ab.get();
        scene.AddLayer(std::move(g));
        scene.AddLayer(std::move(ab));
        scene.SetView(&view);
        view.SetSize(320, 240);
        scene.SetExtents(0, 0, 80, 60);
        view.SetCentre(40, 30);
        view.SetZoomLevel(0.3f);
        view.Update();
    }
    // Members are destroyed in reverse order, so view goes before scene. Detaching it here keeps
    // the scene from holding a pointer to a dead camera.
    ~LineLayers() override { scene.SetView(nullptr); }
    // Level guides across an 80 x 60 m page: the current one at y = 30, neighbours 10 m either side.
    void addPasses()
    {
        scene.AddGuideline(-1, {0, 20, 80, 20});
        // The current guide has a middle point, so it shows up as a strip of 3 and can be told
        // from its neighbours' strips of 2.
        scene.AddGuideline(0, {0, 30, 40, 30, 80, 30});
        scene.AddGuideline(1, {0, 40, 80, 40});
    }

    // Declared first, so it is built before the scene and the camera and outlives both.
    MapTest::App app;
    MapView::CMVSceneEx scene;
    MapView::CMVViewFRP view;
    CMVLayerGuideline* guides = nullptr;
    CMVLayerABPoints* marks = nullptr;
};
} // namespace

TEST_F(LineLayers, Identity)
{
    EXPECT_STREQ(guides->GetName(), "Guideline");
    EXPECT_STREQ(marks->GetName(), "ABPoints");
    EXPECT_EQ(guides->GetId(), CMVLayerGuideline::LayerId());
    EXPECT_EQ(marks->GetId(), CMVLayerABPoints::LayerId());
    EXPECT_NE(guides->GetId(), marks->GetId());
    // Two ids of one bit each give two bits together, as 1 | 2 = 3 does; a shared bit would leave
    // one.
    EXPECT_EQ(__builtin_popcount(guides->GetId() | marks->GetId()), 2);
}

TEST_F(LineLayers, GuidesGoIntoTheSetOfTheirOffset)
{
    struct SCase
    {
        int offset;
        CMVLayerGuideline::ESet set;
    } const cases[] = {{0, CMVLayerGuideline::Current},     {-1, CMVLayerGuideline::Neighbours},
                       {1, CMVLayerGuideline::Neighbours},  {2, CMVLayerGuideline::Others},
                       {-2, CMVLayerGuideline::Others},     {17, CMVLayerGuideline::Others}};
    for (const SCase& c : cases)
        EXPECT_EQ(CMVLayerGuideline::SetForOffset(c.offset), c.set) << c.offset;

    // A single point (and a stray odd coordinate) is not a guide; two points are.
    scene.Render();
    // The scene has just been rendered, so it is clean, and IsDirty staying false below shows that
    // a refused guide does not ask for a redraw.
    scene.AddGuideline(0, {5, 5});
    scene.AddGuideline(0, {5, 5, 6});
    EXPECT_EQ(guides->GetPolylineCount(CMVLayerGuideline::Current), 0);
    EXPECT_FALSE(scene.IsDirty());
    // Five numbers hold two whole points; the trailing 7 is dropped and the guide is kept.
    scene.AddGuideline(0, {5, 5, 6, 6, 7});
    ASSERT_EQ(guides->GetPolylineCount(CMVLayerGuideline::Current), 1);
    EXPECT_EQ(guides->GetPolyline(CMVLayerGuideline::Current, 0), (std::vector<float>{5, 5, 6, 6}));
    EXPECT_TRUE(scene.IsDirty());

    // Clearing empties every set, by each of the three notifications.
    for (int how = 0; how < 3; ++how)
    {
        // Each round starts by filling the sets again, as the round before emptied them.
        addPasses();
        scene.AddGuideline(2, {0, 50, 80, 50});
        // Rendering clears the dirty flag raised by adding the guides, so the flag seen after
        // clearing comes from the clearing itself.
        scene.Render();
        if (how == 0)
            scene.ClearGuidelines();
        else if (how == 1)
            scene.ClearJobData();
        else
            scene.Reset();
        for (auto set : {CMVLayerGuideline::Current, CMVLayerGuideline::Neighbours, CMVLayerGuideline::Others})
            EXPECT_EQ(guides->GetPolylineCount(set), 0) << how;
        EXPECT_TRUE(scene.IsDirty()) << how;
    }
}

TEST_F(LineLayers, CurrentGuideIsDrawnLastAndWidest)
{
    CTracingRenderer r;
    guides->Render(&view, &r);
    // With no guides no colour is set and nothing is drawn, but the width is still put back to 1.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Width 1"}));

    addPasses();
    scene.AddGuideline(2, {0, 50, 80, 50});
    r.Clear();
    guides->Render(&view, &r);
    // Others, neighbours, current: later strips cover earlier ones, so the current guide ends on
    // top. Colour and width are set once per set, which is why the two neighbours share one pair,
    // and the last call returns the width to 1 for whatever is drawn next.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Colour 0.1 0.25 0.1", "Width 2", "DrawLineStrip 2",
                                                 "Colour 0.2 0.125 0", "Width 3", "DrawLineStrip 2",
                                                 "DrawLineStrip 2", "Colour 0.97 0.58 0.12", "Width 4",
                                                 "DrawLineStrip 3", "Width 1"}));
    EXPECT_EQ(r.world, std::vector<float>(view.GetHoldWorldMatrix(), view.GetHoldWorldMatrix() + 16));
    // The last segment recorded is the second half of the three-point guide, from its middle point
    // to its end.
    EXPECT_EQ(r.lines.back().v, (std::array<float, 4>{40, 30, 80, 30}));

    // Refused widths: strips in device units, 4 vertices a segment, each pair the width across.
    r.Clear();
    // The tracing renderer now refuses widths above 1, which sends the layer down its triangle
    // path.
    r.maxWidth = 1;
    guides->Render(&view, &r);
    // One segment gives 4 vertices, so the three two-point guides give 4 each and the current
    // guide, with two segments, gives 8.
    EXPECT_EQ(r.Calls("Draw"), (std::vector<std::string>{"DrawTriangleStrip 4", "DrawTriangleStrip 4",
                                                         "DrawTriangleStrip 4", "DrawTriangleStrip 8"}));
    // The vertices are already projected, so no matrix may be set; applying one would transform
    // them twice.
    EXPECT_TRUE(r.world.empty());
    EXPECT_TRUE(r.projection.empty());
    // Device units run from -1 to 1 over 240 rows, so one unit is 120 pixels and a 4 pixel guide
    // is 4 / 120 units across. The four pairs are the 8 vertices of the current guide.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR((r.vertices[4 * i + 1] - r.vertices[4 * i + 3]) * 120, 4.0f, 1e-3) << i;
}

TEST_F(LineLayers, MarksAreHexagonsAtTheirPoints)
{
    const float* shape = marks->GetShape();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(std::hypot(shape[2 * i], shape[2 * i + 1]), 2.0f, 1e-6) << i;
        // atan2 answers between -pi and pi, so corners 4 and 5, at 240 and 300 degrees, come back
        // as -120 and -60; hence i - 6.
        EXPECT_NEAR(std::atan2(shape[2 * i + 1], shape[2 * i]), (i < 4 ? i : i - 6) * M_PI / 3, 1e-6) << i;
    }

    CTracingRenderer r;
    marks->Render(&view, &r);
    EXPECT_TRUE(r.calls.empty());

    scene.Render();
    // B's coordinates are given but its flag is false, so only A may be drawn.
    scene.SetABPoints(true, 10, 20, false, 30, 40);
    EXPECT_TRUE(scene.IsDirty());
    marks->Render(&view, &r);
    // The fill goes first and the black outline over it, both from the same six corners.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Translate 10 20", "Colour 0 0.5 0.5", "DrawTriangleFan 6",
                                                 "Colour 0 0 0", "DrawLineLoop 6"}));
    // Marks use the plain world matrix, while the guides use the held one.
    EXPECT_EQ(r.world, std::vector<float>(view.GetWorldMatrix(), view.GetWorldMatrix() + 16));

    r.Clear();
    scene.SetABPoints(true, 10, 20, true, 30, 40);
    marks->Render(&view, &r);
    // Each mark is moved to its own position, not by its distance from the mark before.
    EXPECT_EQ(r.Calls("Translate"), (std::vector<std::string>{"Translate 10 20", "Translate 30 40"}));
    EXPECT_EQ(r.Calls("Colour"), (std::vector<std::string>{"Colour 0 0.5 0.5", "Colour 0 0 0", "Colour 0 0.7 0.3",
                                                           "Colour 0 0 0"}));

    // Only B; then the end of the job forgets both.
    r.Clear();
    // A false flag also withdraws a point set earlier: A was shown a moment ago.
    scene.SetABPoints(false, 0, 0, true, 30, 40);
    marks->Render(&view, &r);
    EXPECT_EQ(r.Calls("Translate"), (std::vector<std::string>{"Translate 30 40"}));
    scene.ClearJobData();
    EXPECT_FALSE(marks->HasA());
    EXPECT_FALSE(marks->HasB());
    // Clearing resets the coordinates as well as the flags; B's x was 30.
    EXPECT_EQ(marks->GetB()[0], 0);
    r.Clear();
    marks->Render(&view, &r);
    EXPECT_TRUE(r.calls.empty());
}

// Guides and marks on an 80 x 60 m page at 4 pixels a metre: the current pass 4 pixels wide over
// its neighbours at 3, through GL (wide lines and wide lines refused) and the painter.
TEST_F(LineLayers, DrawnThroughGLAndPainter)
{
    addPasses();
    scene.SetABPoints(true, 10, 10, true, 70, 10);
    const auto page = [this](MapView::IMVBaseRenderer* r)
    {
        // The page box starts at (0, 0), and marks are drawn after guides so that they lie on top.
        guides->Render(r, 320, 240, 0, 0, 80, 60);
        marks->Render(r, 320, 240, 0, 0, 80, 60);
    };
    const MapTest::SPagePictures pictures = MapTest::drawPageThreeWays(page, "layer_guideline_page");
    const QImage& wide = pictures.wide;
    const QImage& strips = pictures.strips;
    const QImage& painted = pictures.painted;
    ASSERT_FALSE(wide.isNull());
    ASSERT_FALSE(strips.isNull());

    struct SImage
    {
        const QImage* image;
        const char* name;
    } const images[] = {{&wide, "gl"}, {&strips, "gl strips"}, {&painted, "painter"}};
    for (const SImage& s : images)
    {
        const QImage& im = *s.image;
        // Column 160 is at 40 m, where the two segments of the current guide meet, so a gap or a
        // bulge at the joint would change the count. All three columns miss the marks, which reach
        // 8 pixels either side of columns 40 and 280.
        for (int x : {100, 160, 300})
        {
            EXPECT_EQ(MapTest::countInColumn(im, x, MapTest::rgbOf(kCurrent), 40), 4) << s.name << " " << x;
            // Two neighbours of 3 rows each, around rows 80 and 160.
            EXPECT_EQ(MapTest::countInColumn(im, x, MapTest::rgbOf(kNeighbour), 40), 2 * 3) << s.name << " " << x;
        }
        // The current guide at 30 m up the page: rows 118 to 121.
        EXPECT_TRUE(MapTest::nearColour(im.pixel(160, 119), MapTest::rgbOf(kCurrent), 40)) << s.name;
        // Mark centres in their fills.
        EXPECT_TRUE(MapTest::nearColour(im.pixel(40, 200), MapTest::rgbOf(kFillA), 3)) << s.name;
        // B at (70, 10) m lands on column 70 * 4 = 280 and row 240 - 10 * 4 = 200.
        EXPECT_TRUE(MapTest::nearColour(im.pixel(280, 200), MapTest::rgbOf(kFillB), 3)) << s.name;
        // Nothing of the "others" colour: that set is empty.
        EXPECT_EQ(MapTest::countColour(im, MapTest::rgbOf(kOther), 2), 0) << s.name;
    }

    // Plan camera, for people to look at.
    scene.AddGuideline(2, {0, 50, 80, 50});
    const QImage plan = MapTest::drawWithGL(320, 240, kWhite,
                                            [this](MapView::CMVRendererGL* gl)
                                            {
                                                guides->Render(&view, gl);
                                                marks->Render(&view, gl);
                                            });
    EXPECT_TRUE(plan.save(MapTest::layerShotDir() + "/layer_guideline.png"));
    // Only a rough lower bound, as the thickness of the guides is checked exactly on the page
    // above.
    EXPECT_GT(MapTest::countColour(plan, MapTest::rgbOf(kCurrent), 40), 100);
}

}  // namespace LayerGuidelineTestFile
