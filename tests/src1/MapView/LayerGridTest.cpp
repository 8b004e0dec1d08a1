// The fading grid of the perspective view and the scaling grid of the plan view: which cells and
// lines they draw for a visible box, the grid limit, and the grids through GL ES 2 and QPainter.
#include "LayerTestSupport.h"
#include "MapTestSupport.h"
#include "MapView/CMVLayerFadingGrid.h"
#include "MapView/CMVLayerScalingGrid.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace LayerGridTestFile {

using MapTest::CBoxView;
using MapTest::CTracingRenderer;
using MapView::CMVLayerFadingGrid;
using MapView::CMVLayerScalingGrid;
using MapView::MVBox2f;

namespace
{
const float kBlack[3] = {0, 0, 0};
const float kFine[3] = {0.1f, 0.4f, 0.15f};
const float kCoarse[3] = {0.1f, 0.3f, 0.1f};
} // namespace

TEST(FadingGrid, CellsCoverTheVisibleBoxThreeByThree)
{
    MapTest::App app;
    CMVLayerFadingGrid grid(CMVLayerFadingGrid::LayerId());
    EXPECT_STREQ(grid.GetName(), "FadingGrid");
    EXPECT_EQ(__builtin_popcount(grid.GetId()), 1);

    CBoxView view;
    view.SetBox(-150, -150, 50, 50);
    CTracingRenderer r;
    grid.Render(&view, &r);
    std::vector<std::array<float, 2>> cells = r.translations;
    std::sort(cells.begin(), cells.end());
    std::vector<std::array<float, 2>> expected;
    for (float x : {-200.0f, -100.0f, 0.0f})
        for (float y : {-200.0f, -100.0f, 0.0f})
            expected.push_back({x, y});
    EXPECT_EQ(cells, expected);
    // Per cell: the inner lines, then the border over them.
    const std::vector<std::string> perCell = {"Colour 0.1 0.4 0.15", "DrawLines 12", "Colour 0.1 0.3 0.1",
                                              "DrawLines 8"};
    EXPECT_EQ(std::vector<std::string>(r.calls.begin() + 1, r.calls.begin() + 5), perCell);
    EXPECT_EQ(r.Calls("DrawLines").size(), 18U);
    EXPECT_EQ(r.projection, std::vector<float>(view.GetProjectionMatrix(), view.GetProjectionMatrix() + 16));

    // The cell: a 100 m border and lines every 25 m, in cell coordinates.
    std::set<std::array<float, 4>> lines;
    for (const auto& l : r.lines)
        lines.insert(l.v);
    EXPECT_EQ(lines.size(), 10U);
    for (float f : {25.0f, 50.0f, 75.0f})
    {
        EXPECT_EQ(lines.count({f, 0, f, 100}), 1U) << f;
        EXPECT_EQ(lines.count({0, f, 100, f}), 1U) << f;
    }
    for (const auto& b : {std::array<float, 4>{100, 0, 100, 100}, {0, 100, 100, 100}, {0, 0, 0, 100}, {0, 0, 100, 0}})
        EXPECT_EQ(lines.count(b), 1U);

    // Far from the origin the cells stay on whole 100 m.
    r.Clear();
    r.translations.clear();
    view.SetBox(12345, -6789, 12500, -6700);
    grid.Render(&view, &r);
    for (const auto& t : r.translations)
    {
        EXPECT_EQ(std::fmod(t[0], 100.0f), 0.0f);
        EXPECT_EQ(std::fmod(t[1], 100.0f), 0.0f);
    }
    EXPECT_EQ(r.translations.size(), 4U * 2U);
}

TEST(ScalingGrid, StepIsATenthOfTheDiagonalRoundedToAPowerOfTen)
{
    struct SCase
    {
        float w, h, step;
    } const cases[] = {{300, 400, 100}, {30, 40, 10}, {3, 4, 1},       {0.3f, 0.4f, 0.1f},
                       {700, 700, 100}, {3000, 4000, 1000}, {80, 60, 10}, {2000, 1500, 100}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(CMVLayerScalingGrid::FineStep(c.w, c.h), c.step) << c.w << " x " << c.h;
}

TEST(ScalingGrid, EveryLineTheLimitAdmitsIsDrawn)
{
    // 50.4 steps each way: the limit lets it through (100.8 < 101) and 51 + 51 lines are needed.
    std::vector<float> s;
    ASSERT_TRUE(CMVLayerScalingGrid::BuildGrid(1, MVBox2f(0, 0, 50.4f, 50.4f), s));
    ASSERT_EQ(s.size(), 4U * CMVLayerScalingGrid::kMaxSegments);
    for (int i = 0; i <= 50; ++i)
    {
        const float f = static_cast<float>(i);
        EXPECT_EQ((std::array<float, 4>{s[4 * i], s[4 * i + 1], s[4 * i + 2], s[4 * i + 3]}),
                  (std::array<float, 4>{f, 0, f, 50.4f}));
        const size_t k = 4 * static_cast<size_t>(51 + i);
        EXPECT_EQ((std::array<float, 4>{s[k], s[k + 1], s[k + 2], s[k + 3]}), (std::array<float, 4>{0, f, 50.4f, f}));
    }
    // Over the limit: nothing.
    EXPECT_FALSE(CMVLayerScalingGrid::BuildGrid(1, MVBox2f(0, 0, 50.6f, 50.6f), s));
    EXPECT_TRUE(s.empty());
    // Lines start at the step multiple nearer zero and stop inside the box.
    ASSERT_TRUE(CMVLayerScalingGrid::BuildGrid(100, MVBox2f(-25, -35, 275, 365), s));
    EXPECT_EQ(s.size(), 4U * (3 + 4));
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[8], 200);
    EXPECT_EQ(s[4 * 6 + 1], 300);
}

