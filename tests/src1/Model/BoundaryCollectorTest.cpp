#include "Model/BoundaryCollector.h"

#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace BoundaryCollectorTestFile {

using CompGeom::PolygonSetOps::TreePolygon;

namespace
{

// A circle of the radius around (cx, cy), one point per step degrees, counter-clockwise from east;
// the first point is not repeated.
std::vector<xy> circle(double cx, double cy, double r, double step = 5.0)
{
    std::vector<xy> pts;
    for (double a = 0.0; a < 360.0 - 1e-9; a += step)
        pts.emplace_back(cx + r * std::cos(a * M_PI / 180.0), cy + r * std::sin(a * M_PI / 180.0));
    return pts;
}

std::vector<xy> square(double x0, double y0, double s, bool clockwise)
{
    std::vector<xy> pts{xy(x0, y0), xy(x0 + s, y0), xy(x0 + s, y0 + s), xy(x0, y0 + s)};
    if (clockwise)
        std::reverse(pts.begin() + 1, pts.end());
    return pts;
}

void feed(BoundaryCollector& c, const std::vector<xy>& pts)
{
    for (const xy& p : pts)
        c.addPoint(p);
}

bool hasVertex(const CompGeom::PolygonSetOps::PolygonBuilder& b, const xy& v)
{
    for (const auto* ln : b.lines())
        if (std::hypot(ln->m_line.stP1.x - v.x, ln->m_line.stP1.y - v.y) < 1e-6 ||
            std::hypot(ln->m_line.stP2.x - v.x, ln->m_line.stP2.y - v.y) < 1e-6)
            return true;
    return false;
}

} // namespace

TEST(BoundaryCollector, StatesWithAndWithoutAutoClose)
{
    BoundaryCollector c(0.2);
    EXPECT_EQ(c.state(), BoundaryCollector::Empty);
    c.addPoint(xy(0, 0));
    EXPECT_EQ(c.state(), BoundaryCollector::Collecting) << "auto-close off: recording at once";
    EXPECT_FALSE(c.setAutoClose(true, 50.0, 10.0)) << "refused while recording";
    EXPECT_FALSE(c.autoClose());
    // Back at the start without auto-close: still recording.
    feed(c, {xy(100, 0), xy(100, 100), xy(0, 100), xy(0, 1)});
    EXPECT_EQ(c.state(), BoundaryCollector::Collecting);

    c.reset();
    EXPECT_EQ(c.state(), BoundaryCollector::Empty);
    EXPECT_TRUE(c.path(BoundaryCollector::CentrePath).empty());
    ASSERT_TRUE(c.setAutoClose(true, 50.0, 10.0));
    c.addPoint(xy(5, 5));
    EXPECT_EQ(c.state(), BoundaryCollector::Started);
    EXPECT_EQ(c.startPoint(), xy(5, 5));
    EXPECT_FALSE(c.setAutoClose(false, 1.0, 1.0)) << "refused while started";
}

// Auto-close with leave distance 50 m and close distance 10 m on a circle around the start's
// neighbourhood: it arms only beyond 50 m and closes on the first point within 10 m of the start.
TEST(BoundaryCollector, AutoCloseNeedsToLeaveThenReturn)
{
    struct Case
    {
        double radius; // of a circle through the start at (radius, 0) around the origin
        bool closes;
    };
    // Diameter 2r is the farthest the path gets from its start.
    for (const Case& k : {Case{20.0, false}, Case{24.9, false}, Case{30.0, true}, Case{100.0, true}})
    {
        SCOPED_TRACE(k.radius);
        BoundaryCollector c(0.2);
        ASSERT_TRUE(c.setAutoClose(true, 50.0, 10.0));
        const std::vector<xy> ring = circle(0.0, 0.0, k.radius, 2.0);
        std::size_t closedAt = 0;
        for (int lap = 0; lap < 2 && closedAt == 0; ++lap)
            for (std::size_t i = 0; i < ring.size(); ++i)
            {
                c.addPoint(ring[i]);
                if (c.state() == BoundaryCollector::Closed)
                {
                    closedAt = lap * ring.size() + i;
                    break;
                }
            }
        EXPECT_EQ(c.state() == BoundaryCollector::Closed, k.closes);
        if (!k.closes)
        {
            EXPECT_EQ(c.state(), BoundaryCollector::Started);
            continue;
        }
        // The closing point is the first one within 10 m; the one before was farther.
        const xy& at = ring[closedAt % ring.size()];
        const xy& before = ring[(closedAt - 1) % ring.size()];
        EXPECT_LE(std::hypot(at.x - ring[0].x, at.y - ring[0].y), 10.0);
        EXPECT_GT(std::hypot(before.x - ring[0].x, before.y - ring[0].y), 10.0);
        EXPECT_LT(closedAt, ring.size()) << "closes in the first lap";
        // Once closed, points are ignored and the ring is formed.
        c.addPoint(xy(500, 500));
        EXPECT_EQ(c.state(), BoundaryCollector::Closed);
        EXPECT_TRUE(c.path(BoundaryCollector::CentrePath).closed());
        EXPECT_FALSE(c.close());
        EXPECT_TRUE(c.setAutoClose(false, 0.0, 0.0)) << "allowed again when closed";
    }
}

