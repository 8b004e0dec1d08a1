// The point merger run on its own inside one addition's frame: splits at a crossing, and the second
// split of the pair finding the first one's work.
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionSteps.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"
#include "StoreLevel.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <tuple>
#include <vector>

namespace PSOPointMergerTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

class PSOPointMerger : public PSODebugCaptureTest
{
protected:
    void SetUp() override
    {
        PSODebugCaptureTest::SetUp();
        // The union: a 10 m square. The input: one line crossing its bottom edge at (4, 0).
        for (const line& l : {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0)})
            m_union.tree()->tryInsertLine(m_cmp, l);
        m_input.tryInsertLine(m_cmp, kCrossing);
        m_union.beginStep(&m_input);
    }
    void TearDown() override
    {
        m_union.endStep();
        PSODebugCaptureTest::TearDown();
    }

    unsigned degreeAt(const Tree& t, const xy& p) const
    {
        const BlackNode* v = t.findPoint(m_cmp, p);
        return v == nullptr ? 0u : static_cast<unsigned>(v->startingLines().size() + v->endingLines().size());
    }

    const line kCrossing{4, -3, 4, 3};
    const line kBottom{0, 0, 10, 0};
    const xy kAt{4, 0};
    const epsilonDoubleComparer m_cmp{1e-6};
    UnionCollector m_union{m_cmp, 0, false};
    Tree m_input;
};

TEST_F(PSOPointMerger, SecondSplitOfACrossingLeavesBothTreesAndMarksTheUnionLines)
{
    AdditionSteps steps(m_union);
    steps.merger.splitLineAt(kCrossing, kAt);
    // The first split cuts the input line and the union line through the point.
    EXPECT_EQ(m_input.lineCount(), 2u);
    EXPECT_EQ(m_union.tree()->lineCount(), 5u);
    EXPECT_EQ(degreeAt(m_input, kAt), 2u);
    EXPECT_EQ(degreeAt(*m_union.tree(), kAt), 2u);

    const std::uint64_t inputSerial = m_input.editSerial();
    const std::uint64_t unionSerial = m_union.tree()->editSerial();
    m_union.changed()->clear();
    steps.merger.splitLineAt(kBottom, kAt);
    EXPECT_EQ(m_input.editSerial(), inputSerial);
    EXPECT_EQ(m_union.tree()->editSerial(), unionSerial);
    // The union's lines at the point still count as touched by the addition.
    EXPECT_EQ(m_union.changed()->size(), 2u);
    EXPECT_TRUE(m_union.changed()->contains(m_union.tree()->findLine(m_cmp, line(0, 0, 4, 0), false)));
    EXPECT_TRUE(m_union.changed()->contains(m_union.tree()->findLine(m_cmp, line(4, 0, 10, 0), false)));
}

TEST_F(PSOPointMerger, SplitAgainAfterTheUnionChangedDoesItsWork)
{
    AdditionSteps steps(m_union);
    steps.merger.splitLineAt(kCrossing, kAt);
    // The bottom edge joined again behind the merger's back: the point must be split afresh.
    Tree& u = *m_union.tree();
    for (const line& half : {line(0, 0, 4, 0), line(4, 0, 10, 0)})
    {
        LineInfo* l = u.findLine(m_cmp, half, false);
        m_union.changed()->erase(l);
        u.removeLine(l, true);
    }
    u.tryInsertLine(m_cmp, kBottom);
    ASSERT_EQ(degreeAt(u, kAt), 0u);
    steps.merger.splitLineAt(kBottom, kAt);
    EXPECT_EQ(u.lineCount(), 5u);
    EXPECT_EQ(degreeAt(u, kAt), 2u);
    EXPECT_EQ(degreeAt(m_input, kAt), 2u);
}

