// Spatial index of the coverage geometry: segment insertion, removal and nearest-segment queries
// at 10^3, 10^4 and 10^5 segments, beside Boost.Geometry's R*-tree (filled one segment at a time)
// and, for the queries, GEOS's STR tree, on the same segments, victims and query points. Each size
// is timed for every index before the next size. thread_us_per_op is this thread's processor time
// per operation and wall_us_per_op the wall time beside it; read the first, as the machine may be
// shared. At the end a table gives per operation each index's time at every size, its growth from
// 10^3 to 10^5 beside the logarithmic model's 1.67, and the quadtree's time over each peer's.
// Nearest-segment queries come two ways: scattered over the whole field (every query starts cold:
// the descent's memory misses grow with the tree though the segments examined do not) and along a
// path, as section control asks them while the vehicle moves; every index's first answers are
// checked against a scan of all segments. lines_per_query counts the segments the quadtree's
// search examined. Scattered removals and queries also run cold: the caches are flushed before
// each small batch, so every size starts from memory as the console's trees do between fixes, and
// the growth is the index's own, not the step from a tree the cache holds to one it cannot.
// The quadtree's insertion also prints the bytes its records take per segment (before the heap's
// own overhead) and the mean depth of a leaf: a walk's memory misses follow both. grid_depth is the
// depth of the cells of the grid point descents start from (0: the tree is too small to keep one).
// UnionJob/ha runs the coverage union of the synthetic job (bench/FieldJob.h) on the tree, as the
// console's applied level 0 does, and prints after each tenth the line count, the area and a hash
// of the sorted lines: a change to the tree must leave all three as they were.
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "BenchSupport.h"
#include "FieldJob.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace CompGeom::PMQT;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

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