TEST(BoundaryCollector, CloseAndOrientation)
{
    BoundaryCollector c(0.2);
    EXPECT_FALSE(c.close()) << "nothing recorded";
    EXPECT_EQ(c.orientation(), 2);

    feed(c, square(0, 0, 20, false));
    EXPECT_EQ(c.orientation(), 0);
    ASSERT_TRUE(c.close());
    EXPECT_EQ(c.state(), BoundaryCollector::Closed);
    EXPECT_FALSE(c.close());
    std::unique_ptr<TreePolygon> p = c.pathPolygon(BoundaryCollector::CentrePath, 50.0, true, true);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->area, 400.0, 1e-6);
    // The same ring asked for as a hole comes out with a negative area; too small a minimum refuses.
    p = c.pathPolygon(BoundaryCollector::CentrePath, 50.0, true, false);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->area, -400.0, 1e-6);
    EXPECT_EQ(c.pathPolygon(BoundaryCollector::CentrePath, 401.0, true, true), nullptr);
    // Edge paths that never got a point form no polygon.
    EXPECT_EQ(c.pathPolygon(BoundaryCollector::Edge1Path, 0.0, true, true), nullptr);

    c.reset();
    feed(c, square(0, 0, 20, true));
    EXPECT_EQ(c.orientation(), 1);
    c.close();
    p = c.pathPolygon(BoundaryCollector::CentrePath, 50.0, true, true);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->area, 400.0, 1e-6) << "orientation flag makes a field boundary positive";

    // Two points never make a ring, but close still ends the recording.
    c.reset();
    feed(c, {xy(0, 0), xy(10, 0)});
    EXPECT_TRUE(c.close());
    EXPECT_EQ(c.pathPolygon(BoundaryCollector::CentrePath, 0.0, true, true), nullptr);
}

TEST(BoundaryCollector, ThreePathsAndTheirOffsets)
{
    // Clockwise 100 m square driven back to its start with a 6 m implement: edge 1 is the left of
    // travel (inside), edge 2 the right (outside).
    BoundaryCollector c(0.2);
    const auto lap = [](std::vector<xy> pts) {
        pts.push_back(pts.front());
        return pts;
    };
    const std::vector<xy> centre = lap(square(0, 0, 100, true));
    const std::vector<xy> inner = lap(square(3, 3, 94, true));
    const std::vector<xy> outer = lap(square(-3, -3, 106, true));
    for (std::size_t i = 0; i < centre.size(); ++i)
        c.addPoints(centre[i], inner[i], outer[i]);
    ASSERT_TRUE(c.close());
    const auto area = [&](int path) {
        std::unique_ptr<TreePolygon> p = c.pathPolygon(path, 50.0, true, true);
        return p ? p->area : -1.0;
    };
    EXPECT_NEAR(area(BoundaryCollector::CentrePath), 10000.0, 1e-6);
    EXPECT_NEAR(area(BoundaryCollector::Edge1Path), 94.0 * 94.0, 1e-6);
    EXPECT_NEAR(area(BoundaryCollector::Edge2Path), 106.0 * 106.0, 1e-6);

    // Positive offsets move to the right of travel: inward on a clockwise ring.
    std::unique_ptr<TreePolygon> moved = c.offsetPathPolygon(BoundaryCollector::Edge2Path, 5.0, 50.0, true, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->area, 96.0 * 96.0, 1e-6);
    moved = c.offsetPathPolygon(BoundaryCollector::Edge2Path, -5.0, 50.0, true, true);
    ASSERT_NE(moved, nullptr);
    // Outward the shifted sides are joined straight across each corner: four 5 x 5 half squares less.
    EXPECT_NEAR(moved->area, 116.0 * 116.0 - 4 * 12.5, 1e-6);
    // The collector's own path is not changed by an offset.
    EXPECT_NEAR(area(BoundaryCollector::Edge2Path), 106.0 * 106.0, 1e-6);

    // Single points go to the path named; index 0 is the centre point with its state rules.
    BoundaryCollector d(0.0);
    d.addPointTo(BoundaryCollector::Edge1Path, xy(1, 1));
    EXPECT_EQ(d.state(), BoundaryCollector::Empty);
    d.addPointTo(BoundaryCollector::CentrePath, xy(0, 0));
    EXPECT_EQ(d.state(), BoundaryCollector::Collecting);
}

