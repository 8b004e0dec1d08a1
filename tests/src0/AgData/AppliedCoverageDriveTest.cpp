// The recorded field drive through the vehicle model, section control and the applied-region store
// with a 36 m boom of 15 sections, as the console runs them per fix: section control asks the store
// what is applied, the open valves go to the store, and both level files grow by the increments of
// every fix. The area the store reports must match GEOS's union of the same sweeps.
#include "../Guidance/DriveReplay.h"
#include "AgData/AppliedRegionsFile.h"
#include "ArdDecoder.h"
#include "Guidance/BoomSectionLines.h"
#include "AgData/CAppliedAreaTest.h"
#include "Guidance/CBoomStatusProvider.h"
#include "AgData/CBoundaryTest.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"
#include "SweepUnion.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <utility>

namespace AppliedCoverageDriveTestFile {

using Store = AppliedRegions::AppliedRegions;
using AppliedRegions::AppliedRegionsFile;

namespace
{
// The field of data/drives/README.md: origin at its south-west corner, "along" on grid bearing 20
// degrees (the passes), "across" on bearing 110.
constexpr double kE0 = 534927.385;
constexpr double kN0 = 4250273.097;
constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr int kSections = 15;
constexpr double kBoomWidth = 36.0;

class FieldBoundary : public Guidance::CBoundaryTest
{
public:
    bool bTestInside(const xy& p) override
    {
        const double s = std::sin(20.0 * std::numbers::pi / 180.0);
        const double c = std::cos(20.0 * std::numbers::pi / 180.0);
        const double along = (p.x - kE0) * s + (p.y - kN0) * c;
        const double across = (p.x - kE0) * c - (p.y - kN0) * s;
        return along > 0.0 && along < 400.0 && across > 0.0 && across < 500.0;
    }
};

// Section control asks the store itself, as the guidance engine answers it in the console.
class StoreApplied : public Guidance::CAppliedAreaTest
{
public:
    explicit StoreApplied(const Store& s) : CAppliedAreaTest(100), m_store(s) {}
    bool iAppliedQuery(double, const xy& p) override { return m_store.containsPoint(p); }

private:
    const Store& m_store;
};

class ValveState : public CBoomStatusProvider
{
public:
    explicit ValveState(CSimulatedValves* v) : m_pValves(v) {}
    std::uint32_t uiGetOpenMask() const override { return m_pValves->uiGetOpenMask(); }

private:
    CSimulatedValves* m_pValves;
};

// Shoelace sum over a level's directed lines, worked about the field's corner.
double dBorderArea(const Store& s, std::size_t level)
{
    double twice = 0.0;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        twice += (l.stP1.x - kE0) * (l.stP2.y - kN0) - (l.stP2.x - kE0) * (l.stP1.y - kN0);
    }
    return twice / 2.0;
}

// Vertices the level's lines start or end at.
std::size_t iDistinctEnds(const Store& s, std::size_t level)
{
    std::set<std::pair<double, double>> ends;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        ends.insert({l.stP1.x, l.stP1.y});
        ends.insert({l.stP2.x, l.stP2.y});
    }
    return ends.size();
}

// The level's file, read as a restart reads it, holds exactly the live border and no vertex
// without a line.
void vExpectFileReloadsExactly(const Store& live, const AppliedRegionsFile& file, std::size_t level)
{
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const epsilonDoubleComparer cmp(0.1);
    Store back(&cmp, 2, false);
    back.unserialize(level, bytes.begin(), bytes.end(), true, false);
    EXPECT_EQ(ArdDecoder::linesOf(back, level), ArdDecoder::linesOf(live, level)) << level;
    EXPECT_EQ(back.applied(level).tree()->pointCount(), iDistinctEnds(back, level)) << level;
    EXPECT_DOUBLE_EQ(back.appliedArea(level), live.appliedArea(level)) << level;
    EXPECT_DOUBLE_EQ(back.appliedAreaTotal(level), live.appliedAreaTotal(level)) << level;
}

