// Spatial index of the coverage geometry: segment insertion, removal and nearest-segment queries
// at 10^3, 10^4 and 10^5 segments. Per-operation cost is items_per_second; it should fall no faster
// than logarithmically as the tree grows.
#include "Tools/PMQT/CompGeom_PMQT_Tree.h"

#include <benchmark/benchmark.h>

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
    state.counters["segments"] = static_cast<double>(state.range(0));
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
    state.counters["segments"] = static_cast<double>(n);
}

} // namespace

BENCHMARK(BM_Insert)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remove)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestLine)->RangeMultiplier(10)->Range(1000, 100000);

BENCHMARK_MAIN();