// The repair after a merge starts from the lines of the vertex the merge put at the target, not from
// a walk: a merge must leave no line within reach of the target but those ending at that vertex.
// Drawn stars, fans and near-misses round the target, merged from the target alone or with a
// neighbour, in the union and in a tree of its own.
TEST(PSOPointMergerPlaced, AfterAMergeTheTargetsVertexHoldsEveryLineThere)
{
    const epsilonDoubleComparer cmp(0.01);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int k = 0; k < 300; ++k)
    {
        UnionCollector collector(cmp, 0, false);
        Tree input;
        Tree& u = *collector.tree();
        const xy target(500000.0 + unit(rng) * 10.0, 5400000.0 + unit(rng) * 10.0);
        const auto around = [&](double r)
        {
            const double angle = unit(rng) * 6.283;
            return target + xy(std::cos(angle), std::sin(angle)) * r;
        };
        for (int i = 0; i < 12; ++i)
        {
            const int kind = static_cast<int>(unit(rng) * 4.0);
            if (kind == 0) // ends at or just off the target
                u.tryInsertLine(cmp, line(around(unit(rng) * 0.012), around(0.5 + unit(rng) * 3.0)));
            else if (kind == 1) // passes through or just by it
            {
                const xy a = around(0.5 + unit(rng) * 3.0);
                const xy by = target + (target - a) * (0.5 + unit(rng)) + xy(unit(rng) - 0.5, unit(rng) - 0.5) * 0.02;
                u.tryInsertLine(cmp, line(a, by));
            }
            else if (kind == 2) // starts near, the other way
                u.tryInsertLine(cmp, line(around(0.5 + unit(rng) * 3.0), around(unit(rng) * 0.012)));
            else // elsewhere
                u.tryInsertLine(cmp, line(around(0.05 + unit(rng) * 4.0), around(0.05 + unit(rng) * 4.0)));
        }
        input.tryInsertLine(cmp, line(around(2.0), around(2.0)));
        collector.beginStep(&input);
        {
            AdditionSteps steps(collector);
            CompGeom::Primitives::CPointSet sources{target};
            if (k % 3 == 0)
                sources.insert(around(unit(rng) * 0.012));
            steps.merger.mergeToPoint(target, sources, &u, nullptr, collector.changed());
        }
        collector.endStep();
        LineInfoSet walked;
        u.collectLines(cmp, target, walked, false);
        const BlackNode* v = u.findPoint(cmp, target);
        if (v == nullptr)
        {
            EXPECT_TRUE(walked.empty()) << "case " << k;
            continue;
        }
        EXPECT_TRUE(v->point() == target) << "case " << k;
        LineInfoSet held;
        held.insert(v->startingLines());
        held.insert(v->endingLines());
        ASSERT_EQ(held.size(), walked.size()) << "case " << k;
        EXPECT_TRUE(std::equal(held.begin(), held.end(), walked.begin())) << "case " << k;
        checked += held.size() >= 2 ? 1 : 0;
    }
    EXPECT_GT(checked, 200);
}

// A merge of a union vertex alone leaves the union as it is only while every line there leads to a
// vertex of its own; two lines to the same vertex cancel or join, so the merge must do its work.
struct FanCase
{
    const char* name;
    std::vector<line> lines; // all with an end at the origin
    unsigned linesAfter;     // in the union after the merge at the origin
    bool unmoved;            // the union untouched
};

class PSOPointMergerFan : public PSODebugCaptureTest
{
};

TEST_F(PSOPointMergerFan, MergeAtAVertexLeavesItOnlyWhenItsLinesLeadApart)
{
    const FanCase cases[] = {
        {"corner", {line(-5, 0, 0, 0), line(0, 0, 0, 5)}, 2, true},
        {"three apart", {line(-5, 0, 0, 0), line(0, 0, 0, 5), line(0, 0, 5, -5)}, 3, true},
        {"there and back", {line(0, 0, 5, 0), line(5, 0, 0, 0)}, 0, false},
        {"corner and a pair to one vertex",
         {line(-5, 0, 0, 0), line(0, 0, 0, 5), line(0, 0, 5, -5), line(5, -5, 0, 0)},
         2,
         false},
        // Not a valid union (the merger reports it), but no vertex to keep either.
        {"two the same way to one vertex", {line(0, 0, 5, 0), line(0, 0, 5, 0), line(-5, 0, 0, 0)}, 2, false},
    };
    const epsilonDoubleComparer cmp(1e-6);
    const xy origin(0, 0);
    for (const FanCase& c : cases)
    {
        UnionCollector collector(cmp, 0, false);
        Tree& u = *collector.tree();
        const BlackNode* at = u.tryInsertPoint(cmp, origin);
        // Marked as the union's own lines are.
        const LineInfoWithDataFactory<bool> marked(false);
        for (const line& l : c.lines)
        {
            BlackNode* a = u.tryInsertPoint(cmp, l.stP1);
            BlackNode* b = u.tryInsertPoint(cmp, l.stP2);
            // A second line between the same vertices the same way needs the tree's raw insert.
            if (a->lineTo(b) != nullptr)
                u.insertNewLine(a, b, &marked);
            else
                u.tryInsertLine(a, b, &marked);
        }
        ASSERT_EQ(u.lineCount(), c.lines.size()) << c.name;
        Tree input;
        input.tryInsertLine(cmp, line(20, 20, 30, 20));
        const std::uint64_t before = u.editSerial();
        collector.beginStep(&input);
        {
            AdditionSteps steps(collector);
            steps.merger.mergePoints(origin, nullptr, nullptr);
        }
        collector.endStep();
        EXPECT_EQ(u.editSerial() == before, c.unmoved) << c.name;
        EXPECT_EQ(u.lineCount(), c.linesAfter) << c.name;
        if (c.unmoved)
        {
            EXPECT_EQ(u.findPoint(cmp, origin), at) << c.name;
        }
    }
}

