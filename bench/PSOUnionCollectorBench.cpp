// Per-addition cost of the applied-area union over a whole spraying job, side by side with GEOS and
// Boost.Geometry on the same sweeps: a 36 m boom of 15 sections, a headland lap, passes overlapping
// each other and the headland with sections switching off at the slanted pass ends, receiver noise,
// the field turned off the grid axes (bench/FieldJob.h). Each fix's sweeps (one quad per run of
// spraying sections) are united into the union so far.
//
// The union collector, set up as the console's applied level 0, runs the whole job and every addition
// is timed. At the start of each tenth of the job each peer starts from what the collector holds at
// that point, made outside the timing: the union of every earlier sweep, simplified to the
// collector's 0.1 m tolerance by the peer's own library, holes under 1 m2 dropped (the collector
// removes such slivers too). GEOS unites the sweeps for both peers: Boost 1.74 uniting the noisy
// sweeps itself silently loses area. Each peer then adds the next window of fixes one by one. The table gives, per addition over
// the same window, the median and 99th percentile of thread processor time for all of them, the
// collector's median wall time, the points each peer started from, and the collector's median divided
// by each peer's and by the faster one's (below 1: the collector is faster).
//
// Defaults: a 10 ha job, 100 fixes per window; --job_ha=100 runs the long job, --window=N changes
// the window; --collector_only leaves the peers out and --tenths=N stops after the first N tenths (both
// for profiling). The last line states the collector's union (line count, area, a hash of its sorted
// lines, the overlaps summed over all additions) so that a change of the collector can be checked to
// give the same union; --check prints it after every tenth as well, with a hash of the journal bytes.
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "BenchSupport.h"
#include "FieldJob.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <benchmark/benchmark.h>
// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace bg = boost::geometry;

namespace
{

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using Quads = std::vector<std::array<xy, 4>>;

constexpr double kTolerance = 0.1; // the coverage store's

int g_window = 100;
bool g_peers = true; // off for profiling the collector alone
int g_tenths = 10;
bool g_check = false;

// ---- The union collector, as applied level 0 of the console's store.
struct Collector
{
    explicit Collector(const doubleComparer& cmp) : union0(cmp, 0, false)
    {
        union0.journal()->setEnabled(true);
        union0.setTrackOverlaps(true);
        union0.setSimplifyStraightLines(true);
        union0.setRemoveSlivers(true);
        union0.setDeltaLimitCheck(false);
    }

    // Out of line so that a profiler can count one addition, input tree included.
    [[gnu::noinline]] void add(const doubleComparer& cmp, const Quads& quads)
    {
        // The corners first, then the edges between them: the same tree as inserting edge by edge,
        // but a corner inserted before the edges splits empty squares, not squares holding lines.
        // On a first leaf square where one is found, as the epoch builder puts a sweep.
        Tree input;
        points.clear();
        for (const auto& q : quads)
            points.insert(points.end(), q.begin(), q.end());
        xy sw;
        double w = 0.0;
        if (Tree::bFirstLeafSquareFor(cmp, points.data(), points.size(), sw, w))
            input.setFirstLeafSquare(sw, w);
        corners.clear();
        for (const xy& p : points)
            corners.push_back(input.tryInsertPoint(cmp, p, nullptr).first);
        for (std::size_t k = 0; k < corners.size(); k += 4)
            for (std::size_t i = 0; i < 4; ++i)
                if (corners[k + i] != nullptr && corners[k + (i + 1) % 4] != nullptr)
                    input.tryInsertLine(corners[k + i], corners[k + (i + 1) % 4]);
        union0.addPolygons(&input);
        overlapSum += union0.totalArea();
        journalEntries += union0.journal()->size();
        if (g_check)
        {
            // FNV-1a over the journal's bytes as the store writes them, addition after addition.
            journalBytes.clear();
            union0.journal()->serializeAppend(journalBytes);
            for (unsigned char b : journalBytes)
                journalHash = (journalHash ^ b) * 0x100000001b3ull;
        }
        // The store writes the pending entries to its file and empties the journal per fix.
        union0.journal()->clear();
    }

    void printCheck(const char* label) const
    {
        std::printf("%s: %u lines, area %.6f m2, lines hash %016llx, overlaps %.6f m2, %zu journal entries\n", label,
                    union0.tree()->lineCount(), union0.area(), static_cast<unsigned long long>(BenchSupport::linesHash(*union0.tree())),
                    overlapSum, journalEntries);
        if (g_check)
            std::printf("%s: journal bytes hash %016llx\n", label, static_cast<unsigned long long>(journalHash));
    }