double dDistanceTo(const line& l, const xy& p)
{
    xy foot;
    return CompGeom::Primitives::dNearestPointDistance(l, p, foot);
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
    double cpu() const { return m_cpu; }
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

// The indexes timed side by side on the same segments, victims and query points. Each files
// segment k of the list and returns a handle to it, takes a segment out by its handle, and names
// the segment nearest a point; a query's answer is checked against the others' by its distance.
class QuadtreeIndex
{
public:
    using Handle = LineInfo*;
    static constexpr const char* kName = "quadtree";

    explicit QuadtreeIndex(const std::vector<line>& lines) : m_lines(lines) {}
    Handle insert(std::size_t k) { return m_tree.tryInsertLine(sharedComparer(), m_lines[k]); }
    static bool bHeld(Handle h) { return h != nullptr; }
    void remove(Handle h) { m_tree.removeLine(h, true); }
    void clear() { m_tree.clear(); }
    // The distance to the nearest segment, or a negative number for none.
    double nearest(const xy& p) const
    {
        const LineInfo* ln = m_tree.nearestLineTo(p);
        if (ln == nullptr)
            return -1.0;
        return dDistanceTo(ln->m_line, p);
    }
    Tree& tree() { return m_tree; }

private:
    const std::vector<line>& m_lines;
    Tree m_tree;
};

// Boost.Geometry's R*-tree of segments, filled one at a time as coverage grows (not packed at
// once). It hands out no handles: a removal names its value, and the tree finds it by its box.
class BoostRtreeIndex
{
public:
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Segment = bg::model::segment<Point>;
    using Handle = std::pair<Segment, std::uint32_t>;
    static constexpr const char* kName = "boost_rtree";

    explicit BoostRtreeIndex(const std::vector<line>& lines) : m_lines(lines) {}
    Handle insert(std::size_t k)
    {
        const line& l = m_lines[k];
        Handle v(Segment(Point(l.stP1.x, l.stP1.y), Point(l.stP2.x, l.stP2.y)), static_cast<std::uint32_t>(k));
        m_tree.insert(v);
        return v;
    }
    static bool bHeld(const Handle&) { return true; }
    void remove(const Handle& h) { m_tree.remove(h); }
    void clear() { m_tree.clear(); }
    double nearest(const xy& p) const
    {
        Handle found;
        if (m_tree.query(bgi::nearest(Point(p.x, p.y), 1), &found) == 0)
            return -1.0;
        return dDistanceTo(m_lines[found.second], p);
    }

private:
    const std::vector<line>& m_lines;
    bgi::rtree<Handle, bgi::rstar<16>> m_tree;
};

// GEOS's STR tree: built once on its first query and fixed from then on, so it answers the
// nearest-segment queries only. Its nearest search takes the distance from a callback, here the
// exact distance from the query point to the segment.
class GeosStrtreeIndex
{
public:
    static constexpr const char* kName = "geos_strtree";

    explicit GeosStrtreeIndex(const std::vector<line>& lines)
        : m_lines(lines), m_context(GEOS_init_r()), m_tree(GEOSSTRtree_create_r(m_context, 10))
    {
        m_boxes.reserve(lines.size());
        for (const line& l : lines)
        {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_context, 2, 2);
            GEOSCoordSeq_setXY_r(m_context, seq, 0, l.stP1.x, l.stP1.y);
            GEOSCoordSeq_setXY_r(m_context, seq, 1, l.stP2.x, l.stP2.y);
            m_boxes.push_back(GEOSGeom_createLineString_r(m_context, seq));
            GEOSSTRtree_insert_r(m_context, m_tree, m_boxes.back(), const_cast<line*>(&l));
        }
    }
    ~GeosStrtreeIndex()
    {
        GEOSSTRtree_destroy_r(m_context, m_tree);
        for (GEOSGeometry* g : m_boxes)
            GEOSGeom_destroy_r(m_context, g);
        for (GEOSGeometry* g : m_queryBoxes)
            GEOSGeom_destroy_r(m_context, g);
        GEOS_finish_r(m_context);
    }
    GeosStrtreeIndex(const GeosStrtreeIndex&) = delete;
    GeosStrtreeIndex& operator=(const GeosStrtreeIndex&) = delete;

    // GEOS asks for the query as a geometry: the points are made before the timing starts.
    void setQueries(const std::vector<xy>& queries)
    {
        for (const xy& q : queries)
            m_queryBoxes.push_back(GEOSGeom_createPointFromXY_r(m_context, q.x, q.y));
        m_queries = &queries;
    }
    double nearest(std::size_t i) const
    {
        const xy& p = (*m_queries)[i];
        const void* found = GEOSSTRtree_nearest_generic_r(m_context, m_tree, &p, m_queryBoxes[i], &GeosStrtreeIndex::distance,
                                                          const_cast<GeosStrtreeIndex*>(this));
        if (found == nullptr)
            return -1.0;
        return dDistanceTo(*static_cast<const line*>(found), p);
    }

private:
    bool bIsLine(const void* item) const
    {
        const auto* l = static_cast<const line*>(item);
        return !m_lines.empty() && std::less_equal<const line*>()(m_lines.data(), l) &&
               std::less<const line*>()(l, m_lines.data() + m_lines.size());
    }
    // Called with the query point and a segment in either order; GEOS takes 0 as a failure.
    static int distance(const void* a, const void* b, double* out, void* self)
    {
        const auto* me = static_cast<const GeosStrtreeIndex*>(self);
        if (!me->bIsLine(a))
            std::swap(a, b);
        *out = dDistanceTo(*static_cast<const line*>(a), *static_cast<const xy*>(b));
        return 1;
    }

    const std::vector<line>& m_lines;
    GEOSContextHandle_t m_context;
    GEOSSTRtree* m_tree;
    std::vector<GEOSGeometry*> m_boxes;
    std::vector<GEOSGeometry*> m_queryBoxes;
    const std::vector<xy>* m_queries = nullptr;
};

// Thread microseconds per operation by benchmark, index and size, printed as one table at the end.
std::map<std::string, std::map<std::string, std::map<std::int64_t, double>>> g_perOp;

void note(const benchmark::State& state, const char* bench, const char* index, double us, double ops)
{
    if (ops > 0.0)
        g_perOp[bench][index][state.range(0)] = us / ops;
}

template <class Index> void BM_Insert(benchmark::State& state)
{
    const auto lines = segments(static_cast<int>(state.range(0)));
    OpClock clock;
    Index index(lines);
    for (auto _ : state)
    {
        clock.start();
        for (std::size_t k = 0; k < lines.size(); ++k)
            benchmark::DoNotOptimize(index.insert(k));
        clock.stop();
        state.PauseTiming();
        index.clear();
        state.ResumeTiming();
    }
    const double ops = static_cast<double>(state.iterations() * state.range(0));
    clock.report(state, ops);
    note(state, "insert", Index::kName, clock.cpu(), ops);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["segments"] = static_cast<double>(state.range(0));
    if constexpr (std::is_same_v<Index, QuadtreeIndex>)
    {
        for (std::size_t k = 0; k < lines.size(); ++k)
            index.insert(k);
        Footprint f;
        f.walk(index.tree().root(), 0);
        state.counters["bytes_per_segment"] = f.bytes / static_cast<double>(state.range(0));
        state.counters["leaf_depth"] = f.leafDepths / f.leaves;
        state.counters["grid_depth"] = index.tree().pointDirectoryDepth();
    }
}