// The snapping of a small input scans the union lines gathered near it once instead of asking the
// tree at each point, and hands them on to the crossing pass: random boom walks (straight runs,
// curves, passes back over the last one, jumps, receiver noise) go into two collectors set up as the
// console's applied level 0, one of them asking the tree; after every fix both journals must hold the
// same bytes and both overlaps the same area.
TEST_F(PSOPointMergerFan, GatheredLinesNearTheInputGiveTheTreesAnswers)
{
    const epsilonDoubleComparer cmp(0.1);
    const auto level0 = [&](bool gather)
    {
        auto u = TestStoreLevel::pMake(cmp);
        u->setGatherNearInput(gather);
        return u;
    };
    const auto add = [&](UnionCollector& u, const std::vector<std::array<xy, 4>>& quads)
    {
        Tree input;
        std::vector<BlackNode*> corners;
        for (const auto& q : quads)
            for (const xy& p : q)
                corners.push_back(input.tryInsertPoint(cmp, p, nullptr).first);
        for (std::size_t k = 0; k < corners.size(); k += 4)
            for (std::size_t i = 0; i < 4; ++i)
                if (corners[k + i] != nullptr && corners[k + (i + 1) % 4] != nullptr)
                    input.tryInsertLine(corners[k + i], corners[k + (i + 1) % 4]);
        u.addPolygons(&input);
        std::vector<unsigned char> bytes;
        u.journal()->serializeAppend(bytes);
        u.journal()->clear();
        return bytes;
    };
    const auto signedArea = [](const std::array<xy, 4>& q)
    {
        double a = 0.0;
        for (std::size_t i = 0; i < 4; ++i)
            a += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return a / 2.0;
    };
    std::size_t additions = 0;
    for (unsigned seed : {3u, 17u, 41u, 99u})
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto with = level0(true);
        auto without = level0(false);
        xy centre(500000.0 + 100.0 * unit(rng), 5400000.0 + 100.0 * unit(rng));
        double heading = unit(rng) * 6.28;
        const double width = 12.0 + 24.0 * unit(rng);
        const auto boomAt = [&](const xy& c, double h)
        {
            const xy left(-std::sin(h) * width / 2, std::cos(h) * width / 2);
            const auto noise = [&] { return xy(unit(rng) - 0.5, unit(rng) - 0.5) * 0.06; };
            return std::array<xy, 2>{c + left + noise(), c - left + noise()};
        };
        std::array<xy, 2> last = boomAt(centre, heading);
        double turn = 0.0;
        for (int fix = 0; fix < 700; ++fix)
        {
            if (fix % 40 == 39)
            {
                // A pass back beside the last one, overlapping it by up to a fifth of the boom.
                centre = centre + xy(-std::sin(heading), std::cos(heading)) * (width * (0.8 + 0.2 * unit(rng)));
                heading += M_PI;
                last = boomAt(centre, heading);
                continue;
            }
            if (fix % 10 == 0)
                turn = (unit(rng) - 0.5) * 0.06;
            heading += turn;
            centre = centre + xy(std::cos(heading), std::sin(heading)) * (0.3 + 2.0 * unit(rng));
            const std::array<xy, 2> next = boomAt(centre, heading);
            // The ground between the boom's last place and this one, counter-clockwise.
            std::array<xy, 4> quad{last[1], last[0], next[0], next[1]};
            last = next;
            const double area = signedArea(quad);
            if (std::fabs(area) < 0.5)
                continue;
            if (area < 0.0)
                std::reverse(quad.begin(), quad.end());
            const std::vector<std::array<xy, 4>> quads{quad};
            ASSERT_EQ(add(*with, quads), add(*without, quads)) << "seed " << seed << " fix " << fix;
            ASSERT_EQ(with->totalArea(), without->totalArea()) << "seed " << seed << " fix " << fix;
            ++additions;
        }
        EXPECT_EQ(with->area(), without->area()) << "seed " << seed;
        EXPECT_EQ(with->tree()->lineCount(), without->tree()->lineCount()) << "seed " << seed;
    }
    EXPECT_GT(additions, 2500u);
}

