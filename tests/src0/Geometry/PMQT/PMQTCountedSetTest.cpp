#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace PMQTCountedSetTestFile {

using namespace CompGeom::PMQT;

namespace
{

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
        // Each insertion hands back where the element is, new or already there.
        for (LineInfo* ln : shuffled)
        {
            const auto added = s.insert(ln);
            EXPECT_TRUE(added.second);
            EXPECT_EQ(*added.first, ln);
        }
        for (LineInfo* ln : shuffled)
        {
            const auto found = s.insert(ln);
            EXPECT_FALSE(found.second);
            EXPECT_EQ(*found.first, ln);
        }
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

    // Edits of a set that never grew: its size is the slots it fills.
    LineInfoSet pair;
    pair.insert(lines[1]);
    pair.insert(lines[0]);
    ASSERT_EQ(contents(pair), firstOf(2));
    pair.erase(pair.begin());
    EXPECT_EQ(contents(pair), std::vector<LineInfo*>{lines[1]});
    pair.insert(lines[0]);
    EXPECT_EQ(pair.erase(lines[1]), 1u);
    EXPECT_EQ(contents(pair), firstOf(1));
    pair.insert(lines[2]);
    const LineInfoSet both(pair);
    pair.erase(both);
    EXPECT_TRUE(pair.empty());
    EXPECT_EQ(pair.first(), nullptr);
    pair.insert(lines[23]);
    EXPECT_EQ(pair.size(), 1u);
    EXPECT_EQ(*pair.rbegin(), lines[23]);
}

} // namespace

}  // namespace PMQTCountedSetTestFile
