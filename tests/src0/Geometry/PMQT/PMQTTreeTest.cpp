/*
 * Checks a quadtree of vertices and directed segments, and the forest that owns such trees,
 * through their public calls on small hand-computed layouts. Tests build their own trees, edit
 * them by inserting, removing or clearing, then compare the root square, counts, region and
 * lookups, often ending with validate() for the inner structure. A journal attached with
 * setDeltas() records the edits made after it, and processDeltas() replays such a journal into
 * another tree. Edit serials and kept line boxes tell a reader what changed since it last looked,
 * and keepLineEdits() has to come before the edits it is to cover. The forest tests follow
 * ownership by counting destroyed trees.
 */
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace PMQTTreeTestFile {

using namespace CompGeom::PMQT;
namespace CD = CompGeom::Deltas;

namespace
{

// Reduces a journal to its entry kinds in recording order, so that a test can compare the whole
// sequence at once; the coordinates in the entries are not compared.
std::vector<CD::EntryType> typesOf(const CD::Deltas& d)
{
    std::vector<CD::EntryType> out;
    for (const CD::DeltaEntry* e : d)
        out.push_back(e->type());
    return out;
}

// The cast is unchecked: call it only when the tree has a square. An empty tree's root is the
// shared WhiteNode, which is no NonWhiteNode, so tests insert a vertex first.
const NonWhiteNode* rootSquare(const Tree& t)
{
    return static_cast<const NonWhiteNode*>(t.root());
}

TEST(PMQTTree, FirstVertexMakesASquareOfFourAndAFarOneDoublesItTowardsItself)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertPoint(cmp, xy(10, 20));
    ASSERT_EQ(t.root()->nodeType(), BlackNodeType);
    // The first square is centred on its vertex: half of 4 off each coordinate gives 10 - 2 = 8
    // and 20 - 2 = 18.
    EXPECT_EQ(rootSquare(t)->southWest(), xy(8, 18));
    EXPECT_EQ(rootSquare(t)->width(), 4.0);

    t.tryInsertPoint(cmp, xy(30, 20));
    ASSERT_EQ(t.root()->nodeType(), GreyNodeType);
    // 4 -> 8 -> 16 -> 32, growing east and alternately south and north.
    EXPECT_EQ(rootSquare(t)->southWest(), xy(8, -2));
    EXPECT_EQ(rootSquare(t)->width(), 32.0);
    // The region is the tight box round the vertices, independent of the root square, which here
    // reaches from (8, -2) to (40, 30).
    EXPECT_EQ(t.region(), CompGeom::Primitives::SBoundingBox(10, 20, 30, 20));
    EXPECT_EQ(t.pointCount(), 2u);
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
}

TEST(PMQTTree, LoneVertexSquareDoublesTowardsAFarVertexInEveryDirection)
{
    // The first vertex's square (8, 18) - (12, 22) doubles towards the new one, south when the
    // new one is at or below its centre, east when right of it, until the square holds it.
    struct Case
    {
        xy far;
        xy southWest;
        double width;
    };
    // First row traced: the corner goes (8, 18), (4, 14), (-4, 6), (-20, -10) as the width goes 4,
    // 8, 16, 32. At 32 the vertex at x = -20 lies exactly on the west edge, which does not count
    // as inside, so one more doubling gives (-52, -42) and 64.
    const Case cases[] = {
        {xy(-20, 0), xy(-52, -42), 64.0}, // south-west
        {xy(40, 60), xy(8, 18), 64.0},    // north-east: the corner stays
        {xy(-5, 55), xy(-52, 18), 64.0},  // north-west
        {xy(25, -30), xy(8, -42), 64.0},  // south-east
    };
    const doubleComparer& cmp = sharedComparer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "far vertex " << c.far.x << ", " << c.far.y);
        Tree t;
        CD::Deltas journal;
        t.setDeltas(&journal);
        BlackNode* first = t.tryInsertPoint(cmp, xy(10, 20));
        BlackNode* second = t.tryInsertPoint(cmp, c.far);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(t.root()->nodeType(), GreyNodeType);
        EXPECT_EQ(rootSquare(t)->southWest(), c.southWest);
        EXPECT_EQ(rootSquare(t)->width(), c.width);
        EXPECT_EQ(t.findPoint(cmp, xy(10, 20)), first);
        EXPECT_EQ(t.findPoint(cmp, c.far), second);
        ASSERT_NE(t.tryInsertLine(first, second), nullptr);
        // Growing and splitting squares leaves no trace in the journal, and a segment between two
        // existing vertices adds one entry, not three.
        EXPECT_EQ(typesOf(journal), (std::vector<CD::EntryType>{CD::AddPoint, CD::AddPoint, CD::AddLine}));
        std::ostringstream os;
        EXPECT_TRUE(t.validate(os)) << os.str();
    }
}

