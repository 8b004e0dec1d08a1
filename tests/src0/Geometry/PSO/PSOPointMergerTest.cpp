// The point merger run on its own inside one addition's frame: splits at a crossing, and the second
// split of the pair finding the first one's work.
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionSteps.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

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

} // namespace