// The cold cases read a buffer far larger than the caches (and than the address cache's reach)
// before each batch, untimed: the console's per-fix work and drawing come between its uses of a
// tree, so there even a small tree is met cold. Then a tree of 10^3 segments and one of 10^5 start
// alike, and the growth between them is the tree's own.
constexpr std::size_t kEvictBytes = std::size_t(64) << 20;
constexpr std::size_t kColdBatch = 8;
constexpr benchmark::IterationCount kColdBatches = 400;

void vEvictCaches()
{
    static std::vector<std::uint64_t> buffer(kEvictBytes / sizeof(std::uint64_t), 1);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64 / sizeof(std::uint64_t))
        sum += buffer[i];
    benchmark::DoNotOptimize(sum);
}

// One removal from a tree of N segments: each iteration takes a batch of segments out of the full
// tree (with their end points, as the collector does) and, untimed, puts them back, so every
// removal meets a tree of N - batch to N segments. choose(batch, size) names the batch. The
// victims are taken by the handles their filing returned, not looked up: a lookup would bring each
// victim's path into the cache just before its timed removal.
constexpr std::size_t kRemovalBatch = 64;

template <class Index, class Choose>
void timeRemovals(benchmark::State& state, const char* bench, const std::vector<line>& lines, bool cold, Choose choose)
{
    Index index(lines);
    std::vector<typename Index::Handle> handles;
    handles.reserve(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        handles.push_back(index.insert(k));
    std::vector<std::size_t> batch;
    std::vector<typename Index::Handle> victims;
    std::int64_t removed = 0;
    OpClock clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        batch.clear();
        victims.clear();
        choose(batch, cold ? kColdBatch : kRemovalBatch);
        for (const std::size_t k : batch)
            if (Index::bHeld(handles[k]))
                victims.push_back(handles[k]);
        if (cold)
            vEvictCaches();
        state.ResumeTiming();
        clock.start();
        for (const auto& v : victims)
            index.remove(v);
        clock.stop();
        state.PauseTiming();
        for (const std::size_t k : batch)
            handles[k] = index.insert(k);
        removed += static_cast<std::int64_t>(victims.size());
        state.ResumeTiming();
    }
    clock.report(state, static_cast<double>(removed));
    note(state, bench, Index::kName, clock.cpu(), static_cast<double>(removed));
    state.SetItemsProcessed(removed);
    state.counters["segments"] = static_cast<double>(lines.size());
}

// Victims scattered over the field.
template <class Index> void timeScatteredRemovals(benchmark::State& state, const char* bench, bool cold)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(13);
    std::uniform_int_distribution<std::size_t> pick(0, static_cast<std::size_t>(n - 1));
    timeRemovals<Index>(state, bench, segments(n), cold,
                        [&](std::vector<std::size_t>& batch, std::size_t size)
                        {
                            while (batch.size() < size)
                            {
                                const std::size_t k = pick(rng);
                                if (std::find(batch.begin(), batch.end(), k) == batch.end())
                                    batch.push_back(k);
                            }
                        });
}

template <class Index> void BM_Remove(benchmark::State& state)
{
    timeScatteredRemovals<Index>(state, "remove", false);
}

template <class Index> void BM_RemoveCold(benchmark::State& state)
{
    timeScatteredRemovals<Index>(state, "remove_cold", true);
}

// Victims in the order a drive meets them: bands 20 m wide, driven back and forth, each batch the
// next along the way, as the collector takes out the lines at its front and files new ones there.
// Beside the scattered victims, this shows what of a removal's growth is the tree and what is a
// cold cache.
template <class Index> void BM_RemoveAlongPath(benchmark::State& state)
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
    timeRemovals<Index>(state, "remove_along_path", lines, false,
                        [&](std::vector<std::size_t>& batch, std::size_t size)
                        {
                            for (std::size_t i = 0; i < size; ++i)
                                batch.push_back(drive[(next + i) % drive.size()]);
                            next = (next + size) % drive.size();
                        });
}

