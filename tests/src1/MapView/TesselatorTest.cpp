// The GLU polygon tesselator: what it hands the renderer for rings, holes, crossings and the
// vertex filter.
#include "MapView/CMVTesselatorGL.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace TesselatorTestFile {

using MapTest::CRecordingRenderer;
using MapView::CMVTesselatorGL;

namespace
{
class Tesselator : public ::testing::Test
{
protected:
    void contour(const std::vector<float>& xy)
    {
        ASSERT_TRUE(tess->BeginContour());
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            tess->AddToContour(xy[i], xy[i + 1]);
        tess->EndContour();
    }

    CRecordingRenderer renderer;
    std::unique_ptr<CMVTesselatorGL> tess = CMVTesselatorGL::Create();
};
} // namespace

TEST_F(Tesselator, SquareWithSquareHoleCoversOnlyTheRing)
{
    ASSERT_TRUE(tess->SetRenderer(&renderer));
    ASSERT_TRUE(tess->BeginShape());
    contour({0, 0, 10, 0, 10, 10, 0, 10});
    // The hole wound the same way: odd winding cuts it out all the same.
    contour({3, 3, 7, 3, 7, 7, 3, 7});
    tess->EndShape();
    ASSERT_FALSE(renderer.triangles.empty());
    EXPECT_NEAR(renderer.Area(), 100.0 - 16.0, 1e-4);
    for (const auto& t : renderer.triangles)
    {
        // No triangle has its centre in the hole.
        const float cx = (t.v[0] + t.v[2] + t.v[4]) / 3;
        const float cy = (t.v[1] + t.v[3] + t.v[5]) / 3;
        EXPECT_FALSE(cx > 3 && cx < 7 && cy > 3 && cy < 7) << cx << ", " << cy;
    }
}

TEST_F(Tesselator, ArrayContoursWithAndWithoutIndices)
{
    // A hole given through the indexed form, the outside through the consecutive form.
    const float v[] = {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 3, 1, 3, 3, 1, 3};
    const uint8_t hole[] = {4, 7, 6, 5};
    tess->SetRenderer(&renderer);
    tess->SetXYVertexPointer(v);
    tess->BeginShape();
    tess->AddContour(0, 4);
    tess->AddContour(hole, 4);
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 12.0, 1e-4);

    // Fewer than three vertices are no contour: the square alone stays.
    renderer.Clear();
    tess->BeginShape();
    tess->AddContour(0, 4);
    tess->AddContour(4, 2);
    tess->AddContour(hole, 2);
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 16.0, 1e-4);
}

TEST_F(Tesselator, CrossingEdgesAreSplitThroughTheCombineStep)
{
    // A bow tie: its two halves meet at (1, 1), a vertex GLU makes.
    tess->SetRenderer(&renderer);
    tess->BeginShape();
    contour({0, 0, 2, 2, 2, 0, 0, 2});
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 2.0, 1e-4);
}

TEST_F(Tesselator, ManyVerticesOutliveThePoolBlocks)
{
    // Three thousand vertices fill three pool blocks; GLU reads them all at the end. The blocks stay
    // for the next shape, which must not see the last one's vertices.
    std::vector<float> circle;
    const int n = 3000;
    for (int i = 0; i < n; ++i)
    {
        circle.push_back(static_cast<float>(50 * std::cos(2 * M_PI * i / n)));
        circle.push_back(static_cast<float>(50 * std::sin(2 * M_PI * i / n)));
    }
    tess->SetRenderer(&renderer);
    tess->BeginShape();
    contour(circle);
    tess->EndShape();
    const double polygon = 0.5 * n * 2500 * std::sin(2 * M_PI / n);
    EXPECT_NEAR(renderer.Area(), polygon, 0.01);

    renderer.Clear();
    tess->BeginShape();
    contour({0, 0, 10, 0, 10, 10, 0, 10});
    contour(circle);
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), polygon - 100, 0.01);
}

