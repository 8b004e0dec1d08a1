/*
 * Exercises CSwathManager, which decides for each boom section whether it should be on by sampling
 * points along its line. Each test sets up fakes for applied ground, field boundary, motion and
 * valve state, gives the manager a section geometry, then passes section lines and compares the
 * returned status bits, with bit 0 standing for the first section. A point counts as covered when
 * it is over applied ground or outside the field, and the overlap mode sets how many covered
 * points switch a section off. The fakes also count their queries, so several tests check how much
 * sampling was done as well as the result.
 */
#include "FakeMotion.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CSwathManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace
{
// One boom travelling north; section lines run west to east along y = 0.
struct Rig
{
    FakeMotion::Velocity velocity;
    FakeMotion::Predictor predictor;
    FakeMotion::Applied applied;
    FakeMotion::Boundary boundary;
    FakeMotion::BoomStatus valves;
    // The manager is built from the addresses of the fakes above it. Members are initialised in
    // declaration order and destroyed in reverse, so keep it last: the fakes then outlive it.
    CSwathManager manager{CSwathManager::Overlap0, 1.0, 1.0, 6.0, &applied, &boundary, &predictor, &velocity, &valves};

    // Headings are radians counter-clockwise from east, so pi / 2 is north.
    Rig() { velocity.heading = std::numbers::pi / 2; }
};

// Test points are computed from fractions of a section's width, so an exact lookup in a set of
// doubles could miss a point through rounding.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}
} // namespace

// A 3 m section has its test points 0.5 m in with the default multiplier: x = 0.5, 1.5, 2.5.
TEST(SwathManager, OverlapModesCountCoveredTestPoints)
{
    struct Case
    {
        const char* name;
        std::set<double> appliedX; // test points over applied ground
        std::set<double> outsideX; // test points outside the field
        // Covered points add up whichever test covers them: one switches the section off in
        // Overlap0, two in Overlap50 and three in Overlap100. Two applied plus one outside makes
        // three, so that case is off in all modes.
        bool on0, on50, on100;
    };
    const Case cases[] = {
        {"nothing covered", {}, {}, true, true, true},
        {"near start applied", {0.5}, {}, false, true, true},
        {"centre applied", {1.5}, {}, false, false, true},
        {"near end outside", {}, {2.5}, false, true, true},
        {"two of three applied", {0.5, 1.5}, {}, false, false, true},
        {"two applied, one outside", {0.5, 2.5}, {1.5}, false, false, false},
        {"all applied", {0.5, 1.5, 2.5}, {}, false, false, false},
        {"all outside", {}, {0.5, 1.5, 2.5}, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto inSet = [](const std::set<double>& s, const xy& p)
        {
            for (double x : s)
                if (near(p.x, x))
                    return true;
            return false;
        };
        // Both lambdas refer to the current case and to inSet, so the rig must not be queried
        // after this loop pass.
        rig.applied.test = [&](const xy& p) { return inSet(c.appliedX, p); };
        rig.boundary.inside = [&](const xy& p) { return !inSet(c.outsideX, p); };
        rig.manager.vSetSectionGeometry({3.0F});
        const std::vector<line> lines{line(0, 0, 3, 0)};
        // Indexed by the mode itself, so the order here has to follow the enumerator values 0, 1
        // and 2.
        const bool expected[3] = {c.on0, c.on50, c.on100};
        for (CSwathManager::EOverlapMode mode :
             {CSwathManager::Overlap0, CSwathManager::Overlap50, CSwathManager::Overlap100})
        {
            rig.manager.vSetOverlapMode(mode);
            EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBit(0), expected[mode]) << "mode " << mode;
        }
    }
}

TEST(SwathManager, StopsTestingOnceEnoughPointsAreCovered)
{
    Rig rig;
    rig.applied.test = [](const xy&) { return true; };
    rig.manager.vSetSectionGeometry({3.0F, 3.0F});
    const std::vector<line> lines{line(0, 0, 3, 0), line(3, 0, 6, 0)};
    rig.manager.ssComputeDesiredStatus(lines);
    EXPECT_EQ(rig.applied.queries, 2);  // one point per section
    EXPECT_EQ(rig.boundary.queries, 2); // both tests asked for every point visited
    rig.manager.vSetOverlapMode(CSwathManager::Overlap100);
    rig.manager.ssComputeDesiredStatus(lines);
    // The counter still holds the 2 queries from the first call. Overlap100 needs all three points
    // of both sections, which adds 6.
    EXPECT_EQ(rig.applied.queries, 8);
}

