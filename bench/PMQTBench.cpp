// Spatial index of the coverage geometry: segment insertion, removal and nearest-segment queries
// at 10^3, 10^4 and 10^5 segments. Per-operation cost is items_per_second; it should fall no faster
// than logarithmically as the tree grows. Each case is fitted to the logarithmic model (N lg N for
// the n insertions or removals of one iteration, lg N for one query) and its RMS line says how well
// that model holds; read the CPU column, as the machine may be shared.
// Nearest-segment queries come two ways: scattered over the whole field (every query starts cold:
// the descent's memory misses grow with the tree though the segments examined do not) and along a
// path, as section control asks them while the vehicle moves. lines_per_query counts the segments
// each query examined.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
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

void BM_Insert(benchmark::State& state)
{
    const auto lines = segments(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        Tree t;
        fill(t, lines);
        benchmark::DoNotOptimize(t.lineCount());
        state.PauseTiming();
        t.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    state.counters["segments"] = static_cast<double>(state.range(0));
}

void BM_Remove(benchmark::State& state)
{
    const auto lines = segments(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto t = std::make_unique<Tree>();
        fill(*t, lines);
        std::vector<LineInfo*> all;
        for (LineIterator it = t->linesBegin(); it != t->linesEnd(); ++it)
            all.push_back(it.lineInfo());
        state.ResumeTiming();
        for (LineInfo* ln : all)
            t->removeLine(ln, true);
        benchmark::DoNotOptimize(t->pointCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    state.counters["segments"] = static_cast<double>(state.range(0));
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
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t.nearestLineTo(queries[i++ & 4095]));
    }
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
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t.nearestLineTo(queries[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(n);
    state.counters["segments"] = static_cast<double>(n);
    state.counters["lines_per_query"] = linesPerQuery(t, queries);
}

} // namespace

// Complexity fits the time per iteration: n operations for insertion and removal (N lg N is
// logarithmic per operation), one for the queries.
BENCHMARK(BM_Insert)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Remove)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_NearestLine)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);
BENCHMARK(BM_NearestLineAlongPath)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oLogN);

BENCHMARK_MAIN();