TEST(PMQTTree, VertexOnTheWestOrSouthEdgeGrowsTheSquare)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertPoint(cmp, xy(10, 20)); // square (8, 18) - (12, 22)
    // On the west edge and below the centre (10, 20), so the square doubles to the south-west and
    // becomes (4, 14) - (12, 22). A square holds its north and east edges but not its west and
    // south ones.
    t.tryInsertPoint(cmp, xy(8, 19));
    EXPECT_LT(rootSquare(t)->southWest().x, 8.0);
    t.tryInsertPoint(cmp, xy(11, 18));
    EXPECT_LT(rootSquare(t)->southWest().y, 18.0);
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
}

TEST(PMQTTree, SamePointTwiceIsOneVertexAndOneJournalEntry)
{
    Tree t;
    CD::Deltas journal;
    t.setDeltas(&journal);
    const auto first = t.tryInsertPoint(sharedComparer(), xy(1, 1), nullptr);
    // Half a micrometre away is the same vertex to this comparer: the call hands back the existing
    // node with second false, and neither the count nor the journal moves.
    const auto again = t.tryInsertPoint(sharedComparer(), xy(1, 1 + 5e-7), nullptr);
    EXPECT_TRUE(first.second);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(t.pointCount(), 1u);
    EXPECT_EQ(journal.size(), 1u);
}

TEST(PMQTTree, SegmentsAreDirectedAndStoredOnce)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    LineInfoFactory factory;
    const auto ab = t.tryInsertLine(cmp, line(0, 0, 10, 5), &factory);
    const auto again = t.tryInsertLine(cmp, line(0, 0, 10, 5), &factory);
    // Swapping the ends makes another segment, since direction is part of its identity. Both
    // segments share the same two vertices, so the point count stays at 2.
    const auto ba = t.tryInsertLine(cmp, line(10, 5, 0, 0), &factory);
    EXPECT_TRUE(ab.second);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, ab.first);
    EXPECT_TRUE(ba.second);
    EXPECT_NE(ba.first, ab.first);
    EXPECT_EQ(t.lineCount(), 2u);
    EXPECT_EQ(t.pointCount(), 2u);
    // The vertex form answers the same way.
    EXPECT_EQ(t.tryInsertLine(ab.first->m_node1, ab.first->m_node2, &factory), std::make_pair(ab.first, false));
    // A segment from a vertex to itself is refused with a null line, unlike a repeated one, which
    // returns the line already stored.
    EXPECT_EQ(t.tryInsertLine(ab.first->m_node1, ab.first->m_node1, &factory),
              std::make_pair(static_cast<LineInfo*>(nullptr), false));
}

TEST(PMQTTree, SegmentWhoseEndsMergeLeavesOneVertex)
{
    Tree t;
    // The ends are 1e-7 apart, so the second finds the first's vertex and no segment can be made;
    // that vertex stays in the tree. The temporary factory lives until the end of the full
    // expression, long enough for the call.
    const auto r = t.tryInsertLine(sharedComparer(), line(3, 3, 3 + 1e-7, 3), &*std::make_unique<LineInfoFactory>());
    EXPECT_EQ(r.first, nullptr);
    EXPECT_FALSE(r.second);
    EXPECT_EQ(t.pointCount(), 1u);
    EXPECT_EQ(t.lineCount(), 0u);
}

