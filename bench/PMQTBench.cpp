// Spatial index of the coverage geometry: segment insertion, removal and nearest-segment queries
// at 10^3, 10^4 and 10^5 segments. Per-operation cost is items_per_second; it should fall no faster
// than logarithmically as the tree grows. Each case is fitted to the logarithmic model (N lg N for
// the n insertions of one iteration, lg N for one removal or query) and its RMS line says how well
// that model holds. thread_us_per_op is this thread's processor time per operation and
// wall_us_per_op the wall time beside it; read the first, as the machine may be shared.
// Nearest-segment queries come two ways: scattered over the whole field (every query starts cold:
// the descent's memory misses grow with the tree though the segments examined do not) and along a
// path, as section control asks them while the vehicle moves. lines_per_query counts the segments
// each query examined.
// Insert also prints the bytes the tree's records take per segment (before the heap's own overhead)
// and the mean depth of a leaf: a walk's memory misses follow both. grid_depth is the depth of the
// cells of the grid point descents start from (0: the tree is too small to keep one).
// UnionJob/ha runs the coverage union of the synthetic job (bench/FieldJob.h) on the tree, as the
// console's applied level 0 does, and prints after each tenth the line count, the area and a hash
// of the sorted lines: a change to the tree must leave all three as they were.
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "BenchSupport.h"
#include "FieldJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace CompGeom::PMQT;

namespace
{

// Short segments scattered over a field-sized square, like swath edges.
std::vector<line> segments(int n)
{
    std::mt19937 rng(7);
    const double side = 20.0 * std::sqrt(static_cast<double>(n));
    std::uniform_real_distribution<double> pos(0.0, side);
    std::uniform_real_distribution<double> step(-10.0, 10.0);
    std::vector<line> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const xy a(500000.0 + pos(rng), 5000000.0 + pos(rng));
        out.emplace_back(a, xy(a.x + step(rng), a.y + step(rng)));
    }
    return out;
}

// Counts the segments a nearest-segment search looks at.
class CountingMatcher : public LineInfoMatcher
{
public:
    bool isMatch(const LineInfo*) const override
    {
        ++m_count;
        return true;
    }
    mutable long m_count = 0;
};

void fill(Tree& t, const std::vector<line>& lines)
{
    for (const line& l : lines)
        t.tryInsertLine(sharedComparer(), l);
}

// What the tree's records take: nodes by kind, line records and the blocks of line lists too long
// to live in their leaf (counted at their size, not their capacity), and the mean depth of a leaf.
struct Footprint
{
    double bytes = 0.0;
    double leafDepths = 0.0;
    double leaves = 0.0;

    void list(const LineInfoSet& s)
    {
        if (s.size() > 2)
            bytes += static_cast<double>(sizeof(void*) * (s.size() + 1));
    }
    void walk(const Node* n, int depth)
    {
        switch (n->nodeType())
        {
        case GreyNodeType:
            bytes += sizeof(GreyNode);
            for (int i = 0; i < 4; ++i)
                walk(static_cast<const GreyNode*>(n)->child(i), depth + 1);
            return;
        case DarkNodeType:
            bytes += sizeof(DarkNode);
            list(static_cast<const DarkNode*>(n)->passingLines());
            break;
        case BlackNodeType:
        {
            const auto* b = static_cast<const BlackNode*>(n);
            bytes += sizeof(BlackNode) + static_cast<double>(sizeof(LineInfo) * b->startingLines().size());
            list(b->passingLines());
            list(b->startingLines());
            list(b->endingLines());
            break;
        }
        default:
            return;
        }
        leafDepths += depth;
        leaves += 1.0;
    }
};

// Thread processor time and wall time of a timed stretch, summed over a run and printed per
// operation beside the library's own columns: on a shared machine only the first is steady.
class OpClock
{
public:
    void start()
    {
        m_cpu0 = BenchSupport::dThreadMicros();
        m_wall0 = std::chrono::steady_clock::now();
    }
    void stop()
    {
        m_cpu += BenchSupport::dThreadMicros() - m_cpu0;
        m_wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - m_wall0).count();
    }
    void report(benchmark::State& state, double ops) const
    {
        if (ops <= 0.0)
            return;
        state.counters["thread_us_per_op"] = m_cpu / ops;
        state.counters["wall_us_per_op"] = m_wall / ops;
    }

private:
    double m_cpu0 = 0.0;
    std::chrono::steady_clock::time_point m_wall0;
    double m_cpu = 0.0;
    double m_wall = 0.0;
};

