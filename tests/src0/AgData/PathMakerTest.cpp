#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedPaths_SpreaderBoom.h"
#include "AgData/AppliedRegions.h"
#include "Hardware/TravelHeading.h"

#include "AppliedPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace PathMakerTestFile {

using namespace AppliedPaths;
using namespace AppliedPathTest;
using SwathManager::SectionsStatus;

namespace
{

const epsilonDoubleComparer kCmp(0.1);
const SectionsStatus kAllOn(true);

SectionsStatus bits(std::uint32_t w)
{
    return SectionsStatus(w);
}

// Exposes the shared operations for direct checks.
class Probe : public StraightBoom
{
public:
    Probe() : StraightBoom(0.0, 12.0, 1U, 0.0) {}
    using BaseBoomPathMaker::boomMoved;
};

} // namespace

TEST(PathMaker, BoomLineRunsFromLeftToRightBehindThePosition)
{
    EXPECT_EQ(BaseBoomPathMaker::boomLine(xy(0.0, 0.0), 0.0, 2.0, 12.0, 0.0), line(-2.0, 6.0, -2.0, -6.0));
    const line north = BaseBoomPathMaker::boomLine(xy(10.0, 20.0), M_PI / 2.0, 2.0, 12.0, 1.0);
    EXPECT_NEAR(north.stP1.x, 10.0 - 7.0, 1e-9);
    EXPECT_NEAR(north.stP1.y, 18.0, 1e-9);
    EXPECT_NEAR(north.stP2.x, 10.0 + 5.0, 1e-9);
    EXPECT_NEAR(north.stP2.y, 18.0, 1e-9);
}