TEST(PMQTTree, RemovingALoneSegmentWithItsVerticesEmptiesTreeAndJournalsEachStep)
{
    Tree t;
    CD::Deltas journal;
    t.setDeltas(&journal);
    LineInfo* ln = t.tryInsertLine(sharedComparer(), line(0, 0, 10, 5));
    ASSERT_NE(ln, nullptr);
    // With true, end vertices left without segments go too. The line has to go first, as a vertex
    // that still carries one may not be removed; the journal below shows that order.
    t.removeLine(ln, true);
    EXPECT_EQ(t.root(), WhiteNode::instance());
    EXPECT_EQ(t.pointCount(), 0u);
    EXPECT_EQ(t.lineCount(), 0u);
    EXPECT_EQ(t.region(), CompGeom::Primitives::SBoundingBox(0, 0, 0, 0));
    EXPECT_EQ(typesOf(journal), (std::vector<CD::EntryType>{CD::AddPoint, CD::AddPoint, CD::AddLine, CD::RemoveLine,
                                                            CD::RemovePoint, CD::RemovePoint}));
}

TEST(PMQTTree, RemovingASegmentKeepsVerticesThatStillHaveSegmentsAndShrinksTheRegion)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertLine(cmp, line(0, 0, 10, 0));
    LineInfo* far = t.tryInsertLine(cmp, line(10, 0, 20, 7));
    // (10, 0) still carries the first segment and stays, while (20, 7) is left bare and goes. The
    // region must then be worked back from x = 20 to x = 10.
    t.removeLine(far, true);
    EXPECT_EQ(t.pointCount(), 2u);
    EXPECT_EQ(t.region(), CompGeom::Primitives::SBoundingBox(0, 0, 10, 0));
    EXPECT_NE(t.findPoint(cmp, xy(10, 0)), nullptr);
    EXPECT_EQ(t.findPoint(cmp, xy(20, 7)), nullptr);
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
}

TEST(PMQTTree, ReplayIntoTheTreeThatRecordsTheSameJournalAddsNothing)
{
    CD::Deltas journal;
    Tree source;
    source.setDeltas(&journal);
    const doubleComparer& cmp = sharedComparer();
    source.tryInsertLine(cmp, line(0, 0, 10, 0));
    source.tryInsertLine(cmp, line(10, 0, 5, 8));
    source.tryInsertLine(cmp, line(5, 8, 0, 0));
    source.removeLine(source.findLine(cmp, line(10, 0, 5, 8), false), false);
    const uint32_t before = journal.size();

    Tree copy;
    // The copy records into the very journal it is about to read. Replay must therefore not
    // record, or the journal would grow while being walked; afterwards recording has to be on
    // again.
    copy.setDeltas(&journal);
    copy.processDeltas(cmp, &journal);
    EXPECT_EQ(journal.size(), before);
    EXPECT_TRUE(journal.isEnabled());
    EXPECT_EQ(copy.pointCount(), source.pointCount());
    EXPECT_EQ(copy.lineCount(), 2u);
    EXPECT_NE(copy.findLine(cmp, line(5, 8, 0, 0), false), nullptr);
    EXPECT_EQ(copy.findLine(cmp, line(10, 0, 5, 8), false), nullptr);

    // A different journal attached to the replaying tree records the replay.
    CD::Deltas other;
    Tree third;
    third.setDeltas(&other);
    third.processDeltas(cmp, &journal);
    EXPECT_GT(other.size(), 0u);
}

TEST(PMQTTree, ReplayedClearPointsClearsSegmentsToo)
{
    // A segment cannot outlive its end vertices, so clearing the points on replay drops the
    // segment as well, and what is left is the vertex (1, 2) added afterwards.
    CD::Deltas journal;
    journal.recordAddLine(line(0, 0, 4, 4));
    journal.recordClearPoints();
    journal.recordAddPoint(xy(1, 2));
    Tree t;
    t.processDeltas(sharedComparer(), &journal);
    EXPECT_EQ(t.lineCount(), 0u);
    EXPECT_EQ(t.pointCount(), 1u);
}

TEST(PMQTTree, ReplayedRemovalOfAVertexThatStillHasSegmentsLeavesItInPlace)
{
    // Replay is more lenient than a direct removePoint(), which stops the program on a vertex with
    // segments: here (0, 0) is kept because of its segment, and (9, 9), which names no vertex, is
    // passed over.
    CD::Deltas journal;
    journal.recordAddLine(line(0, 0, 4, 4));
    journal.recordRemovePoint(xy(0, 0));
    journal.recordRemovePoint(xy(9, 9));
    Tree t;
    t.processDeltas(sharedComparer(), &journal);
    EXPECT_EQ(t.pointCount(), 2u);
    EXPECT_EQ(t.lineCount(), 1u);
}

