// Thousands of random insertions and removals, each followed by validation, with every query
// checked against a plain list of the same vertices and segments.
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace PMQTRandomTestFile {

using namespace CompGeom::PMQT;
namespace CI = CompGeom::Intersections;
using CompGeom::Primitives::CLineSet;
using CompGeom::Primitives::CPointSet;

namespace
{

// The reference the tree is compared with, kept as plain containers so that expected answers come
// from full scans. points also holds vertices that no line ends at.
struct Model
{
    CPointSet points;
    std::vector<line> lines;

    bool used(const xy& p) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const line& l) { return l.stP1 == p || l.stP2 == p; });
    }
    CompGeom::Primitives::SBoundingBox box() const
    {
        // An empty model must give four zeros, because checkQueries compares this box with the
        // region of a tree that holds nothing.
        if (points.empty())
            return CompGeom::Primitives::SBoundingBox(0, 0, 0, 0);
        CompGeom::Primitives::SBoundingBox b;
        for (const xy& p : points)
            b.vExpand(p);
        return b;
    }
};

// Turns line records into coordinates, since the model knows no record pointers. Records with
// equal coordinates would merge here, so multiplicity has to be checked separately.
CLineSet coordsOf(const LineInfoSet& set)
{
    CLineSet out;
    for (const LineInfo* ln : set)
        out.insert(ln->m_line);
    return out;
}

double distanceTo(const line& l, const xy& p)
{
    // foot receives the nearest point and is dropped. The tree's choice and the scanned minimum
    // are both measured through this one function, so their values are comparable.
    xy foot;
    return CompGeom::Primitives::dNearestPointDistance2(l, p, foot);
}

// Crossing of the horizontal through p at or left of p, or -DBL_MAX.
double leftCrossing(const line& l, const xy& p)
{
    const double y1 = l.stP1.y, y2 = l.stP2.y;
    // The strict comparisons let a segment that only touches the horizontal with an end still
    // count. Refusing y1 == y2 drops horizontal segments and also keeps the division below from
    // dividing by zero.
    if ((y1 > p.y && y2 > p.y) || (y1 < p.y && y2 < p.y) || y1 == y2)
        return -DBL_MAX;
    // For (0,0)-(10,10) and p = (8,4) this is 10 + (0 - 10) * (4 - 10) / (0 - 10) = 4, which is
    // left of 8 and returned. With p = (3,4) the same crossing lies to the right and gives
    // -DBL_MAX.
    const double xc = l.stP2.x + (l.stP1.x - l.stP2.x) * (p.y - y2) / (y1 - y2);
    return xc <= p.x ? xc : -DBL_MAX;
}

// The parameter is the offset added to all coordinates. The test body must apply each change to
// both tree and model before checkQueries runs, as that compares the two as they stand.
class RandomTree : public ::testing::TestWithParam<xy>
{
protected:
    // An ASSERT in here leaves only this function, so the caller has to look for a fatal failure
    // itself. The generator is shared with the caller: one more or one fewer draw here changes all
    // operations that follow.
    void checkQueries(std::mt19937& rng, const std::vector<xy>& pool, const xy& base, double span)
    {
        const doubleComparer& cmp = sharedComparer();
        // With a span of 1000 this draws from -100 to 1100, so some queries fall outside the
        // square that holds the vertices.
        std::uniform_real_distribution<double> coord(-0.1 * span, 1.1 * span);
        auto randomPoint = [&] { return xy(base.x + coord(rng), base.y + coord(rng)); };

        ASSERT_EQ(tree.pointCount(), model.points.size());
        ASSERT_EQ(tree.lineCount(), model.lines.size());
        ASSERT_EQ(tree.region(), model.box());

        // Vertices: every one is found, a stranger is not.
        for (const xy& p : model.points)
        {
            const BlackNode* v = tree.findPoint(cmp, p);
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->point(), p);
        }
        // The stranger lies five spans left of the base, far beyond the tolerance of any vertex.
        ASSERT_EQ(tree.findPoint(cmp, xy(base.x - 5.0 * span, base.y)), nullptr);

