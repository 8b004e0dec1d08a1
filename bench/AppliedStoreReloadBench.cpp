// Restart cost and size of the applied-region files over a whole job, with the files compacted
// into key frames as they grow. A 36 m boom of 15 sections at 10 Hz sprays a headland lap round a
// square field and then back-and-forth passes overlapping each other and the headland by 1 m. Both
// level files are appended after every fix; whenever a file is about to be compacted (the worst
// moment for a restart) both are loaded into a fresh store and timed. After every fix the net area
// of each level is compared with the area its own border encloses.
//
// At the end of the job each level is written as a key frame and loaded back into a fresh store a few
// times, first while the job's coverage is still held and then after it is cleared, as the console
// clears it before it opens another job: the median thread processor time and wall time of the load,
// and whether the loaded lines and area equal the store's.
//
// --job_ha=N sets the field (10 by default), --min_kb=K and --multiple=M the compaction bound (the
// larger of K kilobytes and M times the last key frame; the store's own bound by default), --never
// turns compaction off. --area_every=N compares the areas after every Nth fix only (the comparison
// walks every line, which dominates a long job). --field_job records the noisy, turned field of
// bench/FieldJob.h as the console records it, as the report benchmark does: the receiver's fixes
// through the field application model, its automatic sections switching at the pass ends, into the
// model's own store. --save=DIR keeps the final key
// frames there; --load=FILE --level=L skips the job and only times loading that file as level L
// (for profiling).
#include "AgData/AppliedRegionsFile.h"
#include "Geodetic/CPosition.h"
#include "Geodetic/Geodetic.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"
#include "FieldJobModel.h"
#include "Tools/ServiceRoot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
const xy kOrigin(500000.0, 5500000.0);

struct SSettings
{
    double hectares = 10.0;
    bool fieldJob = false;
    std::string saveFolder;
    std::string loadFile;
    std::size_t loadLevel = 1;
    std::size_t minBytes = 256U << 10;
    std::size_t multiple = 2;
    bool never = false;
    std::size_t areaEvery = 1;
};
SSettings g_settings;

struct SFix
{
    xy p;
    double heading;
    bool spray;
    std::uint32_t sections = 0; // the field job's sections, bit j from the left; 0: all as spray says
};

void vRun(std::vector<SFix>& out, const xy& a, const xy& b, bool spray)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, static_cast<int>(len / kStep));
    const double h = std::atan2(b.y - a.y, b.x - a.x);
    for (int i = 0; i < n; ++i)
        out.push_back({a + (b - a) * (static_cast<double>(i) / n), h, spray});
}

void vArc(std::vector<SFix>& out, const xy& c, double r, double a0, double sweep, bool spray)
{
    const int n = std::max(1, static_cast<int>(std::abs(sweep) * r / kStep));
    for (int i = 0; i < n; ++i)
    {
        const double a = a0 + sweep * i / n;
        out.push_back({c + xy(std::cos(a), std::sin(a)) * r, a + (sweep > 0 ? 1 : -1) * std::numbers::pi / 2, spray});
    }
}