TEST(ScalingGrid, FineThenCoarseInTheHeldWorld)
{
    MapTest::App app;
    CMVLayerScalingGrid grid(CMVLayerScalingGrid::LayerId());
    EXPECT_STREQ(grid.GetName(), "ScalingGrid");
    CBoxView view(MapView::CMVBaseView::FRP);
    view.SetBox(-25, -35, 275, 365);
    CTracingRenderer r;
    grid.Render(&view, &r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Colour 0.1 0.4 0.15", "DrawLines 14", "Colour 0.1 0.3 0.1",
                                                 "DrawLines 4"}));
    EXPECT_EQ(r.world, std::vector<float>(view.GetHoldWorldMatrix(), view.GetHoldWorldMatrix() + 16));
    EXPECT_EQ(r.lines.back().v, (std::array<float, 4>{-25, 0, 275, 0}));
}

// An 80 x 60 m page from (-5, -5) at 4 pixels a metre: fine lines every 10 m, the coarse lines
// at 0 m over them; the same through GL and the painter.
TEST(ScalingGrid, DrawnThroughGLAndPainter)
{
    MapTest::App app;
    CMVLayerScalingGrid grid(CMVLayerScalingGrid::LayerId());
    const auto page = [&grid](MapView::IMVBaseRenderer* r) { grid.Render(r, 320, 240, -5, -5, 80, 60); };
    const QImage gl = MapTest::drawWithGL(320, 240, kBlack, page);
    const QImage painted = MapTest::drawWithPainter(320, 240, Qt::black, page);
    ASSERT_FALSE(gl.isNull());
    EXPECT_TRUE(gl.save(MapTest::layerShotDir() + "/layer_scaling_grid_page_gl.png"));
    EXPECT_TRUE(painted.save(MapTest::layerShotDir() + "/layer_scaling_grid_page_qt.png"));
    for (const QImage* im : {&gl, &painted})
    {
        const char* name = im == &gl ? "gl" : "painter";
        // Fine verticals at 10 .. 70 m along a row between the level lines; 1 pixel wide (2 where
        // a line falls on a pixel edge).
        for (int x = 60; x <= 300; x += 40)
        {
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                found = found || MapTest::nearColour(im->pixel(x + dx, 110), MapTest::rgbOf(kFine), 2);
            EXPECT_TRUE(found) << name << " " << x;
        }
        const int fineInRow = MapTest::countInRow(*im, 110, MapTest::rgbOf(kFine), 2);
        EXPECT_GE(fineInRow, 7) << name;
        EXPECT_LE(fineInRow, 14) << name;
        // The coarse lines at x = 0 and y = 0 m, drawn last.
        bool coarseX = false, coarseY = false;
        for (int d = -1; d <= 1; ++d)
        {
            coarseX = coarseX || MapTest::nearColour(im->pixel(20 + d, 110), MapTest::rgbOf(kCoarse), 2);
            coarseY = coarseY || MapTest::nearColour(im->pixel(100, 220 + d), MapTest::rgbOf(kCoarse), 2);
        }
        EXPECT_TRUE(coarseX) << name;
        EXPECT_TRUE(coarseY) << name;
        // Between the lines: nothing.
        EXPECT_EQ(im->pixel(80, 120) & 0xFFFFFF, 0U) << name;
    }

    // A plan camera over a field, for people to look at.
    MapView::CMVSceneEx scene;
    MapView::CMVViewFRP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    scene.SetExtents(0, 0, 300, 200);
    view.SetCentre(150, 100);
    view.SetZoomLevel(0.6f);
    view.Update();
    const QImage plan = MapTest::drawWithGL(320, 240, kBlack, [&](MapView::CMVRendererGL* r) { grid.Render(&view, r); });
    EXPECT_TRUE(plan.save(MapTest::layerShotDir() + "/layer_scaling_grid.png"));
    EXPECT_GT(MapTest::countColour(plan, MapTest::rgbOf(kFine), 2), 320);
    scene.SetView(nullptr);
}

}  // namespace LayerGridTestFile
