#include "Guidance/SectionRunTracker.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Six sections of 2 m along the x axis.
std::vector<line> boom(int n = 6, double width = 2.0, double y = 0.0)
{
    std::vector<line> lines;
    for (int i = 0; i < n; ++i)
        lines.emplace_back(i * width, y, (i + 1) * width, y);
    return lines;
}

SwathManager::SectionsStatus status(std::uint32_t w)
{
    return SwathManager::SectionsStatus(w);
}

std::vector<std::pair<unsigned, unsigned>> runs(const SectionRunTracker& t, unsigned n)
{
    std::vector<std::pair<unsigned, unsigned>> out;
    for (unsigned i = 0; i < n; i = t.uiRunEnd(i, false) + 1)
        out.emplace_back(t.uiRunStart(i, false), t.uiRunEnd(i, false));
    return out;
}

const CPosition reference(CDefine::UTM, xyz(0, 0, 321.0), timeval{1718204400, 0}, 14, CDefine::NORTH);
} // namespace

TEST(SectionRunTracker, RunsInBothModes)
{
    using Runs = std::vector<std::pair<unsigned, unsigned>>;
    struct Case
    {
        bool separate;
        std::uint32_t on;
        Runs expected;
    };
    const Case cases[] = {
        {false, 0b010100, Runs{{0, 1}, {2, 4}, {5, 5}}},
        {true, 0b010100, Runs{{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        // No section on: the sections before the (empty) block and after it.
        {false, 0, Runs{{0, 0}, {1, 5}}},
        {true, 0, Runs{{0, 5}}},
        {false, 0b111111, Runs{{0, 5}}},
        {false, 0b000001, Runs{{0, 0}, {1, 5}}},
    };
    for (const Case& c : cases)
    {
        SectionRunTracker t(c.separate);
        t.vUpdate(boom(), status(c.on));
        EXPECT_EQ(runs(t, 6), c.expected) << "separate " << c.separate << " status " << c.on;
    }

    SectionRunTracker block(false);
    block.vUpdate(boom(), status(0b010100));
    EXPECT_EQ(block.lnRunLine(2), line(4, 0, 10, 0)); // section 2's start to section 4's end
    EXPECT_EQ(block.lnRunLine(3), line());
    EXPECT_DOUBLE_EQ(block.dRunLineLength(2), 6.0);
    EXPECT_EQ(block.uiRunStart(3, false), 2U); // inside the on block

    // The stored run lines agree with the runs the queries give.
    SectionRunTracker off(false);
    off.vUpdate(boom(), status(0));
    EXPECT_EQ(off.lnRunLine(0), line(0, 0, 2, 0));
    EXPECT_EQ(off.lnRunLine(1), line(2, 0, 12, 0));
    EXPECT_EQ(off.lnRunLine(2), line());
    off.vUpdate(boom(1), status(0));
    EXPECT_EQ(runs(off, 1), (Runs{{0, 0}}));
    EXPECT_EQ(off.lnRunLine(0), line(0, 0, 2, 0));
}

TEST(SectionRunTracker, ChangesOfStateRunsAndGeometry)
{
    SectionRunTracker t(true);
    t.vUpdate(boom(), status(0b000100));
    EXPECT_TRUE(t.bGeometryChanged());
    t.vUpdate(boom(), status(0b000100));
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_FALSE(t.bHasSectionChanged(i)) << i;

    // Section 3 switches on: it and its old run's neighbours change; section 0's run stays.
    t.vUpdate(boom(), status(0b001100));
    EXPECT_TRUE(t.bHasSectionChanged(3));
    EXPECT_TRUE(t.bHasSectionChanged(2)); // its run grew
    EXPECT_TRUE(t.bHasSectionChanged(4)); // its run start moved
    EXPECT_FALSE(t.bHasSectionChanged(0));
    EXPECT_FALSE(t.bGeometryChanged());

    // A section 0.1 m shorter changes its squared length by 0.39 m^2: every section changes.
    std::vector<line> lines = boom();
    lines[5].stP2.x -= 0.1;
    t.vUpdate(lines, status(0b001100));
    EXPECT_TRUE(t.bGeometryChanged());
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_TRUE(t.bHasSectionChanged(i));
    // A change below 0.001 m^2 is no change.
    lines[5].stP2.x += 0.00001;
    t.vUpdate(lines, status(0b001100));
    EXPECT_FALSE(t.bGeometryChanged());
}

TEST(SectionRunTracker, MidpointsAsPositions)
{
    SectionRunTracker t(false);
    t.vUpdate(boom(), status(0b011100));            // block 2..4
    t.vUpdate(boom(6, 2.0, 5.0), status(0b000110)); // moved 5 m north, block 1..2

    const CPosition a = t.posRunLineMidpoint(1, reference);
    EXPECT_DOUBLE_EQ(a.dGetEasting(), 4.0);
    EXPECT_DOUBLE_EQ(a.dGetNorthing(), 5.0);
    EXPECT_FLOAT_EQ(a.fGetAltitude(), 321.0F);
    EXPECT_EQ(a.stGetTime().tv_sec, reference.stGetTime().tv_sec);

    // The previous block 2..4 on the new lines.
    const CPosition b = t.posPreviousRunMidpoint(2, reference);
    EXPECT_DOUBLE_EQ(b.dGetEasting(), 7.0);
    EXPECT_DOUBLE_EQ(b.dGetNorthing(), 5.0);
    EXPECT_DOUBLE_EQ(t.posPreviousRunMidpoint(3, reference).dGetEasting(), 0.0);
    EXPECT_DOUBLE_EQ(t.posPreviousRunMidpoint(9, reference).dGetEasting(), 0.0);

    // The current block 1..2 on the previous lines.
    const CPosition c = t.posPreviousLinesRunMidpoint(1, reference);
    EXPECT_DOUBLE_EQ(c.dGetEasting(), 4.0);
    EXPECT_DOUBLE_EQ(c.dGetNorthing(), 0.0);
}

TEST(SectionRunTracker, ShrunkBoomKeepsWithinItsLines)
{
    SectionRunTracker t(true);
    t.vUpdate(boom(6), status(0b110000)); // runs 0..3 and 4..5
    t.vUpdate(boom(3), status(0));
    EXPECT_DOUBLE_EQ(t.posPreviousRunMidpoint(0, reference).dGetEasting(), 3.0); // cut at the new end
    EXPECT_DOUBLE_EQ(t.posPreviousRunMidpoint(4, reference).dGetEasting(), 0.0);
    EXPECT_DOUBLE_EQ(t.posPreviousLinesRunMidpoint(0, reference).dGetEasting(), 3.0);
    SectionRunTracker empty(true);
    empty.vUpdate({}, status(0));
    EXPECT_FALSE(empty.bGeometryChanged());
}