        // Every segment is reachable by iteration, exactly once.
        CLineSet iterated;
        size_t count = 0;
        for (LineIterator it = tree.linesBegin(); it != tree.linesEnd(); ++it, ++count)
            iterated.insert(*it);
        // The set comparison below would hide a segment visited twice, so the number of steps is
        // checked as well.
        ASSERT_EQ(count, model.lines.size());
        ASSERT_EQ(iterated, CLineSet(model.lines.begin(), model.lines.end()));

        for (int q = 0; q < 4; ++q)
        {
            // Lines at a vertex of the pool.
            const xy at = pool[rng() % pool.size()];
            // The vertex comes from the pool, not the model, so it may be absent from the tree at
            // this moment. Segments passing through it within the tolerance are expected all the
            // same.
            LineInfoSet atSet;
            tree.collectLines(cmp, at, atSet, true);
            CLineSet expectAt;
            for (const line& l : model.lines)
                if (l.stP1 == at || l.stP2 == at || CI::bProjectOnSegment(cmp, l, at, nullptr, nullptr))
                    expectAt.insert(l);
            ASSERT_EQ(coordsOf(atSet), expectAt);

            // Lines meeting a query segment.
            const line s(randomPoint(), randomPoint());
            LineInfoSet along;
            tree.collectLines(cmp, s, along, false, false, false);
            // The scan uses the same comparer as the tree, so that borderline contacts are judged
            // with one tolerance on both sides.
            CLineSet expectAlong;
            for (const line& l : model.lines)
                if (CI::bSegmentsIntersect(cmp, s, l, nullptr, nullptr, nullptr, nullptr))
                    expectAlong.insert(l);
            ASSERT_EQ(coordsOf(along), expectAlong);

            // Lines meeting a window.
            const Region window(s.stP1.x, s.stP1.y, s.stP2.x, s.stP2.y);
            LineInfoSet inWindow;
            tree.collectLines(inWindow, window, false);
            CLineSet expectWindow;
            for (const line& l : model.lines)
                if (window.meets(l))
                    expectWindow.insert(l);
            ASSERT_EQ(coordsOf(inWindow), expectWindow);

            // Nearest segment and nearest vertex.
            const xy p = randomPoint();
            const LineInfo* nearest = tree.nearestLineTo(p);
            if (model.lines.empty())
                ASSERT_EQ(nearest, nullptr);
            else
            {
                double best = DBL_MAX;
                for (const line& l : model.lines)
                    best = std::min(best, distanceTo(l, p));
                ASSERT_NE(nearest, nullptr);
                // Distances are compared instead of records, because segments sharing a vertex can
                // be equally near. The allowance grows with the value: 1e-9 for a best of 0, 1e-6
                // for 999.
                ASSERT_NEAR(distanceTo(nearest->m_line, p), best, 1e-9 * (1.0 + best));
            }
            const BlackNode* nearestPoint = tree.nearestPointTo(p);
            if (model.points.empty())
                ASSERT_EQ(nearestPoint, nullptr);
            else
            {
                double best = DBL_MAX;
                for (const xy& v : model.points)
                    best = std::min(best, CompGeom::Primitives::dDistance2(v, p));
                ASSERT_NE(nearestPoint, nullptr);
                ASSERT_DOUBLE_EQ(CompGeom::Primitives::dDistance2(nearestPoint->point(), p), best);
            }
            const BlackNode* nearToSegment = tree.nearestPointTo(s);
            if (!model.points.empty())
            {
                // Here the query segment is the fixed side and the stored vertices are measured
                // against it, the reverse of the nearest segment check.
                double best = DBL_MAX;
                for (const xy& v : model.points)
                    best = std::min(best, distanceTo(s, v));
                ASSERT_NE(nearToSegment, nullptr);
                ASSERT_DOUBLE_EQ(distanceTo(s, nearToSegment->point()), best);
            }

            // First segment to the left.
            const LineInfo* left = tree.firstLineLeftOf(p, nullptr);
            double bestLeft = -DBL_MAX;
            for (const line& l : model.lines)
                bestLeft = std::max(bestLeft, leftCrossing(l, p));
            if (bestLeft == -DBL_MAX)
                ASSERT_EQ(left, nullptr);
            else
            {
                ASSERT_NE(left, nullptr);
                // Any segment with the same crossing is accepted, such as two that meet in a
                // vertex at that height. A returned segment that does not cross left of p yields
                // -DBL_MAX and fails.
                ASSERT_NEAR(leftCrossing(left->m_line, p), bestLeft, 1e-6);
            }
        }
    }

    // Declared before the tree, so it is destroyed after it.
    LineInfoFactory lineFactory;
    Tree tree;
    Model model;
};

