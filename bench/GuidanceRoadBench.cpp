// The per-fix road of the console (vehicle model, section control, applied-region store, guidance
// solution) over the recorded field drive and over a synthetic job with the console's boom: 36 m in 15
// sections, a headland lap, then passes whose slanted ends run into the headland so that section
// control switches the sections off one by one (bench/FieldJob.h). Each fix is timed on its own; for
// each tenth of the drive the table gives the median, 90th and 99th percentile and the worst fix in
// microseconds, with the journal bytes the applied-region files grew by. The counters hold the
// whole drive's figures.
//
// The synthetic job is 100 ha by default; --job_ha=N changes it.
#include "../tests/src0/Guidance/DriveReplay.h"
#include "../tests/src0/Guidance/GuidanceRoad.h"
#include "AgData/CGuideline.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using BenchSupport::dPercentile;

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
// The recorded drive's implement.
constexpr double kDriveSpacing = 18.288;
const std::vector<float> kDriveWidths{6.096F, 6.096F, 6.096F};

double g_hectares = 100.0;

void vRun(benchmark::State& state, const std::vector<CGPSPosition>& fixes, double spacing,
          const std::vector<float>& widths, const xy& a, const xy& b)
{
    std::vector<double> perFix;
    std::size_t uiJournal = 0;
    for (auto _ : state)
    {
        SvClock::ScopedFakeClock clock;
        GuidanceRoad::Road road(spacing, widths, 2.0);
        road.engine().vMoveGuideline(FieldJob::utm(a.x, a.y), FieldJob::utm(b.x, b.y));
        road.engine().vSetGuidancePattern(Guidance::I_PATTERN_AB);
        perFix.clear();
        perFix.reserve(fixes.size());
        std::printf("\n%zu fixes, %zu sections over %.1f m\n", fixes.size(), widths.size(),
                    static_cast<double>(widths.size() * widths.front()));
        std::printf("%-5s %8s %9s %9s %9s %9s %12s %9s\n", "tenth", "fixes", "median", "p90", "p99", "max",
                    "journal B", "spraying");
        std::size_t from = 0;
        std::size_t journalFrom = 0;
        std::size_t spraying = 0;
        std::size_t tenth = 1;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            const auto t0 = std::chrono::steady_clock::now();
            const GuidanceRoad::SStep s = road.step(fixes[i]);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(s);
            spraying += s.uiOpen != 0 ? 1 : 0;
            perFix.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (i + 1 == fixes.size() * tenth / 10)
            {
                const std::vector<double> part(perFix.begin() + static_cast<long>(from), perFix.end());
                std::printf("%-5zu %8zu %9.1f %9.1f %9.1f %9.1f %12zu %9zu\n", tenth, i + 1, dPercentile(part, 0.5),
                            dPercentile(part, 0.9), dPercentile(part, 0.99), dPercentile(part, 1.0),
                            road.uiJournalBytes() - journalFrom, spraying);
                std::fflush(stdout);
                from = i + 1;
                journalFrom = road.uiJournalBytes();
                spraying = 0;
                ++tenth;
            }
        }
        uiJournal = road.uiJournalBytes();
    }
    state.counters["fixes"] = static_cast<double>(fixes.size());
    state.counters["median_us"] = dPercentile(perFix, 0.5);
    state.counters["p99_us"] = dPercentile(perFix, 0.99);
    state.counters["max_us"] = dPercentile(perFix, 1.0);
    state.counters["journal_bytes"] = static_cast<double>(uiJournal);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixes.size()));
}

void BM_RoadFieldDrive(benchmark::State& state)
{
    static const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    // A and B of the drive's first pass.
    vRun(state, fixes, kDriveSpacing, kDriveWidths, xy(534948.487, 4250304.340), xy(535060.276, 4250611.476));
}

void BM_RoadSyntheticJob(benchmark::State& state)
{
    static const FieldJob::Job job = FieldJob::make(g_hectares);
    static const std::vector<CGPSPosition> fixes = FieldJob::receiverFixes(job);
    const std::vector<float> widths(FieldJob::kSections, static_cast<float>(FieldJob::kSectionWidth));
    vRun(state, fixes, FieldJob::kBoom - FieldJob::kOverlap, widths, job.passA, job.passB);
}

} // namespace

int main(int argc, char** argv)
{
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 10000.0))
        return 1;
    benchmark::RegisterBenchmark("RoadFieldDrive", BM_RoadFieldDrive)->Iterations(1)->Unit(benchmark::kMillisecond);
    const std::string name = "RoadSyntheticJob/ha:" + std::to_string(static_cast<int>(g_hectares));
    benchmark::RegisterBenchmark(name.c_str(), BM_RoadSyntheticJob)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