void BM_Insert(benchmark::State& state)
{
    const auto lines = segments(static_cast<int>(state.range(0)));
    OpClock clock;
    for (auto _ : state)
    {
        clock.start();
        Tree t;
        fill(t, lines);
        benchmark::DoNotOptimize(t.lineCount());
        clock.stop();
        state.PauseTiming();
        t.clear();
        state.ResumeTiming();
    }
    clock.report(state, static_cast<double>(state.iterations() * state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    state.counters["segments"] = static_cast<double>(state.range(0));
    Tree t;
    fill(t, lines);
    Footprint f;
    f.walk(t.root(), 0);
    state.counters["bytes_per_segment"] = f.bytes / static_cast<double>(state.range(0));
    state.counters["leaf_depth"] = f.leafDepths / f.leaves;
    state.counters["grid_depth"] = t.pointDirectoryDepth();
}

// One removal from a tree of N segments: each iteration takes a batch of segments out of the full
// tree (with their end points, as the collector does) and, untimed, puts them back, so every
// removal meets a tree of N - batch to N segments. choose(records, batch) names the batch. The
// victims are taken by the records their insertion returned, not looked up: a lookup would bring
// each victim's path into the cache just before its timed removal.
constexpr std::size_t kRemovalBatch = 64;

template <class Choose> void timeRemovals(benchmark::State& state, const std::vector<line>& lines, Choose choose)
{
    Tree t;
    std::vector<LineInfo*> records;
    records.reserve(lines.size());
    for (const line& l : lines)
        records.push_back(t.tryInsertLine(sharedComparer(), l));
    std::vector<std::size_t> batch;
    std::vector<LineInfo*> victims;
    std::int64_t removed = 0;
    OpClock clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        batch.clear();
        victims.clear();
        choose(records, batch);
        for (const std::size_t k : batch)
            if (records[k] != nullptr)
                victims.push_back(records[k]);
        state.ResumeTiming();
        clock.start();
        for (LineInfo* ln : victims)
            t.removeLine(ln, true);
        clock.stop();
        state.PauseTiming();
        for (const std::size_t k : batch)
            records[k] = t.tryInsertLine(sharedComparer(), lines[k]);
        removed += static_cast<std::int64_t>(victims.size());
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(t.lineCount());
    clock.report(state, static_cast<double>(removed));
    state.SetItemsProcessed(removed);
    state.SetComplexityN(static_cast<std::int64_t>(lines.size()));
    state.counters["segments"] = static_cast<double>(lines.size());
}

// Victims scattered over the field.
void BM_Remove(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> pick(0, n - 1);
    timeRemovals(state, segments(n),
                 [&](const std::vector<LineInfo*>& records, std::vector<std::size_t>& batch)
                 {
                     while (batch.size() < kRemovalBatch)
                     {
                         const auto k = static_cast<std::size_t>(pick(rng));
                         if (records[k] != nullptr && std::find(batch.begin(), batch.end(), k) == batch.end())
                             batch.push_back(k);
                     }
                 });
}

// Victims in the order a drive meets them: bands 20 m wide, driven back and forth, each batch the
// next along the way, as the collector takes out the lines at its front and files new ones there.
// Beside BM_Remove's scattered victims, this shows what of a removal's growth is the tree and what
// is a cold cache.
void BM_RemoveAlongPath(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto lines = segments(n);
    std::vector<std::size_t> drive(lines.size());
    for (std::size_t k = 0; k < drive.size(); ++k)
        drive[k] = k;
    const auto band = [&](std::size_t k) { return static_cast<long>(std::floor(lines[k].stP1.y / 20.0)); };
    std::sort(drive.begin(), drive.end(),
              [&](std::size_t a, std::size_t b)
              {
                  const long ba = band(a), bb = band(b);
                  if (ba != bb)
                      return ba < bb;
                  return (ba % 2 == 0) ? lines[a].stP1.x < lines[b].stP1.x : lines[a].stP1.x > lines[b].stP1.x;
              });
    std::size_t next = 0;
    timeRemovals(state, lines,
                 [&](const std::vector<LineInfo*>&, std::vector<std::size_t>& batch)
                 {
                     for (std::size_t i = 0; i < kRemovalBatch; ++i)
                         batch.push_back(drive[(next + i) % drive.size()]);
                     next = (next + kRemovalBatch) % drive.size();
                 });
}

// Mean segments examined per query over the given points.
double linesPerQuery(const Tree& t, const std::vector<xy>& queries)
{
    CountingMatcher count;
    for (const xy& q : queries)
        t.nearestLineTo(q, DBL_MAX, &count);
    return static_cast<double>(count.m_count) / static_cast<double>(queries.size());
}

void BM_NearestLine(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto lines = segments(n);
    Tree t;
    fill(t, lines);
    const double side = 20.0 * std::sqrt(static_cast<double>(n));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, side);
    std::vector<xy> queries;
    for (int i = 0; i < 4096; ++i)
        queries.emplace_back(500000.0 + pos(rng), 5000000.0 + pos(rng));
    size_t i = 0;
    OpClock clock;
    clock.start();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t.nearestLineTo(queries[i++ & 4095]));
    }
    clock.stop();
    clock.report(state, static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(n);
    state.counters["segments"] = static_cast<double>(n);
    state.counters["lines_per_query"] = linesPerQuery(t, queries);
}