TEST_P(RandomTree, QueriesAgreeWithPlainListsThroughInsertionsAndRemovals)
{
    const xy base = GetParam();
    const double span = 1000.0;
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> coord(0.0, span);
    // Operations pick only from these 86 vertices, so repeated lines, shared ends and coinciding
    // ends (about one insertion in 86) really occur.
    std::vector<xy> pool;
    for (int i = 0; i < 80; ++i)
        pool.emplace_back(base.x + coord(rng), base.y + coord(rng));
    // A few vertices close together, to force deep splits.
    for (int i = 0; i < 6; ++i)
        pool.emplace_back(base.x + 500.0 + 1e-3 * i, base.y + 500.0 + 2e-3 * i);

    // Neighbours in the close group are about 2.2e-3 apart, well above this comparer's tolerance
    // of 1e-6, so they must stay separate vertices.
    const doubleComparer& cmp = sharedComparer();
    for (int op = 0; op < 3000; ++op)
    {
        const unsigned kind = rng() % 10;
        // Half the draws insert a line, four in ten remove one and one in ten handles a lone
        // vertex. With no lines left every draw inserts, which also keeps the removal branch from
        // taking a modulo by zero.
        if (kind < 5 || model.lines.empty())
        {
            const xy a = pool[rng() % pool.size()];
            const xy b = pool[rng() % pool.size()];
            const auto r = tree.tryInsertLine(cmp, line(a, b), &lineFactory);
            if (a == b)
                ASSERT_EQ(r.first, nullptr);
            else
            {
                // Must be worked out before the model is changed. A repeated line is expected to
                // return a record, but with the second value false.
                const bool isNew = std::find(model.lines.begin(), model.lines.end(), line(a, b)) == model.lines.end();
                ASSERT_NE(r.first, nullptr);
                ASSERT_EQ(r.second, isNew);
                if (isNew)
                    model.lines.push_back(line(a, b));
            }
            // Done for a == b too: no line results, yet the tree is expected to keep the vertex.
            model.points.insert(a);
            model.points.insert(b);
        }
        else if (kind < 9)
        {
            const size_t i = rng() % model.lines.size();
            // A copy, because the ends are still needed after the element has been erased from the
            // vector.
            const line l = model.lines[i];
            LineInfo* ln = tree.findLine(cmp, l, false);
            ASSERT_NE(ln, nullptr);
            ASSERT_EQ(ln->m_line, l);
            tree.removeLine(ln, true);
            // The erase has to come before used() is asked, or the line would count as a user of
            // its own ends and no vertex would ever leave the model.
            model.lines.erase(model.lines.begin() + static_cast<long>(i));
            for (const xy& e : {l.stP1, l.stP2})
                if (!model.used(e))
                    model.points.erase(e);
        }
        else
        {
            const xy p = pool[rng() % pool.size()];
            if (model.points.count(p) != 0)
            {
                // A vertex that still carries lines is left alone; only a lone one is removed.
                if (!model.used(p))
                {
                    tree.removePoint(tree.findPoint(cmp, p));
                    model.points.erase(p);
                }
            }
            else
            {
                ASSERT_TRUE(tree.tryInsertPoint(cmp, p, nullptr).second);
                model.points.insert(p);
            }
        }
        std::ostringstream problems;
        ASSERT_TRUE(tree.validate(problems)) << "after operation " << op << ":\n" << problems.str();
        ASSERT_EQ(problems.str(), "");
        // Each check scans the whole model many times, so it runs on every tenth operation, 300
        // times in all, while validation follows each one.
        if (op % 10 == 0)
        {
            checkQueries(rng, pool, base, span);
            if (HasFatalFailure())
                FAIL() << "after operation " << op;
        }
    }
}

