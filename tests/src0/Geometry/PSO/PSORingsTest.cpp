/*
 * Checks that RingsInfo keeps its table from ring id to first line in step with the ids stored on
 * the lines of a Tree. Small squares go into the tree as closed, directed rings, unnumbered or
 * with a given id; the tests then add, rebuild or update rings and read back both the table and
 * the lines. RingsInfo is handed a pointer to the tree, so the tree is declared first and outlives
 * it. The last test covers the puncture handles, which decide when two points count as near.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"
#include "Geometry/Plot/Plotter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace PSORingsTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

const doubleComparer& cmp()
{
    return defaultDoubleComparer();
}

// Adds a closed ring of unnumbered lines; returns its first line.
LineInfo* addRing(Tree& t, const std::vector<xy>& pts, RingId id = 0)
{
    // The factory puts the id on the lines it makes; 0 stands for a line that belongs to no ring.
    const LineInfoWithDataFactory<unsigned int> f(id);
    LineInfo* first = nullptr;
    for (std::size_t i = 0; i < pts.size(); ++i)
    {
        // The modulo closes the ring: with four points the last line runs from pts[3] back to
        // pts[0].
        LineInfo* ln = t.tryInsertLine(cmp(), line(pts[i], pts[(i + 1) % pts.size()]), &f).first;
        if (first == nullptr)
            first = ln;
    }
    return first;
}

// Corners run counter-clockwise from the lower left, so the right edge points up and the left edge
// down.
std::vector<xy> square(double x, double y, double w)
{
    return {xy(x, y), xy(x + w, y), xy(x + w, y + w), xy(x, y + w)};
}

TEST(PSORings, AddRingIgnoresZeroAndKnownIds)
{
    Tree t;
    LineInfo* a = addRing(t, square(0, 0, 1));
    LineInfo* b = addRing(t, square(5, 0, 1));
    RingsInfo r(&t);
    EXPECT_EQ(r.addRing(0, a), r.end());
    EXPECT_EQ(r.maxId(), 0u);
    EXPECT_NE(r.addRing(4, a), r.end());
    // A known id keeps its first entry: b is turned away and first(4) still gives a.
    EXPECT_EQ(r.addRing(4, b), r.end());
    EXPECT_EQ(r.first(4), a);
    EXPECT_EQ(r.maxId(), 4u);
    EXPECT_FALSE(r.setFirst(9, b));
    EXPECT_FALSE(r.removeRing(9));
    EXPECT_EQ(r.first(9), nullptr);
    EXPECT_TRUE(r.removeRing(4));
    EXPECT_FALSE(r.hasRing(4));
    // Removal does not lower the highest id, so numbering that continues from it cannot hand out 4
    // again.
    EXPECT_EQ(r.maxId(), 4u);
}

TEST(PSORings, RebuildNumbersRingsAfterTheHighestOrFromOne)
{
    Tree t;
    addRing(t, square(0, 0, 1));
    addRing(t, square(5, 0, 1));
    addRing(t, square(0, 5, 1));
    RingsInfo r(&t);
    LineInfo* any = t.linesBegin().lineInfo();
    // Entered just to raise the highest id to 7; clear(false) keeps that mark, so the three
    // squares become 8, 9 and 10.
    r.addRing(7, any);
    r.clear(false);
    r.rebuild();
    ASSERT_EQ(r.size(), 3u);
    std::vector<RingId> ids;
    for (const auto& e : r)
        ids.push_back(e.first);
    EXPECT_EQ(ids, (std::vector<RingId>{8, 9, 10}));
    // The numbering follows the tree's line order: the first line met is in ring 8.
    EXPECT_EQ(ringIdOf(t.linesBegin().lineInfo()), 8u);

    // Clearing with true also resets the highest id, so numbering starts at 1 again.
    r.clear(true);
    r.rebuild();
    ids.clear();
    for (const auto& e : r)
        ids.push_back(e.first);
    EXPECT_EQ(ids, (std::vector<RingId>{1, 2, 3}));

    std::ostringstream os;
    Debug d(false, &os, -1);
    EXPECT_TRUE(d.validateRings(&r, cmp(), false, true, "rings", 0, nullptr)) << os.str();
}

TEST(PSORings, UpdateRingsJoinsTwoRingsUnderOneNewId)
{
    Tree t;
    addRing(t, square(0, 0, 1));
    addRing(t, square(2, 0, 1));
    RingsInfo r(&t);
    r.rebuild();
    ASSERT_EQ(r.size(), 2u);
    // Bridge the gap: both facing edges go and two new, unnumbered lines join the rings.
    t.removeLine(t.findLine(cmp(), line(1, 0, 1, 1), false), false);
    // The direction matters in the lookup: this left edge was inserted from (2, 1) down to (2, 0).
    t.removeLine(t.findLine(cmp(), line(2, 1, 2, 0), false), false);
    const LineInfoWithDataFactory<unsigned int> f(0u);
    LineInfoSet changed;
    changed.insert(t.tryInsertLine(cmp(), line(1, 0, 2, 0), &f).first);
    changed.insert(t.tryInsertLine(cmp(), line(2, 1, 1, 1), &f).first);
    // Both new lines lie on the same joined ring of eight lines, so one fresh id, 3, replaces 1
    // and 2.
    r.updateRings(changed, {});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.begin()->first, 3u);
    EXPECT_FALSE(r.hasRing(1));
    EXPECT_FALSE(r.hasRing(2));
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        EXPECT_EQ(ringIdOf(it.lineInfo()), 3u);
    std::ostringstream os;
    Debug d(false, &os, -1);
    EXPECT_TRUE(d.validateRings(&r, cmp(), false, true, "joined", 0, nullptr)) << os.str();
}

TEST(PSORings, UpdateRingSkipsARingRenumberedInThisPass)
{
    Tree t;
    LineInfo* a = addRing(t, square(0, 0, 1), 1);
    RingsInfo r(&t);
    r.addRing(1, a);
    EXPECT_TRUE(r.updateRing(a, 1, 2));
    LineInfo* other = a->nextLine(true, true);
    // The first call already gave the whole ring id 2, so a request that still names the old id 1
    // must change nothing.
    EXPECT_FALSE(r.updateRing(other, 1, 3));
    EXPECT_EQ(ringIdOf(other), 2u);
    EXPECT_EQ(r.first(2), a);
    EXPECT_FALSE(r.hasRing(1));
}

TEST(PSORings, PlotLayersInOrderOfNeed)
{
    Tree t;
    addRing(t, square(0, 0, 1));
    RingsInfo r(&t);
    r.rebuild();
    // Inserted without a factory, this line has no ring id and ends up in the "No Id" layer.
    t.tryInsertLine(cmp(), line(10, 10, 11, 10));
    Plotter::Gnuplot gp("p");
    r.plot(&gp, true, true);
    std::vector<std::string> names;
    for (const auto& o : gp.objects)
        names.push_back(o->name);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.back(), "Points");
    EXPECT_NE(std::find(names.begin(), names.end(), "1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "First 1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "No Id"), names.end());
}

TEST(PSORings, RingIdMatcherAcceptsOneRing)
{
    Tree t;
    LineInfo* a = addRing(t, square(0, 0, 1), 4);
    LineInfo* plain = t.tryInsertLine(cmp(), line(5, 5, 6, 6));
    EXPECT_TRUE(RingIdMatcher(4).isMatch(a));
    EXPECT_FALSE(RingIdMatcher(5).isMatch(a));
    EXPECT_FALSE(RingIdMatcher(0).isMatch(plain));
}

TEST(PSOPuncture, HandlesDecideNearnessPerCoordinate)
{
    const ConstantPunctureHandle c(0.5);
    EXPECT_TRUE(c.isNear(xy(0, 0), xy(0.5, -0.5)));
    EXPECT_FALSE(c.isNear(xy(0, 0), xy(0.5001, 0)));

    // The tolerance grows with the squared distance from the centre: at (5, 0) it is 1 + (3 - 1) *
    // 25 / 100 = 1.5, and from squared distance 100 on it stays at 3.
    const RadialPunctureHandle r(xy(0, 0), 1.0, 100.0, 3.0);
    EXPECT_DOUBLE_EQ(r.toleranceAt(xy(5, 0)), 1.5);
    EXPECT_DOUBLE_EQ(r.toleranceAt(xy(20, 0)), 3.0);
    EXPECT_DOUBLE_EQ(r.toleranceAt(xy(0, 0)), 1.0);
    EXPECT_TRUE(r.isNear(xy(5, 0), xy(6.5, 1.5)));
    // The first point sets the tolerance. At (5, 0) it is 1.5, less than the gap of 1.6; at (6.6,
    // 0) it would be about 1.87 and the points would be near.
    EXPECT_FALSE(r.isNear(xy(5, 0), xy(6.6, 0)));

    const NoPunctureHandle n;
    EXPECT_FALSE(n.isNear(xy(1, 1), xy(1, 1)));

    std::ostringstream os;
    Debug d(false, &os, -1);
    n.print(d);
    c.print(d);
    r.print(d);
    EXPECT_EQ(os.str(), "No Puncturing\nContant Puncturing\n  Puncture: 0.500000000000000\nRadial Puncturing\n"
                        "  Center Point:     {0.000000000000000, 0.000000000000000}\n"
                        "  Center Puncture:  1.000000000000000\n  Far Distance Sqr: 100.000000000000000\n"
                        "  Far Puncture:     3.000000000000000\n");
}

} // namespace

}  // namespace PSORingsTestFile
