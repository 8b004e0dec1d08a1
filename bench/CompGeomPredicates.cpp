// Exact orientation test and exact segment intersection on random and on near-degenerate input,
// with the share of orientation calls that the plain floating-point filter could not settle.
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace
{

struct STriple
{
    xy a, b, c;
};

// UTM-sized coordinates. Near-degenerate triples lie on a 1/64 m grid on one line, half of them
// with c moved by one ulp off it: the plain determinant then cancels to nothing.
std::vector<STriple> stTriples(bool bNearDegenerate, size_t n)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> east(499000.0, 501000.0), north(4999000.0, 5001000.0);
    std::uniform_int_distribution<int> step(-1000, 1000), coin(0, 1);
    std::vector<STriple> v(n);
    for (STriple& s : v)
    {
        s.a = xy(east(rng), north(rng));
        if (bNearDegenerate)
        {
            s.a = xy(std::round(s.a.x * 64) / 64, std::round(s.a.y * 64) / 64);
            const xy d(step(rng) / 64.0, step(rng) / 64.0);
            s.b = s.a + d * step(rng);
            s.c = s.a + d * step(rng);
            if (coin(rng))
                s.c.y = std::nextafter(s.c.y, DBL_MAX);
        }
        else
        {
            s.b = xy(east(rng), north(rng));
            s.c = xy(east(rng), north(rng));
        }
    }
    return v;
}

// The plain determinant's error bound as the predicate's first stage uses it.
bool bNeedsFallback(const STriple& s)
{
    const double eps = std::ldexp(1.0, -53);
    const double left = (s.a.x - s.c.x) * (s.b.y - s.c.y);
    const double right = (s.a.y - s.c.y) * (s.b.x - s.c.x);
    if ((left > 0 && right <= 0) || (left < 0 && right >= 0) || left == 0)
        return false;
    return std::fabs(left - right) < (3.0 + 16.0 * eps) * eps * (std::fabs(left) + std::fabs(right));
}

void vOrient2d(benchmark::State& state)
{
    const auto triples = stTriples(state.range(0) != 0, 4096);
    size_t fallbacks = 0;
    for (const STriple& s : triples)
        fallbacks += bNeedsFallback(s);
    size_t i = 0;
    for (auto _ : state)
    {
        const STriple& s = triples[i++ & 4095];
        benchmark::DoNotOptimize(CompGeom::RobustPredicates::orient2d(s.a, s.b, s.c));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["triples"] = static_cast<double>(triples.size());
    state.counters["exact_share"] = static_cast<double>(fallbacks) / static_cast<double>(triples.size());
}

void vSegmentIntersection(benchmark::State& state)
{
    const auto triples = stTriples(state.range(0) != 0, 4096);
    std::vector<std::pair<line, line>> pairs;
    size_t fallbacks = 0;
    for (const STriple& s : triples)
    {
        // The second segment ends near the first one's line: its side is what decides.
        pairs.emplace_back(line(s.a, s.b), line(s.c, xy(s.c.x + 10.0, s.c.y - 7.0)));
        fallbacks += bNeedsFallback(s);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& p = pairs[i++ & 4095];
        xy q;
        benchmark::DoNotOptimize(CompGeom::Intersections::eLineIntersection(p.first, p.second, q,
                                                                            CompGeom::Intersections::SegmentOnly));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["exact_share"] = static_cast<double>(fallbacks) / static_cast<double>(pairs.size());
}

} // namespace

BENCHMARK(vOrient2d)->Arg(0)->Arg(1)->ArgNames({"near_degenerate"});
BENCHMARK(vSegmentIntersection)->Arg(0)->Arg(1)->ArgNames({"near_degenerate"});
BENCHMARK_MAIN();