// Level 0's file cut at record boundaries (every hundredth, and its end): each cut loads into
// exactly the border the Python reader finds in it, with no vertex without a line.
void vExpectCutsLoadWhatTheReaderFinds(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Payload bytes of each record kind, by its stored type byte.
    const std::size_t payload[] = {16, 16, 32, 32, 8, 8, 8, 0, 0, 0, 0, 8, 8, 8};
    std::vector<std::size_t> cuts;
    std::size_t records = 0;
    for (std::size_t at = 56; at < bytes.size(); at += 1 + payload[bytes[at]], ++records)
    {
        ASSERT_LT(bytes[at], 14);
        if (records % 100 == 0)
            cuts.push_back(at);
    }
    cuts.push_back(bytes.size());
    std::vector<std::string> paths;
    for (std::size_t cut : cuts)
    {
        paths.push_back(TestEnv::root() + "/cut" + std::to_string(cut) + ".ard");
        std::ofstream out(paths.back(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cut));
    }
    const std::vector<ArdDecoder::SDecoded> decoded = ArdDecoder::decode(paths);
    ASSERT_EQ(decoded.size(), cuts.size());
    const epsilonDoubleComparer cmp(0.1);
    for (std::size_t i = 0; i < cuts.size(); ++i)
    {
        Store back(&cmp, 1, false);
        back.unserialize(0, bytes.begin(), bytes.begin() + static_cast<long>(cuts[i]), false, false);
        ASSERT_EQ(ArdDecoder::linesOf(back, 0), decoded[i].lineSet) << cuts[i];
        EXPECT_EQ(back.applied(0).tree()->pointCount(), iDistinctEnds(back, 0)) << cuts[i];
        EXPECT_DOUBLE_EQ(back.appliedArea(0), decoded[i].area) << cuts[i];
    }
}

} // namespace