TEST(PMQTTree, ClearJournalsByTheFlagsAndNotWhenEmpty)
{
    struct Case
    {
        bool points, lines;
        std::vector<CD::EntryType> expected;
    };
    // The flags choose which kinds are recorded, and a clear is written as the matching entry: one
    // ClearAll for both, ClearPoints or ClearLines for one, nothing for none.
    const Case cases[] = {{true, true, {CD::ClearAll}},
                          {true, false, {CD::AddPoint, CD::AddPoint, CD::ClearPoints}},
                          {false, true, {CD::AddLine, CD::ClearLines}},
                          {false, false, {}}};
    for (const Case& c : cases)
    {
        Tree t;
        CD::Deltas journal;
        t.setDeltas(&journal);
        // Clearing a tree that is already empty must leave no entry.
        t.clear();
        EXPECT_TRUE(journal.empty());
        t.setPointDeltas(c.points);
        t.setLineDeltas(c.lines);
        t.tryInsertLine(sharedComparer(), line(0, 0, 1, 1));
        // The insertion's own entries are dropped for the row with both flags, so its expected
        // list holds the clear alone; the other rows list what the insertion recorded too.
        if (c.points && c.lines)
            journal.clear();
        t.clear();
        EXPECT_EQ(typesOf(journal), c.expected) << c.points << c.lines;
        EXPECT_EQ(t.root(), WhiteNode::instance());
        EXPECT_EQ(t.pointCount(), 0u);
    }
}

TEST(PMQTTree, FootprintSquareIsInheritedByTheNextVertex)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertPoint(cmp, xy(1, 1));
    // Replaces the content with an empty root square of width 64 centred on (100, 100), hence the
    // corner 100 - 32 = 68. The vertex at (1, 1) is gone, and the next vertex takes over this
    // square instead of making one of width 4 round itself.
    t.setFootprint(xy(100, 100), 64);
    EXPECT_EQ(t.pointCount(), 0u);
    ASSERT_EQ(t.root()->nodeType(), GreyNodeType);
    t.tryInsertPoint(cmp, xy(90, 110));
    ASSERT_EQ(t.root()->nodeType(), BlackNodeType);
    EXPECT_EQ(rootSquare(t)->southWest(), xy(68, 68));
    EXPECT_EQ(rootSquare(t)->width(), 64.0);
}

TEST(PMQTTree, OrphansAreRemovedAndCounted)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertLine(cmp, line(0, 0, 10, 10));
    t.tryInsertPoint(cmp, xy(5, 1));
    t.tryInsertPoint(cmp, xy(1, 5));
    // The first orphan lies under the segment's path: it becomes a leaf crossed by the segment.
    t.tryInsertPoint(cmp, xy(5, 5 + 1e-3));
    // The three loose vertices go; the segment's own ends carry a line and so are no orphans.
    EXPECT_EQ(t.removeOrphans(), 3);
    EXPECT_EQ(t.pointCount(), 2u);
    EXPECT_EQ(t.lineCount(), 1u);
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
    // Removing a leaf that the segment crosses must not lose the segment for the area round it, so
    // a lookup close by still has to find it.
    EXPECT_NE(t.nearestLineTo(xy(5, 4)), nullptr);
}

TEST(PMQTTreeDeathTest, RemovingAVertexWithSegmentsStops)
{
    Tree t;
    LineInfo* ln = t.tryInsertLine(sharedComparer(), line(0, 0, 1, 1));
    // The pattern is a regular expression matched against the dying process's error output, so the
    // parentheses of the failed condition are escaped. The statement runs in a child process.
    EXPECT_DEATH(t.removePoint(ln->m_node1), "point->isOrphan\\(\\)");
}

