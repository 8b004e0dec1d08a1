// The per-fix road of the console (vehicle model, section control, applied-region store, guidance
// solution) over the recorded field drive and over a synthetic 100 ha job. Each fix is timed on its
// own; the counters give the median and the 99th percentile in microseconds per fix, the number of
// fixes and the journal bytes the job's applied-region files would have grown by.
#include "../tests/src0/Guidance/DriveReplay.h"
#include "../tests/src0/Guidance/GuidanceRoad.h"
#include "AgData/CGuideline.h"
#include "Tools/SvClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kSpacing = 18.288;
const std::vector<float> kWidths{6.096F, 6.096F, 6.096F};

CPosition utm(double e, double n)
{
    return CPosition(CDefine::UTM, xyz(e, n, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// A square field of 1 km by 1 km (100 ha) worked in passes running north and south one spacing
// apart, joined by half-circle turns, at 3.5 m/s and 10 fixes a second, with a small deterministic
// wander like a receiver's.
std::vector<CGPSPosition> synthetic100ha()
{
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    constexpr double kE0 = 540000.0;
    constexpr double kN0 = 4240000.0;
    constexpr double kSide = 1000.0;
    constexpr double kStep = 0.35;
    const int iPasses = static_cast<int>(kSide / kSpacing);
    std::vector<CGPSPosition> out;
    int i = 0;
    const auto add = [&](double e, double n)
    {
        const double w = 0.05 * std::sin(i * 0.013) + 0.01 * std::sin(i * 1.7);
        CPosition p = utm(e + w, n + 0.5 * w);
        p.vSetMsOfDay(36000000 + 100 * i);
        out.emplace_back(p, 2);
        ++i;
    };
    for (int k = 0; k < iPasses; ++k)
    {
        const double e = kE0 + kSpacing * (k + 0.5);
        const bool bNorth = k % 2 == 0;
        for (double s = 0.0; s < kSide; s += kStep)
            add(e, bNorth ? kN0 + s : kN0 + kSide - s);
        // Half a circle into the next pass.
        const double r = kSpacing / 2.0;
        const double cn = bNorth ? kN0 + kSide : kN0;
        const int n = static_cast<int>(std::numbers::pi * r / kStep);
        for (int j = 1; j < n; ++j)
        {
            const double a = std::numbers::pi * j / n;
            add(e + r - r * std::cos(a), bNorth ? cn + r * std::sin(a) : cn - r * std::sin(a));
        }
    }
    return out;
}

void vRun(benchmark::State& state, const std::vector<CGPSPosition>& fixes, const xy& a, const xy& b)
{
    std::vector<double> perFix;
    std::size_t uiJournal = 0;
    for (auto _ : state)
    {
        SvClock::ScopedFakeClock clock;
        GuidanceRoad::Road road(kSpacing, kWidths, 2.0);
        road.engine().vMoveGuideline(utm(a.x, a.y), utm(b.x, b.y));
        road.engine().vSetGuidancePattern(Guidance::I_PATTERN_AB);
        perFix.clear();
        perFix.reserve(fixes.size());
        for (const CGPSPosition& fix : fixes)
        {
            clock.advance(std::chrono::milliseconds(100));
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(road.step(fix));
            const auto t1 = std::chrono::steady_clock::now();
            perFix.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        uiJournal = road.uiJournalBytes();
    }
    std::sort(perFix.begin(), perFix.end());
    const auto pct = [&](double q) { return perFix[static_cast<std::size_t>(q * (perFix.size() - 1))]; };
    state.counters["fixes"] = static_cast<double>(fixes.size());
    state.counters["median_us"] = pct(0.5);
    state.counters["p99_us"] = pct(0.99);
    state.counters["max_us"] = perFix.back();
    state.counters["journal_bytes"] = static_cast<double>(uiJournal);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixes.size()));
}

void BM_RoadFieldDrive(benchmark::State& state)
{
    static const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    // A and B of the drive's first pass.
    vRun(state, fixes, xy(534948.487, 4250304.340), xy(535060.276, 4250611.476));
}

void BM_RoadSynthetic100ha(benchmark::State& state)
{
    static const std::vector<CGPSPosition> fixes = synthetic100ha();
    vRun(state, fixes, xy(540000.0 + kSpacing / 2.0, 4240000.0), xy(540000.0 + kSpacing / 2.0, 4241000.0));
}

} // namespace

BENCHMARK(BM_RoadFieldDrive)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadSynthetic100ha)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
