// The recorded field drive through the vehicle model and the swath manager, as the field
// application model runs them per fix: two decisions, their combination, the flutter filter and
// simulated valves whose open sections are tested at the switch-off look-ahead.
#include "AgData/CAppliedAreaTest.h"
#include "AgData/CBoundaryTest.h"
#include "DriveReplay.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace SectionControlDriveTestFile {

namespace
{
// The field of data/drives/README.md: origin at its south-west corner, "along" on grid bearing 20
// degrees (the passes), "across" on bearing 110.
constexpr double kE0 = 534927.385;
constexpr double kN0 = 4250273.097;
constexpr double kFieldAlong = 400.0;
constexpr double kFieldAcross = 500.0;
constexpr double kSpacing = 18.288;
constexpr double kPassStart = 36.576;
constexpr double kPassEnd = 363.424;
constexpr int kPasses = 11;
// Last fix of each pass.
constexpr int kPassLastFix[kPasses] = {950, 2009, 3145, 4181, 5264, 6428, 7487, 8596, 9632, 10767, 11850};
constexpr int kPassFirstFix[kPasses] = {17, 1125, 2184, 3320, 4356, 5439, 6604, 7662, 8771, 9807, 10943};
constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC

struct SField
{
    double along;
    double across;
};

SField toField(const xy& p)
{
    const double s = std::sin(20.0 * std::numbers::pi / 180.0);
    const double c = std::cos(20.0 * std::numbers::pi / 180.0);
    const double de = p.x - kE0;
    const double dn = p.y - kN0;
    return {de * s + dn * c, de * c - dn * s};
}

bool bInStrips(const xy& p, int iPasses)
{
    const SField f = toField(p);
    return f.along >= kPassStart && f.along <= kPassEnd && f.across >= 0.0 && f.across < kSpacing * iPasses;
}

// Ground counts as applied where the passes finished so far (or all of them, for a second visit) lie.
class PassesApplied : public Guidance::CAppliedAreaTest
{
public:
    PassesApplied() : CAppliedAreaTest(100) {}
    bool iAppliedQuery(double, const xy& p) override { return bInStrips(p, iPasses); }
    int iPasses = 0;
};

class FieldBoundary : public Guidance::CBoundaryTest
{
public:
    bool bTestInside(const xy& p) override
    {
        const SField f = toField(p);
        return f.along > 0.0 && f.along < kFieldAlong && f.across > 0.0 && f.across < kFieldAcross;
    }
};

class ValveState : public CBoomStatusProvider
{
public:
    explicit ValveState(CSimulatedValves* v) : m_pValves(v) {}
    std::uint32_t uiGetOpenMask() const override { return m_pValves->uiGetOpenMask(); }

private:
    CSimulatedValves* m_pValves;
};

// Three sections of 6.096 m: the outer test points lie 1 m in from each section's ends.
const std::vector<float> kWidths{6.096F, 6.096F, 6.096F};
constexpr double kDelayOn = 0.6;
constexpr double kDelayOff = 0.4;
constexpr std::uint32_t kHoldMs = 1000;

struct SFixResult
{
    int iFix;
    std::vector<line> sections; // where the sections are at the fix
    std::uint32_t uiOpen;       // valves open after the fix
};

// Replays a drive; iAppliedPasses < 0 means "the passes finished so far".
std::vector<SFixResult> replay(const std::string& drive, CSwathManager::EOverlapMode mode, int iAppliedPasses)
{
    SvClock::ScopedFakeClock clock;
    CVehicle vehicle;
    Guidance::SimpleTurnLocationPredictor predictor(&vehicle);
    PassesApplied applied;
    FieldBoundary boundary;
    CSimulatedValves valves(3, static_cast<int>(kDelayOn * 1000), static_cast<int>(kDelayOff * 1000));
    ValveState valveState(&valves);
    CSwathManager manager(mode, kDelayOn, kDelayOff, 18.288, &applied, &boundary, &predictor, &vehicle, &valveState);
    manager.vSetSectionGeometry(kWidths);
    CSwathManager::CFlutterFilter filter(3, kHoldMs, kHoldMs, 0);
    valves.vSetCommand(0);

    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes(drive, kJune12);
    EXPECT_GT(fixes.size(), 2000U);
    std::vector<SFixResult> results;
    SwathManager::SectionsStatus desired;
    const std::vector<double> backsets(kWidths.size(), 0.0);
    for (size_t i = 0; i < fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        vehicle.iUpdate(fixes[i], false);
        predictor.vNewPosition(fixes[i]);
        if (iAppliedPasses >= 0)
            applied.iPasses = iAppliedPasses;
        else
            while (applied.iPasses < kPasses && kPassLastFix[applied.iPasses] < static_cast<int>(i))
                ++applied.iPasses;

        const double h = vehicle.dGetHeading();
        const std::vector<line> now = Guidance::stSectionLinesFromWidths(fixes[i].stGetXY(), h, 0.0, kWidths, backsets);
        if (vehicle.bKnowVelocity())
        {
            const xy ahead = xy(std::cos(h), std::sin(h)) * (vehicle.dGetSpeed() * 0.25);
            std::vector<line> later = now;
            for (line& l : later)
                l = line(l.stP1 + ahead, l.stP2 + ahead);
            const SwathManager::SectionsStatus a = manager.ssComputeDesiredStatus(now);
            const SwathManager::SectionsStatus b = manager.ssComputeDesiredStatus(later);
            // Where the two disagree the section keeps what it had.
            desired = a.bitAnd(b).bitOr(a.bitXor(b).bitAnd(desired));
        }
        else
        {
            desired = SwathManager::SectionsStatus();
        }
        valves.vSetCommand(filter(desired).getBits(0, 32));
        results.push_back({static_cast<int>(i), now, valves.uiGetOpenMask()});
    }
    return results;
}

// The three test points of a section at its real place.
std::vector<xy> testPoints(const line& l)
{
    const xy d = l.stP2 - l.stP1;
    const double f = 1.0 / 6.096;
    return {l.stP1 + d * f, l.stP1 + d * 0.5, l.stP1 + d * (1.0 - f)};
}

int iNeeded(CSwathManager::EOverlapMode mode)
{
    return mode == CSwathManager::Overlap100 ? 3 : 1;
}

// Test points that count against a section: over applied ground, or outside the field.
int iCovered(const std::vector<xy>& pts, CSwathManager::EOverlapMode mode, int iPasses)
{
    FieldBoundary b;
    int n = 0;
    for (size_t k = 0; k < pts.size(); ++k)
    {
        if (mode == CSwathManager::Overlap50 && k != 1)
            continue;
        if (bInStrips(pts[k], iPasses) || b.bIsOutside(pts[k]))
            ++n;
    }
    return n;
}

// Every point of the section at least dMargin metres along the passes away from the strip ends.
bool bClearOfStrips(const line& l, double dMargin)
{
    for (const xy& p : testPoints(l))
    {
        const double a = toField(p).along;
        if (a > kPassStart - dMargin && a < kPassEnd + dMargin)
            return false;
    }
    return true;
}

bool bDeepInStrips(const line& l, double dMargin)
{
    for (const xy& p : testPoints(l))
    {
        const double a = toField(p).along;
        if (a < kPassStart + dMargin || a > kPassEnd - dMargin)
            return false;
    }
    return true;
}

class SectionControlDrive : public ::testing::TestWithParam<CSwathManager::EOverlapMode>
{
};

// Within this distance of a strip's end the valves may still be on their way.
constexpr double kMargin = 5.0;
} // namespace

