// The copy of a level's lines for a key frame: read piece after piece it is the tree's line order,
// whether one thread walks the whole tree or helpers share the subtrees out.
#include "AgData/AppliedRegionsFileLines.h"

#include <gtest/gtest.h>

#include <memory>

#include <malloc.h>
#include <random>
#include <thread>
#include <vector>

namespace AppliedRegionsFileLinesTestFile {

namespace
{

using CompGeom::PMQT::Tree;

const epsilonDoubleComparer kCmp(0.001);

bool bSame(const line& a, const line& b)
{
    return a.stP1.x == b.stP1.x && a.stP1.y == b.stP1.y && a.stP2.x == b.stP2.x && a.stP2.y == b.stP2.y;
}

std::vector<line> iteratorOrder(const Tree& tree)
{
    std::vector<line> out;
    for (auto it = tree.linesBegin(); it != tree.linesEnd(); ++it)
        out.push_back(*it);
    return out;
}

std::vector<line> flat(const AppliedRegions::LinePieces& pieces)
{
    std::vector<line> out;
    for (const auto& piece : pieces)
        out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

// Cells of a grid, some left empty, each with a triangle ring and a star of lines from one vertex,
// so that the tree is deep and uneven and some vertices start several lines.
void vFill(Tree& tree, unsigned seed, int side)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(0.5, 3.5);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            if (rng() % 5 == 0)
                continue;
            const xy o(500000.0 + 10.0 * i, 5500000.0 + 10.0 * j);
            const xy a = o + xy(jitter(rng), 0.2), b = o + xy(4.0, jitter(rng)), c = o + xy(0.3, 4.0);
            ASSERT_NE(tree.tryInsertLine(kCmp, line(a, b)), nullptr);
            ASSERT_NE(tree.tryInsertLine(kCmp, line(b, c)), nullptr);
            ASSERT_NE(tree.tryInsertLine(kCmp, line(c, a)), nullptr);
            const xy centre = o + xy(7.0, 7.0);
            for (const xy& d : {xy(2.0, 0.0), xy(0.0, 2.0), xy(-2.0, 0.5), xy(1.0, -2.0)})
                ASSERT_NE(tree.tryInsertLine(kCmp, line(centre, centre + d)), nullptr);
        }
}

} // namespace

TEST(AppliedRegionsFileLines, PiecesReadInTurnGiveTheTreeLineOrder)
{
    Tree tree;
    vFill(tree, 7U, 45);
    const std::vector<line> expected = iteratorOrder(tree);
    ASSERT_EQ(expected.size(), tree.lineCount());
    ASSERT_GT(expected.size(), 8000U);
    struct SCase
    {
        unsigned helpers;
        std::size_t pieces;
    };
    for (const SCase c : {SCase{0, 1}, SCase{0, 64}, SCase{1, 2}, SCase{3, 7}, SCase{3, 64}, SCase{2, 5000}})
    {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.pieces << " pieces");
        const AppliedRegions::LinePieces pieces = AppliedRegions::copyTreeLines(tree, c.helpers, c.pieces);
        if (c.helpers > 0)
        {
            EXPECT_GE(pieces.size(), std::min<std::size_t>(c.pieces, 64));
        }
        const std::vector<line> got = flat(pieces);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(bSame(got[i], expected[i])) << "line " << i;
    }
}

TEST(AppliedRegionsFileLines, AnEmptyOrTinyTreeCopiesWhatItHas)
{
    Tree tree;
    EXPECT_TRUE(flat(AppliedRegions::copyTreeLines(tree, 3, 16)).empty());
    const line only(xy(10.0, 20.0), xy(11.0, 21.0));
    ASSERT_NE(tree.tryInsertLine(kCmp, only), nullptr);
    const std::vector<line> got = flat(AppliedRegions::copyTreeLines(tree, 3, 16));
    ASSERT_EQ(got.size(), 1U);
    EXPECT_TRUE(bSame(got[0], only));
    EXPECT_EQ(AppliedRegions::copyHelpersFor(100), 0U);
}

// The copy is freed on the rewrite's thread, not on those that made it: from malloc it stayed
// resident in their arenas. Its pieces are mapped on their own, so malloc holds none of them.
TEST(AppliedRegionsFileLines, TheCopyIsHeldOutsideMalloc)
{
#ifdef SV_BLOCKPOOL_BYPASS
    GTEST_SKIP() << "sanitizer builds take every block from the heap";
#else
    Tree tree;
    vFill(tree, 11U, 45);
    const std::size_t lineBytes = tree.lineCount() * sizeof(line);
    ASSERT_GT(lineBytes, std::size_t(250000));
    for (const unsigned helpers : {0U, 3U})
    {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        const std::size_t before = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
        auto pieces = std::make_unique<AppliedRegions::LinePieces>(AppliedRegions::copyTreeLines(tree, helpers, 64));
        const std::size_t held = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
        EXPECT_EQ(flat(*pieces).size(), tree.lineCount());
        EXPECT_LT(held, before + lineBytes / 8);
        std::thread([&pieces] { pieces.reset(); }).join();
    }
#endif
}
}  // namespace AppliedRegionsFileLinesTestFile
