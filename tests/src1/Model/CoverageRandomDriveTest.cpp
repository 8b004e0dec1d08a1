// Seeded random drives through the whole field application model, its store and its journal: booms
// of 1-15 sections and 6-36 m, straight (time-based delay) or staggered (distance-based delay),
// steps of 0.05-3.5 m, heading changes of up to 0.3 rad a fix, reversals, U-turns within one fix,
// stops, 6 m jumps and fix gaps. No drive may stop the program and every level's journal replays to
// the store it came from.
//
// On drives a vehicle can make (turns of 6 m radius or wider, its own acceleration, reversals and
// stops from a standstill, fix gaps), level 0 is held against GEOS's union of the sweeps the open
// sections really made, the boom facing the vehicle's axis. A heading measured from positions
// cannot know the axis through a turn on the spot or a jump, so those drives are left out there.
//
// Each drive runs in a child process, so that an abort is counted against its seed rather than
// ending the case. SV_RANDOM_DRIVES sets the number of drives per case (default 6); SV_RD_SEED runs
// that one seed in each case instead.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelPosition.h"
#include "ModelTestSupport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsContours.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Guidance/BoomSectionLines.h"
#include "RandomDrives.h"
#include "SweepUnion.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace CoverageRandomDriveTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

struct SKind
{
    const char* name;
    double backset;
    bool staggered;
    unsigned firstSeed;
};

void PrintTo(const SKind& k, std::ostream* os)
{
    *os << k.name;
}

// What a child reports of its drive.
struct SOutcome
{
    int fixes = 0;
    double level0 = 0.0;
    double level1 = 0.0;
    double sweptUnion = -1.0;
    // The holes in level 0 that lie within the real sweeps: ground sprayed that would be sprayed
    // again.
    double sweptHoles = 0.0;
    int replayMismatches = 0; // levels whose journal replays to another border or area
    char note[160] = {};
};

int drivesPerCase()
{
    const char* v = std::getenv("SV_RANDOM_DRIVES");
    const int n = v != nullptr ? std::atoi(v) : 0;
    return n > 0 ? n : 6;
}

// Each level's journal as the job's files would hold it: a key frame before the drive, then every
// fix's new records.
class JournalKeeper
{
public:
    JournalKeeper()
    {
        Model& m = model();
        AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
        bytes.resize(store.count());
        for (unsigned i = 0; i < store.count(); ++i)
            store.serializeKeyFrame(i, std::back_inserter(bytes[i]));
        m_connection = QObject::connect(&m, &Model::positionHandled, [this] { vDrain(); });
    }
    ~JournalKeeper() { QObject::disconnect(m_connection); }
    JournalKeeper(const JournalKeeper&) = delete;
    JournalKeeper& operator=(const JournalKeeper&) = delete;

    void vDrain()
    {
        AppliedRegions::AppliedRegions& store = model().coveragePart().appliedRegions();
        for (unsigned i = 0; i < store.count(); ++i)
            store.serializePendingDeltas(i, std::back_inserter(bytes[i]));
    }

    std::vector<std::vector<std::uint8_t>> bytes;

private:
    QMetaObject::Connection m_connection;
};

