/*
 * Exercises the ways of walking a small tree's contents: a visitor summing area, point and line
 * iterators, a border walk that goes from segment to segment, and matchers that filter lines. The
 * ring tests build a closed square through addRing, whose point order gives the segments their
 * direction. The iterator tests compare a forward walk with a reversed backward one, so they pin
 * down that the two agree without fixing which corner comes first.
 */
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace PMQTIteratorTestFile {

using namespace CompGeom::PMQT;

namespace
{

void addRing(Tree& t, const std::vector<xy>& ring)
{
    // The modulo closes the ring: with four points, i = 3 joins ring[3] to ring[0], so callers
    // must not repeat the first point.
    for (size_t i = 0; i < ring.size(); ++i)
        t.tryInsertLine(sharedComparer(), line(ring[i], ring[(i + 1) % ring.size()]));
}

TEST(PMQTArea, UnitSquareCountsByItsDirection)
{
    const std::vector<xy> ccw = {xy(0, 0), xy(1, 0), xy(1, 1), xy(0, 1)};
    // Reversing the points reverses each segment, which flips the sign of the sum from 1 to -1.
    const std::vector<xy> cw(ccw.rbegin(), ccw.rend());
    for (const auto& [ring, area] : {std::make_pair(ccw, 1.0), std::make_pair(cw, -1.0)})
    {
        Tree t;
        addRing(t, ring);
        AreaCalculator calc;
        t.foreachLine(&calc);
        EXPECT_DOUBLE_EQ(calc.m_area, area);
    }
}

TEST(PMQTIterators, PointsCircleThroughTheEndPosition)
{
    Tree t;
    addRing(t, {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)});
    std::vector<xy> forward;
    for (PointIterator it = t.firstPoint(); it != t.pointsEnd(); ++it)
        forward.push_back(*it);
    ASSERT_EQ(forward.size(), 4u);
    std::vector<xy> backward;
    for (PointIterator it = t.lastPoint(); it != t.pointsEnd(); --it)
        backward.push_back(*it);
    EXPECT_EQ(std::vector<xy>(backward.rbegin(), backward.rend()), forward);
    // The end position links last to first, so stepping forward from it restarts the walk.
    PointIterator end = t.pointsEnd();
    ++end;
    EXPECT_TRUE(end == t.firstPoint());

    // Takes in the corners at y = 0 and leaves out the two at y = 10.
    const Region lowerHalf(-1, -1, 11, 5);
    std::vector<xy> inRegion;
    for (PointIterator it = t.firstPoint(lowerHalf); it != t.pointsEnd(lowerHalf); ++it)
        inRegion.push_back(*it);
    EXPECT_EQ(inRegion.size(), 2u);
    for (const xy& p : inRegion)
        EXPECT_EQ(p.y, 0.0);
}

TEST(PMQTIterators, LinesVisitedOnceAndBackwardsFromTheEnd)
{
    Tree t;
    EXPECT_TRUE(t.linesBegin() == t.linesEnd());
    addRing(t, {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)});
    // The diagonal starts at (0, 0) like the ring's first segment, giving that vertex two leaving
    // segments and the tree five.
    LineInfo* extra = t.tryInsertLine(sharedComparer(), line(0, 0, 10, 10));
    std::vector<LineInfo*> seen;
    for (LineIterator it = t.linesBegin(); it != t.linesEnd(); ++it)
        seen.push_back(it.lineInfo());
    ASSERT_EQ(seen.size(), 5u);
    // The two segments leaving (0, 0) come one after the other, older first.
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        if (seen[i]->m_node1 == extra->m_node1)
        {
            EXPECT_EQ(seen[i + 1], extra);
            break;
        }
    LineIterator last = t.linesEnd();
    --last;
    EXPECT_EQ(last.lineInfo(), seen.back());
    std::vector<LineInfo*> back;
    for (LineIterator it = last; it != t.linesEnd(); --it)
        back.push_back(it.lineInfo());
    EXPECT_EQ(std::vector<LineInfo*>(back.rbegin(), back.rend()), seen);
}

TEST(PMQTBorderLine, WalksTheRingAndStopsAtADeadEnd)
{
    Tree t;
    addRing(t, {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)});
    BorderLine b(t.findLine(sharedComparer(), line(0, 0, 10, 0), false));
    const line start = b.getLine();
    // Four steps on a four-sided ring come back to the starting segment.
    for (int i = 0; i < 4; ++i)
        ++b;
    EXPECT_EQ(b.getLine(), start);
    --b;
    EXPECT_EQ(b.getLine(), line(0, 10, 0, 0));

    Tree open;
    BorderLine dead(open.tryInsertLine(sharedComparer(), line(0, 0, 5, 0)));
    // No segment leaves (5, 0), so the walk runs out; a further step must leave it there.
    ++dead;
    EXPECT_EQ(dead.lineInfo(), nullptr);
    EXPECT_EQ(dead.getLine(), line(0, 0, 0, 0));
    ++dead;
    EXPECT_EQ(dead.lineInfo(), nullptr);
}

TEST(PMQTMatchers, IgnoreAndCloseMatchers)
{
    Tree t;
    LineInfo* a = t.tryInsertLine(sharedComparer(), line(0, 0, 10, 0));
    LineInfo* b = t.tryInsertLine(sharedComparer(), line(0, 5, 10, 5));
    LineInfoSet ignored;
    ignored.insert(a);
    LineIgnoreMatcher ignore(&ignored);
    EXPECT_FALSE(ignore.isMatch(a));
    EXPECT_TRUE(ignore.isMatch(b));
    EXPECT_FALSE(ignore.isMatch(nullptr));
    // Segment a is 1 away and b is 4 away, so b wins only because the matcher rejects a.
    EXPECT_EQ(t.nearestLineTo(xy(5, 1), 1e9, &ignore), b);
    CloseLineInfoMatcher close(sharedComparer(), xy(5, 5));
    EXPECT_TRUE(close.isMatch(b));
    EXPECT_FALSE(close.isMatch(a));
}

} // namespace

}  // namespace PMQTIteratorTestFile
