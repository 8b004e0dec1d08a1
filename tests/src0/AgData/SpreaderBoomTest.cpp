/*
 * Checks the spreader boom, which turns a run of positions, headings and section states into
 * polygon trees, one epoch of newly covered ground at a time. Each section has a fore and an aft
 * line behind the position; a section just switched on adds the whole area between them, and one
 * that stays on adds only the band its fore line sweeps. What newPosition returns therefore
 * depends on the calls before it, including those with all sections off. It returns null when
 * there is nothing to add, and TreePtr takes over each tree otherwise.
 */
#include "AgData/AppliedPaths_SpreaderBoom.h"

#include "AppliedPathTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace SpreaderBoomTestFile {

using namespace AppliedPaths;
using namespace AppliedPathTest;
using SwathManager::SectionsStatus;

namespace
{
// Lengths that differ by less than 0.1 count as equal in the tests that use this comparer.
const epsilonDoubleComparer kCmp(0.1);
const SectionsStatus kAllOn(true);
const SectionsStatus kAllOff;

void expectLine(const line& got, const line& want)
{
    EXPECT_NEAR(got.stP1.x, want.stP1.x, 1e-12);
    EXPECT_NEAR(got.stP1.y, want.stP1.y, 1e-12);
    EXPECT_NEAR(got.stP2.x, want.stP2.x, 1e-12);
    EXPECT_NEAR(got.stP2.y, want.stP2.y, 1e-12);
}
} // namespace

TEST(SpreaderBoom, SetupPlacesForeAndAftLinesAndSmoothsTheJoints)
{
    struct Case
    {
        std::vector<double> widths;
        // Share by which the ends at a joint move to their common point, the mean of both lines
        // weighted by section width. With widths 1 and 3 that is (1 * -1 + 3 * -2) / 4 = -1.75. At
        // 0.5 each end goes half the way, -1.25 and -1.75 for equal widths; values above 1 act
        // like 1, and a section of zero width leaves the joint as it is.
        double smoothing;
        std::vector<line> fore;
        std::vector<line> aft;
    } cases[] = {
        {{2.0, 2.0}, 0.0, {line(-1, 2, -1, 0), line(-2, 0, -2, -2)}, {line(-4, 2, -4, 0), line(-5, 0, -5, -2)}},
        {{2.0, 2.0}, 1.0, {line(-1, 2, -1.5, 0), line(-1.5, 0, -2, -2)}, {line(-4, 2, -4.5, 0), line(-4.5, 0, -5, -2)}},
        {{2.0, 2.0}, 2.0, {line(-1, 2, -1.5, 0), line(-1.5, 0, -2, -2)}, {line(-4, 2, -4.5, 0), line(-4.5, 0, -5, -2)}},
        {{2.0, 2.0},
         0.5,
         {line(-1, 2, -1.25, 0), line(-1.75, 0, -2, -2)},
         {line(-4, 2, -4.25, 0), line(-4.75, 0, -5, -2)}},
        // The wider right section pulls the joint towards its own corner.
        {{1.0, 3.0},
         1.0,
         {line(-1, 2, -1.75, 1), line(-1.75, 1, -2, -2)},
         {line(-4, 2, -4.75, 1), line(-4.75, 1, -5, -2)}},
        {{0.0, 2.0}, 1.0, {line(-1, 1, -1, 1), line(-2, 1, -2, -1)}, {line(-4, 1, -4, 1), line(-5, 1, -5, -1)}},
    };
    for (const Case& c : cases)
    {
        SpreaderBoom s(1.0, c.widths, {0.0, 1.0}, {3.0, 3.0}, c.smoothing, 0.0);
        ASSERT_EQ(s.foreSections().size(), 2U);
        for (std::size_t i = 0; i < 2; ++i)
        {
            expectLine(s.foreSections()[i], c.fore[i]);
            expectLine(s.aftSections()[i], c.aft[i]);
        }
    }
    SpreaderBoom s(1.0, std::vector<double>{2.0, 2.0}, {0.0, 1.0}, {3.0, 3.0}, 0.0, 0.0);
    EXPECT_EQ(s.sectionCount(), 2);
    EXPECT_EQ(s.boomType(), SpreaderType);
}