// The same comparison on drawn unions, not all of them clean: an input corner on a union vertex
// with a foreign line passing or ending just by it, on or just off a union line, or near a vertex.
TEST_F(PSOPointMergerFan, GatheredLinesNearTheInputGiveTheTreesAnswersAtDrawnCorners)
{
    struct Case
    {
        const char* name;
        std::vector<line> unionLines;
        std::array<xy, 4> quad; // counter-clockwise
    };
    const std::array<xy, 4> fromOrigin{xy(0, 0), xy(0, -6), xy(4, -6), xy(4, 0)};
    const std::vector<line> corner{line(-5, 0, 0, 0), line(0, 0, 0, 5)};
    const auto with = [&](std::vector<line> lines, const line& extra)
    {
        lines.push_back(extra);
        return lines;
    };
    const Case cases[] = {
        {"corner", corner, fromOrigin},
        {"line passing by the corner", with(corner, line(0.5, 0.55, -0.5, -0.45)), fromOrigin},
        {"line ending by the corner", with(corner, line(3, 3, 0.06, 0.04)), fromOrigin},
        {"input corner on a union line", {line(-5, 0, 5, 0)}, {xy(1, 0.05), xy(1, -6), xy(4, -6), xy(4, 0.05)}},
        {"input corner just off a union line", {line(-5, 0, 5, 0)}, {xy(1, 0.15), xy(1, -6), xy(4, -6), xy(4, 0.15)}},
        {"input corner by a union vertex", corner, {xy(0.07, -0.05), xy(0, -6), xy(4, -6), xy(4, 0)}},
        {"input corner by a union vertex, inside it", corner, {xy(-0.05, 0.07), xy(0, -6), xy(4, -6), xy(4, 0)}},
    };
    const epsilonDoubleComparer cmp(0.1);
    int changedUnions = 0;
    for (const Case& c : cases)
    {
        std::vector<unsigned char> journals[2];
        std::size_t lines[2] = {0, 0};
        for (int gather = 0; gather < 2; ++gather)
        {
            UnionCollector u(cmp, 0, false);
            u.journal()->setEnabled(true);
            u.setSimplifyStraightLines(true);
            u.setRemoveSlivers(true);
            u.setDeltaLimitCheck(false);
            u.setGatherNearInput(gather == 1);
            const LineInfoWithDataFactory<bool> marked(false);
            for (const line& l : c.unionLines)
                u.tree()->tryInsertLine(cmp, l, &marked);
            u.journal()->clear();
            Tree input;
            std::array<BlackNode*, 4> v{};
            for (std::size_t i = 0; i < 4; ++i)
                v[i] = input.tryInsertPoint(cmp, c.quad[i]);
            for (std::size_t i = 0; i < 4; ++i)
                input.tryInsertLine(v[i], v[(i + 1) % 4]);
            u.addPolygons(&input);
            u.journal()->serializeAppend(journals[gather]);
            lines[gather] = u.tree()->lineCount();
        }
        // A union drawn crossing itself may fail the addition, which then journals nothing either way;
        // so does one whose drawn line ends loose by the corner: the addition cuts it and leaves the
        // cut end unmatched, which the collector refuses.
        changedUnions += journals[0].empty() ? 0 : 1;
        EXPECT_EQ(journals[0], journals[1]) << c.name;
        EXPECT_EQ(lines[0], lines[1]) << c.name;
    }
    EXPECT_GE(changedUnions, 5);
}

// A merge's sources keep the order and the uniqueness of a set of points, which the merge's scans and
// the journal follow: points equal or apart in one coordinate only, in every order of arrival.
TEST(PSOMergeSources, KeepTheOrderOfAPointSet)
{
    const std::vector<std::vector<xy>> cases = {
        {xy(1, 1)},
        {xy(2, 1), xy(1, 1)},
        {xy(1, 1), xy(1, 1)},
        {xy(1, 2), xy(1, 1), xy(1, 1.5)},
        {xy(0.5, 9), xy(0.5, -9), xy(-0.5, 0)},
        {xy(3, 3), xy(-0.0, 0.0), xy(0.0, 0.0)},
        {xy(5e5, 5.4e6), xy(5e5 + 1e-9, 5.4e6), xy(5e5, 5.4e6 - 1e-9), xy(5e5, 5.4e6)},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        std::vector<xy> points = cases[c];
        std::sort(points.begin(), points.end(), [](const xy& a, const xy& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
        do
        {
            MergeSources sources(points[0]);
            CompGeom::Primitives::CPointSet expected{points[0]};
            for (std::size_t i = 1; i < points.size(); ++i)
            {
                sources.insert(points[i]);
                expected.insert(points[i]);
            }
            ASSERT_EQ(sources.size(), expected.size()) << c;
            ASSERT_TRUE(std::equal(sources.begin(), sources.end(), expected.begin(), expected.end(),
                                   [](const xy& a, const xy& b) { return a.x == b.x && a.y == b.y; }))
                << c;
            for (const xy& p : cases[c])
                EXPECT_EQ(sources.count(p), 1u) << c;
            EXPECT_EQ(sources.count(xy(7, 7)), 0u) << c;
            EXPECT_EQ(MergeSources(expected).toSet(), expected) << c;
        } while (std::next_permutation(points.begin(), points.end(),
                                       [](const xy& a, const xy& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); }));
    }
}

} // namespace

}  // namespace PSOPointMergerTestFile
