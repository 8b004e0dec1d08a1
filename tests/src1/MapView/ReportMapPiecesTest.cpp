// The report map's own pieces: the painter tesselator (odd-even holes, the vertex filter, byte
// indices, misuse), the page camera and the virtual-boundary layer's extents.
#include "RecordingRenderer.h"

#include "MapView/CMVLayerVirtualBoundary.h"
#include "MapView/CMVRendererQt.h"
#include "MapView/CMVTesselatorQt.h"
#include "MapView/CMVViewReport.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ReportMapPiecesTestFile {

using MapView::CMVRendererQt;
using MapView::CMVTesselatorQt;

namespace
{
// A 100 x 100 image whose painter coordinates are world units: identity matrices map -1..1
// onto the image, so world (x, y) in 0..100 is scaled through a projection of our own.
class TesselatorQt : public ::testing::Test
{
protected:
    TesselatorQt() : image(100, 100, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // The painter has to exist before PrepareForUpdate, which hands the renderer a pointer to
        // it.
        painter = std::make_unique<QPainter>(&image);
        renderer.PrepareForUpdate(painter.get(), 100, 100, 0, 0);
        setWorldSize(100.0f);
        renderer.LoadWorldIdentity();
        const float black[3] = {0, 0, 0};
        renderer.SetColor(black);
        // Fatal assertions cannot be used in a constructor, so this is an EXPECT.
        EXPECT_TRUE(tess.SetRenderer(&renderer));
    }

    // World 0..size onto normalised -1..1 in both axes.
    void setWorldSize(float size)
    {
        // Only the scale changes; the shift of -1 in elements 12 and 13 stays. With size 100,
        // world 50 gives 50 * 0.02 - 1 = 0, the middle of the image.
        projection[0] = projection[5] = 2.0f / size;
        renderer.LoadProjectionMatrix(projection);
    }

    // World y grows upward, image rows downward.
    bool painted(int x, int y)
    {
        // The painter is closed while the pixel is read, then reopened as the same object, because
        // the renderer still points to it. Reopening resets pen and brush, so a later shape has to
        // set its own.
        painter->end();
        // World row 0 is image row 99, so (15, 15) reads pixel (15, 84). The threshold lies midway
        // between black and white.
        const bool dark = qGray(image.pixel(x, 99 - y)) < 128;
        painter->begin(&image);
        return dark;
    }