TEST(SpreaderBoom, AKeptBuilderGivesTheTreesOfABuilderMadeEachTime)
{
    // One spreader keeps its epoch builder; the other alternates between two comparers alike, so
    // that it builds every epoch with a new builder. Every epoch, start, restart and advance rings
    // alike, must be the same tree in the same order.
    const epsilonDoubleComparer alike(0.1);
    const struct
    {
        xy position;
        double heading;
        // Bit i switches section i. The pattern makes sections start, stop and continue, with all
        // of them off at one step.
        std::uint32_t status;
    } steps[] = {
        {{0.0, 0.0}, 0.0, 0b011}, {{2.0, 0.0}, 0.0, 0b011}, {{4.0, 0.5}, 0.3, 0b111}, {{6.0, 1.5}, 0.6, 0b101},
        {{7.0, 3.0}, 1.1, 0b000}, {{7.5, 5.0}, 1.4, 0b111}, {{7.5, 7.0}, 1.6, 0b110}, {{7.0, 9.0}, 1.9, 0b111},
    };
    // The two booms must be built from the same arguments, as only the choice of comparer may
    // differ between them.
    SpreaderBoom kept(1.0, std::vector<double>{2.0, 2.0, 2.0}, {0.0, 0.5, 0.0}, {3.0, 3.0, 3.0}, 1.0, 0.0);
    SpreaderBoom rebuilt(1.0, std::vector<double>{2.0, 2.0, 2.0}, {0.0, 0.5, 0.0}, {3.0, 3.0, 3.0}, 1.0, 0.0);
    int epochs = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const auto& s = steps[i];
        // Even steps use kCmp and odd ones the equal comparer, so rebuilt never sees the same
        // object twice in a row.
        const doubleComparer& other = i % 2 == 0 ? static_cast<const doubleComparer&>(kCmp) : alike;
        TreePtr got(kept.newPosition(kCmp, s.position, s.heading, SectionsStatus(s.status)));
        TreePtr want(rebuilt.newPosition(other, s.position, s.heading, SectionsStatus(s.status)));
        // Both must agree on whether there is an epoch at all before the trees can be compared.
        ASSERT_EQ(got == nullptr, want == nullptr) << "step " << i;
        if (want == nullptr)
            continue;
        ++epochs;
        EXPECT_EQ(treeOrder(got.get()), treeOrder(want.get())) << "step " << i;
    }
    // Makes sure that enough steps gave a tree; otherwise the loop could pass without comparing
    // anything.
    EXPECT_GE(epochs, 5);
}

TEST(SpreaderBoom, PathStartsAtTheFirstPositionWithASectionOn)
{
    SpreaderBoom s(0.0, std::vector<double>{2.0, 2.0, 2.0}, {0.0, 0.0, 0.0}, {3.0, 3.0, 3.0}, 1.0, 0.0);
    EXPECT_EQ(s.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOff), nullptr);
    EXPECT_EQ(s.newPosition(kCmp, xy(10.0, 0.0), 0.0, kAllOff), nullptr);
    // Bits 1 and 2 leave out section 0 on the left, from y = 3 to 1. The area runs from y = 1 to
    // -3 and from x = 20 back to 17, which gives the two corners checked below.
    TreePtr e(s.newPosition(kCmp, xy(20.0, 0.0), 0.0, SectionsStatus(0b110U)));
    ASSERT_NE(e, nullptr);
    // Sections 1 and 2: 4 m wide, 3 m deep, behind the position.
    EXPECT_NEAR(dArea(e.get()), 12.0, 1e-6);
    EXPECT_TRUE(hasVertexNear(e.get(), xy(20.0, 1.0)));
    EXPECT_TRUE(hasVertexNear(e.get(), xy(17.0, -3.0)));
}

