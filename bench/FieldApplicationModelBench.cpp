// The field application model's whole per-fix road, signals included, without a GUI: the GPS fix
// through the vehicle model, the section decision, the simulated valves, the applied-region store,
// the pass search and every change signal, with the boom-section loop (the desired status comes
// back as the reported one) and the job data controller's journal drain on every fifth
// positionHandled. Over the recorded field drive and over a synthetic job (bench/FieldJob.h).
// Each fix is timed on its own; for each tenth of the drive the table gives the median, the 99th
// percentile and the worst fix in thread processor time, and the 99th percentile of wall time, in
// microseconds: on a shared machine the wall clock also counts what the scheduler gave to others.
// The last columns split the tenth's fixes by whether the fix's coverage fell partly on ground
// already covered: those add to the overlap level as well and set the tail. After the drive each
// applied level's lines, areas and a hash of its sorted lines are printed, and hashes of the
// section commands and of the journal bytes drained.
//
// The synthetic job is 100 ha by default; --job_ha=N changes it. For instruction counts of chosen
// fixes: SV_BENCH_FIX_TIMES=file writes each fix's processor time, one a line, and under
// valgrind --tool=callgrind --collect-atstart=no, SV_BENCH_COUNT_FIXES=file (fix indices, one a
// line) collects those fixes only.
//
// --control: after each fix, outside its timed part, the same thread also does a fixed piece of
// arithmetic (about as long as a median fix) and times it the same way. The work never changes, so
// whatever its worst time shows beyond its median is the machine's, not the fix's: with other work
// on the host a virtual processor can be held off while a thread runs, and that time is charged to
// the thread. The worst fix's own page faults are counted as well.
#include "../tests/src0/Guidance/DriveReplay.h"
#include "AgData/AppliedRegions.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Guidance/CGuidance.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"
#include "Tools/ServiceRoot.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SV_BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define SV_BENCH_TOGGLE_COLLECT() ((void)0)
#endif

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using BenchSupport::dPercentile;

using FieldApplicationModel::Model;

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kDriveSpacing = 18.288;

double g_hectares = 100.0;
bool g_control = false;

// The control's piece of work: a fixed chain of dependent multiplies, nothing touched in memory.
std::uint64_t uiControlWork(std::uint64_t seed)
{
    std::uint64_t x = seed | 1U;
    for (int i = 0; i < 20000; ++i)
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return x;
}

long lThreadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// FNV-1a, a value at a time: a change of the per-fix road must leave the section commands and the
// journal's bytes as they were.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ULL;
std::uint64_t uiFold(std::uint64_t h, std::uint64_t value)
{
    return (h ^ value) * 1099511628211ULL;
}

// The model is one per process: each run starts from cleared job data and a rebuilt boom.
void vSetUp(Model& m, double spacing, unsigned sections, const xy& a, const xy& b)
{
    m.boomPart().resetSections();
    m.coveragePart().clearAppliedData();
    {
        Model::DeferUpdatePva guard;
        for (unsigned i = 0; i < sections; ++i)
            m.boomPart().setSectionWidth(static_cast<int>(i), spacing / sections);
        m.boomPart().setBoomSections(static_cast<int>(sections));
        m.boomPart().setDelayOnTime(0.6);
        m.boomPart().setDelayOffTime(0.4);
    }
    m.boomPart().setGuidanceWidth(spacing);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    m.guidancePart().engine().vMoveGuideline(FieldJob::utm(a.x, a.y), FieldJob::utm(b.x, b.y));
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
}

// Fix indices from the file SV_BENCH_COUNT_FIXES names, as a mask over the drive.
std::vector<bool> countedFixes(std::size_t fixes)
{
    std::vector<bool> counted(fixes, false);
    const char* path = std::getenv("SV_BENCH_COUNT_FIXES");
    if (path == nullptr)
        return counted;
    std::ifstream in(path);
    for (std::size_t i = 0; in >> i;)
        if (i < fixes)
            counted[i] = true;
    return counted;
}

void vWriteFixTimes(const std::vector<double>& perFix)
{
    const char* path = std::getenv("SV_BENCH_FIX_TIMES");
    if (path == nullptr)
        return;
    std::ofstream out(path);
    for (const double t : perFix)
        out << t << '\n';
}