TEST_P(SectionControlDrive, SpraysEachPassOnceAndNotTheGroundBefore)
{
    const CSwathManager::EOverlapMode mode = GetParam();
    const std::vector<SFixResult> results = replay("field.nmea", mode, -1);
    int iChecked = 0;
    int iTwice = 0;
    for (int k = 0; k < kPasses; ++k)
    {
        for (int i = kPassFirstFix[k]; i <= kPassLastFix[k]; ++i)
        {
            const SFixResult& r = results[i];
            for (int s = 0; s < 3; ++s)
            {
                const bool bOpen = (r.uiOpen >> s) & 1U;
                // Over passes already sprayed no section sprays beyond the mode's allowance.
                if (bOpen && iCovered(testPoints(r.sections[s]), mode, k) >= iNeeded(mode))
                    ++iTwice;
                // On unsprayed ground well inside the pass every section sprays.
                if (bDeepInStrips(r.sections[s], kMargin))
                {
                    ++iChecked;
                    EXPECT_TRUE(bOpen) << "pass " << k + 1 << " fix " << i << " section " << s;
                }
            }
        }
    }
    EXPECT_EQ(iTwice, 0);
    EXPECT_GT(iChecked, 3 * 8000);
}

TEST_P(SectionControlDrive, SecondVisitSpraysOnlyTheHeadlands)
{
    const CSwathManager::EOverlapMode mode = GetParam();
    const std::vector<SFixResult> results = replay("field.nmea", mode, kPasses);
    int iOverApplied = 0;
    int iHeadland = 0;
    for (const SFixResult& r : results)
    {
        if (r.iFix < 30) // the vehicle model needs a few fixes for a velocity
            continue;
        for (int s = 0; s < 3; ++s)
        {
            const bool bOpen = (r.uiOpen >> s) & 1U;
            if (bDeepInStrips(r.sections[s], kMargin))
            {
                ++iOverApplied;
                EXPECT_FALSE(bOpen) << "fix " << r.iFix << " section " << s;
            }
            else if (bClearOfStrips(r.sections[s], kMargin))
            {
                ++iHeadland;
                EXPECT_TRUE(bOpen) << "fix " << r.iFix << " section " << s;
            }
        }
    }
    EXPECT_GT(iOverApplied, 3 * 8000);
    EXPECT_GT(iHeadland, 1000);
}

TEST_P(SectionControlDrive, NothingSpraysOutsideTheField)
{
    // The curved drive lies east of the field, wholly outside its boundary.
    const std::vector<SFixResult> results = replay("curve.nmea", GetParam(), 0);
    FieldBoundary b;
    for (const SFixResult& r : results)
    {
        for (const line& l : r.sections)
            ASSERT_TRUE(b.bIsOutside(l.stP1) && b.bIsOutside(l.stP2)) << "fix " << r.iFix;
        EXPECT_EQ(r.uiOpen, 0U) << "fix " << r.iFix;
    }
}

INSTANTIATE_TEST_SUITE_P(OverlapModes, SectionControlDrive,
                         ::testing::Values(CSwathManager::Overlap0, CSwathManager::Overlap50,
                                           CSwathManager::Overlap100));

}  // namespace SectionControlDriveTestFile