    UnionCollector union0;
    std::vector<xy> points;
    std::vector<BlackNode*> corners;
    double overlapSum = 0.0;
    std::size_t journalEntries = 0;
    // With --check only: the journal's bytes hashed over the whole job.
    std::vector<unsigned char> journalBytes;
    std::uint64_t journalHash = 0xcbf29ce484222325ull;
};

// ---- GEOS, through its reentrant C interface. Peers get coordinates relative to the job's origin.
struct Geos
{
    Geos() : h(GEOS_init_r()) { GEOSContext_setErrorHandler_r(h, &Geos::report); }
    static void report(const char* fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        std::fputs("GEOS: ", stderr);
        std::vfprintf(stderr, fmt, args);
        std::fputs("\n", stderr);
        va_end(args);
    }
    ~Geos() { GEOS_finish_r(h); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSGeometry* quad(const std::array<xy, 4>& q) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 5, 2);
        for (unsigned i = 0; i < 5; ++i)
        {
            const xy& p = q[i % 4];
            GEOSCoordSeq_setXY_r(h, s, i, p.x - FieldJob::kOrigin.x, p.y - FieldJob::kOrigin.y);
        }
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
    }

    // The fix's sweeps as one geometry (a multi-polygon when several runs spray).
    GEOSGeometry* sweeps(const Quads& quads) const
    {
        if (quads.size() == 1)
            return quad(quads.front());
        std::vector<GEOSGeometry*> parts;
        for (const auto& q : quads)
            parts.push_back(quad(q));
        return GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
    }

    // u := u + the fix's sweeps; false when GEOS fails.
    bool add(GEOSGeometry*& u, const Quads& quads) const
    {
        GEOSGeometry* s = sweeps(quads);
        GEOSGeometry* next = GEOSUnion_r(h, u, s);
        GEOSGeom_destroy_r(h, s);
        if (next == nullptr)
            return false;
        GEOSGeom_destroy_r(h, u);
        u = next;
        return true;
    }

    int points(const GEOSGeometry* g) const { return GEOSGetNumCoordinates_r(h, g); }

    GEOSContextHandle_t h;
};

// ---- Boost.Geometry.
BPolygon toBoost(const std::array<xy, 4>& q)
{
    BPolygon p;
    for (unsigned i = 0; i < 5; ++i)
        bg::append(p.outer(), BPoint(q[i % 4].x - FieldJob::kOrigin.x, q[i % 4].y - FieldJob::kOrigin.y));
    return p;
}