std::vector<std::array<double, 4>> sortedLines(const AppliedRegions::AppliedRegions& s, std::size_t level)
{
    std::vector<std::array<double, 4>> out;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        out.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Level 0's holes, as rings.
std::vector<std::vector<xy>> levelZeroHoles(Model& m)
{
    std::vector<std::vector<xy>> holes;
    std::unique_ptr<AppliedRegions::Contours::ContourList> contours(m.coveragePart().appliedRegions().contours(0));
    if (!contours)
        return holes;
    contours->determineWindings();
    for (const auto& c : contours->contours())
        if (c->winding() == AppliedRegions::Contours::Interior)
            holes.emplace_back(c->points().begin(), c->points().end());
    return holes;
}

// One drive in this process: the model set up for the boom, the drive fed fix by fix with the
// console's boom-section loop, the true sweeps of the open sections gathered beside it. A noise
// above 0 is the receiver's, metres on each axis, seeded by the drive.
SOutcome drive(const RandomDrives::SDrive& d, SvClock::FakeClock& clock, double noise)
{
    ModelTest::vUseDriveZone();
    Model& m = model();
    ModelTest::vSetBoom(d.widths);
    for (std::size_t i = 0; i < d.sectionBacksets.size(); ++i)
        m.boomPart().setSectionBackset(static_cast<int>(i), d.sectionBacksets[i]);
    m.boomPart().setBoomBackset(d.backset);
    m.boomPart().setGuidanceWidth(d.boomWidth());
    m.boomPart().setDelayOnTime(0.6);
    m.boomPart().setDelayOffTime(0.4);
    m.boomPart().setPvaMode(d.allOn ? FieldApplicationModel::AllOn : FieldApplicationModel::Auto);
    JournalKeeper journal;

    const std::vector<float> widths(d.widths.begin(), d.widths.end());
    const int sections = static_cast<int>(d.widths.size());
    const std::vector<double> backsets =
        d.sectionBacksets.empty() ? std::vector<double>(d.widths.size(), 0.0) : d.sectionBacksets;
    SweepUnion::Sweeps real(ModelTest::kE0, ModelTest::kN0);
    std::vector<line> prev;
    SOutcome out;
    int ms = 36000000;
    std::mt19937 receiver(d.seed * 7919U + 1U);
    std::normal_distribution<double> error(0.0, noise > 0.0 ? noise : 1.0);
    for (const RandomDrives::SFix& f : d.fixes)
    {
        clock.advance(std::chrono::milliseconds(f.elapsedMs));
        ms += f.elapsedMs;
        if (!f.sent)
            continue;
        if (m.positionPart().vehicleInReverse() != f.reversing)
            m.positionPart().setVehicleInReverse(f.reversing);
        const double dx = noise > 0.0 ? error(receiver) : 0.0;
        const double dy = noise > 0.0 ? error(receiver) : 0.0;
        m.updatePosition(ModelTest::fixAt(f.antenna.x + dx, f.antenna.y + dy, ms), 2, 138, f.periodMs, false);
        ++out.fixes;
        const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
        const std::vector<line> now =
            Guidance::stSectionLinesFromWidths(f.antenna, f.axis, d.backset, widths, backsets);
        if (!prev.empty())
            for (int s = 0; s < sections; ++s)
                if (((open >> s) & 1U) != 0)
                    RandomDrives::vAddSweep(real, prev[static_cast<std::size_t>(s)], now[static_cast<std::size_t>(s)]);
        prev = now;
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    }
    m.boomPart().resetSections();
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();
    journal.vDrain();

    const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
    out.level0 = store.appliedArea(0);
    out.level1 = store.count() > 1 ? store.appliedArea(1) : 0.0;
    // The sweeps less level 0's holes: what the holes take of them is ground sprayed that would be
    // sprayed again.
    const std::vector<std::vector<xy>> holes = levelZeroHoles(m);
    double outsideHoles = 0.0;
    double unused = 0.0;
    const bool compared = holes.empty() || real.bCompare(holes, {}, unused, outsideHoles);
    out.sweptUnion = real.dUnionArea();
    out.sweptHoles = !compared ? -1.0 : holes.empty() ? 0.0 : out.sweptUnion - outsideHoles;
    AppliedRegions::AppliedRegions replayed(&store.applied(0).comparer(), store.count(), false);
    for (unsigned i = 0; i < store.count(); ++i)
    {
        try
        {
            replayed.unserialize(i, journal.bytes[i].begin(), journal.bytes[i].end(), false, false);
        }
        catch (...)
        {
            ++out.replayMismatches;
            std::snprintf(out.note, sizeof out.note, "level %u's journal does not load", i);
            continue;
        }
        if (sortedLines(replayed, i) != sortedLines(store, i) || replayed.appliedArea(i) != store.appliedArea(i) ||
            replayed.appliedAreaTotal(i) != store.appliedAreaTotal(i))
        {
            ++out.replayMismatches;
            std::snprintf(out.note, sizeof out.note, "level %u replays to %.3f m2 of %.3f", i, replayed.appliedArea(i),
                          store.appliedArea(i));
        }
    }
    return out;
}

// The drive in a child; false when it did not come back (an abort, a crash).
bool runInChild(const RandomDrives::SDrive& d, SvClock::FakeClock& clock, SOutcome& out, std::string& how,
                double noise = 0.0)
{
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
    {
        how = "no pipe";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        const SOutcome o = drive(d, clock, noise);
        const ssize_t w = write(fds[1], &o, sizeof o);
        std::fflush(nullptr);
        // No exit handlers: the parent's test state is not the child's to end.
        _exit(w == static_cast<ssize_t>(sizeof o) ? 0 : 3);
    }
    close(fds[1]);
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof out))
    {
        const ssize_t r = read(fds[0], reinterpret_cast<char*>(&out) + got, sizeof out - static_cast<std::size_t>(got));
        if (r <= 0)
            break;
        got += r;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
    {
        how = "signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != static_cast<ssize_t>(sizeof out))
    {
        how = "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    return true;
}

// Level 0 against the real sweeps: the share most drives keep to, and what none may pass. The
// heading still lags a tight turn's first metres and runs past its end, which puts a wide boom's
// ends off by decimetres there: held here at today's figures.
constexpr double kWithin = 0.02;
constexpr double kAtMost = 0.15;
constexpr int kOffOneIn = 5;

class CoverageRandomDrive : public ::testing::TestWithParam<SKind>
{
protected:
    void SetUp() override
    {
        // The model exists before the children are made, each from the same fresh state.
        (void)model();
    }

    SvClock::ScopedFakeClock clock;

    // Every drive of the case; the failures of each check by seed.
    void vRunAll(bool checkUnion)
    {
        const SKind& k = GetParam();
        const int n = drivesPerCase();
        std::ostringstream aborts, replays, unions, offs;
        int abortCount = 0, replayCount = 0, unionCount = 0, unionOff = 0;
        double worst = 0.0;
        for (int i = 0; i < n; ++i)
        {
            unsigned seed = k.firstSeed + static_cast<unsigned>(i);
            if (std::getenv("SV_RD_SEED") != nullptr)
                seed = static_cast<unsigned>(std::atoi(std::getenv("SV_RD_SEED")));
            const RandomDrives::SDrive d = checkUnion ? RandomDrives::makeDrivable(seed, k.backset, k.staggered)
                                                      : RandomDrives::make(seed, k.backset, k.staggered);
            SOutcome o;
            std::string how;
            if (!runInChild(d, clock, o, how))
            {
                ++abortCount;
                aborts << " " << seed << " (" << how << ", " << d.describe() << ")";
                continue;
            }
            if (o.replayMismatches != 0)
            {
                ++replayCount;
                replays << " " << seed << " (" << o.note << ")";
            }
            if (!checkUnion)
                continue;
            // The store unites within 0.1 m: a drive of little area may differ by that band.
            const double off = o.level0 - o.sweptUnion;
            if (o.sweptUnion < 0.0 || std::fabs(off) > kWithin * o.sweptUnion + 1.0)
            {
                ++unionOff;
                char line[64];
                std::snprintf(line, sizeof line, " %u (%+.1f %% of %.0f m2)", seed,
                              o.sweptUnion > 0.0 ? 100.0 * off / o.sweptUnion : 0.0, o.sweptUnion);
                offs << line;
            }
            if (o.sweptUnion < 0.0 || std::fabs(off) > kAtMost * o.sweptUnion + 1.0)
            {
                ++unionCount;
                char line[200];
                std::snprintf(line, sizeof line, " %u (level 0 %.1f m2, sweeps %.1f m2, %+.1f %%; %s)", seed, o.level0,
                              o.sweptUnion, o.sweptUnion > 0.0 ? 100.0 * off / o.sweptUnion : 0.0, d.describe().c_str());
                unions << line;
            }
            if (o.sweptUnion > 0.0)
                worst = std::max(worst, std::fabs(off) / o.sweptUnion);
        }
        std::printf("%s: %d drives, %d aborted, %d journals replayed otherwise, %d off the sweeps by more than "
                    "%.0f %% (worst %.2f %%)%s%s\n",
                    k.name, n, abortCount, replayCount, unionOff, 100.0 * kWithin, 100.0 * worst,
                    unionOff != 0 ? ":" : "", offs.str().c_str());
        EXPECT_EQ(abortCount, 0) << "seeds that stopped the program:" << aborts.str();
        EXPECT_EQ(replayCount, 0) << "seeds whose journal replays otherwise:" << replays.str();
        if (checkUnion)
        {
            EXPECT_EQ(unionCount, 0) << "seeds whose level 0 is off the real sweeps by more than " << 100.0 * kAtMost
                                     << " %:" << unions.str();
            EXPECT_LE(unionOff, n / kOffOneIn) << "drives off the real sweeps by more than " << 100.0 * kWithin << " %";
        }
    }
};

TEST_P(CoverageRandomDrive, NoDriveStopsTheConsoleAndEveryJournalReplays)
{
    vRunAll(false);
}

TEST_P(CoverageRandomDrive, OnADrivableDriveLevelZeroIsTheRealSweeps)
{
    vRunAll(true);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoverageRandomDrive,
                         ::testing::Values(SKind{"StraightBackset0", 0.0, false, 1000U},
                                           SKind{"StraightBackset05", 0.5, false, 2000U},
                                           SKind{"StraightBackset2", 2.0, false, 3000U},
                                           SKind{"StaggeredBackset0", 0.0, true, 4000U},
                                           SKind{"StaggeredBackset05", 0.5, true, 5000U},
                                           SKind{"StaggeredBackset2", 2.0, true, 6000U}),
                         [](const ::testing::TestParamInfo<SKind>& info) { return std::string(info.param.name); });

// Drives a vehicle can make that once stopped the console in the union's noder or in a cleaning
// retry's nearest-line search, on lines shorter than the tolerance they were asked with.
TEST(CoverageRandomDriveSeeds, DrivesThatOnceStoppedTheConsoleGoOnAndAgreeWithTheirSweeps)
{
    (void)model();
    SvClock::ScopedFakeClock clock;
    const SKind staggered0{"StaggeredBackset0", 0.0, true, 0U};
    const SKind staggered05{"StaggeredBackset05", 0.5, true, 0U};
    const SKind staggered2{"StaggeredBackset2", 2.0, true, 0U};
    for (const auto& [kind, seed] : {std::pair{staggered05, 5019U}, std::pair{staggered2, 6316U},
                                     std::pair{staggered0, 4313U}})
    {
        const RandomDrives::SDrive d = RandomDrives::makeDrivable(seed, kind.backset, kind.staggered);
        SOutcome o;
        std::string how;
        ASSERT_TRUE(runInChild(d, clock, o, how)) << kind.name << " " << seed << ": " << how;
        EXPECT_EQ(o.replayMismatches, 0) << kind.name << " " << seed << ": " << o.note;
        EXPECT_NEAR(o.level0, o.sweptUnion, kWithin * o.sweptUnion + 1.0) << kind.name << " " << seed;
    }
}

// One drivable drive in a child process: it stops nothing and level 0 is its real sweeps.
void expectLevelZeroIsTheSweeps(unsigned seed, double backset, bool staggered, double noise = 0.0)
{
    (void)model();
    SvClock::ScopedFakeClock clock;
    const RandomDrives::SDrive d = RandomDrives::makeDrivable(seed, backset, staggered);
    SOutcome o;
    std::string how;
    ASSERT_TRUE(runInChild(d, clock, o, how, noise)) << how;
    EXPECT_NEAR(o.level0, o.sweptUnion, kWithin * o.sweptUnion + 1.0);
}

// A 31 m boom turning about a point near its far end: each sweep's long edge passed within the
// store's tolerance of a vertex the sweeps before left 25 m out, and was routed through it; three
// such sweeps along one line closed in a hole of 4.4 m² inside the sprayed fan, recorded as
// unsprayed ground that would be sprayed again.
TEST(CoverageRandomDriveSeeds, AHoleTheStoreClosesInInsideTheSweepsIsFilled)
{
    (void)model();
    SvClock::ScopedFakeClock clock;
    const RandomDrives::SDrive d = RandomDrives::makeDrivable(2236U, 0.5, false);
    SOutcome o;
    std::string how;
    ASSERT_TRUE(runInChild(d, clock, o, how)) << how;
    EXPECT_GE(o.sweptHoles, 0.0);
    EXPECT_LT(o.sweptHoles, 0.5);
}

// A drive that crept 0.35 m forward, too little to know the way the vehicle faced, and then backed
// into a curve: its first fixes were placed by the heading metres into the curve, 0.6 rad round,
// and level 0 came out 12 % over.
TEST(CoverageRandomDriveSeeds, FixesFromBeforeAnEarlyReversalFaceTheWayTheVehicleFacedThere)
{
    expectLevelZeroIsTheSweeps(4229U, 0.0, true);
}

// A 34 m boom on a drive of three stops: the last fixes before a stop have no track beyond them,
// and the chord led by the last metres' turn placed them as if the turn went on; level 0 came out
// 8 % over.
TEST(CoverageRandomDriveSeeds, TheLastFixesBeforeAStopFaceTheWayTheTrackEnds)
{
    expectLevelZeroIsTheSweeps(6092U, 2.0, true);
}

// A 29 m boom crawling 7 cm a fix out of an arc and coming to a stand: the fixes before the stop
// had under 0.3 m of track ahead and took the heading carried back from the newest fix, which the
// arc ended within still led by 0.05-0.1 rad; level 0 came out 14 % over.
TEST(CoverageRandomDriveSeeds, TheFixesBeforeAStandOutOfAnArcFaceTheWayTheTrackBehindThemGoes)
{
    expectLevelZeroIsTheSweeps(2963U, 0.5, false);
}

// Backing up to a stand with the sections open: the last fixes were placed 0.09 rad off the way
// the track behind them went, and level 0 came out 14 % over.
TEST(CoverageRandomDriveSeeds, TheFixesBeforeAStandWhenBackingUpFaceTheWayTheTrackBehindThemGoes)
{
    expectLevelZeroIsTheSweeps(6384U, 2.0, true);
}

// With a centimetre of receiver noise: standing 4 s at the start, two fixes 3 cm apart read as a
// working speed and gave the vehicle their direction, held while it crawled; the first sweep with
// the sections on turned a 31 m boom 1.8 rad about the antenna and level 0 came out 45 % over.
TEST(CoverageRandomDriveSeeds, UnderReceiverNoiseAStandingStartRecordsNoFan)
{
    expectLevelZeroIsTheSweeps(2290U, 0.5, false, 0.01);
}

// With a centimetre of receiver noise: slowing to a stop, the fix before the last step had ahead
// only the noise about the standing vehicle, and a parabola through it and that one place turned a
// 27 m boom by 0.58 rad; level 0 came out 15.7 % over.
TEST(CoverageRandomDriveSeeds, UnderReceiverNoiseTheFixBeforeAStopIsNotTurned)
{
    expectLevelZeroIsTheSweeps(1207U, 0.0, false, 0.01);
}

// With a centimetre of receiver noise, two fixes a second: backed up, stopped and driven forward
// into a sharp turn, the first fixes after the reversal had no other fix within a metre, and the
// heading now carried back over metres of turn placed them 0.4-0.6 rad off; level 0 came out
// 13.3 % over.
TEST(CoverageRandomDriveSeeds, UnderReceiverNoiseFixesMetresApartAfterAReversalFaceTheTrack)
{
    expectLevelZeroIsTheSweeps(3210U, 2.0, false, 0.01);
}

// Backed up from a stop with the sections shut, too slowly for a heading over the first 0.4 m,
// then opened at speed: the record was handed no fix in between and swept the whole stretch from
// the stop with the sections open at the first fix it was handed, 6 m² that no valve sprayed;
// level 0 came out 6.6 % over.
TEST(CoverageRandomDriveSeeds, SectionsOpenedAtSpeedRecordNoneOfTheCrawlBefore)
{
    expectLevelZeroIsTheSweeps(2636U, 0.5, false);
}

// The same with a centimetre of receiver noise, driving off from a stop on a 34 m boom: 22 m²
// recorded that no valve sprayed.
TEST(CoverageRandomDriveSeeds, UnderReceiverNoiseSectionsOpenedAtSpeedRecordNoneOfTheCrawlBefore)
{
    expectLevelZeroIsTheSweeps(1008U, 0.0, false, 0.01);
}

} // namespace

} // namespace CoverageRandomDriveTestFile