// Non-finite input would make the square grow for ever.
// Drawings made from a tree are kept while its edit serial holds: every change of its points or
// lines moves it, lookups and a refused or repeated insertion do not, and no two trees share one.
TEST(PMQTTree, EditSerialMovesWithEveryChangeAndNeverRepeats)
{
    const doubleComparer& cmp = sharedComparer();
    auto t = std::make_unique<Tree>();
    std::vector<uint64_t> seen{t->editSerial()};
    // Compares with the last serial seen and then stores the new one, so seen also builds up the
    // history that the fresh tree is checked against at the end.
    const auto moved = [&](const char* what)
    {
        EXPECT_NE(t->editSerial(), seen.back()) << what;
        seen.push_back(t->editSerial());
    };
    LineInfo* a = t->tryInsertLine(cmp, line(xy(0, 0), xy(10, 0)));
    moved("line added");
    t->tryInsertLine(cmp, line(xy(0, 0), xy(10, 0)));
    t->tryInsertPoint(cmp, xy(std::numeric_limits<double>::quiet_NaN(), 0));
    t->nearestLineTo(xy(5, 5));
    t->containsPoint(xy(5, 5), CompGeom::Primitives::ESide::Right);
    EXPECT_EQ(t->editSerial(), seen.back()) << "nothing changed";
    t->tryInsertPoint(cmp, xy(20, 20));
    moved("point added");
    t->removeLine(a, false);
    moved("line removed");
    // Three orphans: (20, 20) and both ends of the removed line, which removeLine() left in place
    // because its second argument was false.
    EXPECT_EQ(t->removeOrphans(), 3);
    moved("orphans removed");
    t->tryInsertLine(cmp, line(xy(1, 1), xy(2, 2)));
    seen.push_back(t->editSerial());
    t->clear();
    moved("cleared");

    // A tree made in the place of a dropped one starts with a serial of its own.
    t.reset();
    t = std::make_unique<Tree>();
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_NE(t->editSerial(), seen[i]);
    EXPECT_NE(t->editSerial(), seen.back());
}

// A reader that saw one edit serial learns where lines came or went since, as long as the kept
// boxes reach back that far and no clear came between.
TEST(PMQTTree, LineEditsSinceASerialGiveTheirBox)
{
    using CompGeom::Primitives::SBoundingBox;
    const doubleComparer& cmp = sharedComparer();
    Tree t;
    SBoundingBox box(0, 0, 0, 0);
    const uint64_t before = t.editSerial();
    t.tryInsertLine(cmp, line(xy(0, 0), xy(10, 0)));
    EXPECT_FALSE(t.linesEditedSince(before, box)) << "not kept until asked for";

    // Keeps the boxes of the last 3 line edits. The history starts here, so a serial taken earlier
    // gets false even though the tree is otherwise unchanged.
    t.keepLineEdits(3);
    const uint64_t asked = t.editSerial();
    EXPECT_FALSE(t.linesEditedSince(before, box)) << "from before it was asked for";
    ASSERT_TRUE(t.linesEditedSince(asked, box));
    EXPECT_EQ(box, SBoundingBox(0, 0, 0, 0)) << "nothing since";

    LineInfo* b = t.tryInsertLine(cmp, line(xy(20, 5), xy(30, 8)));
    const uint64_t seen = t.editSerial();
    t.tryInsertPoint(cmp, xy(100, 100));
    // The vertex moved the serial but left no box: the answer is still true, with the zero box
    // standing for no line edits.
    ASSERT_TRUE(t.linesEditedSince(seen, box));
    EXPECT_EQ(box, SBoundingBox(0, 0, 0, 0)) << "a point is no line";
    t.removeLine(b, true);
    t.tryInsertLine(cmp, line(xy(-4, 40), xy(-2, 41)));
    ASSERT_TRUE(t.linesEditedSince(seen, box));
    // Union of the removed line (20, 5) - (30, 8) and the added (-4, 40) - (-2, 41): minimum -4
    // and 5, maximum 30 and 41. A removal counts as much as an addition.
    EXPECT_EQ(box, SBoundingBox(-4, 5, 30, 41)) << "one removed, one added";
    ASSERT_TRUE(t.linesEditedSince(asked, box));
    EXPECT_EQ(box, SBoundingBox(-4, 5, 30, 41));

    t.tryInsertLine(cmp, line(xy(50, 50), xy(51, 51)));
    // The fourth edit pushes out the oldest, the adding of b. Seen was taken after that one, so
    // the three boxes left still cover everything since.
    EXPECT_FALSE(t.linesEditedSince(asked, box)) << "four edits, three kept";
    EXPECT_TRUE(t.linesEditedSince(seen, box));
    const uint64_t last = t.editSerial();
    t.clear();
    EXPECT_FALSE(t.linesEditedSince(last, box)) << "cleared since";
    // A clear cuts off earlier serials, but a reader holding the current one has missed nothing
    // and gets true.
    EXPECT_TRUE(t.linesEditedSince(t.editSerial(), box));
}

