#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_ChangeDecider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace PSOChangeDeciderScanTestFile {

using namespace CompGeom::PMQT;
using CompGeom::PolygonSetOps::ChangeDecider;

namespace
{

// Rings of a small input, as a fix's sweeps make them, at UTM scale.
struct ScanCase
{
    const char* name;
    std::vector<std::vector<xy>> rings;
};

const xy kAt(512340.25, 5412087.5);

xy at(double x, double y)
{
    return xy(kAt.x + x, kAt.y + y);
}

// A boom's sweep: a 36 m edge moved 0.26 m, turned off the axes.
std::vector<xy> sweep(double x, double y, double width, double step, double degrees)
{
    const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    const auto turned = [&](double u, double v) { return at(x + u * c - v * s, y + u * s + v * c); };
    return {turned(0.0, 0.0), turned(width, 0.0), turned(width, step), turned(0.0, step)};
}

const std::vector<ScanCase>& cases()
{
    static const std::vector<ScanCase> table = {
        {"boom sweep", {sweep(0.0, 0.0, 36.0, 0.26, 17.0)}},
        // Two sections side by side: their shared edge runs both ways between the same vertices.
        {"two sections", {sweep(0.0, 0.0, 2.4, 0.3, 0.0), sweep(2.4, 0.0, 2.4, 0.3, 0.0)}},
        {"triangle", {{at(0.0, 0.0), at(5.0, 0.5), at(1.0, 4.0)}}},
        // Concave, with edges below and just above the tolerance.
        {"notch", {{at(0.0, 0.0), at(4.0, 0.0), at(4.0, 3.0), at(2.05, 3.0), at(2.05, 1.0), at(1.95, 1.0),
                    at(1.95, 3.0), at(0.0, 3.0)}}},
        // A corner 0.2 m from the next section's side: beside the corner the side is nearer, though
        // only the corner's lines are within the comparer's reach.
        {"corner by a side", {{at(0.0, 0.0), at(3.0, 0.0), at(3.0, 3.0), at(0.0, 3.0)},
                              {at(3.2, -1.0), at(6.0, -1.0), at(6.0, 6.0), at(3.2, 6.0)}}},
        // Two vertices 0.15 m apart: a point between them is within reach of both.
        {"close pair", {{at(0.0, 0.0), at(3.0, 0.0), at(3.15, 0.0), at(3.15, 2.0), at(0.0, 2.0)}}},
    };
    return table;
}

std::unique_ptr<Tree> build(const doubleComparer& cmp, const ScanCase& c)
{
    auto tree = std::make_unique<Tree>();
    Tree& t = *tree;
    std::vector<std::vector<BlackNode*>> corners;
    for (const auto& ring : c.rings)
    {
        corners.emplace_back();
        for (const xy& p : ring)
            corners.back().push_back(t.tryInsertPoint(cmp, p, nullptr).first);
    }
    for (const auto& ring : corners)
        for (std::size_t i = 0; i < ring.size(); ++i)
            t.tryInsertLine(ring[i], ring[(i + 1) % ring.size()]);
    return tree;
}

// Points where the answers are close calls: the vertices and points just off them, the lines'
// midpoints and points beside them and on their extensions, and a grid over the whole input.
std::vector<xy> probes(const Tree& t)
{
    std::vector<xy> out;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
    {
        const xy v = *it;
        out.push_back(v);
        for (double d : {0.05, 0.075, 0.1, 0.12, 0.3})
            for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-0.7, 0.7}, {-0.6, -0.8}})
                out.emplace_back(v.x + d * dx, v.y + d * dy);
        // Off a corner on the diagonal: the corner's lines are in reach though farther than a
        // line just out of reach may be.
        for (double d : {0.09, 0.095})
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0})
                    out.emplace_back(v.x + sx * d, v.y + sy * d);
    }
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line& l = it.lineInfo()->m_line;
        const double dx = l.stP2.x - l.stP1.x, dy = l.stP2.y - l.stP1.y;
        const double len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len;
        for (double f : {0.0, 0.25, 0.5, 0.999, 1.05, -0.05})
            for (double off : {0.0, 0.04, 0.13, -0.13, -0.5})
                out.emplace_back(l.stP1.x + f * dx + off * nx, l.stP1.y + f * dy + off * ny);
    }
    const auto& box = t.region();
    for (double x = box.minX - 1.0; x <= box.maxX + 1.0; x += (box.maxX - box.minX + 2.0) / 37.0)
        for (double y = box.minY - 1.0; y <= box.maxY + 1.0; y += (box.maxY - box.minY + 2.0) / 23.0)
            out.emplace_back(x, y);
    return out;
}

} // namespace

// The change decider answers a small input's vertex and nearest-line lookups from lists of its
// vertices and lines instead of walking its tree. Where it answers, the tree must agree; where the
// tree's walk order could decide (a tie, two vertices in reach) it must leave the question to it.
TEST(PSOChangeDeciderScan, AgreesWithTheInputTree)
{
    const epsilonDoubleComparer cmp(0.1);
    for (const ScanCase& c : cases())
    {
        SCOPED_TRACE(c.name);
        const auto tree = build(cmp, c);
        const Tree& t = *tree;
        std::vector<const BlackNode*> vertices;
        for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
            vertices.push_back(it.node());
        std::vector<const LineInfo*> lines;
        for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
            lines.push_back(it.lineInfo());
        ASSERT_GE(lines.size(), 3u);

        int vertexAnswers = 0, vertexHits = 0, lineAnswers = 0;
        const std::vector<xy> ps = probes(t);
        for (const xy& p : ps)
        {
            const BlackNode* found = nullptr;
            if (ChangeDecider::bScanVertexAt(cmp, vertices, p, found))
            {
                ++vertexAnswers;
                vertexHits += found != nullptr ? 1 : 0;
                EXPECT_EQ(found, t.findPoint(cmp, p)) << std::to_string(p.x) << ", " << std::to_string(p.y);
            }
            if (const LineInfo* near = ChangeDecider::scanNearestLine(cmp, lines, p))
            {
                ++lineAnswers;
                EXPECT_EQ(near, t.nearestLineTo(cmp, p)) << std::to_string(p.x) << ", " << std::to_string(p.y);
            }
        }
        // Nearly everything is answered by the scan; otherwise the comparisons above prove little.
        EXPECT_GT(vertexHits, static_cast<int>(vertices.size()));
        EXPECT_GT(vertexAnswers, static_cast<int>(ps.size() * 9 / 10));
        EXPECT_GT(lineAnswers, static_cast<int>(ps.size() * 8 / 10));
    }
}

TEST(PSOChangeDeciderScan, LeavesCloseCallsToTheTree)
{
    const epsilonDoubleComparer cmp(0.1);
    const auto tree = build(cmp, cases()[5]);
    const Tree& t = *tree;
    std::vector<const BlackNode*> vertices;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        vertices.push_back(it.node());

    // Between the two close vertices both are in reach.
    const BlackNode* found = nullptr;
    EXPECT_FALSE(ChangeDecider::bScanVertexAt(cmp, vertices, at(3.075, 0.0), found));
    // A vertex alone in reach, and nothing to scan.
    EXPECT_TRUE(ChangeDecider::bScanVertexAt(cmp, vertices, at(0.0, 0.05), found));
    EXPECT_EQ(found, t.findPoint(cmp, at(0.0, 0.0)));
    EXPECT_EQ(ChangeDecider::scanNearestLine(cmp, {}, at(1.5, 1.0)), nullptr);
}

}  // namespace PSOChangeDeciderScanTestFile
