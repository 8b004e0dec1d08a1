// The crossing pass run on its own inside one addition's frame. With a comparer that has a clear
// margin it picks the union lines near each input line from one gathering and passes over the
// union's copies of the input line at once; a comparer without one walks the tree per line. Both
// must leave the same trees.
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionSteps.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <tuple>
#include <vector>

namespace PSOLineNoderTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

// The same tolerance as the epsilon comparer, but no clear margin: the searches ask every test.
class PlainComparer final : public doubleComparer
{
public:
    explicit PlainComparer(double e) : m_eps(e) {}
    bool equal(double a, double b) const override { return a - b <= m_eps && b - a <= m_eps; }
    bool equal(const xy& a, const xy& b) const override { return equal(a.x, b.x) && equal(a.y, b.y); }

private:
    double m_eps;
};

std::vector<std::tuple<double, double, double, double>> sortedLines(Tree& t)
{
    struct Lister : LineInfoHandler
    {
        bool process(const LineInfo* l) override
        {
            out.emplace_back(l->m_line.stP1.x, l->m_line.stP1.y, l->m_line.stP2.x, l->m_line.stP2.y);
            return true;
        }
        std::vector<std::tuple<double, double, double, double>> out;
    } lister;
    t.foreachLine(&lister);
    std::sort(lister.out.begin(), lister.out.end());
    return lister.out;
}

struct Noded
{
    std::vector<std::tuple<double, double, double, double>> input;
    std::vector<std::tuple<double, double, double, double>> onUnion;
};

Noded node(const doubleComparer& cmp, const std::vector<line>& inputLines, const std::vector<line>& unionLines)
{
    UnionCollector u(cmp, 0, false);
    Tree input;
    for (const line& l : unionLines)
        u.tree()->tryInsertLine(cmp, l);
    for (const line& l : inputLines)
        input.tryInsertLine(cmp, l);
    u.beginStep(&input);
    {
        AdditionSteps steps(u);
        steps.noder.intersectAllLines();
    }
    u.endStep();
    return Noded{sortedLines(input), sortedLines(*u.tree())};
}

class PSOLineNoder : public PSODebugCaptureTest
{
};

TEST_F(PSOLineNoder, UnionCopiesOfAnInputLineHideNoCrossingNorVertex)
{
    const epsilonDoubleComparer withMargin(1e-6);
    const PlainComparer without(1e-6);
    const line a(0, 0, 10, 0);
    const line reversed(10, 0, 0, 0);
    const line crossing(5, -3, 5, 3);
    const line touching(4, -3, 4, 0);     // ends on the input line's inside
    const line endOnEnd(10, 0, 10, 5);    // meets it only at its end
    const line nearCopy(0, 0, 10, 1e-7);  // a copy to within the tolerance, not exactly
    struct Case
    {
        const char* name;
        std::vector<line> input;
        std::vector<line> onUnion;
        std::size_t inputLinesAfter;
    };
    const std::vector<Case> cases = {
        {"copy alone", {a}, {a}, 1},
        {"reverse alone", {a}, {reversed}, 1},
        {"copy and a crossing", {a}, {a, crossing}, 2},
        {"reverse and a crossing", {a}, {reversed, crossing}, 2},
        {"copy and a vertex inside", {a}, {a, touching}, 2},
        {"reverse and a vertex inside", {a}, {reversed, touching}, 2},
        {"copy and a line at its end", {a}, {a, endOnEnd}, 1},
        {"copy to within the tolerance", {a}, {nearCopy}, 1},
        {"a crossing alone", {a}, {crossing}, 2},
        {"input of two lines on one copy", {line(0, 0, 5, 0), line(5, 0, 10, 0)}, {a, touching}, 3},
        // Lines sharing an end, exactly or to within the tolerance: met only there, or along.
        {"straight on from its end", {a}, {line(10, 0, 15, 0)}, 1},
        {"back along it from its end", {a}, {line(10, 0, 3, 1e-7)}, 2},
        {"along it from its start", {a}, {line(0, 0, 6, -1e-7)}, 2},
        // Its far end on the input line, the input's far end clearly off its line.
        {"a short line back along it from its end", {a}, {line(10, 0, 9, 5e-7)}, 2},
        {"off at an angle from an end within the tolerance", {a}, {line(10 + 5e-7, 0, 12, 5)}, 1},
        {"straight on from an end within the tolerance", {a}, {line(10 + 5e-7, 0, 15, 0)}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Noded fast = node(withMargin, c.input, c.onUnion);
        const Noded full = node(without, c.input, c.onUnion);
        EXPECT_EQ(fast.input, full.input);
        EXPECT_EQ(fast.onUnion, full.onUnion);
        EXPECT_EQ(fast.input.size(), c.inputLinesAfter);
        EXPECT_EQ(m_console.str(), "");
    }
}

} // namespace

}  // namespace PSOLineNoderTestFile