TEST(AppliedCoverageDrive, FieldDriveCoverageMatchesTheUnionOfItsSweeps)
{
    SvClock::ScopedFakeClock clock;
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_GT(fixes.size(), 11000U);
    ASSERT_EQ(CPosition::iGetUTMZone(), 14);

    // The console's straight boom: a 3 s delay before epochs are united, comparer of 0.1 m, two levels.
    const std::vector<float> widths(kSections, static_cast<float>(kBoomWidth / kSections));
    const epsilonDoubleComparer cmp(0.1);
    AppliedPaths::TimeBasedDelay delay(3.0);
    AppliedPaths::StraightBoom boom(0.0, widths, 0.0);
    Store store(&delay, &boom, &cmp, 2, false);
    store.setDeltaLimitCheck(true);
    AppliedRegionsFile file0(store, 0, AppliedRegionsFile::fileName(TestEnv::root(), 0));
    AppliedRegionsFile file1(store, 1, AppliedRegionsFile::fileName(TestEnv::root(), 1));
    ASSERT_TRUE(file0.bWriteKeyFrame());
    ASSERT_TRUE(file1.bWriteKeyFrame());

    CVehicle vehicle;
    Guidance::SimpleTurnLocationPredictor predictor(&vehicle);
    StoreApplied applied(store);
    FieldBoundary boundary;
    CSimulatedValves valves(kSections, 600, 400);
    ValveState valveState(&valves);
    CSwathManager manager(CSwathManager::Overlap50, 0.6, 0.4, kBoomWidth, &applied, &boundary, &predictor, &vehicle,
                          &valveState);
    manager.vSetSectionGeometry(widths);
    CSwathManager::CFlutterFilter filter(kSections, 1000, 1000, 0);
    valves.vSetCommand(0);

    const std::vector<double> backsets(kSections, 0.0);
    SweepUnion::Sweeps sweeps(kE0, kN0);
    std::vector<line> prev;
    SwathManager::SectionsStatus desired;
    int iAppendFailures = 0;
    int iCompactions = 0;
    std::size_t iFix = 0;
    for (const CGPSPosition& fix : fixes)
    {
        ++iFix;
        clock.advance(std::chrono::milliseconds(100));
        vehicle.iUpdate(fix, false);
        predictor.vNewPosition(fix);
        const double h = vehicle.dGetHeading();
        const xy p = fix.stGetXY();
        const std::vector<line> now = Guidance::stSectionLinesFromWidths(p, h, 0.0, widths, backsets);
        if (vehicle.bKnowVelocity())
        {
            const xy ahead = xy(std::cos(h), std::sin(h)) * (vehicle.dGetSpeed() * 0.25);
            std::vector<line> later = now;
            for (line& l : later)
                l = line(l.stP1 + ahead, l.stP2 + ahead);
            const SwathManager::SectionsStatus a = manager.ssComputeDesiredStatus(now);
            const SwathManager::SectionsStatus b = manager.ssComputeDesiredStatus(later);
            desired = a.bitAnd(b).bitOr(a.bitXor(b).bitAnd(desired));
        }
        valves.vSetCommand(filter(desired).getBits(0, 32));
        const std::uint32_t open = valves.uiGetOpenMask();

        store.newPosition(p, h, SwathManager::SectionsStatus(open));
        for (AppliedRegionsFile* f : {&file0, &file1})
        {
            const std::size_t before = f->journalBytes();
            iAppendFailures += f->bAppendPendingDeltas() ? 0 : 1;
            iCompactions += f->journalBytes() < before ? 1 : 0;
        }
        // The net area of each level is the area its own border encloses.
        if (iFix % 10 == 0)
            for (std::size_t level = 0; level < 2; ++level)
            {
                const double border = dBorderArea(store, level);
                ASSERT_NEAR(store.appliedArea(level), border, 0.0005 * border + 1e-6) << iFix << " " << level;
            }
        // Every square metre sprayed lies once in level 0's net area or in what it handed on as
        // overlap, at every fix: the clean-up's moves of the border must not open a gap between them.
        {
            const double dTotal = store.appliedAreaTotal(0);
            ASSERT_NEAR(dTotal, store.appliedArea(0) + store.appliedAreaTotal(1), 0.0005 * dTotal + 1e-6) << iFix;
        }
        // The files, compacted on the way, restart the job exactly as it stands.
        if (iFix % 2500 == 0)
        {
            vExpectFileReloadsExactly(store, file0, 0);
            vExpectFileReloadsExactly(store, file1, 1);
        }

        // The oracle's sweeps: every run of open sections, from its edge at the last fix to its edge now.
        if (!prev.empty())
        {
            sweeps.vAddOpenRuns(prev, now, open, kSections);
        }
        prev = now;
    }
    store.vFlushPath();
    store.vReleaseDelayedEpochs();
    EXPECT_TRUE(file0.bAppendPendingDeltas());
    EXPECT_TRUE(file1.bAppendPendingDeltas());
    EXPECT_EQ(iAppendFailures, 0);
    EXPECT_GT(iCompactions, 0);
    vExpectFileReloadsExactly(store, file0, 0);
    vExpectFileReloadsExactly(store, file1, 1);
    vExpectCutsLoadWhatTheReaderFinds(file0.path());

    const double dSweptTotal = sweeps.dSum();
    const double dOracle = sweeps.dUnionArea();
    // Section control sprayed the worked part of the field (about 8 ha), not nothing and not all of it.
    EXPECT_GT(dOracle, 60000.0);
    EXPECT_LT(dOracle, 100000.0);
    EXPECT_NEAR(store.appliedArea(0), dOracle, 0.01 * dOracle);
    EXPECT_NEAR(store.appliedAreaTotal(0), dSweptTotal, 0.01 * dSweptTotal);
    // What fell on ground already covered went to level 1, so its sum is the rest of level 0's sum.
    EXPECT_NEAR(store.appliedAreaTotal(1), store.appliedAreaTotal(0) - store.appliedArea(0),
                0.01 * store.appliedAreaTotal(0));
    EXPECT_GT(store.appliedArea(1), 0.0);

    // The two files, a key frame and the increments of every fix, read the same in the Python reader.
    for (std::size_t level = 0; level < 2; ++level)
        ArdDecoder::expectDecodedMatches(AppliedRegionsFile::fileName(TestEnv::root(), level), store, level);

    // Saved as key frames, the job comes back after a restart with the same border and areas.
    Store back(&cmp, 2, false);
    for (std::size_t level = 0; level < 2; ++level)
    {
        AppliedRegionsFile save(store, level, AppliedRegionsFile::fileName(TestEnv::root(), level));
        ASSERT_TRUE(save.bWriteKeyFrame());
        AppliedRegionsFile reload(back, level, save.path());
        EXPECT_EQ(reload.eLoad(), AppliedRegionsFile::LoadedOk);
        EXPECT_EQ(ArdDecoder::linesOf(back, level), ArdDecoder::linesOf(store, level)) << level;
        EXPECT_DOUBLE_EQ(back.appliedArea(level), store.appliedArea(level)) << level;
        EXPECT_DOUBLE_EQ(back.appliedAreaTotal(level), store.appliedAreaTotal(level)) << level;
        ArdDecoder::expectDecodedMatches(save.path(), back, level);
    }
    std::printf("applied %.1f m2 (union of sweeps %.1f m2), total %.1f m2, twice %.1f m2\n", store.appliedArea(0),
                dOracle, store.appliedAreaTotal(0), store.appliedArea(1));
}

}  // namespace AppliedCoverageDriveTestFile
