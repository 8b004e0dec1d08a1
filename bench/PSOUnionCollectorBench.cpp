// Per-addition cost of the applied-area union against the pass being sprayed: 30 side-by-side
// passes of 800 m with a 36 m boom and a fix every metre, united fix by fix by the union collector
// (as applied level 0) and, for comparison, by Boost.Geometry. Each case starts from the union of
// all earlier passes and times 100 fixes at the start or at the end of one pass; the collector's
// time per fix should stay flat across passes and along a pass.
#include "Tools/CompGeom/DoubleComparer.h"
#include "Tools/PSO/CompGeom_PSO_UnionCollector.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace bg = boost::geometry;
namespace CD = CompGeom::Deltas;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr int kPasses = 30;
constexpr int kFixesPerPass = 800; // 800 m at 1 m between fixes
constexpr int kTimedFixes = 100;
constexpr double kBoom = 36.0;
constexpr double kSpacing = 35.0; // 1 m overlap between neighbouring passes
const xy kOrigin(500000.0, 5000000.0);

const doubleComparer& comparer()
{
    static const epsilonDoubleComparer s_cmp(0.1); // the coverage store's tolerance
    return s_cmp;
}

// The boom at fix f of a pass: passes run east and west by turns.
line boomAt(int pass, int fix)
{
    const bool east = pass % 2 == 0;
    const double x = east ? fix : kFixesPerPass - fix;
    const double y = pass * kSpacing;
    const xy left(x, y + (east ? kBoom / 2 : -kBoom / 2));
    const xy right(x, y + (east ? -kBoom / 2 : kBoom / 2));
    return line(kOrigin + left, kOrigin + right);
}

// The ground swept between fix f - 1 and fix f, counter-clockwise.
std::vector<xy> sweep(int pass, int fix)
{
    const line a = boomAt(pass, fix - 1);
    const line b = boomAt(pass, fix);
    std::vector<xy> q{a.stP1, a.stP2, b.stP2, b.stP1};
    double s = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i)
        s += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (s < 0)
        std::swap(q[1], q[3]);
    return q;
}

struct Collector
{
    Collector() : union0(comparer(), 0, true)
    {
        // Applied level 0 as the coverage store sets it up; it stores and empties the journal per fix.
        union0.setRemoveSlivers(true);
        union0.setDeltaLimitCheck(false);
        union0.journal()->setEnabled(true);
    }

    void add(int pass, int fix)
    {
        const std::vector<xy> q = sweep(pass, fix);
        Tree input;
        for (std::size_t i = 0; i < q.size(); ++i)
            input.tryInsertLine(comparer(), line(q[i], q[(i + 1) % q.size()]));
        union0.addPolygons(&input);
        union0.journal()->clear();
    }

    UnionCollector union0;
};

BPolygon toBoost(const std::vector<xy>& q)
{
    BPolygon p;
    for (const xy& v : q)
        bg::append(p.outer(), BPoint(v.x - kOrigin.x, v.y - kOrigin.y));
    bg::append(p.outer(), BPoint(q.front().x - kOrigin.x, q.front().y - kOrigin.y));
    return p;
}

void boostAdd(BMulti& u, int pass, int fix)
{
    BMulti next;
    bg::union_(u, toBoost(sweep(pass, fix)), next);
    u.swap(next);
}

// The fix a timed case starts after: the first or the last 100 fixes of the pass.
int firstTimedFix(int part)
{
    return part == 0 ? 1 : kFixesPerPass - kTimedFixes + 1;
}

// Unions up to the start of each timed case, built once by one run over every pass.
struct Checkpoints
{
    std::map<std::pair<int, int>, std::unique_ptr<CD::Deltas>> frames;
    std::map<std::pair<int, int>, BMulti> boost;
};

const Checkpoints& checkpoints()
{
    static const Checkpoints s_points = []
    {
        Checkpoints c;
        Collector col;
        BMulti b;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int fix = 1; fix <= kFixesPerPass; ++fix)
            {
                for (int part : {0, 1})
                {
                    if (fix == firstTimedFix(part))
                    {
                        c.frames[{pass, part}].reset(col.union0.createKeyFrame());
                        c.boost[{pass, part}] = b;
                    }
                }
                col.add(pass, fix);
                boostAdd(b, pass, fix);
            }
        }
        return c;
    }();
    return s_points;
}

void BM_UnionCollectorPerFix(benchmark::State& state)
{
    const int pass = static_cast<int>(state.range(0));
    const int part = static_cast<int>(state.range(1));
    const CD::Deltas& frame = *checkpoints().frames.at({pass, part});
    unsigned int lines = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Collector col;
        CD::Deltas copy;
        copy.setEnabled(true);
        copy.append(frame);
        col.union0.loadWithDeltas(&copy);
        state.ResumeTiming();
        for (int fix = firstTimedFix(part); fix < firstTimedFix(part) + kTimedFixes; ++fix)
            col.add(pass, fix);
        state.PauseTiming();
        lines = col.union0.tree()->lineCount();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimedFixes);
    state.counters["fixes"] = kTimedFixes;
    state.counters["lines"] = lines;
}

void BM_BoostUnionPerFix(benchmark::State& state)
{
    const int pass = static_cast<int>(state.range(0));
    const int part = static_cast<int>(state.range(1));
    const BMulti& start = checkpoints().boost.at({pass, part});
    std::size_t points = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BMulti u = start;
        state.ResumeTiming();
        for (int fix = firstTimedFix(part); fix < firstTimedFix(part) + kTimedFixes; ++fix)
            boostAdd(u, pass, fix);
        state.PauseTiming();
        points = bg::num_points(u);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimedFixes);
    state.counters["fixes"] = kTimedFixes;
    state.counters["points"] = static_cast<double>(points);
}

void passes(benchmark::internal::Benchmark* b)
{
    for (int pass : {0, 1, 2, 5, 10, 20, 29})
        for (int part : {0, 1})
            b->Args({pass, part});
    b->ArgNames({"pass", "end"});
}

} // namespace

BENCHMARK(BM_UnionCollectorPerFix)->Apply(passes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostUnionPerFix)->Apply(passes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
