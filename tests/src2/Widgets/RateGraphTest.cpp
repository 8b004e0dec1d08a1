/*
 * Feeds points to the rate graph and checks how it scrolls, prunes and paints. A subclass records
 * each scroll and strip before passing it on, so the tests see the requests while the graph
 * behaves as usual. Most tests use a graph 100 pixels wide with a span of 1, so an x step of 0.01
 * is one pixel. The last test renders a whole graph at two display sizes and samples its pixels.
 */
#include "GuiTestApp.h"
#include "WidgetTestKit.h"

#include "Widgets/ActualTargetRateGraph.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Looks at a square of 7 by 7 pixels to allow for rounding and pen width. Only pure green counts,
// not blended edge pixels, and the bounds check permits points at the image's edge.
bool greenNear(const QImage& image, int x, int y)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (image.rect().contains(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == QColor(Qt::green))
                return true;
    return false;
}

// Records the scrolls and strips a new point asks for.
class Graph : public ActualTargetRateGraph
{
public:
    std::vector<int> scrolls;
    std::vector<QRect> strips;

protected:
    void scrollPixels(int dx) override
    {
        scrolls.push_back(dx);
        ActualTargetRateGraph::scrollPixels(dx);
    }
    void repaintStrip(const QRect& strip) override
    {
        strips.push_back(strip);
        ActualTargetRateGraph::repaintStrip(strip);
    }
};

class RateGraph : public testing::Test
{
protected:
    RateGraph() { graph.resize(100, 50); }
    GuiTestApp app;
    Graph graph;
};

TEST_F(RateGraph, FirstPointOnlyAppendsAndTheSecondScrolls)
{
    graph.addPoint(QPointF(0.5, 0.2));
    EXPECT_TRUE(graph.scrolls.empty());
    graph.addPoint(QPointF(0.75, 0.3)); // a quarter of a span of 1 across 100 pixels
    ASSERT_EQ(graph.scrolls, std::vector<int>{-25});
    ASSERT_EQ(graph.strips.size(), 1u);
    // The strip starts at 72 and is 28 wide, so it ends at the right edge. It is 3 pixels wider
    // than the scroll and so repaints a little of what was already drawn.
    EXPECT_EQ(graph.strips[0], QRect(100 - 3 - 25, 0, 28, 50));
}

TEST_F(RateGraph, BackwardPointIsRefused)
{
    graph.addPoint(QPointF(1.0, 0.0));
    graph.addPoint(QPointF(2.0, 0.0));
    graph.addPoint(QPointF(1.5, 0.0));
    EXPECT_EQ(graph.points().size(), 2);
    // A real point at (0, 0) counts as no previous point for the next one.
    Graph fresh;
    fresh.resize(100, 50);
    fresh.addPoint(QPointF(0.0, 0.0));
    fresh.addPoint(QPointF(-1.0, 0.0));
    EXPECT_EQ(fresh.points().size(), 2);
    // Although -1 lies behind 0, the point is kept, and nothing scrolls since there is no previous
    // point to measure from.
    EXPECT_TRUE(fresh.scrolls.empty());
}

TEST_F(RateGraph, FractionsOfAPixelCarryOver)
{
    graph.addPoint(QPointF(1.0, 0.0));
    // The sums are 0.3, 0.6, 0.9 and 1.2, so only the fourth point moves the picture, by 1, and
    // 0.2 stays over. Scrolls of zero are recorded too.
    for (int i = 1; i <= 4; ++i)
        graph.addPoint(QPointF(1.0 + i * 0.003, 0.0)); // 0.3 pixels each
    EXPECT_EQ(graph.scrolls, (std::vector<int>{0, 0, 0, -1}));
    EXPECT_NEAR(graph.scrollRemainder(), 0.2f, 1e-4);
}

TEST_F(RateGraph, JumpBeyondTheSpanRepaintsAll)
{
    graph.addPoint(QPointF(1.0, 0.0));
    graph.addPoint(QPointF(1.0041, 0.0));
    EXPECT_GT(graph.scrollRemainder(), 0.0f);
    // The small step before left 0.41 of a pixel. This one is 1.9959, more than the span of 1, so
    // no scroll is added and the remainder goes back to zero.
    graph.addPoint(QPointF(3.0, 0.0));
    EXPECT_EQ(graph.scrolls.size(), 1u);
    EXPECT_EQ(graph.scrollRemainder(), 0.0f);
}

TEST_F(RateGraph, PointsOutsideTheWindowArePruned)
{
    for (double x : {0.1, 0.5, 1.2, 1.6, 2.0})
        graph.addPoint(QPointF(x, 0.0));
    // With the newest point at 2.0 the window starts at 1.0. The point at 0.5 is outside but
    // stays, because the line from it to 1.2 crosses the left edge; 0.1 is not needed and goes.
    ASSERT_EQ(graph.points().size(), 4);
    EXPECT_EQ(graph.points().first().x(), 0.5);
    graph.clear();
    EXPECT_TRUE(graph.points().isEmpty());
}

TEST_F(RateGraph, RenderedAtQvgaAndSvga)
{
    for (const auto type : {Geometry::QVGA, Geometry::SVGA})
    {
        TestEnv::vFreshServices();
        Geometry::setDisplayType(type);
        ActualTargetRateGraph g;
        // The size is scaled only after the display type is set, so each round gets its own
        // dimensions.
        g.resize(Geometry::scaleSize(200, 80));
        QPalette palette = g.palette();
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::Text, Qt::green);
        g.setPalette(palette);
        // The window shows x from 10 to 20. Odd points lie at 0.5 and even ones at -0.5, so the
        // line runs in a zigzag between a quarter and three quarters of the height.
        g.setXRange(10.0f);
        for (int i = 1; i <= 20; ++i)
            g.addPoint(QPointF(i, i % 2 ? 0.5 : -0.5));
        const QImage image = WidgetTestKit::shot(&g, "ActualTargetRateGraph_" + Geometry::currentDisplayTypeName());
        const int w = image.width(), h = image.height();
        // The newest point (x 20, y -0.5) is at the right edge, three quarters down.
        EXPECT_TRUE(greenNear(image, w - 1, h * 3 / 4));
        // The line reaches the upper quarter at x 19, a tenth of the width further left, so this
        // column must be empty at that height.
        EXPECT_EQ(image.pixelColor(w - 1, h / 4 - 2), QColor(Qt::black));
        // At x 19.5 the line crosses the middle.
        EXPECT_TRUE(greenNear(image, w - w / 20, h / 2));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    }
}
} // namespace