TEST(PMQTTree, NonFiniteCoordinatesAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last value is finite and is refused all the same: the limit is on magnitude too, as a
    // square doubling from 4 would need about a thousand steps to reach 1e308.
    for (const xy& p : {xy(nan, 0), xy(0, nan), xy(inf, 0), xy(0, -inf), xy(1e308, 0)})
    {
        Tree t;
        t.tryInsertPoint(sharedComparer(), xy(0, 0));
        const auto r = t.tryInsertPoint(sharedComparer(), p, nullptr);
        EXPECT_EQ(r.first, nullptr);
        EXPECT_FALSE(r.second);
        EXPECT_EQ(t.pointCount(), 1u);
        // One bad end is enough to refuse the segment, even though (1, 1) on its own would be
        // accepted.
        EXPECT_EQ(t.tryInsertLine(sharedComparer(), line(xy(1, 1), p)), nullptr);
        std::ostringstream os;
        EXPECT_TRUE(t.validate(os)) << os.str();
    }
}

// An exact comparer keeps apart two vertices the 1e-6 split tolerance cannot separate.
TEST(PMQTTree, VerticesTooCloseToSplitApartAreRefusedNotSplitForEver)
{
    const epsilonDoubleComparer exact(0.0);
    Tree t;
    ASSERT_NE(t.tryInsertPoint(exact, xy(100, 100)), nullptr);
    // 4e-7 on both axes is below the 1e-6 tolerance, so no split line can part the two. The answer
    // is null, not the neighbour, because to the exact comparer they are different points.
    const auto r = t.tryInsertPoint(exact, xy(100 + 4e-7, 100 + 4e-7), nullptr);
    EXPECT_EQ(r.first, nullptr);
    EXPECT_EQ(t.pointCount(), 1u);
    // A few micrometres apart is still separable.
    EXPECT_NE(t.tryInsertPoint(exact, xy(100 + 1e-5, 100)), nullptr);
    EXPECT_EQ(t.pointCount(), 2u);
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
}

TEST(PMQTTree, QueriesOnAnEmptyTreeAnswerNothing)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    // Deliberately not null, and not to be dereferenced: the checks below then prove that a failed
    // search itself sets its output to null.
    LineInfo* foundLine = reinterpret_cast<LineInfo*>(&t);
    BlackNode* foundPoint = reinterpret_cast<BlackNode*>(&t);
    EXPECT_FALSE(t.findLine(cmp, line(0, 0, 1, 1), foundLine, false, false, false));
    EXPECT_EQ(foundLine, nullptr);
    EXPECT_FALSE(t.findPoint(cmp, line(0, 0, 1, 1), foundPoint, false, false, false));
    EXPECT_EQ(foundPoint, nullptr);
    EXPECT_EQ(t.findPoint(cmp, xy(0, 0)), nullptr);
    EXPECT_EQ(t.nearestLineTo(xy(0, 0)), nullptr);
    EXPECT_EQ(t.nearestPointTo(xy(0, 0)), nullptr);
    EXPECT_EQ(t.firstLineLeftOf(xy(0, 0), nullptr), nullptr);
    EXPECT_FALSE(t.containsPoint(xy(0, 0), CompGeom::Primitives::Right));
    EXPECT_EQ(t.sideOfNearestLine(xy(0, 0)), CompGeom::Primitives::Same);
    EXPECT_TRUE(t.firstPoint() == t.pointsEnd());
    EXPECT_TRUE(t.linesBegin() == t.linesEnd());
}