    // The corners run counter-clockwise for x0 < x1 and y0 < y1. A failed assertion leaves only
    // this helper, not the calling test.
    void square(float x0, float y0, float x1, float y1)
    {
        ASSERT_TRUE(tess.BeginContour());
        tess.AddToContour(x0, y0);
        tess.AddToContour(x1, y0);
        tess.AddToContour(x1, y1);
        tess.AddToContour(x0, y1);
        tess.EndContour();
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    CMVRendererQt renderer;
    // Starts without a renderer; the constructor body attaches it once the painter is in place.
    CMVTesselatorQt tess{nullptr, false};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
};

TEST_F(TesselatorQt, InnerContoursAndOverlapsStayUnpainted)
{
    // A frame: both squares wound the same way.
    ASSERT_TRUE(tess.BeginShape());
    // Under the odd-even rule (15, 15) lies in one contour and is painted, while (30, 30) lies in
    // two and is not. A non-zero winding rule would fill both, as the squares turn the same way.
    square(10, 10, 50, 50);
    square(20, 20, 40, 40);
    tess.EndShape();
    EXPECT_TRUE(painted(15, 15));
    EXPECT_FALSE(painted(30, 30));
    EXPECT_FALSE(painted(70, 70));

    // Two overlapping squares from a vertex array: their overlap is a hole.
    const float v[] = {55, 55, 85, 55, 85, 85, 55, 85, 70, 70, 95, 70, 95, 95, 70, 95};
    tess.SetXYVertexPointer(v);
    ASSERT_TRUE(tess.BeginShape());
    tess.AddContour(0, 4);
    // Start vertex and count: the second square begins at vertex 4 of the shared array.
    tess.AddContour(4, 4);
    tess.EndShape();
    EXPECT_TRUE(painted(60, 60));
    EXPECT_TRUE(painted(90, 90));
    // 78 lies in both 55..85 and 70..95, so the point is covered twice; 60 and 90 are covered once
    // each.
    EXPECT_FALSE(painted(78, 78));
}

TEST_F(TesselatorQt, ShortContoursAddNothingAndBytesPickVertices)
{
    const float v[] = {10, 10, 90, 10, 90, 90};
    tess.SetXYVertexPointer(v);
    ASSERT_TRUE(tess.BeginShape());
    // Two vertices enclose no area and are dropped, yet the shape still opens and closes normally.
    tess.AddContour(0, 2);
    tess.EndShape();
    EXPECT_FALSE(painted(70, 30));

    // Bytes 2, 0, 1: the same triangle in another order.
    const uint8_t order[] = {2, 0, 1};
    // The vertex pointer set above stays in force from one shape to the next.
    ASSERT_TRUE(tess.BeginShape());
    tess.AddContour(order, 3);
    tess.EndShape();
    EXPECT_TRUE(painted(70, 30));
    // The triangle lies below the diagonal y = x, so this mirrored point must stay white.
    EXPECT_FALSE(painted(30, 70));
}

// (0.3, 0.2) lies within 0.5 of (0, 0): with the tolerance the contour is the triangle, without
// it a quadrilateral that leaves a sliver below (0.3, 0.2) unpainted.
TEST_F(TesselatorQt, CloseVerticesAreDroppedOnlyWithATolerance)
{
    // One world unit is now 50 pixels, which makes a sliver 0.2 units high visible.
    setWorldSize(2.0f);
    const float v[] = {0, 0, 0.3f, 0.2f, 2, 0, 2, 2};
    tess.SetXYVertexPointer(v);
    struct
    {
        float tolerance;
        bool sliverPainted;
    } const cases[] = {{0.5f, true}, {-1.0f, false}, {0.0f, false}};
    for (const auto& c : cases)
    {
        // The first case paints the sliver black; without a fresh background the later cases would
        // still see it.
        image.fill(Qt::white);
        tess.SetTolerance(c.tolerance);
        ASSERT_TRUE(tess.BeginShape());
        tess.AddContour(0, 4);
        tess.EndShape();
        // At x = 0.6 the edge from (0.3, 0.2) to (2, 0) runs at y = 0.2 * 1.4 / 1.7, about 0.165.
        // The probe at 0.1 is thus outside the quadrilateral but inside the triangle.
        EXPECT_EQ(painted(30, 5), c.sliverPainted) << c.tolerance; // world (0.6, 0.1)
        EXPECT_TRUE(painted(90, 40)) << c.tolerance;               // world (1.8, 0.8)
    }
}

TEST(TesselatorQtMisuse, BeginShapeRefusesWithoutAPainterRendererOrTwice)
{
    CMVTesselatorQt tess(nullptr, false);
    EXPECT_FALSE(tess.BeginShape()); // no renderer

    CMVRendererQt unprepared;
    // Attaching succeeds without a painter; BeginShape is where the painter is checked, so
    // preparing the renderer afterwards is enough.
    EXPECT_TRUE(tess.SetRenderer(&unprepared));
    EXPECT_FALSE(tess.BeginShape()); // its painter is not set

    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    unprepared.PrepareForUpdate(&painter, 4, 4, 0, 0);
    EXPECT_TRUE(tess.BeginShape());
    EXPECT_FALSE(tess.BeginShape()); // already open
    EXPECT_TRUE(tess.BeginContour());
    // A refused second call leaves the open contour as it was, and it can still be ended normally.
    EXPECT_FALSE(tess.BeginContour());
    tess.EndContour();
    tess.EndShape();
    EXPECT_FALSE(tess.ShapeOpen());

    // A null renderer is reported as false and also detaches the previous one, so the next
    // BeginShape fails.
    EXPECT_FALSE(tess.SetRenderer(nullptr));
    EXPECT_FALSE(tess.BeginShape());
}

TEST(TesselatorQtMisuseDeath, ContourCallsOutOfOrderStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    CMVRendererQt renderer;
    renderer.PrepareForUpdate(&painter, 4, 4, 0, 0);
    CMVTesselatorQt tess(&renderer, false);
    // Unlike the Begin calls, which return false, contour calls made out of order stop the
    // program.
    EXPECT_DEATH(tess.AddToContour(1, 1), "m_deferredContour");
    ASSERT_TRUE(tess.BeginShape());
    ASSERT_TRUE(tess.BeginContour());
    // The stop happens in a child process, so here the contour is still open for the next check.
    EXPECT_DEATH(tess.EndShape(), "!m_deferredContour");
    EXPECT_DEATH(tess.AddContour(0, 3), "!m_deferredContour");
}

TEST(ViewReport, TheSourceFillsADestinationOfItsShape)
{
    struct
    {
        float sx0, sy0, sx1, sy1;
        float dx0, dy0, dx1, dy1;
        float width, height, fovy, cx, cy;
    } const cases[] = {
        {0, 0, 200, 100, 0, 0, 400, 200, 400, 200, 14.25f, 100, 50},
        {-50, 10, 50, 310, 10, 10, 310.9f, 910, 300, 900, 14.25f, 0, 160},
    };
    for (const auto& c : cases)
    {
        MapView::CMVViewReport view;
        view.SetSourceRect(c.sx0, c.sy0, c.sx1, c.sy1);
        view.SetDestinationRect(c.dx0, c.dy0, c.dx1, c.dy1);
        // Update comes after both rectangles are set and before the derived values are read.
        view.Update();
        EXPECT_EQ(view.GetWidth(), c.width);
        EXPECT_EQ(view.GetHeight(), c.height);
        EXPECT_NEAR(view.GetFovy(), c.fovy, 0.01f);
        EXPECT_FLOAT_EQ(view.GetLocationX(), c.cx);
        EXPECT_FLOAT_EQ(view.GetLocationY(), c.cy);
        EXPECT_FLOAT_EQ(view.GetDistance(), 400.0f);
    }
}

TEST(LayerVirtualBoundary, ExtentsKeepTheOriginAndClearToZero)
{
    MapView::CMVLayerVirtualBoundary layer(MapView::CMVLayerVirtualBoundary::LayerId());
    // The outline's points are followed by its extents as separate numbers: min x, min y, max x,
    // max y.
    layer.AddVirtualBoundary({10, 20, 50, 20, 50, 60}, 10, 20, 50, 60);
    layer.AddVirtualBoundary({-5, 30, 40, 30, 40, 90}, -5, 30, 40, 90);
    float e[4];
    layer.GetExtents(e[0], e[1], e[2], e[3]);
    // The smallest y given is 20, yet the result is 0 because the origin is always part of the
    // extents. The other three sides come from the two outlines together.
    EXPECT_EQ(std::vector<float>(e, e + 4), (std::vector<float>{-5, 0, 50, 90}));
    EXPECT_EQ(layer.GetOutlineCount(), 2);
    layer.ClearVirtualBoundaryData();
    layer.GetExtents(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(std::vector<float>(e, e + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(layer.GetOutlineCount(), 0);
}

TEST(TesselatorQtRenderer, OnlyThePainterRendererIsKept)
{
    CMVTesselatorQt tess(nullptr, false);
    CMVRendererQt qt;
    // A painter renderer is accepted even before it has been prepared; the recording one is
    // refused for its type.
    EXPECT_TRUE(tess.SetRenderer(&qt));
    MapTest::CRecordingRenderer other;
    EXPECT_FALSE(tess.SetRenderer(&other));
    EXPECT_FALSE(tess.BeginShape());
}
} // namespace

}  // namespace ReportMapPiecesTestFile