// Mean segments the quadtree's search examined per query over the given points.
double linesPerQuery(const Tree& t, const std::vector<xy>& queries)
{
    CountingMatcher count;
    for (const xy& q : queries)
        t.nearestLineTo(q, DBL_MAX, &count);
    return static_cast<double>(count.m_count) / static_cast<double>(queries.size());
}

constexpr std::size_t kQueries = 4096;

std::vector<xy> scatteredQueries(int n)
{
    const double side = 20.0 * std::sqrt(static_cast<double>(n));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, side);
    std::vector<xy> queries;
    for (std::size_t i = 0; i < kQueries; ++i)
        queries.emplace_back(500000.0 + pos(rng), 5000000.0 + pos(rng));
    return queries;
}

// Queries 0.3 m apart along a gently wandering path across the field, as fixes come at 10 Hz.
std::vector<xy> pathQueries(int n)
{
    const double side = 20.0 * std::sqrt(static_cast<double>(n));
    std::vector<xy> queries;
    for (std::size_t i = 0; i < kQueries; ++i)
        queries.emplace_back(500000.0 + std::fmod(0.3 * static_cast<double>(i), side),
                             5000000.0 + side / 2 + 5.0 * std::sin(static_cast<double>(i) * 0.01));
    return queries;
}

// The distance each query's answer lies at, from a plain scan of every segment: what every index
// must give.
std::vector<double> nearestByScan(const std::vector<line>& lines, const std::vector<xy>& queries, std::size_t count)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < count && i < queries.size(); ++i)
    {
        double best = DBL_MAX;
        for (const line& l : lines)
            best = std::min(best, dDistanceTo(l, queries[i]));
        out.push_back(best);
    }
    return out;
}

template <class Index>
void timeQueries(benchmark::State& state, const char* bench, const std::vector<xy>& queries, bool cold)
{
    const int n = static_cast<int>(state.range(0));
    const auto lines = segments(n);
    Index index(lines);
    if constexpr (std::is_same_v<Index, GeosStrtreeIndex>)
        index.setQueries(queries);
    else
        for (std::size_t k = 0; k < lines.size(); ++k)
            index.insert(k);
    const auto ask = [&](std::size_t i)
    {
        if constexpr (std::is_same_v<Index, GeosStrtreeIndex>)
            return index.nearest(i);
        else
            return index.nearest(queries[i]);
    };
    // Every index must name a segment at the scan's distance; the first query also builds GEOS's tree.
    const auto truth = nearestByScan(lines, queries, 64);
    for (std::size_t i = 0; i < truth.size(); ++i)
        if (std::abs(ask(i) - truth[i]) > 1e-9)
        {
            state.SkipWithError("a nearest segment differs from the scan's");
            return;
        }
    std::size_t i = 0;
    OpClock clock;
    double asked = 0.0;
    if (cold)
        for (auto _ : state)
        {
            state.PauseTiming();
            vEvictCaches();
            state.ResumeTiming();
            clock.start();
            for (std::size_t k = 0; k < kColdBatch; ++k)
                benchmark::DoNotOptimize(ask(i++ & (kQueries - 1)));
            clock.stop();
            asked += kColdBatch;
        }
    else
    {
        clock.start();
        for (auto _ : state)
            benchmark::DoNotOptimize(ask(i++ & (kQueries - 1)));
        clock.stop();
        asked = static_cast<double>(state.iterations());
    }
    clock.report(state, asked);
    note(state, bench, Index::kName, clock.cpu(), asked);
    state.SetItemsProcessed(static_cast<std::int64_t>(asked));
    state.counters["segments"] = static_cast<double>(n);
    if constexpr (std::is_same_v<Index, QuadtreeIndex>)
        state.counters["lines_per_query"] = linesPerQuery(index.tree(), queries);
}

template <class Index> void BM_NearestLine(benchmark::State& state)
{
    timeQueries<Index>(state, "nearest", scatteredQueries(static_cast<int>(state.range(0))), false);
}

template <class Index> void BM_NearestLineCold(benchmark::State& state)
{
    timeQueries<Index>(state, "nearest_cold", scatteredQueries(static_cast<int>(state.range(0))), true);
}