TEST(SwathManager, NoVelocityOrNoSectionsGiveAllOff)
{
    Rig rig;
    rig.manager.vSetSectionGeometry({3.0F, 3.0F});
    const std::vector<line> lines{line(0, 0, 3, 0), line(3, 0, 6, 0)};
    // The baseline: both sections are on while the velocity is known, so the all-off results below
    // come from the missing velocity.
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBits(0, 32), 3U);
    rig.velocity.known = false;
    // Cleared so that the zero expected below covers just the two calls without a velocity, which
    // must return before sampling anything.
    rig.applied.queries = 0;
    EXPECT_TRUE(rig.manager.ssComputeDesiredStatus(lines).isAll(false));
    EXPECT_TRUE(rig.manager.ssComputeSpreadStatus(lines, {1.0, 1.0}).isAll(false));
    EXPECT_EQ(rig.applied.queries, 0);

    Rig empty;
    empty.manager.vSetSectionGeometry({});
    EXPECT_TRUE(empty.manager.ssComputeDesiredStatus(std::vector<line>{}).isAll(false));
}

TEST(SwathManager, OpenValvesAreTestedAtTheSwitchOffLookAhead)
{
    Rig rig;
    rig.predictor.velocity = xy(0, 10);  // 10 m/s north
    rig.manager.vSetLookAhead(1.0, 0.2); // on: 10 m ahead, off: 2 m ahead
    // Applied ground from y = 5 to y = 20: reached by the switch-on look-ahead only.
    rig.applied.test = [](const xy& p) { return p.y > 5 && p.y < 20; };
    rig.manager.vSetSectionGeometry({3.0F, 3.0F});
    const std::vector<line> lines{line(0, 0, 3, 0), line(3, 0, 6, 0)};
    rig.valves.mask = 0b01; // section 0 open: it will keep spraying for 2 m only
    // Open section 0 is sampled at y = 2, short of the applied strip, and stays on. Closed section
    // 1 is sampled at y = 10, inside the strip, and stays off. Swapping the mask below swaps the
    // result.
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBits(0, 32), 0b01U);
    rig.valves.mask = 0b10;
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBits(0, 32), 0b10U);
    // With both look-aheads at 0.2 s even closed sections are sampled at y = 2, so both come on.
    rig.manager.vSetLookAhead(0.2, 0.2);
    rig.valves.mask = 0;
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBits(0, 32), 0b11U);
}

TEST(SwathManager, WithoutValveStateEverySectionUsesTheSwitchOnLookAhead)
{
    FakeMotion::Velocity velocity;
    FakeMotion::Predictor predictor;
    FakeMotion::Applied applied;
    FakeMotion::Boundary boundary;
    predictor.velocity = xy(0, 10);
    applied.test = [](const xy& p) { return p.y > 5; };
    // The null last argument means no valve state. The switch-on time puts the points at y = 10,
    // over applied ground; the 0.2 s switch-off time would put them at y = 2 and leave the section
    // on.
    CSwathManager manager(CSwathManager::Overlap0, 1.0, 0.2, 3.0, &applied, &boundary, &predictor, &velocity, nullptr);
    manager.vSetSectionGeometry({3.0F});
    EXPECT_FALSE(manager.ssComputeDesiredStatus(std::vector<line>{line(0, 0, 3, 0)}).getBit(0));
}

TEST(SwathManager, TestPointInsetsFollowTheMultiplier)
{
    struct Case
    {
        double multiplier;
        float width;
        double inset; // metres from each end
    };
    // The inset is multiplier times width, held between 0.1 m and 1 m: 3 m / 6 gives 0.5, 12 m / 6
    // gives 2 and is cut to 1, and 0.3 m / 6 gives 0.05 and is raised to 0.1.
    const Case cases[] = {
        {1.0 / 6.0, 3.0F, 0.5}, {1.0 / 6.0, 12.0F, 1.0}, {1.0 / 6.0, 0.3F, 0.1}, {0.0, 3.0F, 0.1},
        {-2.0, 3.0F, 0.1},      {5.0, 1.0F, 1.0},        {5.0, 7.0F, 1.0},       {0.1, 4.0F, 0.4},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.manager.vSetTestPointMultiplier(c.multiplier);
        rig.manager.vSetSectionGeometry({c.width});
        const auto& f = rig.manager.stTestFractions(0);
        // The widths are floats, hence the looser tolerance.
        EXPECT_NEAR(f[0] * c.width, c.inset, 1e-6) << c.multiplier << " " << c.width;
        EXPECT_EQ(f[1], 0.5);
        EXPECT_NEAR((1.0 - f[2]) * c.width, c.inset, 1e-6);
    }
    Rig rig;
    rig.manager.vSetTestPointMultiplier(5.0);
    // The multiplier itself is limited too: 5.0 is stored as 1.0.
    EXPECT_EQ(rig.manager.dGetTestPointMultiplier(), 1.0);
}