bool boostAdd(BMulti& u, const Quads& quads)
{
    try
    {
        for (const auto& q : quads)
        {
            BMulti next;
            bg::union_(u, toBoost(q), next);
            u.swap(next);
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::vector<BPoint> ringToBoost(const Geos& g, const GEOSGeometry* ring)
{
    const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(g.h, ring);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(g.h, s, &n);
    std::vector<BPoint> out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i)
    {
        double x = 0.0;
        double y = 0.0;
        GEOSCoordSeq_getXY_r(g.h, s, i, &x, &y);
        out.emplace_back(x, y);
    }
    return out;
}

// The union so far handed to Boost exactly: Boost 1.74 loses area when it unites the noisy sweeps itself.
BMulti toBoost(const Geos& g, const GEOSGeometry* u)
{
    BMulti out;
    const int parts = GEOSGetNumGeometries_r(g.h, u);
    for (int i = 0; i < parts; ++i)
    {
        const GEOSGeometry* p = GEOSGetGeometryN_r(g.h, u, i);
        if (GEOSGeomTypeId_r(g.h, p) != GEOS_POLYGON)
            continue;
        BPolygon bp;
        const auto outer = ringToBoost(g, GEOSGetExteriorRing_r(g.h, p));
        bp.outer().assign(outer.begin(), outer.end());
        for (int k = 0; k < GEOSGetNumInteriorRings_r(g.h, p); ++k)
        {
            const auto hole = ringToBoost(g, GEOSGetInteriorRingN_r(g.h, p, k));
            bp.inners().emplace_back(hole.begin(), hole.end());
        }
        out.push_back(std::move(bp));
    }
    bg::correct(out);
    return out;
}

// ---- The fair starting unions. A hole under 1 m2 is a sliver between noisy sweeps: the collector
// removes those, so a peer keeping them would pay for hundreds of points the console never holds.
constexpr double kMinHole = 1.0; // m2

double ringArea(const GEOSContextHandle_t h, const GEOSGeometry* ring)
{
    const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(h, s, &n);
    double twice = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    double px = 0.0;
    double py = 0.0;
    for (unsigned i = 0; i < n; ++i)
    {
        double x = 0.0;
        double y = 0.0;
        GEOSCoordSeq_getXY_r(h, s, i, &x, &y);
        if (i == 0)
        {
            x0 = x;
            y0 = y;
        }
        else
            twice += (px - x0) * (y - y0) - (x - x0) * (py - y0);
        px = x;
        py = y;
    }
    return std::fabs(twice) / 2.0;
}

// GEOS: the union so far, topology-preserving simplification, small holes dropped.
GEOSGeometry* geosStart(const Geos& g, const GEOSGeometry* exact)
{
    GEOSGeometry* simplified = GEOSTopologyPreserveSimplify_r(g.h, exact, kTolerance);
    std::vector<GEOSGeometry*> polygons;
    const int parts = GEOSGetNumGeometries_r(g.h, simplified);
    for (int i = 0; i < parts; ++i)
    {
        const GEOSGeometry* p = GEOSGetGeometryN_r(g.h, simplified, i);
        if (GEOSGeomTypeId_r(g.h, p) != GEOS_POLYGON || GEOSisEmpty_r(g.h, p) == 1)
            continue;
        std::vector<GEOSGeometry*> holes;
        for (int k = 0; k < GEOSGetNumInteriorRings_r(g.h, p); ++k)
        {
            const GEOSGeometry* hole = GEOSGetInteriorRingN_r(g.h, p, k);
            if (ringArea(g.h, hole) >= kMinHole)
                holes.push_back(GEOSGeom_clone_r(g.h, hole));
        }
        polygons.push_back(GEOSGeom_createPolygon_r(g.h, GEOSGeom_clone_r(g.h, GEOSGetExteriorRing_r(g.h, p)),
                                                    holes.data(), static_cast<unsigned>(holes.size())));
    }
    GEOSGeom_destroy_r(g.h, simplified);
    return GEOSGeom_createCollection_r(g.h, GEOS_MULTIPOLYGON, polygons.data(), static_cast<unsigned>(polygons.size()));
}

// Boost: the union so far, simplified and small holes dropped by Boost.
BMulti boostStart(const BMulti& exact)
{
    BMulti simplified;
    bg::simplify(exact, simplified, kTolerance);
    for (BPolygon& p : simplified)
        p.inners().erase(std::remove_if(p.inners().begin(), p.inners().end(),
                                        [](const BPolygon::ring_type& r) { return std::fabs(bg::area(r)) < kMinHole; }),
                         p.inners().end());
    return simplified;
}

struct PeerWindow
{
    std::vector<double> times;
    int failures = 0;
    std::size_t startPoints = 0;
};

PeerWindow geosWindow(const Geos& g, const GEOSGeometry* start, const std::vector<Quads>& window)
{
    PeerWindow w;
    GEOSGeometry* u = GEOSGeom_clone_r(g.h, start);
    w.startPoints = static_cast<std::size_t>(g.points(u));
    for (const Quads& q : window)
    {
        const double t0 = BenchSupport::dThreadMicros();
        const bool ok = g.add(u, q);
        w.times.push_back(BenchSupport::dThreadMicros() - t0);
        w.failures += ok ? 0 : 1;
    }
    GEOSGeom_destroy_r(g.h, u);
    return w;
}

PeerWindow boostWindow(const BMulti& start, const std::vector<Quads>& window)
{
    PeerWindow w;
    BMulti u = start;
    w.startPoints = bg::num_points(u);
    for (const Quads& q : window)
    {
        const double t0 = BenchSupport::dThreadMicros();
        const bool ok = boostAdd(u, q);
        w.times.push_back(BenchSupport::dThreadMicros() - t0);
        w.failures += ok ? 0 : 1;
    }
    return w;
}

double wallMicros()
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_UnionJob(benchmark::State& state, double hectares)
{
    const FieldJob::Job job = FieldJob::make(hectares);
    const std::size_t n = job.fixes.size();
    std::vector<Quads> sweeps(n);
    std::size_t quadCount = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        sweeps[i] = job.sweeps(i);
        quadCount += sweeps[i].size();
    }
    const epsilonDoubleComparer cmp(kTolerance);
    // Rewinds are reported on the console stream; count them.
    std::ostringstream console;
    std::ostringstream debug;
    Debug::setConsoleStream(&console);
    Debug::setOutputStream(&debug);

    for (auto _ : state)
    {
        Collector col(cmp);
        Geos geos;
        // Each peer's exact union of every sweep before the current tenth, carried from tenth to tenth.
        GEOSGeometry* before = GEOSGeom_createEmptyPolygon_r(geos.h);
        double collectorTotal = 0.0;
        double collectorWall = 0.0;
        std::printf("\njob: %.0f ha, %zu fixes, %zu sweeps (quads), window %d fixes per tenth\n", hectares, n,
                    quadCount, g_window);
        std::printf("%-5s %7s %7s %7s %7s | %8s %8s %8s %8s | %8s %8s | %8s %8s | %7s %7s %8s\n", "tenth", "fixes",
                    "lines", "g.pts", "b.pts", "col.med", "col.p99", "col.wall", "col.all", "geos.med", "geos.p99",
                    "bst.med", "bst.p99", "col/gs", "col/bst", "col/best");
        std::printf("%-5s %7s %7s %7s %7s | %8s %8s %8s %8s | %8s %8s | %8s %8s | %s\n", "", "", "col", "start",
                    "start", "us/add", "us/add", "us/add", "us/add", "us/add", "us/add", "us/add", "us/add",
                    "medians, same window");
        int peerFailures = 0;
        int invalidStarts = 0;
        std::vector<double> ratiosGeos;
        std::vector<double> ratiosBoost;
        for (int tenth = 0; tenth < g_tenths; ++tenth)
        {
            const std::size_t from = n * static_cast<std::size_t>(tenth) / 10;
            const std::size_t to = n * static_cast<std::size_t>(tenth + 1) / 10;
            // The window: the first fixes of the tenth that sweep anything.
            std::vector<std::size_t> windowFixes;
            for (std::size_t i = from; i < to && static_cast<int>(windowFixes.size()) < g_window; ++i)
                if (!sweeps[i].empty())
                    windowFixes.push_back(i);
            std::vector<Quads> window;
            for (std::size_t i : windowFixes)
                window.push_back(sweeps[i]);

            PeerWindow gFair, bFair;
            if (g_peers)
            {
                GEOSGeometry* start = geosStart(geos, before);
                gFair = geosWindow(geos, start, window);
                const BMulti bStart = boostStart(toBoost(geos, before));
                // A start the peer's own simplification broke would time its error handling.
                invalidStarts += (GEOSisValid_r(geos.h, start) == 1 ? 0 : 1) + (bg::is_valid(bStart) ? 0 : 1);
                bFair = boostWindow(bStart, window);
                GEOSGeom_destroy_r(geos.h, start);
            }
            peerFailures += gFair.failures + bFair.failures;

            // The collector through the whole tenth.
            const unsigned linesAtStart = col.union0.tree()->lineCount();
            std::vector<double> all;
            std::vector<double> inWindow;
            std::vector<double> wallInWindow;
            for (std::size_t i = from; i < to; ++i)
            {
                if (sweeps[i].empty())
                    continue;
                const double w0 = wallMicros();
                const double t0 = BenchSupport::dThreadMicros();
                col.add(cmp, sweeps[i]);
                const double us = BenchSupport::dThreadMicros() - t0;
                const double wall = wallMicros() - w0;
                all.push_back(us);
                if (std::find(windowFixes.begin(), windowFixes.end(), i) != windowFixes.end())
                {
                    inWindow.push_back(us);
                    wallInWindow.push_back(wall);
                }
                collectorTotal += us;
                collectorWall += wall;
            }

            // Carry each peer's exact union on over this tenth's sweeps (untimed).
            if (g_peers)
            {
                std::vector<GEOSGeometry*> parts;
                for (std::size_t i = from; i < to; ++i)
                    for (const auto& q : sweeps[i])
                        parts.push_back(geos.quad(q));
                GEOSGeometry* bag = GEOSGeom_createCollection_r(geos.h, GEOS_MULTIPOLYGON, parts.data(),
                                                                static_cast<unsigned>(parts.size()));
                GEOSGeometry* tenthUnion = GEOSUnaryUnion_r(geos.h, bag);
                GEOSGeom_destroy_r(geos.h, bag);
                GEOSGeometry* next = GEOSUnion_r(geos.h, before, tenthUnion);
                GEOSGeom_destroy_r(geos.h, tenthUnion);
                GEOSGeom_destroy_r(geos.h, before);
                before = next;

            }

            const double cw = BenchSupport::dMedian(inWindow);
            const auto ratio = [&](const PeerWindow& p)
            {
                const double m = BenchSupport::dMedian(p.times);
                return m > 0.0 ? cw / m : 0.0;
            };
            if (g_peers)
            {
                ratiosGeos.push_back(ratio(gFair));
                ratiosBoost.push_back(ratio(bFair));
            }
            // Against the faster peer of the window.
            const double best = std::max(ratio(gFair), ratio(bFair));
            std::printf("%-5d %7zu %7u %7zu %7zu | %8.1f %8.1f %8.1f %8.1f | %8.1f %8.1f | %8.1f %8.1f | %7.2f %7.2f "
                        "%8.2f\n",
                        tenth + 1, to, linesAtStart, gFair.startPoints, bFair.startPoints, cw,
                        BenchSupport::dPercentile(inWindow, 0.99), BenchSupport::dMedian(wallInWindow),
                        BenchSupport::dMedian(all), BenchSupport::dMedian(gFair.times),
                        BenchSupport::dPercentile(gFair.times, 0.99), BenchSupport::dMedian(bFair.times),
                        BenchSupport::dPercentile(bFair.times, 0.99), ratio(gFair), ratio(bFair), best);
            if (g_check)
            {
                char label[32];
                std::snprintf(label, sizeof label, "check %d", tenth + 1);
                col.printCheck(label);
            }
            std::fflush(stdout);
        }
        col.printCheck("check");
        double geosArea = 0.0;
        GEOSArea_r(geos.h, before, &geosArea);
        const std::string log = console.str();
        std::size_t rewinds = 0;
        for (std::size_t at = log.find("Rewind"); at != std::string::npos; at = log.find("Rewind", at + 1))
            ++rewinds;
        std::printf("collector: %.2f s thread, %.2f s wall for the job, %u lines at the end, area %.2f ha (GEOS %.2f ha), "
                    "%zu rewinds; peer failures %d, invalid peer starts %d\n",
                    collectorTotal / 1e6, collectorWall / 1e6, col.union0.tree()->lineCount(),
                    col.union0.area() / 10000.0, geosArea / 10000.0, rewinds,
                    peerFailures, invalidStarts);
        if (g_peers)
        {
            const auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
            std::vector<double> ratiosBest(ratiosGeos.size());
            for (std::size_t i = 0; i < ratiosBest.size(); ++i)
                ratiosBest[i] = std::max(ratiosGeos[i], ratiosBoost[i]);
            const auto worstBest = std::max_element(ratiosBest.begin(), ratiosBest.end());
            std::printf("collector/peer, worst tenth: GEOS %.2f, Boost %.2f, best peer %.2f in tenth %td (at most 1: "
                        "as fast as the peer)\n",
                        worst(ratiosGeos), worst(ratiosBoost), *worstBest, worstBest - ratiosBest.begin() + 1);
        }
        std::fflush(stdout);
        GEOSGeom_destroy_r(geos.h, before);
        state.counters["fixes"] = static_cast<double>(n);
        state.counters["sweeps"] = static_cast<double>(quadCount);
        state.counters["collector_s"] = collectorTotal / 1e6;
    }
    Debug::setConsoleStream(nullptr);
    Debug::setOutputStream(&std::cout);
}

} // namespace

int main(int argc, char** argv)
{
    double hectares = 10.0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--job_ha=", 9) == 0)
            hectares = std::atof(argv[i] + 9);
        else if (std::strcmp(argv[i], "--collector_only") == 0)
            g_peers = false;
        else if (std::strncmp(argv[i], "--window=", 9) == 0)
            g_window = std::atoi(argv[i] + 9);
        else if (std::strcmp(argv[i], "--check") == 0)
            g_check = true;
        else if (std::strncmp(argv[i], "--tenths=", 9) == 0)
            g_tenths = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    if (!(hectares >= 1.0 && hectares <= 10000.0) || g_window < 1 || g_tenths < 1 || g_tenths > 10)
    {
        std::fprintf(stderr, "--job_ha must lie between 1 and 10000, --window must be positive, --tenths between "
                             "1 and 10\n");
        return 1;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    const std::string name = "UnionJob/ha:" + std::to_string(static_cast<int>(hectares));
    benchmark::RegisterBenchmark(name.c_str(), BM_UnionJob, hectares)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
