#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace CompGeom::PMQT;

namespace
{

bool bSameLine(const line& a, const line& b)
{
    return a.stP1.x == b.stP1.x && a.stP1.y == b.stP1.y && a.stP2.x == b.stP2.x && a.stP2.y == b.stP2.y;
}

std::vector<line> iteratorLines(const Tree& t)
{
    std::vector<line> out;
    for (LineIterator it = t.linesBegin(); it != t.linesEnd(); ++it)
        out.push_back(*it);
    return out;
}

void expectSameLines(const std::vector<line>& a, const std::vector<line>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(bSameLine(a[i], b[i])) << "line " << i;
}

// Short scattered segments, some sharing end points, then a share of them taken out again, so
// that the tree holds grey, dark and black nodes of every depth.
void fillScattered(Tree& t, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(0.0, 400.0);
    std::uniform_real_distribution<double> step(-8.0, 8.0);
    std::vector<line> added;
    xy last(500000.0, 5000000.0);
    for (int i = 0; i < n; ++i)
    {
        const xy a = i % 3 == 0 ? last : xy(500000.0 + pos(rng), 5000000.0 + pos(rng));
        const xy b(a.x + step(rng), a.y + step(rng));
        if (t.tryInsertLine(sharedComparer(), line(a, b)) != nullptr)
            added.emplace_back(a, b);
        last = b;
    }
    for (std::size_t i = 0; i < added.size(); i += 4)
        if (LineInfo* ln = t.findLine(sharedComparer(), added[i], false))
            t.removeLine(ln, true);
}

TEST(PMQTLineCopy, GivesTheLinesInTheIteratorsOrder)
{
    Tree empty;
    std::vector<line> out;
    empty.copyLines(out);
    EXPECT_TRUE(out.empty());

    // A lone vertex at the root starts no line.
    Tree lone;
    ASSERT_NE(lone.tryInsertPoint(sharedComparer(), xy(3, 4)), nullptr);
    lone.copyLines(out);
    EXPECT_TRUE(out.empty());

    Tree one;
    one.tryInsertLine(sharedComparer(), line(0, 0, 5, 1));
    one.copyLines(out);
    expectSameLines(out, iteratorLines(one));

    for (const int n : {40, 3000})
    {
        Tree t;
        fillScattered(t, n, 5u + static_cast<unsigned>(n));
        std::vector<line> copied;
        t.copyLines(copied);
        EXPECT_EQ(copied.size(), t.lineCount());
        expectSameLines(copied, iteratorLines(t));
    }

    // Appends to what the vector holds.
    std::vector<line> appended = {line(1, 1, 2, 2)};
    one.copyLines(appended);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_TRUE(bSameLine(appended[0], line(1, 1, 2, 2)));
}

// The sets keep their first elements inside themselves and move to a block as they grow: every
// size either side of that step must keep the creation order through copies, moves and edits.
TEST(PMQTCountedSet, KeepsItsOrderInsideAndInABlock)
{
    Tree t;
    std::vector<LineInfo*> lines;
    for (int i = 0; i < 24; ++i)
        lines.push_back(t.tryInsertLine(sharedComparer(), line(0, 10.0 * i, 5, 10.0 * i + 1)));
    const auto contents = [](const LineInfoSet& s) { return std::vector<LineInfo*>(s.begin(), s.end()); };
    const auto firstOf = [&lines](std::size_t n) { return std::vector<LineInfo*>(lines.begin(), lines.begin() + n); };

    for (const std::size_t n : {0u, 1u, 2u, 3u, 5u, 17u, 24u})
    {
        SCOPED_TRACE(n);
        std::vector<LineInfo*> shuffled = firstOf(n);
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(static_cast<unsigned>(n)));
        LineInfoSet s;
        for (LineInfo* ln : shuffled)
            EXPECT_TRUE(s.insert(ln).second);
        for (LineInfo* ln : shuffled)
            EXPECT_FALSE(s.insert(ln).second);
        ASSERT_EQ(contents(s), firstOf(n));

        LineInfoSet copy(s);
        LineInfoSet moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(contents(moved), firstOf(n));

        // Assignment over a set holding more, and over one holding less.
        LineInfoSet big;
        for (LineInfo* ln : lines)
            big.insert(ln);
        big = s;
        EXPECT_EQ(contents(big), firstOf(n));
        LineInfoSet small;
        small.insert(lines[23]);
        small = std::move(moved);
        EXPECT_EQ(contents(small), firstOf(n));

        // Union with the rest, then the difference back.
        LineInfoSet rest;
        for (std::size_t i = n; i < lines.size(); ++i)
            rest.insert(lines[i]);
        LineInfoSet all(s);
        all.insert(rest);
        EXPECT_EQ(contents(all), lines);
        all.erase(rest);
        EXPECT_EQ(contents(all), firstOf(n));

        // Erasing one at a time from the front, the back and by pointer.
        if (n >= 3)
        {
            EXPECT_EQ(all.erase(lines[1]), 1u);
            EXPECT_EQ(all.erase(lines[1]), 0u);
            all.erase(all.begin());
            EXPECT_EQ(all.first(), lines[2]);
            EXPECT_TRUE(all.contains(lines[n - 1]));
            EXPECT_FALSE(all.contains(lines[0]));
            EXPECT_EQ(all.size(), n - 2);
            EXPECT_EQ(*all.rbegin(), lines[n - 1]);
        }
        all.clear();
        EXPECT_TRUE(all.empty());
        all.insert(lines[0]);
        EXPECT_EQ(all.first(), lines[0]);
    }
}

} // namespace