TEST(PathMaker, AStillBoomHasNotMovedAndNoEndIsHeld)
{
    Probe p;
    const line prev(0.0, 6.0, 0.0, -6.0);
    struct Case
    {
        line current;
        bool moved;
    } cases[] = {
        {line(0.2, 6.2, -0.2, -5.8), false},
        {line(0.2, 6.0, 1.0, -6.0), true},
        {line(1.0, 6.0, 0.25, -6.0), true},
        {line(1.0, 6.0, 1.0, -6.0), true},
        {line(0.26, 6.0, 0.0, -6.0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.boomMoved(kCmp, prev, c.current), c.moved);

    // A boom turning slowly about its right end: held in place, that end would never catch up.
    // Every step sweeps the quadrilateral between the boom's two lines, both ends where they are.
    StraightBoom b(0.0, 12.0, 4U, 0.0);
    const auto boomAt = [](int i)
    {
        const double h = -0.02 * i;
        const xy right(0.2 * i, -6.0);
        return line(xy(right.x - 12.0 * std::sin(h), right.y + 12.0 * std::cos(h)), right);
    };
    const auto middle = [&](int i) { return (boomAt(i).stP1 + boomAt(i).stP2) * 0.5; };
    b.newPosition(kCmp, middle(0), 0.0, kAllOn);
    double area = 0.0;
    double want = 0.0;
    for (int i = 1; i <= 20; ++i)
    {
        TreePtr e(b.newPosition(kCmp, middle(i), -0.02 * i, kAllOn));
        ASSERT_NE(e, nullptr) << i;
        area += dArea(e.get());
        const line p = boomAt(i - 1);
        const line c = boomAt(i);
        const xy q[4] = {p.stP1, p.stP2, c.stP2, c.stP1};
        double twice = 0.0;
        for (int k = 0; k < 4; ++k)
            twice += q[k].x * q[(k + 1) % 4].y - q[(k + 1) % 4].x * q[k].y;
        want += std::fabs(twice) / 2.0;
    }
    EXPECT_NEAR(area, want, 1e-6 * want);
}

TEST(PathMaker, RunsAndEffectiveStatus)
{
    BaseBoomPathMaker::Ranges runs;
    BaseBoomPathMaker::onRanges(6, bits(0b110011), runs);
    EXPECT_EQ(runs, (BaseBoomPathMaker::Ranges{{0, 2}, {4, 6}}));
    BaseBoomPathMaker::onRanges(3, kAllOn, runs);
    EXPECT_EQ(runs, (BaseBoomPathMaker::Ranges{{0, 3}}));
    BaseBoomPathMaker::onRanges(4, SectionsStatus(), runs);
    EXPECT_TRUE(runs.empty());

    StraightBoom b(0.0, 12.0, 4U, 0.0);
    b.setMode(SwathManager::Overlap0);
    EXPECT_EQ(b.effectiveStatus(bits(0b0110), bits(0b0011)), bits(0b0010));
    b.setMode(SwathManager::Overlap100);
    EXPECT_EQ(b.effectiveStatus(bits(0b0110), bits(0b0011)), bits(0b0111));
    b.setMode(SwathManager::Overlap50);
    EXPECT_EQ(b.effectiveStatus(bits(0b0110), bits(0b0011)), bits(0b0011));
}

TEST(PathMaker, StraightBoomSweepsRunsAsSingleQuadrilaterals)
{
    StraightBoom b(0.0, std::vector<double>{3.0, 3.0, 6.0}, 0.0);
    EXPECT_EQ(b.ratios(), (std::vector<double>{0.25, 0.5, 1.0}));
    EXPECT_EQ(b.sectionCount(), 3);
    EXPECT_EQ(b.boomType(), StraightType);
    EXPECT_EQ(b.newPosition(kCmp, xy(0.0, 0.0), 0.0, bits(0b011)), nullptr) << "a first position sweeps nothing";
    TreePtr e(b.newPosition(kCmp, xy(5.0, 0.0), 0.0, bits(0b011)));
    ASSERT_NE(e, nullptr);
    // Boom points 0 to 2: from the left end (y 6) to the middle (y 0).
    EXPECT_NEAR(dArea(e.get()), 30.0, 1e-6);
    EXPECT_TRUE(hasVertexNear(e.get(), xy(5.0, 0.0)));
    EXPECT_TRUE(hasVertexNear(e.get(), xy(0.0, 6.0)));
    EXPECT_FALSE(hasVertexNear(e.get(), xy(0.0, 3.0))) << "one quadrilateral, not one per section";

    // Default bit true: every section on.
    TreePtr all(b.newPosition(kCmp, xy(10.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(all, nullptr);
    EXPECT_NEAR(dArea(all.get()), 60.0, 1e-6);
}

TEST(PathMaker, AKeptBuilderGivesEachEpochAFreshBuildersTree)
{
    // The boom keeps its epoch builder from position to position; every epoch must come out as the
    // one a fresh builder gives for that step, through runs of sections, turns, a boom turned back
    // on itself, and a change of comparer, which takes a new builder: under the coarse one the
    // narrow section's sweep is too thin to keep. The boom carries more than its last line from
    // step to step (the ends it holds back), so the fresh one is led through the same steps and
    // makes the last under a copy of its comparer, which gives it a builder of its own.
    const epsilonDoubleComparer coarse(0.3);
    struct Step
    {
        xy position;
        double heading;
        std::uint32_t status;
        const doubleComparer* cmp;
    };
    const Step steps[] = {
        {{0.0, 0.0}, 0.0, 0b1111, &kCmp},
        {{3.0, 0.0}, 0.0, 0b1111, &kCmp},
        {{6.0, 0.5}, 0.2, 0b1011, &kCmp},
        {{9.0, 1.5}, 0.4, 0b0110, &kCmp},
        {{10.2, 2.0}, 0.45, 0b0010, &coarse},
        {{11.4, 2.6}, 0.5, 0b0010, &kCmp},
        {{12.0, 3.5}, 0.9, 0b1001, &coarse},
        {{12.0, 6.0}, 1.3, 0b1111, &kCmp},
        {{12.0, 9.0}, 1.6, 0b0001, &kCmp},
        {{11.0, 10.0}, 4.8, 0b1111, &kCmp},
        {{500003.0, 5500001.0}, 0.7, 0b1111, &kCmp},
        {{500005.0, 5500003.0}, 0.7, 0b0111, &kCmp},
    };
    const std::vector<double> widths{3.0, 0.25, 3.0, 3.0};
    StraightBoom kept(1.5, widths, 0.5);
    int empty = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& s = steps[i];
        TreePtr got(kept.newPosition(*s.cmp, s.position, s.heading, bits(s.status)));
        if (i == 0)
            continue;
        StraightBoom fresh(1.5, widths, 0.5);
        for (std::size_t k = 0; k < i; ++k)
            TreePtr(fresh.newPosition(*steps[k].cmp, steps[k].position, steps[k].heading, bits(steps[k].status)));
        const epsilonDoubleComparer copy(dynamic_cast<const epsilonDoubleComparer&>(*s.cmp).epsilon);
        TreePtr want(fresh.newPosition(copy, s.position, s.heading, bits(s.status)));
        ASSERT_EQ(got == nullptr, want == nullptr) << "step " << i;
        if (want == nullptr)
            continue;
        empty += want->lineCount() == 0 ? 1 : 0;
        EXPECT_EQ(treeOrder(got.get()), treeOrder(want.get())) << "step " << i;
    }
    EXPECT_EQ(empty, 1) << "the narrow sweep under the coarse comparer";
}

TEST(PathMaker, StraightBoomOfNoWidthHasAllRatiosZero)
{
    StraightBoom b(0.0, std::vector<double>{0.0, 0.0}, 0.0);
    EXPECT_EQ(b.ratios(), (std::vector<double>{0.0, 0.0}));
    const line boom(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(b.sectionPoint(boom, 1), xy(1.0, 2.0));
    EXPECT_EQ(b.sectionPoint(boom, 2), xy(3.0, 4.0));
}

TEST(PathMaker, PivotAboutTheLeftEndSweepsATriangle)
{
    StraightBoom b(0.0, 12.0, 4U, 0.0);
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn);
    // Left end (0, 6) stays within tolerance, right end swings forward.
    const double h = 0.3;
    const xy pos(0.05 + 6.0 * std::sin(h), 6.0 - 6.0 * std::cos(h));
    TreePtr e(b.newPosition(kCmp, pos, h, kAllOn));
    ASSERT_NE(e, nullptr);
    // The new right end carries the 0.05 m by which the left end moved.
    EXPECT_NEAR(dArea(e.get()), 0.5 * 12.0 * (0.05 + 12.0 * std::sin(h)), 1e-6);
    EXPECT_EQ(vertices(e.get()).size(), 3U);
    EXPECT_TRUE(hasVertexNear(e.get(), xy(0.0, 6.0), 0.0)) << "the still end is pinned exactly";
}

TEST(PathMaker, APivotInsideTheSpanSweepsTheTwoTrianglesEitherSideOfIt)
{
    // A 12 m boom turning by 0.3 rad about its middle, then about a point 2 m from its left end.
    for (const double pivot : {0.0, 4.0})
    {
        StraightBoom b(0.0, 12.0, 4U, 0.0);
        const xy p(0.0, pivot);
        const double h = 0.3;
        b.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn);
        // The boom's middle goes where the turn about p takes it.
        const xy mid(p.x + pivot * std::sin(h), p.y - pivot * std::cos(h));
        TreePtr e(b.newPosition(kCmp, mid, h, kAllOn));
        ASSERT_NE(e, nullptr);
        const double l = 6.0 + pivot;
        const double r = 6.0 - pivot;
        EXPECT_NEAR(dArea(e.get()), 0.5 * (l * l + r * r) * std::sin(h), 1e-6) << pivot;
        EXPECT_TRUE(hasVertexNear(e.get(), p, 1e-6)) << "the pivot is a vertex of both triangles";
    }
}

TEST(PathMaker, BackingUpSweepsBackAndAFlipAtBacksetZeroSweepsNothing)
{
    StraightBoom b(0.0, 12.0, 4U, 0.0);
    b.newPosition(kCmp, xy(10.0, 0.0), 0.0, kAllOn);
    TreePtr back(b.newPosition(kCmp, xy(7.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(dArea(back.get()), 36.0, 1e-6) << "the boom faces the way the vehicle does";
    // The same line the other way round: it covers no ground.
    TreePtr flip(b.newPosition(kCmp, xy(7.05, 0.0), std::numbers::pi, kAllOn));
    EXPECT_TRUE(flip == nullptr || dArea(flip.get()) < 0.05 * 12.0 + 1e-6);
    TreePtr on(b.newPosition(kCmp, xy(4.0, 0.0), std::numbers::pi, kAllOn));
    ASSERT_NE(on, nullptr);
    EXPECT_NEAR(dArea(on.get()), 36.0, 0.2 * 12.0);
}

TEST(PathMaker, SmallMovesYieldNothingAndAccumulateTheStatus)
{
    StraightBoom b(0.0, 12.0, 4U, 0.0);
    b.setMode(SwathManager::Overlap0);
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, bits(0b0111));
    EXPECT_EQ(b.newPosition(kCmp, xy(0.05, 0.05), 0.0, bits(0b1110)), nullptr);
    // Only sections 1 and 2 were on at both: a 6 m wide sweep.
    TreePtr e(b.newPosition(kCmp, xy(5.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(dArea(e.get()), 6.0 * 5.0, 0.2 * 6.0 + 1e-6);
}

TEST(PathMaker, AStatusChangeWithinTheStillRangeEndsTheRunWhereItChanged)
{
    // Steps of a walking pace, each inside the still range: the run up to the change keeps the
    // status it had, and the run after it takes the new one. A run is swept once past the still
    // range: one as thin as the comparer's tolerance would be no area to the store.
    StraightBoom b(0.0, 12.0, 4U, 0.0);
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn);
    EXPECT_EQ(b.newPosition(kCmp, xy(0.2, 0.0), 0.0, kAllOn), nullptr) << "within the still range";
    TreePtr closed(b.newPosition(kCmp, xy(0.35, 0.0), 0.0, bits(0)));
    ASSERT_NE(closed, nullptr);
    EXPECT_NEAR(dArea(closed.get()), 12.0 * 0.2, 1e-6) << "sprayed up to the last position, not beyond";
    EXPECT_EQ(b.newPosition(kCmp, xy(0.5, 0.0), 0.0, bits(0)), nullptr);
    EXPECT_EQ(b.newPosition(kCmp, xy(0.61, 0.0), 0.0, kAllOn), nullptr) << "0.11 m: within the still range";
    TreePtr opened(b.newPosition(kCmp, xy(0.8, 0.0), 0.0, kAllOn));
    ASSERT_NE(opened, nullptr);
    EXPECT_NEAR(dArea(opened.get()), 12.0 * 0.3, 1e-6) << "from where it opened, not from where it closed";
    TreePtr last(b.newPosition(kCmp, xy(0.95, 0.0), 0.0, kAllOn));
    EXPECT_EQ(last, nullptr);
    TreePtr finished(b.finishPath(kCmp));
    ASSERT_NE(finished, nullptr);
    EXPECT_NEAR(dArea(finished.get()), 12.0 * 0.15, 1e-6) << "the open run ends where the sections stop";
}

TEST(PathMaker, ATurnBackWithinTheStillRangeKeepsTheFurthestPoint)
{
    // Slowing to a stop and backing away, each step inside the still range: the ground up to the
    // furthest point is recorded, on a straight boom and a staggered one alike.
    StraightBoom straight(0.0, 12.0, 4U, 0.0);
    StaggeredBoom staggered(0.0, std::vector<double>{6.0, 6.0}, std::vector<double>{0.0, 0.0}, 0.0);
    for (BaseBoomPathMaker* b : {static_cast<BaseBoomPathMaker*>(&straight), static_cast<BaseBoomPathMaker*>(&staggered)})
    {
        double area = 0.0;
        const auto at = [&](double x)
        {
            TreePtr t(b->newPosition(kCmp, xy(x, 0.0), 0.0, kAllOn));
            if (t != nullptr)
                area += dArea(t.get());
        };
        for (const double x : {0.0, 0.2, 0.3, 0.45, 0.4, 0.15, -0.1, -0.4})
            at(x);
        // 0.45 m forward and 0.85 m back, every sweep counted: the 0.15 m before the turn is kept.
        EXPECT_NEAR(area, 12.0 * (0.45 + 0.85), 1e-6) << b->boomType();
    }
}

TEST(PathMaker, FinishAndRestartPath)
{
    StraightBoom b(0.0, 10.0, 2U, 0.0);
    b.setMode(SwathManager::Overlap0);
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, kAllOn);
    EXPECT_EQ(b.finishPath(kCmp), nullptr) << "the boom has not moved";
    EXPECT_EQ(b.newPosition(kCmp, xy(5.0, 0.0), 0.0, kAllOn), nullptr) << "mode 0 and nothing carried";
    TreePtr e(b.newPosition(kCmp, xy(10.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(dArea(e.get()), 50.0, 1e-6);

    b.restartPath();
    EXPECT_EQ(b.newPosition(kCmp, xy(20.0, 0.0), 0.0, kAllOn), nullptr) << "no epoch bridges the gap";
    TreePtr f(b.newPosition(kCmp, xy(21.0, 0.0), 0.0, kAllOn));
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(dArea(f.get()), 10.0, 1e-6);
}

TEST(PathMaker, StaggeredBoomSweepsEachSectionOnItsOwn)
{
    StaggeredBoom b(1.0, std::vector<double>{2.0, 2.0, 2.0}, std::vector<double>{0.0, 3.0, 0.0}, 0.0);
    EXPECT_EQ(b.boomType(), StaggeredType);
    ASSERT_EQ(b.sections().size(), 3U);
    EXPECT_EQ(b.sections()[0], line(-1.0, 3.0, -1.0, 1.0));
    EXPECT_EQ(b.sections()[1], line(-4.0, 1.0, -4.0, -1.0));
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, bits(0b011));
    TreePtr e(b.newPosition(kCmp, xy(1.0, 0.0), 0.0, bits(0b011)));
    ASSERT_NE(e, nullptr);
    // Two 2 x 1 rectangles at different backsets, apart along the track.
    EXPECT_NEAR(dArea(e.get()), 4.0, 1e-6);
    EXPECT_EQ(vertices(e.get()).size(), 8U);
    EXPECT_TRUE(hasVertexNear(e.get(), xy(-4.0, 1.0)));
}

TEST(PathMaker, StaggeredBoomTurningOnTheSpotAboutItsPointHasNotMoved)
{
    StaggeredBoom b(2.0, std::vector<double>{2.0, 2.0}, std::vector<double>{0.0, 0.0}, 0.0);
    b.setMode(SwathManager::Overlap100);
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, bits(0b01));
    // The boom point stays at (-2, 0) while the vehicle turns about it.
    const double h = 1.0;
    const xy pos(-2.0 + 2.0 * std::cos(h), 2.0 * std::sin(h));
    EXPECT_EQ(b.newPosition(kCmp, pos, h, bits(0b10)), nullptr);
    b.restartPath();
    b.newPosition(kCmp, xy(0.0, 0.0), 0.0, bits(0b01));
    EXPECT_EQ(b.newPosition(kCmp, xy(0.05, 0.0), 0.0, bits(0b10)), nullptr);
    TreePtr e(b.newPosition(kCmp, xy(5.0, 0.0), 0.0, SectionsStatus()));
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(dArea(e.get()), 2.0 * 2.0 * 5.0, 1e-6) << "both sections carried in under mode 100";
}

TEST(PathMaker, Dumps)
{
    StraightBoom b(2.0, std::vector<double>{3.0, 3.0, 6.0}, 0.5);
    testing::internal::CaptureStdout();
    b.dump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find("   prev status")),
              "StraightBoom:\n   first       = True\n   mode        = 50%\n");
    EXPECT_NE(out.find("   prev boom   = {0.000000000000000, 0.000000000000000, 0.000000000000000, "
                       "0.000000000000000}\n   backset     = 2.000000000000000\n   total width = "
                       "12.000000000000000\n   imp offset  = 0.500000000000000\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("   ratios      = {0.250000000000000, 0.500000000000000, 1.000000000000000}\n"),
              std::string::npos)
        << out;

    StaggeredBoom s(1.0, std::vector<double>{2.0}, std::vector<double>{0.5}, 0.0);
    s.setMode(static_cast<SwathManager::EOverlapMode>(7));
    testing::internal::CaptureStdout();
    s.dump();
    const std::string sout = testing::internal::GetCapturedStdout();
    EXPECT_NE(sout.find("   mode          = Unknown\n"), std::string::npos) << sout;
    EXPECT_NE(sout.find("   prev sections = []\n"), std::string::npos) << sout;
    EXPECT_NE(sout.find("   sections      = [{-1.500000000000000, 1.000000000000000, -1.500000000000000, "
                        "-1.000000000000000}]\n"),
              std::string::npos)
        << sout;

    NoPathMaker none;
    testing::internal::CaptureStdout();
    none.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NoPathMaker\n");
    EXPECT_EQ(none.newPosition(kCmp, xy(), 0.0, kAllOn), nullptr);
}

TEST(PathMakerDeathTest, StaggeredSetupNeedsOneBacksetPerSection)
{
    EXPECT_DEATH(StaggeredBoom(0.0, std::vector<double>{1.0, 2.0}, std::vector<double>{0.0}, 0.0),
                 "backsets.size\\(\\) == size");
}

namespace
{

struct SJitterCase
{
    const char* name;
    int boom;         // 0 straight, 1 staggered, 2 spreader throwing 2 m behind each section
    double step;      // metres a fix
    double jitter;    // metres the fixes swing to either side, fix by fix
    double reverseAt; // metres after which the vehicle backs up over its track, 0 for never
};

// A 12 m boom of four sections driven straight along x for 20 m, all on, its heading measured over
// distance travelled from fixes that carry a receiver's noise; then, in the reversing case, backed
// up 8 m along the same track, facing the same way.
void driveWithJitter(const SJitterCase& c, double& net, double& twice)
{
    StraightBoom straight(1.0, 12.0, 4U, 0.0);
    StaggeredBoom staggered(1.0, std::vector<double>(4, 3.0), std::vector<double>(4, 0.0), 0.0);
    SpreaderBoom spreader(1.0, std::vector<double>(4, 3.0), std::vector<double>(4, 0.0), std::vector<double>(4, 2.0),
                          0.0, 0.0);
    PathMaker* makers[] = {&straight, &staggered, &spreader};
    PathMaker& maker = *makers[c.boom];
    NoDelay delay;
    AppliedRegions::AppliedRegions store(&delay, &maker, &kCmp, 2, false);
    TravelHeading heading;
    double x = 0.0;
    int fix = 0;
    const auto feed = [&](double at)
    {
        // Noise of the given size that swings from side to side, fix by fix.
        const double swing = (fix % 2 == 0 ? 1.0 : -1.0) * c.jitter * ((fix / 2) % 3 + 1) / 3.0;
        const xy seen(at + 0.5 * swing, swing);
        heading.update(seen, false);
        if (heading.known())
            store.newPosition(seen, heading.heading(), kAllOn);
        ++fix;
    };
    for (; x <= 20.0 + 1e-9; x += c.step)
        feed(x);
    if (c.reverseAt > 0.0)
        for (x -= c.step; x >= 20.0 - c.reverseAt - 1e-9; x -= c.step)
            feed(x);
    store.vFlushPath();
    net = store.appliedArea(0);
    twice = store.appliedArea(1);
}

class PathMakerJitter : public ::testing::TestWithParam<SJitterCase>
{
};

TEST_P(PathMakerJitter, OnePassIsAppliedOnceAndBackingUpOverItTwice)
{
    const SJitterCase& c = GetParam();
    double net = 0.0;
    double twice = 0.0;
    driveWithJitter(c, net, twice);
    // 20 m of travel less the half metre before the heading is known, 12 m wide; the spreader's
    // first throw adds its 2 m behind the boom.
    EXPECT_NEAR(net, 12.0 * (c.boom == 2 ? 21.5 : 19.5), 0.02 * 12.0 * 20.0);
    EXPECT_NEAR(twice, 12.0 * c.reverseAt, 0.02 * 12.0 * 20.0);
}

// The receiver's noise, a centimetre or two from fix to fix, at 1 and 3 m/s.
INSTANTIATE_TEST_SUITE_P(Drives, PathMakerJitter,
                         ::testing::Values(SJitterCase{"StraightAt1", 0, 0.1, 0.02, 0.0},
                                           SJitterCase{"StraightAt3", 0, 0.3, 0.02, 0.0},
                                           SJitterCase{"StaggeredAt1", 1, 0.1, 0.02, 0.0},
                                           SJitterCase{"StraightBackingUp", 0, 0.1, 0.02, 8.0},
                                           SJitterCase{"StaggeredBackingUp", 1, 0.1, 0.02, 8.0},
                                           SJitterCase{"SpreaderAt1", 2, 0.1, 0.02, 0.0}),
                         [](const ::testing::TestParamInfo<SJitterCase>& info)
                         { return std::string(info.param.name); });

} // namespace

// A 12 m boom turning left about a point beyond its left end, so that end creeps forward by about
// the store's tolerance a fix: each sweep's short side there is narrower than the union keeps
// apart. The record is still the annulus' sector between the two ends' circles, less at most the
// last sweep's sliver, which no later sweep covers.
TEST(PathMaker, AnEndCreepingByTheToleranceLosesNoSliverOfTheSweep)
{
    struct Case
    {
        double startHeading; // at pi/4 the creeping end crosses the grid diagonally
        double innerRadius;
        int sections;
        bool staggered;
    };
    const double diagonal = std::numbers::pi / 4.0 - 0.2;
    for (const Case& c : {Case{diagonal, 3.5, 1, false}, Case{diagonal, 3.5, 4, false}, Case{diagonal, 3.5, 4, true},
                          Case{diagonal + 2.0, 2.0, 2, false}, Case{0.0, 3.5, 1, false}})
    {
        StraightBoom straight(0.0, 12.0, static_cast<unsigned>(c.sections), 0.0);
        const std::vector<double> widths(static_cast<std::size_t>(c.sections), 12.0 / c.sections);
        StaggeredBoom staggered(0.0, widths, std::vector<double>(widths.size(), 0.0), 0.0);
        NoDelay delay;
        AppliedRegions::AppliedRegions store(&delay, c.staggered ? static_cast<PathMaker*>(&staggered) : &straight,
                                             &kCmp, 2, false);
        const xy centre(500.0, 300.0);
        const double step = 0.035;
        const int fixes = 13;
        for (int i = 0; i < fixes; ++i)
        {
            const double h = c.startHeading + step * i;
            store.newPosition(centre + xy(std::sin(h), -std::cos(h)) * (c.innerRadius + 6.0), h, kAllOn);
        }
        store.vFlushPath();
        const double outer = c.innerRadius + 12.0;
        const double sector = 0.5 * (outer * outer - c.innerRadius * c.innerRadius) * step * (fixes - 1);
        const double lastSliver = 12.0 * kCmp.epsilon / 2.0;
        EXPECT_NEAR(store.appliedArea(0), sector, 0.005 * sector + lastSliver)
            << c.startHeading << " " << c.sections << (c.staggered ? " staggered" : "");
        EXPECT_NEAR(store.appliedArea(1), 0.0, 0.005 * sector);
    }
}

}  // namespace PathMakerTestFile
