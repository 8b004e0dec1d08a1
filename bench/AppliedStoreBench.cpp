// Per-fix cost of the applied-region store over a whole job: path maker, time delay, union into both
// coverage levels and the journal increments appended to both level files, timed fix by fix. A 36 m
// boom at 10 Hz first sprays a headland lap round a square field, then back-and-forth passes whose
// ends run into the headland. For each tenth of the job it prints the median and 99th percentile per
// fix, and the time to write the level-0 key frame and to load it back against the file's size; the
// per-fix cost should grow no faster than logarithmically with the job.
//
// The default run is a 10 ha job (a few seconds); --job_ha=100 runs the long one.
#include "AgData/AppliedRegionsFile.h"
#include "Geodetic/CPosition.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using Store = AppliedRegions::AppliedRegions;
using AppliedRegions::AppliedRegionsFile;

namespace
{

constexpr double kBoom = 36.0;
constexpr unsigned kSections = 15;
constexpr double kStep = 0.3; // 3 m/s at 10 Hz
constexpr double kOverlap = 1.0; // of each pass with its neighbour and with the headland
const xy kOrigin(500000.0, 5500000.0);

struct SFix
{
    xy p;
    double heading;
    bool spray;
    // Where the fix is: the headland lap, the passes, or the closing pass, which overlaps its
    // neighbour and the headland along its whole length and so costs more per fix.
    enum EPhase
    {
        Headland,
        Pass,
        Closing
    } phase;
};

// Straight run from a to b, one fix every kStep metres.
void vLine(std::vector<SFix>& out, const xy& a, const xy& b, bool spray)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double h = std::atan2(b.y - a.y, b.x - a.x);
    const int n = std::max(1, static_cast<int>(len / kStep));
    for (int i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / n;
        out.push_back({xy(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), h, spray, SFix::Headland});
    }
}