TEST_F(Tesselator, ToleranceDropsVerticesNearThePreviousKeptOne)
{
    // A square with a spike at (2.3, 0.4), which lies within 0.5 of (2, 0) in both axes.
    const std::vector<float> spiked = {0, 0, 2, 0, 2.3f, 0.4f, 2, 2, 0, 2};
    tess->SetRenderer(&renderer);
    tess->BeginShape();
    contour(spiked);
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 4.3, 1e-4);

    renderer.Clear();
    EXPECT_TRUE(tess->SetTolerance(0.5f));
    tess->BeginShape();
    contour(spiked);
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 4.0, 1e-4);

    // Each contour starts afresh: a first vertex next to the last one of the previous contour stays.
    renderer.Clear();
    tess->BeginShape();
    contour({0, 0, 10, 0, 10, 10, 0, 10});
    contour({0.2f, 10.2f, 0.2f, 20, -10, 20});
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 100.0 + 0.5 * 10.2 * 9.8, 1e-3);
}

TEST_F(Tesselator, BoundaryOnlyDrawsLineLoops)
{
    CMVTesselatorGL outline(&renderer, true, 0.0);
    outline.BeginShape();
    ASSERT_TRUE(outline.BeginContour());
    outline.AddToContour(0, 0);
    outline.AddToContour(1, 0);
    outline.AddToContour(1, 1);
    outline.AddToContour(0, 1);
    outline.EndContour();
    outline.EndShape();
    ASSERT_EQ(renderer.calls.size(), 1U);
    EXPECT_EQ(renderer.calls[0], "DrawLineLoop 4");
    EXPECT_TRUE(renderer.triangles.empty());
}

TEST_F(Tesselator, ContourBookkeeping)
{
    EXPECT_FALSE(tess->SetRenderer(nullptr));
    tess->SetRenderer(&renderer);
    tess->BeginShape();
    EXPECT_TRUE(tess->BeginContour());
    EXPECT_FALSE(tess->BeginContour());
    tess->AddToContour(0, 0);
    tess->AddToContour(1, 0);
    tess->EndContour();
    // Two vertices given point by point reach GLU, which makes nothing of them.
    tess->EndShape();
    EXPECT_TRUE(renderer.triangles.empty());
    // The next shape starts clean.
    tess->BeginShape();
    EXPECT_TRUE(tess->BeginContour());
    tess->AddToContour(0, 0);
    tess->AddToContour(1, 0);
    tess->AddToContour(0, 1);
    tess->EndContour();
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 0.5, 1e-6);
}

TEST_F(Tesselator, GluErrorsAreReportedAndTheShapeGoesOn)
{
    // GLU clamps the infinite coordinate, reports it and keeps every vertex it was given: they must
    // stay alive until the shape ends.
    tess->SetRenderer(&renderer);
    testing::internal::CaptureStderr();
    tess->BeginShape();
    contour({0, 0, 10, 0, 10, 10, INFINITY, 10, 0, 10});
    tess->EndShape();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("CMVTesselatorGL Error: 100155\n"), std::string::npos);
    // The next shape is tesselated as usual.
    renderer.Clear();
    tess->BeginShape();
    contour({0, 0, 10, 0, 10, 10, 0, 10});
    tess->EndShape();
    EXPECT_NEAR(renderer.Area(), 100.0, 1e-4);
}

TEST(TesselatorDeathTest, MisuseStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto t = CMVTesselatorGL::Create();
            t->BeginShape();
        },
        "m_renderer != __null");
    EXPECT_DEATH(
        {
            CRecordingRenderer r;
            auto t = CMVTesselatorGL::Create();
            t->SetRenderer(&r);
            t->BeginShape();
            t->AddToContour(0, 0);
        },
        "m_deferredContour");
    EXPECT_DEATH(
        {
            CRecordingRenderer r;
            auto t = CMVTesselatorGL::Create();
            t->SetRenderer(&r);
            t->BeginShape();
            t->EndContour();
        },
        "m_deferredContour");
}

}  // namespace TesselatorTestFile