TEST(SwathManager, SectionOfNoWidthIsNeverOn)
{
    Rig rig;
    // The middle section has no width to divide an inset by, so its fractions must still come out
    // finite. It keeps its place in the numbering, and its neighbours stay on as bits 0 and 2.
    rig.manager.vSetSectionGeometry({3.0F, 0.0F, 3.0F});
    const std::vector<line> lines{line(0, 0, 3, 0), line(3, 0, 3, 0), line(3, 0, 6, 0)};
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(lines).getBits(0, 32), 0b101U);
    EXPECT_EQ(rig.manager.ssComputeSpreadStatus(lines, {1, 1, 1}).getBits(0, 32), 0b101U);
    for (double f : rig.manager.stTestFractions(1))
        EXPECT_TRUE(std::isfinite(f));
}

TEST(SwathManager, SpreaderTestsBehindTheLine)
{
    struct Case
    {
        CSwathManager::EOverlapMode mode;
        double length;
        std::function<bool(const xy&)> applied;
        bool on;
    };
    // Heading north, so "behind" is south (negative y).
    const auto behind = [](const xy& p) { return p.y < -1.0; };
    const auto westHalf = [](const xy& p) { return p.x < 2.0; }; // near-start and centre lateral points
    const auto westEnd = [](const xy& p) { return p.x < 1.0; };  // near-start lateral point only
    // The spreader samples three lateral points at three depths, nine in all. Six covered points
    // switch a section off in Overlap50 but not in Overlap100, which needs all nine; three leave
    // it on in Overlap50. A mode outside the enumeration gives off here even with nothing covered.
    const Case cases[] = {
        {CSwathManager::Overlap0, 4.0, behind, false},
        {CSwathManager::Overlap50, 4.0, behind, false}, // 2 depths x 3 lateral = 6
        {CSwathManager::Overlap100, 4.0, behind, true},
        {CSwathManager::Overlap100, 4.0, [](const xy&) { return true; }, false},
        {CSwathManager::Overlap50, 0.0, westHalf, false}, // depths coincide: each point counts three times
        {CSwathManager::Overlap50, 0.0, westEnd, true},
        {CSwathManager::Overlap0, 4.0, [](const xy&) { return false; }, true},
        {static_cast<CSwathManager::EOverlapMode>(3), 4.0, [](const xy&) { return false; }, false},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.manager.vSetOverlapMode(c.mode);
        rig.applied.test = c.applied;
        rig.manager.vSetSectionGeometry({3.0F});
        EXPECT_EQ(rig.manager.ssComputeSpreadStatus({line(0, 0, 3, 0)}, {c.length}).getBit(0), c.on)
            << "mode " << c.mode << " length " << c.length;
    }
    // The plain decision leaves every section on for a mode it does not know.
    Rig rig;
    rig.manager.vSetOverlapMode(static_cast<CSwathManager::EOverlapMode>(3));
    rig.applied.test = [](const xy&) { return true; };
    rig.manager.vSetSectionGeometry({3.0F});
    EXPECT_TRUE(rig.manager.ssComputeDesiredStatus({line(0, 0, 3, 0)}).getBit(0));
}