// Driven out and back (a U turn): the first and last centre segments are opposed, so each edge
// ring closes through the other edge's start.
TEST(BoundaryCollector, OutAndBackJoinsTheEdges)
{
    const auto drive = [](BoundaryCollector& c, bool uTurn) {
        // Left edge (edge 1) 3 m to the left of travel, right edge (edge 2) 3 m to the right.
        c.addPoints(xy(0, 0), xy(0, 3), xy(0, -3));
        c.addPoints(xy(100, 0), xy(100, 3), xy(100, -3));
        if (uTurn)
        {
            c.addPoints(xy(110, 10), xy(107, 10), xy(113, 10));
            c.addPoints(xy(100, 20), xy(100, 17), xy(100, 23));
            c.addPoints(xy(0, 20), xy(0, 17), xy(0, 23));
        }
        else
        {
            c.addPoints(xy(100, 100), xy(97, 100), xy(103, 100));
            c.addPoints(xy(0, 100), xy(0, 97), xy(0, 103));
            c.addPoints(xy(0, 10), xy(3, 10), xy(-3, 10));
        }
        ASSERT_TRUE(c.close());
    };
    BoundaryCollector u(0.0);
    drive(u, true);
    EXPECT_TRUE(hasVertex(u.path(BoundaryCollector::Edge1Path), xy(0, -3)));
    EXPECT_TRUE(hasVertex(u.path(BoundaryCollector::Edge2Path), xy(0, 3)));

    BoundaryCollector loop(0.0);
    drive(loop, false);
    EXPECT_FALSE(hasVertex(loop.path(BoundaryCollector::Edge1Path), xy(0, -3)));
    EXPECT_FALSE(hasVertex(loop.path(BoundaryCollector::Edge2Path), xy(0, 3)));
}

TEST(BoundaryCollector, ThinningToleranceReachesEveryPath)
{
    BoundaryCollector c(0.2);
    c.setThinningTolerance(0.0);
    // A 5 cm bulge survives without thinning on every path.
    for (int path : {0, 1, 2})
        for (const xy& p : {xy(0, 0), xy(50, 0.05), xy(100, 0), xy(100, 100), xy(0, 100)})
            c.addPointTo(path, p);
    c.close();
    for (int path : {0, 1, 2})
        EXPECT_EQ(c.path(path).tree()->pointCount(), 5u) << path;

    BoundaryCollector t(0.2);
    for (const xy& p : {xy(0, 0), xy(50, 0.05), xy(100, 0), xy(100, 100), xy(0, 100)})
        t.addPoint(p);
    t.close();
    EXPECT_EQ(t.path(0).tree()->pointCount(), 4u);
    EXPECT_DOUBLE_EQ(BoundaryCollector::comparer().equal(0.0, 0.01) ? 1.0 : 0.0, 1.0);
    EXPECT_FALSE(BoundaryCollector::comparer().equal(0.0, 0.011));
}

}  // namespace BoundaryCollectorTestFile