template <class Index> void BM_NearestLineAlongPath(benchmark::State& state)
{
    timeQueries<Index>(state, "nearest_along_path", pathQueries(static_cast<int>(state.range(0))), false);
}

// Per operation at each size, the growth from the smallest size to the largest beside the
// logarithmic model's, and the quadtree's time over each peer's (below 1: the quadtree is faster).
void printSummary()
{
    if (g_perOp.empty())
        return;
    std::printf("\nthread us per op; growth: largest size over smallest (lg N gives %.2f); "
                "ratio: the quadtree's time over the peer's\n",
                std::log(1e5) / std::log(1e3));
    for (const auto& [bench, byIndex] : g_perOp)
    {
        const auto own = byIndex.find(QuadtreeIndex::kName);
        for (const auto& [index, bySize] : byIndex)
        {
            std::printf("%-20s %-13s", bench.c_str(), index.c_str());
            for (const auto& [size, us] : bySize)
                std::printf("  %6lld: %6.3f", static_cast<long long>(size), us);
            if (bySize.size() > 1)
                std::printf("  growth %5.2f", bySize.rbegin()->second / bySize.begin()->second);
            if (own != byIndex.end() && index != QuadtreeIndex::kName)
            {
                std::printf("  ratio");
                for (const auto& [size, us] : bySize)
                    if (const auto it = own->second.find(size); it != own->second.end())
                        std::printf(" %5.2f", it->second / us);
            }
            std::printf("\n");
        }
    }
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

// Each size is timed for every index before the next size, so a change in the machine's load falls
// on all of them alike.
template <class Index>
benchmark::internal::Benchmark* vRegister(const char* name, void (*fn)(benchmark::State&), std::int64_t size)
{
    return benchmark::RegisterBenchmark((std::string(name) + "/" + Index::kName).c_str(), fn)->Arg(size);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_Insert", &BM_Insert<QuadtreeIndex>, size)->Unit(benchmark::kMillisecond);
        vRegister<BoostRtreeIndex>("BM_Insert", &BM_Insert<BoostRtreeIndex>, size)->Unit(benchmark::kMillisecond);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_Remove", &BM_Remove<QuadtreeIndex>, size);
        vRegister<BoostRtreeIndex>("BM_Remove", &BM_Remove<BoostRtreeIndex>, size);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_RemoveCold", &BM_RemoveCold<QuadtreeIndex>, size)->Iterations(kColdBatches);
        vRegister<BoostRtreeIndex>("BM_RemoveCold", &BM_RemoveCold<BoostRtreeIndex>, size)->Iterations(kColdBatches);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_RemoveAlongPath", &BM_RemoveAlongPath<QuadtreeIndex>, size);
        vRegister<BoostRtreeIndex>("BM_RemoveAlongPath", &BM_RemoveAlongPath<BoostRtreeIndex>, size);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_NearestLine", &BM_NearestLine<QuadtreeIndex>, size);
        vRegister<BoostRtreeIndex>("BM_NearestLine", &BM_NearestLine<BoostRtreeIndex>, size);
        vRegister<GeosStrtreeIndex>("BM_NearestLine", &BM_NearestLine<GeosStrtreeIndex>, size);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_NearestLineCold", &BM_NearestLineCold<QuadtreeIndex>, size)->Iterations(kColdBatches);
        vRegister<BoostRtreeIndex>("BM_NearestLineCold", &BM_NearestLineCold<BoostRtreeIndex>, size)->Iterations(kColdBatches);
        vRegister<GeosStrtreeIndex>("BM_NearestLineCold", &BM_NearestLineCold<GeosStrtreeIndex>, size)->Iterations(kColdBatches);
    }
    for (const std::int64_t size : {1000, 10000, 100000})
    {
        vRegister<QuadtreeIndex>("BM_NearestLineAlongPath", &BM_NearestLineAlongPath<QuadtreeIndex>, size);
        vRegister<BoostRtreeIndex>("BM_NearestLineAlongPath", &BM_NearestLineAlongPath<BoostRtreeIndex>, size);
        vRegister<GeosStrtreeIndex>("BM_NearestLineAlongPath", &BM_NearestLineAlongPath<GeosStrtreeIndex>, size);
    }
    benchmark::RegisterBenchmark("BM_UnionJob", &BM_UnionJob)
        ->ArgName("ha")
        ->Arg(10)
        ->Arg(100)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