// The same test near zero and far out, where neighbouring doubles are about 1e-9 apart instead of
// 1e-13.
INSTANTIATE_TEST_SUITE_P(NearOriginAndFarAway, RandomTree, ::testing::Values(xy(0.0, 0.0), xy(500000.0, 5000000.0)));

} // namespace

// Short lookups with the coverage store's coarse tolerance among many short segments, far from the
// origin: the lookups start below the root and skip children clearly apart from the query, and a
// segment walk remembers which lines met it, so each is checked against a plain list here.
TEST(RandomTreeCoarse, ShortLookupsAgreeWithPlainLists)
{
    const epsilonDoubleComparer cmp(0.1);
    const xy base(500000.0, 5000000.0);
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> at(0.0, 40.0);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    Tree tree;
    for (int i = 0; i < 600; ++i)
    {
        const xy a(base.x + at(rng), base.y + at(rng));
        tree.tryInsertLine(cmp, line(a, xy(a.x + step(rng), a.y + step(rng))));
    }
    // The expected lists are read back from the tree, because with a tolerance of 0.1 an inserted
    // end may have been joined to a vertex already there.
    std::vector<xy> points;
    for (auto it = tree.firstPoint(); it != tree.pointsEnd(); ++it)
        points.push_back(*it);
    std::vector<line> lines;
    for (auto it = tree.linesBegin(); it != tree.linesEnd(); ++it)
        lines.push_back(*it);
    // Guards against a test that passes because hardly anything was stored.
    ASSERT_GT(lines.size(), 300u);

    for (int q = 0; q < 800; ++q)
    {
        // Queries near a vertex half the time, so that they meet something.
        const xy from = q % 2 == 0 ? points[rng() % points.size()] : xy(base.x + at(rng), base.y + at(rng));
        // The shift reaches 0.2 on each axis, twice the tolerance, so queries land both within
        // reach of the vertex and just outside it.
        const xy p(from.x + 0.1 * step(rng), from.y + 0.1 * step(rng));
        const line s(p, xy(p.x + step(rng), p.y + step(rng)));

        LineInfoSet along;
        tree.collectLines(cmp, s, along, false, false, false);
        CLineSet expectAlong;
        for (const line& l : lines)
            if (CI::bSegmentsIntersect(cmp, s, l, nullptr, nullptr, nullptr, nullptr))
                expectAlong.insert(l);
        ASSERT_EQ(coordsOf(along), expectAlong) << "query " << q;
        LineInfo* first = nullptr;
        // Only the yes or no answer is compared, since any of several met lines may be found
        // first.
        ASSERT_EQ(tree.findLine(cmp, s, first, false, false, false), !expectAlong.empty());

        BlackNodeSet onSegment;
        tree.collectPoints(cmp, s, onSegment, false, false, false);
        CPointSet expectOn;
        for (const xy& v : points)
            if (CI::bProjectOnSegment(cmp, s, v, nullptr, nullptr))
                expectOn.insert(v);
        CPointSet gotOn;
        for (const BlackNode* v : onSegment)
            gotOn.insert(v->point());
        ASSERT_EQ(gotOn, expectOn) << "query " << q;
        BlackNode* firstOn = nullptr;
        ASSERT_EQ(tree.findPoint(cmp, s, firstOn, false, false, false), !expectOn.empty());

        BlackNodeSet near;
        tree.collectPoints(cmp, p, near);
        CPointSet expectNear;
        for (const xy& v : points)
            if (cmp.equal(p, v))
                expectNear.insert(v);
        CPointSet gotNear;
        for (const BlackNode* v : near)
            gotNear.insert(v->point());
        ASSERT_EQ(gotNear, expectNear) << "query " << q;
        // Several vertices can lie within the tolerance of p, so only whether one is found is
        // checked, not which.
        ASSERT_EQ(tree.findPoint(cmp, p) != nullptr, !expectNear.empty());
    }
}

}  // namespace PMQTRandomTestFile