// Arc round centre c from angle a0 through the signed sweep, radius r.
void vArc(std::vector<SFix>& out, const xy& c, double r, double a0, double sweep, bool spray)
{
    const int n = std::max(1, static_cast<int>(std::abs(sweep) * r / kStep));
    for (int i = 0; i < n; ++i)
    {
        const double a = a0 + sweep * i / n;
        const double h = a + (sweep > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
        out.push_back({xy(c.x + r * std::cos(a), c.y + r * std::sin(a)), h, spray, SFix::Headland});
    }
}

// A square field of the given area: one headland lap with the boom along the edge, then passes
// overlapping each other and the headland by about kOverlap, running 18 m into the headland at
// both ends, turns not sprayed.
std::vector<SFix> job(double hectares)
{
    const double side = std::sqrt(hectares * 10000.0);
    const double in = kBoom / 2;
    const double r = 10.0;
    std::vector<SFix> out;
    const double lo = in;
    const double hi = side - in;
    const double pi = std::numbers::pi;
    vLine(out, xy(lo + r, lo), xy(hi - r, lo), true);
    vArc(out, xy(hi - r, lo + r), r, -pi / 2, pi / 2, true);
    vLine(out, xy(hi, lo + r), xy(hi, hi - r), true);
    vArc(out, xy(hi - r, hi - r), r, 0.0, pi / 2, true);
    vLine(out, xy(hi - r, hi), xy(lo + r, hi), true);
    vArc(out, xy(lo + r, hi - r), r, pi / 2, pi / 2, true);
    vLine(out, xy(lo, hi - r), xy(lo, lo + r), true);
    vArc(out, xy(lo + r, lo + r), r, pi, pi / 2, true);
    const std::size_t lap = out.size();
    const double first = 2 * kBoom - kOverlap - kBoom / 2;
    const double last = side - first;
    const int gaps = std::max(1, static_cast<int>(std::lround((last - first) / (kBoom - kOverlap))));
    const double spacing = (last - first) / gaps;
    bool up = true;
    std::size_t closing = out.size();
    for (int k = 0; k <= gaps; ++k)
    {
        const double x = first + k * spacing;
        if (k == gaps)
            closing = out.size();
        const double y0 = up ? lo : hi;
        const double y1 = up ? hi : lo;
        vLine(out, xy(x, y0), xy(x, y1), true);
        // Half turn onto the next pass, boom off.
        if (k < gaps)
            vArc(out, xy(x + spacing / 2, y1), spacing / 2, up ? pi : 0.0, up ? -pi : pi, false);
        up = !up;
    }
    for (std::size_t i = lap; i < out.size(); ++i)
        out[i].phase = i < closing ? SFix::Pass : SFix::Closing;
    // Small receiver noise, the same every run.
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (SFix& f : out)
        f.p = xy(kOrigin.x + f.p.x + noise(rng), kOrigin.y + f.p.y + noise(rng));
    return out;
}

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double dPercentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

double dMicros(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_StoreJob(benchmark::State& state, double hectares)
{
    // The store's positions are in a working zone; any will do.
    const CPosition zone(CDefine::LATLONG, xyz(15.0, 50.0, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    (void)zone;
    const std::vector<SFix> fixes = job(hectares);
    char folderTemplate[] = "/tmp/svbench-XXXXXX";
    const char* made = mkdtemp(folderTemplate);
    if (made == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = made;

    for (auto _ : state)
    {
        SvClock::ScopedFakeClock clock;
        const epsilonDoubleComparer cmp(0.1);
        AppliedPaths::TimeBasedDelay delay(3.0);
        AppliedPaths::StraightBoom boom(0.0, kBoom, kSections, 0.0);
        Store store(&delay, &boom, &cmp, 2, false);
        store.setDeltaLimitCheck(true);
        AppliedRegionsFile file0(store, 0, AppliedRegionsFile::fileName(folder, 0));
        AppliedRegionsFile file1(store, 1, AppliedRegionsFile::fileName(folder, 1));
        file0.bWriteKeyFrame();
        file1.bWriteKeyFrame();
        const std::string keyPath = folder + "/keyframe.ard";

        const SwathManager::SectionsStatus on(true);
        const SwathManager::SectionsStatus off;
        std::vector<double> tenth;
        std::vector<double> passTimes;
        std::vector<double> closingTimes;
        std::printf("\n%-6s %8s %10s %10s %9s %11s %10s %10s\n", "tenth", "fixes", "median us", "p99 us", "lines",
                    "key bytes", "write ms", "load ms");
        std::size_t part = 1;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            const auto t0 = std::chrono::steady_clock::now();
            store.newPosition(fixes[i].p, fixes[i].heading, fixes[i].spray ? on : off);
            file0.bAppendPendingDeltas();
            file1.bAppendPendingDeltas();
            tenth.push_back(dMicros(std::chrono::steady_clock::now() - t0));
            if (fixes[i].phase == SFix::Pass && fixes[i].spray)
                passTimes.push_back(tenth.back());
            else if (fixes[i].phase == SFix::Closing && fixes[i].spray)
                closingTimes.push_back(tenth.back());

            if (i + 1 < fixes.size() * part / 10)
                continue;
            // The level-0 key frame of the job so far: written as the console rewrites it, then
            // read back into a fresh store.
            state.PauseTiming();
            AppliedRegionsFile key(store, 0, keyPath);
            const auto w0 = std::chrono::steady_clock::now();
            key.bWriteKeyFrame();
            const double writeMs = dMicros(std::chrono::steady_clock::now() - w0) / 1000.0;
            const auto l0 = std::chrono::steady_clock::now();
            const std::vector<std::uint8_t> bytes = readAll(keyPath);
            Store back(&cmp, 1, false);
            back.unserialize(0, bytes.begin(), bytes.end(), true, false);
            const double loadMs = dMicros(std::chrono::steady_clock::now() - l0) / 1000.0;
            const double median = dPercentile(tenth, 0.5);
            std::size_t lines = 0;
            for (auto it = store.appliedLinesBegin(0); it != store.appliedLinesEnd(0); ++it)
                ++lines;
            std::printf("%-6zu %8zu %10.1f %10.1f %9zu %11zu %10.2f %10.2f\n", part, i + 1, median,
                        dPercentile(tenth, 0.99), lines, bytes.size(), writeMs, loadMs);
            tenth.clear();
            ++part;
            state.ResumeTiming();
        }
        store.vFlushPath();
        store.vReleaseDelayedEpochs();
        file0.bAppendPendingDeltas();
        file1.bAppendPendingDeltas();

        // The job's own level-0 file, a key frame and every fix's increments, as a restart reads it.
        const std::vector<std::uint8_t> journal = readAll(AppliedRegionsFile::fileName(folder, 0));
        const auto j0 = std::chrono::steady_clock::now();
        Store back(&cmp, 1, false);
        back.unserialize(0, journal.begin(), journal.end(), true, false);
        const double journalMs = dMicros(std::chrono::steady_clock::now() - j0) / 1000.0;
        std::printf("job: %.0f ha, %zu fixes, applied %.1f ha, twice %.1f ha; level-0 file %zu bytes loads in %.1f ms\n",
                    hectares, fixes.size(), store.appliedArea(0) / 10000.0, store.appliedArea(1) / 10000.0,
                    journal.size(), journalMs);
        // The same work early and late in the job: the first and the last tenth of the passes' fixes.
        const std::size_t n = std::max<std::size_t>(2, passTimes.size() / 10);
        if (passTimes.size() < n)
            passTimes.resize(n, 0.0);
        const double firstMedian = dPercentile(std::vector<double>(passTimes.begin(), passTimes.begin() + n), 0.5);
        const double lastMedian = dPercentile(std::vector<double>(passTimes.end() - n, passTimes.end()), 0.5);
        const double logFactor = std::log(static_cast<double>(passTimes.size())) / std::log(static_cast<double>(n));
        std::printf("passes: median per fix %.1f us in their first tenth, %.1f us in their last, ratio %.2f "
                    "(logarithmic allowance %.2f)\n",
                    firstMedian, lastMedian, lastMedian / firstMedian, logFactor);
        std::printf("closing pass: median per fix %.1f us\n", dPercentile(closingTimes, 0.5));
        std::fflush(stdout);

        state.counters["fixes"] = static_cast<double>(fixes.size());
        state.counters["pass_median_first_us"] = firstMedian;
        state.counters["pass_median_last_us"] = lastMedian;
        state.counters["file_bytes"] = static_cast<double>(journal.size());
    }
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    double hectares = 10.0;
    if (!BenchSupport::bInitialize(argc, argv, hectares, 10000.0))
        return 1;
    const std::string name = "StoreJob/ha:" + std::to_string(static_cast<int>(hectares));
    benchmark::RegisterBenchmark(name.c_str(), BM_StoreJob, hectares)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
