// Replaying journals into a tree: the exact line replay of stored journals, and journals holding a
// point far outside any field.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

namespace PMQTReplayTestFile {

using namespace CompGeom::PMQT;
namespace CD = CompGeom::Deltas;

namespace
{

std::size_t linesWalked(const Tree& t)
{
    std::size_t n = 0;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        ++n;
    return n;
}

std::size_t pointsWalked(const Tree& t)
{
    std::size_t n = 0;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        ++n;
    return n;
}

} // namespace

// A far point first grows the root square beyond any field; an ordinary line after it must either
// be placed and counted or refused and freed. The sanitizer's leak check sees a line that is neither.
TEST(PMQTReplay, AFarPointBeforeAnOrdinaryLineLeavesTheCountsRight)
{
    const epsilonDoubleComparer cmp(0.1);
    struct Case
    {
        const char* name;
        bool farLine;
    };
    for (const Case& c : {Case{"far point", false}, Case{"far line", true}})
    {
        SCOPED_TRACE(c.name);
        CD::Deltas j;
        j.setEnabled(true);
        if (c.farLine)
            j.recordAddLine(line(xy(1.26e83, -2.65e94), xy(3.0, 4.0)));
        else
            j.recordAddPoint(xy(1.26e83, -2.65e94));
        j.recordAddLine(line(xy(500000.0, 5500000.0), xy(500010.0, 5500003.0)));
        j.recordAddLine(line(xy(500010.0, 5500003.0), xy(500004.0, 5500012.0)));
        j.recordCheck();

        Tree t;
        t.processDeltas(cmp, &j);
        EXPECT_EQ(t.lineCount(), linesWalked(t));
        EXPECT_EQ(t.pointCount(), pointsWalked(t));
        std::ostringstream os;
        EXPECT_TRUE(t.validate(os)) << os.str();

        Tree r;
        const LineInfoFactory factory;
        EXPECT_FALSE(r.replayLines(j, &factory));
        EXPECT_EQ(r.lineCount(), linesWalked(r));
        EXPECT_EQ(r.pointCount(), pointsWalked(r));
    }
}

// The exact replay matches end points by equal coordinates only and takes a removed line's end
// points along: a later line ending within the tolerance of such a point keeps its own end.
TEST(PMQTReplay, ReplayedLinesKeepTheirOwnEnds)
{
    CD::Deltas j;
    j.setEnabled(true);
    const xy a(100.0, 100.0), b(110.0, 100.0), c(110.0, 110.0);
    j.recordAddLine(line(a, b));
    j.recordAddLine(line(b, c));
    j.recordAddLine(line(c, a));
    j.recordRemoveLine(line(b, c));
    j.recordRemoveLine(line(a, b));
    j.recordRemoveLine(line(c, a));
    // Within 0.1 of the removed corners: a tolerant replay would have ended them on those.
    const xy a2(100.05, 100.02), b2(110.04, 99.97), c2(109.96, 110.03);
    j.recordAddLine(line(a2, b2));
    j.recordAddLine(line(b2, c2));
    j.recordAddLine(line(c2, a2));
    j.recordCheck();

    Tree t;
    const LineInfoFactory factory;
    ASSERT_TRUE(t.replayLines(j, &factory));
    std::set<std::pair<double, double>> ends;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line l = *it;
        ends.insert({l.stP1.x, l.stP1.y});
        ends.insert({l.stP2.x, l.stP2.y});
    }
    const std::set<std::pair<double, double>> want = {{a2.x, a2.y}, {b2.x, b2.y}, {c2.x, c2.y}};
    EXPECT_EQ(ends, want);
    EXPECT_EQ(t.lineCount(), 3u);
    EXPECT_EQ(t.pointCount(), 3u);
}

}  // namespace PMQTReplayTestFile