TEST(PMQTTree, ContainsPointOfACounterClockwiseSquare)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    const xy c[4] = {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)};
    // The modulo closes the ring with (0, 10) to (0, 0). Run this way round, the edges make a
    // query with Right answer true for the inside.
    for (int i = 0; i < 4; ++i)
        t.tryInsertLine(cmp, line(c[i], c[(i + 1) % 4]));
    using CompGeom::Primitives::Right;
    EXPECT_TRUE(t.containsPoint(xy(5, 5), Right));
    EXPECT_TRUE(t.containsPoint(xy(9.9, 0.1), Right));
    EXPECT_FALSE(t.containsPoint(xy(15, 5), Right));
    EXPECT_FALSE(t.containsPoint(xy(-1, 5), Right));
    EXPECT_FALSE(t.containsPoint(xy(5, 11), Right));
    // The ray passes through a vertex: the vertex's own choice of line decides.
    EXPECT_TRUE(t.containsPoint(xy(5, 10 - 1e-9), Right));
    EXPECT_FALSE(t.containsPoint(xy(15, 10), Right));
}

TEST(PMQTTree, NearestLineRemembersItsAnswerAndKeepsItBelowTheCutoff)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    LineInfo* a = t.tryInsertLine(cmp, line(0, 0, 10, 0));
    t.tryInsertLine(cmp, line(0, 50, 10, 50));
    EXPECT_EQ(t.nearestLineTo(xy(5, 2)), a);
    EXPECT_EQ(t.previousNearestLine(), a);
    // Both segments are 25 away, beyond the cut-off, so nothing is found. A failed search leaves
    // the remembered line as it was.
    EXPECT_EQ(t.nearestLineTo(xy(5, 25), 1.0), nullptr);
    EXPECT_EQ(t.previousNearestLine(), a);
    // A segment exactly at the cut-off is found.
    EXPECT_EQ(t.nearestLineTo(xy(5, 3), 9.0), a);
    // From outside the root square the search runs from the root.
    EXPECT_EQ(t.nearestLineTo(xy(5, -1000)), a);
    t.removeLine(a, true);
    // The remembered line must be forgotten when it is removed, or the tree would keep a pointer
    // to a line it no longer holds.
    EXPECT_EQ(t.previousNearestLine(), nullptr);
}

TEST(PMQTTree, ALineShorterThanTheQuerysToleranceIsNearestAtItsNearerEnd)
{
    // A tree kept to 0.1 m asked with a coarser comparer, as a cleaning retry snaps with: a line
    // of 0.15 m is one point to the query, not a broken tree.
    Tree t;
    const epsilonDoubleComparer fine(0.1);
    const epsilonDoubleComparer coarse(0.2);
    t.tryInsertLine(fine, line(0, 0, 10, 0));
    LineInfo* shortLine = t.tryInsertLine(fine, line(10, 0, 10, 0.15));
    ASSERT_NE(shortLine, nullptr);
    // The cut-off is 0.2 squared. From the query to (10, 0.15) it is 0.05² + 0.15² = 0.025, within
    // it; to (10, 0) it is 0.05² + 0.3² = 0.0925, beyond it. So the short line's nearer end is
    // what gets found.
    const LineInfo* found = t.nearestLineTo(coarse, xy(10.05, 0.3), 0.04);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->m_line.stP1 == xy(10, 0) || found->m_line.stP2 == xy(10, 0) ||
                found->m_line.stP1 == xy(10, 0.15) || found->m_line.stP2 == xy(10, 0.15));
}

TEST(PMQTTree, PointInsideTriangleSkipsCornersWhenAsked)
{
    Tree t;
    const doubleComparer& cmp = sharedComparer();
    t.tryInsertPoint(cmp, xy(0, 0));
    t.tryInsertPoint(cmp, xy(3, 1));
    // (0, 0) is a corner of this triangle and is passed over, which leaves (3, 1), inside as 3 + 1
    // < 10.
    EXPECT_EQ(t.pointInsideTriangle(xy(0, 0), xy(10, 0), xy(0, 10), true)->point(), xy(3, 1));
    t.tryInsertPoint(cmp, xy(20, 20));
    EXPECT_EQ(t.pointInsideTriangle(xy(-1, -1), xy(1, -1), xy(0, 1), false)->point(), xy(0, 0));
    // The vertex at the corner is skipped and (3, 1) lies outside, as 3 + 1 > 2, so there is no
    // answer.
    EXPECT_EQ(t.pointInsideTriangle(xy(0, 0), xy(2, 0), xy(0, 2), true), nullptr);
}