void vRun(benchmark::State& state, const std::vector<CGPSPosition>& fixes, double spacing, unsigned sections,
          const xy& a, const xy& b)
{
    Model& m = FieldApplicationModel::model();
    std::vector<double> perFix;
    std::vector<double> perFixWall;
    std::vector<double> perControl;
    std::vector<bool> overlapped; // the fix's coverage fell partly on covered ground
    std::vector<std::uint8_t> journal;
    std::size_t journalBytes = 0;
    int handled = 0;
    // The job data controller's append of the applied levels' new records.
    const QMetaObject::Connection drain = QObject::connect(&m, &Model::positionHandled, [&] {
        if (++handled % 5 != 0)
            return;
        AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
        for (unsigned i = 0; i < store.count(); ++i)
        {
            const std::size_t before = journal.size();
            store.serializePendingDeltas(i, std::back_inserter(journal));
            journalBytes += journal.size() - before;
        }
    });
    for (auto _ : state)
    {
        SvClock::ScopedFakeClock clock;
        vSetUp(m, spacing, sections, a, b);
        perFix.clear();
        perFix.reserve(fixes.size());
        perFixWall.clear();
        perFixWall.reserve(fixes.size());
        overlapped.clear();
        overlapped.reserve(fixes.size());
        perControl.clear();
        perControl.reserve(g_control ? fixes.size() : 0);
        std::uint64_t controlSink = 0;
        long worstFaults = 0;
        double worstFix = -1.0;
        std::printf("\n%zu fixes, %u sections over %.1f m\n", fixes.size(), sections, spacing);
        std::printf("%-5s %8s %9s %9s %9s %9s %9s %9s %9s %9s", "tenth", "fixes", "cpu.med", "cpu.p99", "cpu.max",
                    "wall.p99", "spraying", "overlap", "ovl.p99", "rest.p99");
        if (g_control)
            std::printf(" %9s %9s %9s", "ctl.med", "ctl.p99", "ctl.max");
        std::printf("\n");
        const std::vector<bool> counted = countedFixes(fixes.size());
        std::uint64_t sectionsHash = kFnvBasis;
        std::uint64_t journalHash = kFnvBasis;
        std::size_t from = 0;
        std::size_t spraying = 0;
        std::size_t tenth = 1;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            const long faultsBefore = g_control ? lThreadMinorFaults() : 0;
            const double totalBefore = m.coveragePart().appliedRegions().collector(0)->total();
            const auto t0 = std::chrono::steady_clock::now();
            if (counted[i])
                SV_BENCH_TOGGLE_COLLECT();
            const double c0 = BenchSupport::dThreadMicros();
            m.updatePosition(fixes[i], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            const double c1 = BenchSupport::dThreadMicros();
            if (counted[i])
                SV_BENCH_TOGGLE_COLLECT();
            const auto t1 = std::chrono::steady_clock::now();
            if (g_control)
            {
                const long faults = lThreadMinorFaults() - faultsBefore;
                if (c1 - c0 > worstFix)
                {
                    worstFix = c1 - c0;
                    worstFaults = faults;
                }
                const double k0 = BenchSupport::dThreadMicros();
                controlSink ^= uiControlWork(controlSink + i);
                perControl.push_back(BenchSupport::dThreadMicros() - k0);
            }
            // Outside the timed part: what the fix decided and what it journalled.
            sectionsHash = uiFold(sectionsHash, m.boomPart().desiredSectionStatus().getBits(0, 32));
            for (const std::uint8_t byte : journal)
                journalHash = uiFold(journalHash, byte);
            journal.clear();
            spraying += m.boomPart().reportedSectionStatus().isAll(false) ? 0 : 1;
            perFix.push_back(c1 - c0);
            perFixWall.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
            overlapped.push_back(store.collector(0)->total() != totalBefore && store.collector(0)->totalArea() > 0.0);
            if (i + 1 == fixes.size() * tenth / 10)
            {
                const std::vector<double> part(perFix.begin() + static_cast<long>(from), perFix.end());
                const std::vector<double> wall(perFixWall.begin() + static_cast<long>(from), perFixWall.end());
                std::vector<double> over;
                std::vector<double> rest;
                for (std::size_t k = from; k <= i; ++k)
                    (overlapped[k] ? over : rest).push_back(perFix[k]);
                std::printf("%-5zu %8zu %9.1f %9.1f %9.1f %9.1f %9zu %9zu %9.1f %9.1f", tenth, i + 1,
                            dPercentile(part, 0.5), dPercentile(part, 0.99), dPercentile(part, 1.0),
                            dPercentile(wall, 0.99), spraying, over.size(), dPercentile(over, 0.99),
                            dPercentile(rest, 0.99));
                if (g_control)
                {
                    const std::vector<double> ctl(perControl.begin() + static_cast<long>(from), perControl.end());
                    std::printf(" %9.1f %9.1f %9.1f", dPercentile(ctl, 0.5), dPercentile(ctl, 0.99),
                                dPercentile(ctl, 1.0));
                }
                std::printf("\n");
                std::fflush(stdout);
                from = i + 1;
                spraying = 0;
                ++tenth;
            }
        }
        // What the drive left in each applied level, so that a change of the per-fix road can be
        // checked to store the same coverage.
        const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
        for (unsigned level = 0; level < store.count(); ++level)
        {
            const auto* c = store.collector(level);
            std::printf("level %u: %u lines, area %.6f m2, total %.6f m2, lines hash %016llx\n", level,
                        c->tree()->lineCount(), c->area(), c->total(),
                        static_cast<unsigned long long>(BenchSupport::linesHash(*c->tree())));
        }
        vWriteFixTimes(perFix);
        if (g_control)
        {
            const auto over2ms = [](const std::vector<double>& v) {
                return std::count_if(v.begin(), v.end(), [](double t) { return t > 2000.0; });
            };
            std::printf("worst fix %.1f us (%ld minor faults), %td fixes over 2 ms; control: median %.1f us, worst "
                        "%.1f us, %td over 2 ms (%llx)\n",
                        dPercentile(perFix, 1.0), worstFaults, over2ms(perFix), dPercentile(perControl, 0.5),
                        dPercentile(perControl, 1.0), over2ms(perControl),
                        static_cast<unsigned long long>(controlSink & 0xF));
        }
        std::printf("sections hash %016llx, journal hash %016llx\n", static_cast<unsigned long long>(sectionsHash),
                    static_cast<unsigned long long>(journalHash));
        m.boomPart().resetSections();
    }
    QObject::disconnect(drain);
    state.counters["fixes"] = static_cast<double>(fixes.size());
    state.counters["median_us"] = dPercentile(perFix, 0.5);
    state.counters["p99_us"] = dPercentile(perFix, 0.99);
    state.counters["wall_p99_us"] = dPercentile(perFixWall, 0.99);
    state.counters["applied_m2"] = m.coveragePart().singleAppliedArea();
    state.counters["journal_bytes"] = static_cast<double>(journalBytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixes.size()));
}

void BM_ModelFieldDrive(benchmark::State& state)
{
    static const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    // 15 sections over the drive's pass width; A and B of its first pass.
    vRun(state, fixes, kDriveSpacing, 15, xy(534948.487, 4250304.340), xy(535060.276, 4250611.476));
}

void BM_ModelSyntheticJob(benchmark::State& state)
{
    static const FieldJob::Job job = FieldJob::make(g_hectares);
    static const std::vector<CGPSPosition> fixes = FieldJob::receiverFixes(job);
    vRun(state, fixes, FieldJob::kBoom, FieldJob::kSections, job.passA, job.passB);
}

} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    const auto control = [](const char* arg) {
        if (std::strcmp(arg, "--control") != 0)
            return false;
        g_control = true;
        return true;
    };
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 10000.0, control))
        return 1;
    benchmark::RegisterBenchmark("ModelFieldDrive", BM_ModelFieldDrive)->Iterations(1)->Unit(benchmark::kMillisecond);
    const std::string name = "ModelSyntheticJob/ha:" + std::to_string(static_cast<int>(g_hectares));
    benchmark::RegisterBenchmark(name.c_str(), BM_ModelSyntheticJob)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