TEST(SwathManager, OnlyTheSectionsAskedForAreTested)
{
    // Four 3 m sections along y = 0; the second lies over applied ground.
    const std::vector<line> lines{line(0, 0, 3, 0), line(3, 0, 6, 0), line(6, 0, 9, 0), line(9, 0, 12, 0)};
    SwathManager::SectionsStatus which;
    which.setBit(1, true);
    which.setBit(2, true);
    for (bool spread : {false, true})
    {
        SCOPED_TRACE(spread ? "spread" : "desired");
        Rig rig;
        rig.applied.test = [](const xy& p) { return p.x > 3.0 && p.x < 6.0; };
        rig.manager.vSetSectionGeometry({3.0F, 3.0F, 3.0F, 3.0F});
        // At zero length the depths coincide, yet each of the nine points is still queried, so the
        // counts below hold.
        const std::vector<double> lengths(4, 0.0);
        auto decide = [&](const SwathManager::SectionsStatus& w)
        { return spread ? rig.manager.ssComputeSpreadStatus(lines, lengths, w) : rig.manager.ssComputeDesiredStatus(lines, w); };
        EXPECT_EQ(decide(SwathManager::SectionsStatus::allSet()).getBits(0, 32), 0b1101U);
        const int all = rig.applied.queries;
        rig.applied.queries = 0;
        // The sections asked for decide as before; the others are neither tested nor on.
        EXPECT_EQ(decide(which).getBits(0, 32), 0b0100U);
        EXPECT_EQ(rig.applied.queries, spread ? 1 + 9 : 1 + 3);
        // In Overlap0 the covered section stops after one query, while an uncovered one runs
        // through all its points: three sections of 3 points, or of 9 when spreading.
        EXPECT_EQ(all, spread ? 1 + 27 : 1 + 9);
        rig.applied.queries = 0;
        EXPECT_TRUE(decide(SwathManager::SectionsStatus()).isAll(false));
        EXPECT_EQ(rig.applied.queries, 0);
    }
}

TEST(SwathManager, NoBitsBeyondTheSections)
{
    Rig rig;
    // Forty sections take the status past 32 bits, and the 45 lines are five more than the
    // geometry has. The surplus lines must not set bits.
    rig.manager.vSetSectionGeometry(std::vector<float>(40, 1.0F));
    std::vector<line> lines;
    for (int i = 0; i < 45; ++i)
        lines.emplace_back(i, 0, i + 1, 0);
    const SwathManager::SectionsStatus s = rig.manager.ssComputeDesiredStatus(lines);
    EXPECT_FALSE(s.defaultBit());
    EXPECT_TRUE(s.getBit(39));
    EXPECT_FALSE(s.getBit(40));
    EXPECT_EQ(s.getBits(32, 8), 0xFFU);
}

TEST(SwathManager, BuildsItsOwnLinesFromTheBoomCentre)
{
    Rig rig;
    // Heading north, boom 2 m behind (0, 2): sections from x = -3 to 0 and 0 to 3 along y = 0.
    rig.manager.vSetSectionGeometry({3.0F, 3.0F}, 2.0);
    // The applied strip is 1 cm either side of y = 0, so section 0 goes off only if the boom
    // offset is subtracted along the heading. Lines built at any other y would leave both sections
    // on.
    rig.applied.test = [](const xy& p) { return p.x < 0 && std::fabs(p.y) < 0.01; };
    EXPECT_EQ(rig.manager.ssComputeDesiredStatus(xy(0, 2)).getBits(0, 32), 0b10U);
    EXPECT_TRUE(rig.manager.bAlwaysTrue(CPosition()));
}

TEST(SwathManagerDeath, InterfacesMustBeGiven)
{
    FakeMotion::Velocity v;
    FakeMotion::Predictor p;
    FakeMotion::Applied a;
    FakeMotion::Boundary b;
    using M = CSwathManager;
    // The pattern is matched against the text of the failed assertion, where NULL appears as
    // __null, its expansion in GCC and Clang. The valve pointer is null in all four calls, but
    // each pattern names a different argument, since valve state is optional.
    EXPECT_DEATH(M(M::Overlap0, 0, 0, 1, nullptr, &b, &p, &v, nullptr), "m_pclAppliedTest != __null");
    EXPECT_DEATH(M(M::Overlap0, 0, 0, 1, &a, nullptr, &p, &v, nullptr), "m_pclBoundaryTest != __null");
    EXPECT_DEATH(M(M::Overlap0, 0, 0, 1, &a, &b, nullptr, &v, nullptr), "m_pclLocationPredictor != __null");
    EXPECT_DEATH(M(M::Overlap0, 0, 0, 1, &a, &b, &p, nullptr, nullptr), "m_pclVelocity != __null");
}