TEST(PMQTTree, DumpWritesTheTreeShape)
{
    Tree t;
    t.tryInsertPoint(sharedComparer(), xy(1, 2));
    std::ostringstream os;
    t.dump(os, ">", 1, nullptr, nullptr, nullptr);
    const std::string text = os.str();
    // rfind() from position 0 can match at the very start alone, which makes this a test for the
    // prefix.
    EXPECT_EQ(text.rfind(">Tree: ", 0), 0u) << text;
    EXPECT_NE(text.find("> +-Region: [1.0, 2.0, 1.0, 2.0]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("> +-Point Count: 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" +-BlackNode: "), std::string::npos) << text;
    EXPECT_NE(text.find(" for [{-1.0, 0.0}, {3.0, 4.0}, 4.0]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    +-Point: {1.0, 2.0}\n"), std::string::npos) << text;
    // No journal was attached, so the dump must not mention one.
    EXPECT_EQ(text.find("Deltas"), std::string::npos);
}

// A tree that counts its own destruction, to see when a forest lets go of it.
struct CountedTree : Tree
{
    explicit CountedTree(int* destroyed) : m_destroyed(destroyed) {}
    // Overrides a virtual destructor, so the count also moves when the tree is deleted through a
    // pointer to Tree, as a forest does. The counter has to outlive the trees.
    ~CountedTree() override { ++*m_destroyed; }
    int* m_destroyed;
};

TEST(PMQTForest, KeepsOrderAcrossMovesAndOwnsItsTrees)
{
    int destroyed = 0;
    auto make = [&destroyed] { return std::make_unique<CountedTree>(&destroyed); };
    std::unique_ptr<Tree> taken;
    {
        Forest a, b;
        auto t1 = make(), t2 = make(), t3 = make(), t4 = make();
        // Raw pointers are taken before the moves, because the unique_ptrs are null once the
        // forests own the trees.
        Tree *p1 = t1.get(), *p2 = t2.get(), *p3 = t3.get(), *p4 = t4.get();
        a.push_back(std::move(t2));
        a.push_front(std::move(t1));
        b.push_back(std::move(t3));
        EXPECT_EQ(*b.insert(b.begin(), std::move(t4)), p4);
        // Appends a's trees in their order behind b's: p4, p3 followed by p1, p2. Moving the
        // emptied forest to itself must then change nothing.
        a.moveTo(&b);
        a.moveTo(&a);
        EXPECT_TRUE(a.empty());
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(std::vector<Tree*>(b.begin(), b.end()), (std::vector<Tree*>{p4, p3, p1, p2}));
        EXPECT_EQ(b.find(p1), std::next(b.begin(), 2));
        EXPECT_EQ(b.find(nullptr), b.end());

        taken = b.pop_front();
        EXPECT_EQ(taken.get(), p4);
        EXPECT_EQ(b.front(), p3);
        EXPECT_EQ(*b.erase(b.find(p3)), p1);
        EXPECT_EQ(destroyed, 1) << "erase destroys the tree";
        // Erasing the end is allowed and does nothing.
        EXPECT_EQ(b.erase(b.end()), b.end());
        std::ostringstream os;
        EXPECT_TRUE(b.validate(os)) << os.str();
        a.push_back(make());
        a.clear();
        EXPECT_EQ(destroyed, 2) << "clear destroys the trees";
        EXPECT_EQ(a.pop_front(), nullptr);
    }
    // Two were destroyed earlier, by erase and clear; b still held p1 and p2, which makes four.
    // The popped p4 survives in taken, declared outside this block.
    EXPECT_EQ(destroyed, 4) << "the forest's end destroys what it holds";
    taken.reset();
    EXPECT_EQ(destroyed, 5) << "a tree popped off is the caller's";
}

TEST(PMQTForestDeathTest, RefusesANullTree)
{
    Forest f;
    // The expected text shows NULL as GCC and Clang expand it, to __null, because the assertion
    // prints its condition after macro expansion.
    EXPECT_DEATH(f.push_back(nullptr), "tree != __null");
}

} // namespace

}  // namespace PMQTTreeTestFile