TEST(SpreaderBoom, ContinuingSectionsAddTheBandTheForeLineSweeps)
{
    SpreaderBoom s(1.0, std::vector<double>{2.0, 2.0}, {0.0, 0.0}, {3.0, 3.0}, 1.0, 0.0);
    TreePtr first(s.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(dArea(first.get()), 12.0, 1e-6);
    for (int i = 1; i <= 3; ++i)
    {
        TreePtr e(s.newPosition(kCmp, xy(2.0 * i, 0.0), 0.0, kAllOn));
        ASSERT_NE(e, nullptr);
        // Each step is 2 m and the boom 4 m wide, so 8 square metres are added. The band lies
        // between the fore line now, at 2i - 1, and the one of the step before, at 2i - 3; the aft
        // line plays no part in it.
        EXPECT_NEAR(dArea(e.get()), 8.0, 1e-6) << i;
        EXPECT_TRUE(hasVertexNear(e.get(), xy(2.0 * i - 1.0, 2.0)));
        EXPECT_TRUE(hasVertexNear(e.get(), xy(2.0 * i - 3.0, -2.0)));
    }
    // The move from 6.00 to 6.05 is below the comparer's 0.1, so no epoch is made.
    EXPECT_EQ(s.newPosition(kCmp, xy(6.05, 0.0), 0.0, kAllOn), nullptr) << "standing still";
}

// Off and on again: a long break (or a reversal) adds the full spread area, a short one only the
// ground between the current fore line and the fore line the section had when it went off.
TEST(SpreaderBoom, RestartedSectionsLeaveOutWhatWasCoveredWhenTheyWentOff)
{
    struct Case
    {
        const char* name;
        xy offAt;
        xy onAt;
        double heading;
        // Bounds and not one value, since the sideways drift in the short break adds a little
        // ground that is not worked out exactly.
        double minArea;
        double maxArea;
    } cases[] = {
        {"long break", xy(5.0, 0.0), xy(10.0, 0.0), 0.0, 6.0 - 1e-6, 6.0 + 1e-6},
        {"reversal", xy(2.5, 0.0), xy(-1.0, 0.0), M_PI, 6.0 - 1e-6, 6.0 + 1e-6},
        // On again 1.9 m after the last applying position (2 m): only the new ground, with a little
        // drift to the left that moves the last fore line inside the spread area.
        {"short break", xy(2.5, 0.0), xy(3.9, 0.1), 0.0, 2.0 * 1.9, 2.0 * 1.9 + 0.5},
    };
    // The section is 2 m wide and 3 m deep, so a full start adds 6 square metres. In the short
    // break the area on restart would begin at x = 0.9, but ground up to x = 2 is already covered,
    // which leaves 1.9 m, or 3.8 square metres.
    for (const Case& c : cases)
    {
        SpreaderBoom s(0.0, std::vector<double>{2.0}, {0.0}, {3.0}, 1.0, 0.0);
        TreePtr a(s.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn));
        TreePtr b(s.newPosition(kCmp, xy(2.0, 0.0), 0.0, kAllOn));
        ASSERT_NE(b, nullptr) << c.name;
        // Adds no area, but the call is needed: it is how the boom learns that the section went
        // off.
        EXPECT_EQ(s.newPosition(kCmp, c.offAt, 0.0, kAllOff), nullptr) << c.name;
        TreePtr e(s.newPosition(kCmp, c.onAt, c.heading, kAllOn));
        ASSERT_NE(e, nullptr) << c.name;
        // Only the size matters here, whatever the sign.
        const double area = std::abs(dArea(e.get()));
        EXPECT_GE(area, c.minArea) << c.name;
        EXPECT_LE(area, c.maxArea) << c.name;
    }
}

TEST(SpreaderBoom, FinishPathTreatsEverySectionAsStarted)
{
    SpreaderBoom s(0.0, std::vector<double>{2.0}, {0.0}, {3.0}, 1.0, 0.0);
    TreePtr a(s.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn));
    // Ends the run of continuing sections. Without it the next position would add a band of 10 m
    // by 2 m, 20 square metres, and not the 6 of a fresh start.
    s.finishPath(kCmp);
    // Moved 10 m: as a started section it adds its whole spread area, not a 10 m band.
    TreePtr e(s.newPosition(kCmp, xy(10.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(dArea(e.get()), 6.0, 1e-6);

    // After a restart the boom behaves like a new one: positions with all sections off give
    // nothing, and the first with one on opens the path.
    s.restartPath();
    EXPECT_EQ(s.newPosition(kCmp, xy(50.0, 0.0), 0.0, kAllOff), nullptr);
    TreePtr f(s.newPosition(kCmp, xy(60.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(dArea(f.get()), 6.0, 1e-6) << "a new path starts with the whole spread area";
}

TEST(SpreaderBoom, DumpLabels)
{
    SpreaderBoom s(1.0, std::vector<double>{2.0}, {0.0}, {3.0}, 1.0, 0.0);
    testing::internal::CaptureStdout();
    s.dump();
    const std::string out = testing::internal::GetCapturedStdout();
    // Everything before the previous status is compared exactly, spaces included. The status
    // values after it are only checked for their labels.
    EXPECT_EQ(out.substr(0, out.find("   prev status")),
              "SpreaderBoom:\n   first          = True\n   mode           = 50%\n");
    EXPECT_NE(out.find("   prev on status = 0x"), std::string::npos) << out;
    // Empty because no position has been given yet, so no section has ever been on.
    EXPECT_NE(out.find("   last on fore   = []\n"), std::string::npos) << out;
    // One section 2 m wide at a distance of 1 m: the line runs from (-1, 1) to (-1, -1), printed
    // with 15 decimals.
    EXPECT_NE(out.find("   fore sections  = [{-1.000000000000000, 1.000000000000000, -1.000000000000000, "
                       "-1.000000000000000}]\n"),
              std::string::npos)
        << out;
}

// Googletest runs suites whose names end in DeathTest before the others, which is why this check
// has a suite of its own.
TEST(SpreaderBoomDeathTest, SetupNeedsOneLengthPerSection)
{
    // Two widths and two offsets but a single depth: the constructor asserts on the size instead
    // of reading past the end of the shorter list.
    EXPECT_DEATH(SpreaderBoom(0.0, std::vector<double>{1.0, 2.0}, {0.0, 0.0}, {1.0}, 0.0, 0.0),
                 "aftDists.size\\(\\) == size");
}

}  // namespace SpreaderBoomTestFile