std::vector<SFix> job(double hectares)
{
    const double side = std::sqrt(hectares * 10000.0);
    const double lo = kBoom / 2, hi = side - kBoom / 2, r = 10.0, pi = std::numbers::pi;
    std::vector<SFix> out;
    vRun(out, xy(lo + r, lo), xy(hi - r, lo), true);
    vArc(out, xy(hi - r, lo + r), r, -pi / 2, pi / 2, true);
    vRun(out, xy(hi, lo + r), xy(hi, hi - r), true);
    vArc(out, xy(hi - r, hi - r), r, 0.0, pi / 2, true);
    vRun(out, xy(hi - r, hi), xy(lo + r, hi), true);
    vArc(out, xy(lo + r, hi - r), r, pi / 2, pi / 2, true);
    vRun(out, xy(lo, hi - r), xy(lo, lo + r), true);
    vArc(out, xy(lo + r, lo + r), r, pi, pi / 2, true);
    const double first = 1.5 * kBoom - 1.0;
    const double last = side - first;
    const int gaps = std::max(1, static_cast<int>(std::lround((last - first) / (kBoom - 1.0))));
    const double spacing = (last - first) / gaps;
    bool up = true;
    for (int k = 0; k <= gaps; ++k)
    {
        const double x = first + k * spacing;
        vRun(out, xy(x, up ? lo : hi), xy(x, up ? hi : lo), true);
        if (k < gaps)
            vArc(out, xy(x + spacing / 2, up ? hi : lo), spacing / 2, up ? pi : 0.0, up ? -pi : pi, false);
        up = !up;
    }
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (SFix& f : out)
        f.p = kOrigin + f.p + xy(noise(rng), noise(rng));
    return out;
}

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double borderArea(const Store& s, std::size_t level)
{
    double twice = 0.0;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        const xy a = l.stP1 - kOrigin, b = l.stP2 - kOrigin;
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

double dMillis(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Loads both files into a fresh store, timed.
void vMeasureLoad(AppliedRegionsFile (&files)[2], const doubleComparer& cmp, const Store& store, std::size_t fix,
                  int& loads, double& worstMs, double& worstThreadMs, double& worstBytes, benchmark::State& state)
{
    state.PauseTiming();
    const auto l0 = std::chrono::steady_clock::now();
    const double t0 = BenchSupport::dThreadMicros();
    Store back(&cmp, 2, false);
    double bytes = 0.0;
    for (std::size_t l = 0; l < 2; ++l)
    {
        const std::vector<std::uint8_t> b = readAll(files[l].path());
        bytes += static_cast<double>(b.size());
        back.unserialize(l, b.begin(), b.end(), true, false);
    }
    const double ms = dMillis(std::chrono::steady_clock::now() - l0);
    // Wall time on a busy machine mostly measures the wait for a processor.
    worstThreadMs = std::max(worstThreadMs, (BenchSupport::dThreadMicros() - t0) / 1000.0);
    ++loads;
    if (ms > worstMs)
    {
        worstMs = ms;
        worstBytes = bytes;
    }
    std::size_t lines = 0;
    for (auto it = store.appliedLinesBegin(0); it != store.appliedLinesEnd(0); ++it)
        ++lines;
    if (loads % 10 == 1)
        std::printf("%9zu %10.0f %10.1f %9zu\n", fix, bytes, ms, lines);
    state.ResumeTiming();
}

// A level's lines hashed: equal only for the same lines.
std::uint64_t levelHash(const Store& s, std::size_t level)
{
    std::vector<std::array<double, 4>> all;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        all.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    return BenchSupport::sortedLinesHash(std::move(all));
}

struct SKeyFrameLoad
{
    double threadMs = 0.0;
    double wallMs = 0.0;
    double dropThreadMs = 0.0;
    double dropWallMs = 0.0;
    std::size_t lines = 0;
    std::uint64_t hash = 0;
    double area = 0.0;
};

// Loads one level's file into a fresh store five times: median thread and wall time of the load,
// and of dropping the loaded store again (as closing the job does).
SKeyFrameLoad keyFrameLoad(const std::vector<std::uint8_t>& bytes, std::size_t level, const doubleComparer& cmp)
{
    std::vector<double> thread, wall, dropThread, dropWall;
    SKeyFrameLoad out;
    for (int run = 0; run < 5; ++run)
    {
        auto back = std::make_unique<Store>(&cmp, 2, false);
        auto w0 = std::chrono::steady_clock::now();
        double t0 = BenchSupport::dThreadMicros();
        back->unserialize(level, bytes.begin(), bytes.end(), true, false);
        thread.push_back((BenchSupport::dThreadMicros() - t0) / 1000.0);
        wall.push_back(dMillis(std::chrono::steady_clock::now() - w0));
        if (run == 0)
        {
            for (auto it = back->appliedLinesBegin(level); it != back->appliedLinesEnd(level); ++it)
                ++out.lines;
            out.hash = levelHash(*back, level);
            out.area = back->appliedArea(level);
        }
        w0 = std::chrono::steady_clock::now();
        t0 = BenchSupport::dThreadMicros();
        back.reset();
        dropThread.push_back((BenchSupport::dThreadMicros() - t0) / 1000.0);
        dropWall.push_back(dMillis(std::chrono::steady_clock::now() - w0));
    }
    out.threadMs = BenchSupport::dMedian(thread);
    out.wallMs = BenchSupport::dMedian(wall);
    out.dropThreadMs = BenchSupport::dMedian(dropThread);
    out.dropWallMs = BenchSupport::dMedian(dropWall);
    return out;
}

void vPrintKeyFrameLoad(std::size_t level, std::size_t bytes, const SKeyFrameLoad& k)
{
    std::printf("key frame level %zu: %zu bytes, %zu lines, area %.3f m2, lines hash %016llx; load %.1f ms thread, "
                "%.1f ms wall; drop %.1f ms thread, %.1f ms wall (medians of 5)\n",
                level, bytes, k.lines, k.area, static_cast<unsigned long long>(k.hash), k.threadMs, k.wallMs,
                k.dropThreadMs, k.dropWallMs);
}

void BM_LoadFile(benchmark::State& state)
{
    const epsilonDoubleComparer cmp(0.1);
    const std::vector<std::uint8_t> bytes = readAll(g_settings.loadFile);
    // A console reopening a job works in the job's own zone: the load then moves no coordinate.
    short fileZone = 33;
    bool north = true;
    try
    {
        Store::readHeader(bytes.begin(), bytes.end(), &fileZone, &north, nullptr, nullptr, nullptr, nullptr);
    }
    catch (const std::exception&)
    {
        state.SkipWithError("not an applied-region file");
        return;
    }
    const CPosition zone(CDefine::LATLONG, xyz(CGeodetic::dCentralMeridian(fileZone), north ? 50.0 : -50.0, 0.0),
                         timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    (void)zone;
    for (auto _ : state)
        vPrintKeyFrameLoad(g_settings.loadLevel, bytes.size(), keyFrameLoad(bytes, g_settings.loadLevel, cmp));
}

void BM_ReloadJob(benchmark::State& state)
{
    const SSettings& set = g_settings;
    const CPosition zone(CDefine::LATLONG, xyz(15.0, 50.0, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    (void)zone;
    // The field job goes through the model as the receiver hands it over; the square field straight
    // into a store of its own.
    const std::vector<SFix> fixes = set.fieldJob ? std::vector<SFix>() : job(set.hectares);
    const FieldJob::Job recorded = set.fieldJob ? FieldJob::make(set.hectares) : FieldJob::Job();
    const std::vector<CGPSPosition> receiver = set.fieldJob ? FieldJob::receiverFixes(recorded) : std::vector<CGPSPosition>();
    const std::size_t fixCount = set.fieldJob ? receiver.size() : fixes.size();
    char folderTemplate[] = "/tmp/svreload-XXXXXX";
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
        Store own(&delay, &boom, &cmp, 2, false);
        FieldApplicationModel::Model& model = FieldApplicationModel::model();
        if (set.fieldJob)
            FieldJob::vSetUpModel(recorded, false);
        Store& store = set.fieldJob ? model.coveragePart().appliedRegions() : own;
        store.setDeltaLimitCheck(true);
        AppliedRegionsFile files[2] = {AppliedRegionsFile(store, 0, AppliedRegionsFile::fileName(folder, 0)),
                                       AppliedRegionsFile(store, 1, AppliedRegionsFile::fileName(folder, 1))};
        for (AppliedRegionsFile& f : files)
        {
            if (set.never)
                f.vSetCompactionBound(std::size_t(1) << 50, 1);
            else
                f.vSetCompactionBound(set.minBytes, set.multiple);
            f.bWriteKeyFrame();
        }
        const SwathManager::SectionsStatus on(true);
        const SwathManager::SectionsStatus off;
        const auto status = [&](const SFix& f)
        { return f.sections == 0 ? (f.spray ? on : off) : SwathManager::SectionsStatus(f.sections); };

        double worstLoadMs = 0.0, worstLoadThreadMs = 0.0, worstLoadBytes = 0.0, appendMs = 0.0, maxBytes = 0.0;
        double worstAreaDiff[2] = {0.0, 0.0};
        double worstSplit = 0.0, worstSplitTotal = 0.0, endSplit = 0.0;
        int compactions = 0, loads = 0;
        std::printf("\n%9s %10s %10s %9s\n", "fix", "bytes", "load ms", "lines0");
        for (std::size_t i = 0; i < fixCount; ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            if (set.fieldJob)
            {
                model.updatePosition(receiver[i], 2, 138, 100, false);
                model.boomPart().setReportedSectionStatus(model.boomPart().desiredSectionStatus());
                // The boom's last sweep closes with the job, as the report benchmark's does.
                if (i + 1 == fixCount)
                    model.boomPart().resetSections();
            }
            else
                store.newPosition(fixes[i].p, fixes[i].heading, status(fixes[i]));

            // A file about to be compacted is at its longest: both files are loaded now, before this
            // fix's increments go out, as a restart at this moment would load them. With compaction
            // off, every tenth of the job.
            bool sample = set.never && (i + 1) % (fixCount / 10) == 0;
            for (std::size_t l = 0; l < 2; ++l)
                sample = sample || (!set.never && files[l].journalBytes() + (store.byteSize(l) - 56) >
                                                       files[l].compactionBound());
            if (sample || i + 1 == fixCount)
                vMeasureLoad(files, cmp, store, i, loads, worstLoadMs, worstLoadThreadMs, worstLoadBytes, state);

            const auto a0 = std::chrono::steady_clock::now();
            for (AppliedRegionsFile& f : files)
            {
                const std::size_t before = f.journalBytes();
                f.bAppendPendingDeltas();
                compactions += f.journalBytes() < before ? 1 : 0;
            }
            appendMs += dMillis(std::chrono::steady_clock::now() - a0);

            for (std::size_t l = 0; l < 2 && (i % set.areaEvery == 0 || i + 1 == fixCount); ++l)
            {
                const double border = borderArea(store, l);
                if (border > 1000.0)
                    worstAreaDiff[l] = std::max(worstAreaDiff[l], std::abs(store.appliedArea(l) - border) / border);
            }
            // Every square metre sprayed lies once in level 0's net area or in what overlapped it.
            const double total = store.appliedAreaTotal(0);
            const double split = std::abs(total - store.appliedArea(0) - store.appliedAreaTotal(1));
            if (total > 1000.0 && split / total > worstSplit)
            {
                worstSplit = split / total;
                worstSplitTotal = total;
            }
            endSplit = total > 0.0 ? split / total : 0.0;
            const double bytes = static_cast<double>(files[0].keyFrameBytes() + files[0].journalBytes() +
                                                     files[1].keyFrameBytes() + files[1].journalBytes());
            maxBytes = std::max(maxBytes, bytes);
        }
        const double ha = store.appliedArea(0) / 10000.0;
        const double endBytes = static_cast<double>(readAll(files[0].path()).size() + readAll(files[1].path()).size());
        std::printf("job %.0f ha, %zu fixes, applied %.2f ha, twice %.2f ha; bound max(%zu B, %zu x key frame)%s\n",
                    set.hectares, fixCount, ha, store.appliedArea(1) / 10000.0, set.minBytes, set.multiple,
                    set.never ? " never used" : "");
        std::printf("compactions %d; appends and compactions %.0f ms in all\n", compactions, appendMs);
        std::printf("worst load of both files %.1f ms wall (%.0f bytes), %.1f ms thread; %d loads measured\n",
                    worstLoadMs, worstLoadBytes, worstLoadThreadMs, loads);
        std::printf("largest pair of files %.0f bytes (%.0f bytes/ha), at the end %.0f bytes (%.0f bytes/ha)\n",
                    maxBytes, maxBytes / ha, endBytes, endBytes / ha);
        std::printf("worst |net area - border area| / border area: level 0 %.5f %%, level 1 %.5f %%\n",
                    100.0 * worstAreaDiff[0], 100.0 * worstAreaDiff[1]);
        std::printf("|total - net - overlap total| / total: worst %.5f %% (at a total of %.0f m2), at the end %.5f %%\n",
                    100.0 * worstSplit, worstSplitTotal, 100.0 * endSplit);
        // Each level's key frame loaded into a fresh store twice: while the job's coverage is still
        // held (its heap split up by the whole job), and after it is cleared, as the console clears
        // it before it opens another job.
        std::vector<std::uint8_t> frame[2];
        std::uint64_t hash[2] = {0, 0};
        double area[2] = {0.0, 0.0};
        for (std::size_t l = 0; l < 2; ++l)
        {
            store.serializeKeyFrame(l, std::back_inserter(frame[l]));
            hash[l] = levelHash(store, l);
            area[l] = store.appliedArea(l);
            if (!set.saveFolder.empty())
                std::ofstream(AppliedRegionsFile::fileName(set.saveFolder, l), std::ios::binary)
                    .write(reinterpret_cast<const char*>(frame[l].data()), static_cast<std::streamsize>(frame[l].size()));
        }
        double keyFrameMs[2] = {0.0, 0.0};
        double heldMs[2] = {0.0, 0.0};
        for (int cleared = 0; cleared < 2; ++cleared)
        {
            if (cleared == 1)
                store.clearAll();
            std::printf("%s\n", cleared == 0 ? "key frames loaded while the job's coverage is held:"
                                               : "key frames loaded after the job's coverage is cleared:");
            for (std::size_t l = 0; l < 2; ++l)
            {
                const SKeyFrameLoad k = keyFrameLoad(frame[l], l, cmp);
                vPrintKeyFrameLoad(l, frame[l].size(), k);
                std::printf("  loaded back as stored: %s\n", k.hash == hash[l] && k.area == area[l] ? "yes" : "NO");
                (cleared == 1 ? keyFrameMs : heldMs)[l] = k.threadMs;
            }
        }
        std::fflush(stdout);
        state.counters["key_frame0_ms"] = keyFrameMs[0];
        state.counters["key_frame1_ms"] = keyFrameMs[1];
        state.counters["key_frame0_held_ms"] = heldMs[0];
        state.counters["key_frame1_held_ms"] = heldMs[1];
        state.counters["fixes"] = static_cast<double>(fixCount);
        state.counters["worst_load_ms"] = worstLoadMs;
        state.counters["worst_load_thread_ms"] = worstLoadThreadMs;
        state.counters["max_bytes"] = maxBytes;
        state.counters["compactions"] = compactions;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    const auto settings = [](const char* arg) {
        if (std::strncmp(arg, "--min_kb=", 9) == 0)
            g_settings.minBytes = static_cast<std::size_t>(std::atof(arg + 9) * 1024.0);
        else if (std::strncmp(arg, "--multiple=", 11) == 0)
            g_settings.multiple = static_cast<std::size_t>(std::atoi(arg + 11));
        else if (std::strcmp(arg, "--never") == 0)
            g_settings.never = true;
        else if (std::strncmp(arg, "--area_every=", 13) == 0)
            g_settings.areaEvery = std::max<std::size_t>(1, std::strtoul(arg + 13, nullptr, 10));
        else if (std::strcmp(arg, "--field_job") == 0)
            g_settings.fieldJob = true;
        else if (std::strncmp(arg, "--save=", 7) == 0)
            g_settings.saveFolder = arg + 7;
        else if (std::strncmp(arg, "--load=", 7) == 0)
            g_settings.loadFile = arg + 7;
        else if (std::strncmp(arg, "--level=", 8) == 0)
            g_settings.loadLevel = std::strtoul(arg + 8, nullptr, 10) == 0 ? 0 : 1;
        else
            return false;
        return true;
    };
    if (!BenchSupport::bInitialize(argc, argv, g_settings.hectares, 10000.0, settings))
        return 1;
    if (g_settings.loadFile.empty())
        benchmark::RegisterBenchmark("ReloadJob", BM_ReloadJob)->Iterations(1)->Unit(benchmark::kMillisecond);
    else
        benchmark::RegisterBenchmark("LoadFile", BM_LoadFile)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