// Queries 0.3 m apart along a gently wandering path across the field, as fixes come at 10 Hz.
void BM_NearestLineAlongPath(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto lines = segments(n);
    Tree t;
    fill(t, lines);
    const double side = 20.0 * std::sqrt(static_cast<double>(n));
    std::vector<xy> queries;
    for (int i = 0; i < 4096; ++i)
        queries.emplace_back(500000.0 + std::fmod(0.3 * i, side), 5000000.0 + side / 2 + 5.0 * std::sin(i * 0.01));
    size_t i = 0;
    OpClock clock;
    clock.start();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t.nearestLineTo(queries[i++ & 4095]));
    }
    clock.stop();
    clock.report(state, static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(n);
    state.counters["segments"] = static_cast<double>(n);
    state.counters["lines_per_query"] = linesPerQuery(t, queries);
}

void BM_UnionJob(benchmark::State& state)
{
    using CompGeom::PolygonSetOps::UnionCollector;
    using PsoDebug = CompGeom::PolygonSetOps::Debug;
    const double hectares = static_cast<double>(state.range(0));
    const FieldJob::Job job = FieldJob::make(hectares);
    const std::size_t n = job.fixes.size();
    const epsilonDoubleComparer cmp(0.1);
    std::ostringstream console;
    std::ostringstream debug;
    PsoDebug::setConsoleStream(&console);
    PsoDebug::setOutputStream(&debug);
    OpClock clock;
    for (auto _ : state)
    {
        clock.start();
        UnionCollector u(cmp, 0, false);
        u.journal()->setEnabled(true);
        u.setTrackOverlaps(true);
        u.setSimplifyStraightLines(true);
        u.setRemoveSlivers(true);
        u.setDeltaLimitCheck(false);
        std::printf("\njob %.0f ha: tenth, lines, area, hash; median us per addition over the first 100 that "
                    "sweep and over the tenth\n",
                    hectares);
        for (int tenth = 0; tenth < 10; ++tenth)
        {
            std::vector<double> window;
            std::vector<double> all;
            for (std::size_t i = n * static_cast<std::size_t>(tenth) / 10; i < n * static_cast<std::size_t>(tenth + 1) / 10;
                 ++i)
            {
                const auto quads = job.sweeps(i);
                if (quads.empty())
                    continue;
                const double t0 = BenchSupport::dThreadMicros();
                Tree input;
                for (const auto& q : quads)
                    for (std::size_t k = 0; k < 4; ++k)
                        input.tryInsertLine(cmp, line(q[k], q[(k + 1) % 4]));
                u.addPolygons(&input);
                u.journal()->clear();
                const double us = BenchSupport::dThreadMicros() - t0;
                all.push_back(us);
                if (window.size() < 100)
                    window.push_back(us);
            }
            std::printf("%d %u %.6f %016llx %8.1f %8.1f\n", tenth + 1, u.tree()->lineCount(), u.area(),
                        static_cast<unsigned long long>(BenchSupport::linesHash(*u.tree())), BenchSupport::dMedian(window), BenchSupport::dMedian(all));
        }
        std::fflush(stdout);
        clock.stop();
    }
    clock.report(state, static_cast<double>(state.iterations()));
    PsoDebug::setConsoleStream(nullptr);
    PsoDebug::setOutputStream(&std::cout);
    state.counters["fixes"] = static_cast<double>(n);
}

} // namespace

// Complexity fits the time per iteration: n operations for insertion (N lg N is logarithmic per
// operation), a fixed batch for removal and one for the queries.
BENCHMARK(BM_Insert)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Remove)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_RemoveAlongPath)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_NearestLine)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_NearestLineAlongPath)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_UnionJob)->ArgName("ha")->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
