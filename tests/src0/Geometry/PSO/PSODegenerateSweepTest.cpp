// Sweeps a boom makes when its fixes jump, flip, repeat or stand still: near-coincident and
// repeated vertices, zero width, folds. The epoch builder and the union collector clean them into
// valid rings or drop them with a log line; none of them stops the program, and what is kept has
// no more area than the four points span.
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PSODegenerateSweepTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

// UTM-sized coordinates, as the console's store sees them.
const xy kO(534927.385, 4250273.097);
// The store's tolerance.
constexpr double kTol = 0.1;

xy at(double x, double y)
{
    return xy(kO.x + x, kO.y + y);
}

struct SRings
{
    double total = 0.0;
    bool closed = true;
    bool allCounterClockwise = true;
};

// Walks every ring of the tree with the right-hand preference; areas about kO.
SRings ringsOf(const Tree* t)
{
    SRings out;
    std::set<const LineInfo*> seen;
    for (LineIterator it = t->linesBegin(); it != t->linesEnd(); ++it)
    {
        const LineInfo* start = it.lineInfo();
        if (seen.count(start) != 0)
            continue;
        double twice = 0.0;
        const LineInfo* ln = start;
        do
        {
            seen.insert(ln);
            const xy a = ln->m_line.stP1 - kO, b = ln->m_line.stP2 - kO;
            twice += a.x * b.y - b.x * a.y;
            ln = ln->nextLine(true, true);
        } while (ln != nullptr && ln != start);
        out.closed = out.closed && ln == start;
        out.allCounterClockwise = out.allCounterClockwise && twice > 0.0;
        out.total += twice / 2.0;
    }
    return out;
}

double cross(const xy& o, const xy& a, const xy& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The area of the convex hull of the points: no sweep of a segment between two of its positions
// leaves it.
double hullArea(std::vector<xy> p)
{
    for (xy& q : p)
        q = q - kO;
    std::sort(p.begin(), p.end(), [](const xy& a, const xy& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<xy> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0.0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && cross(h[k - 2], h[k - 1], p[i]) <= 0.0)
            --k;
        h[k++] = p[i];
    }
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < k; ++i)
        twice += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
    return twice / 2.0;
}

double perimeter(const std::vector<xy>& p)
{
    double s = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
        s += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
    return s;
}

// One section's sweep as the path maker hands it: the edge at the last fix, from its left end to
// its right, and the edge now from its right end to its left.
struct SSweep
{
    const char* name;
    line before;
    line now;
    double area; // what the builder keeps, within a band of the tolerance round the four points
};

// Where the ground a folded sweep covers is the path maker's matter: only the bounds hold.
constexpr double kAny = -1.0;

class PSODegenerateSweep : public PSODebugCaptureTest
{
};

// Each sweep of the table, alone in an epoch and then added after a plain one: no abort, closed
// counter-clockwise rings, the area expected within the tolerance's band.
TEST_F(PSODegenerateSweep, DegenerateSweepsAreCleanedOrDropped)
{
    const epsilonDoubleComparer cmp(kTol);
    const SSweep cases[] = {
        // A 10 m boom along y driving east.
        {"plain step", line(at(0, 10), at(0, 0)), line(at(1, 0), at(1, 10)), 10.0},
        {"repeated vertex: a pinned left end", line(at(0, 10), at(0, 0)), line(at(1, 0), at(0, 10)), 5.0},
        {"left end moved within the tolerance", line(at(0, 10), at(0, 0)), line(at(1, 0), at(0.06, 10.03)), 5.0},
        {"both ends within the tolerance", line(at(0, 10), at(0, 0)), line(at(0.05, -0.04), at(0.07, 10.08)), 0.0},
        {"zero width before", line(at(0, 5), at(0, 5)), line(at(1, 0), at(1, 10)), kAny},
        {"zero width both", line(at(0, 5), at(0.04, 5)), line(at(1, 5), at(1.05, 5.02)), 0.0},
        {"section squeezed to the tolerance", line(at(0, 0.1), at(0, 0)), line(at(2, 0), at(0.02, 0.09)), 0.1},
        {"sliding along itself", line(at(0, 10), at(0, 0)), line(at(0.03, -2), at(-0.04, 8)), 0.0},
        {"bow-tie: pivot in the span", line(at(0, 10), at(0, 0)), line(at(-1, 0), at(1, 10)), 5.0},
        {"bow-tie pivot within the tolerance of an end", line(at(0, 10), at(0, 0)), line(at(-0.03, 0.05), at(2, 10)),
         10.0},
        {"quad whose end moved 0.05 m", line(at(0, 10), at(0, 0)), line(at(0.05, 0), at(1, 10)), 5.0},
        {"quad whose end moved 0.05 m along the boom", line(at(0, 10), at(0, 0)), line(at(0, -0.05), at(1, 10)), 5.0},
        {"U-turn flip: the new boom is the old one reversed", line(at(0, 10), at(0, 0)), line(at(0, 10), at(0, 0)),
         0.0},
        {"U-turn flip within the tolerance", line(at(0, 10), at(0, 0)), line(at(0.05, 9.97), at(-0.04, 0.02)), 0.0},
        {"fold: a U-turn flip 0.5 m on", line(at(0, 10), at(0, 0)), line(at(0.5, 10), at(0.5, 0)), kAny},
        {"fold: a U-turn flip pinned at one end", line(at(0, 10), at(0, 0)), line(at(0.5, 10), at(0, 0.05)), kAny},
        {"a spike: one end out and back", line(at(0, 10), at(0, 0)), line(at(0.02, 0.01), at(0, 10.06)), 0.0},
        {"a fold onto the old line", line(at(0, 10), at(0, 0)), line(at(0.0, 4), at(0.0, 6)), 0.0},
        {"a needle 0.08 m wide", line(at(0, 10), at(0, 0)), line(at(0.08, 0), at(0.08, 10)), 0.8},
    };
    for (const SSweep& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<xy> four = {c.before.stP1, c.before.stP2, c.now.stP1, c.now.stP2};
        const double band = kTol * perimeter(four) + 1e-6;
        for (bool afterAnother : {false, true})
        {
            EpochBuilder epoch(cmp, nullptr);
            double other = 0.0;
            if (afterAnother)
            {
                // A plain sweep 20 m away makes the union non-empty first.
                epoch.appendSweep(line(at(20, 10), at(20, 0)), line(at(21, 0), at(21, 10)));
                other = 10.0;
            }
            epoch.appendSweep(c.before, c.now);
            std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
            const SRings r = ringsOf(t.get());
            EXPECT_TRUE(r.closed);
            EXPECT_TRUE(r.allCounterClockwise);
            const char* where = afterAnother ? "after another sweep" : "alone";
            if (c.area == kAny)
            {
                EXPECT_GE(r.total - other, -1e-6) << where;
                EXPECT_LE(r.total - other, hullArea(four) + band) << where;
            }
            else
            {
                EXPECT_NEAR(r.total - other, c.area, band) << where;
            }
        }
    }
}

// Thousands of sweeps of a section's edge whose ends move by up to twice the tolerance, many of
// them onto each other, in epochs of a few at a time: no abort, closed rings, and never more than
// the sweeps' hulls.
TEST_F(PSODegenerateSweep, RandomNearCoincidentSweepsNeverStopTheProgram)
{
    const epsilonDoubleComparer cmp(kTol);
    std::mt19937 rng(20261216U);
    std::uniform_int_distribution<int> grid(-4, 4);
    std::uniform_int_distribution<int> kind(0, 3);
    // Points on a 5 cm grid: half the tolerance, so that equal, near and apart all come up.
    const auto jitter = [&](const xy& p) { return xy(p.x + 0.05 * grid(rng), p.y + 0.05 * grid(rng)); };
    for (int epochs = 0; epochs < 600; ++epochs)
    {
        EpochBuilder epoch(cmp, nullptr);
        double hulls = 0.0;
        const int sweeps = 1 + epochs % 4;
        for (int s = 0; s < sweeps; ++s)
        {
            const double width = 0.05 * std::uniform_int_distribution<int>(0, 40)(rng);
            const xy l0 = at(0.3 * s, width), r0 = at(0.3 * s, 0);
            xy l1 = jitter(l0), r1 = jitter(r0);
            switch (kind(rng))
            {
            case 0: // a short step ahead
                l1 = l1 + xy(0.1 * grid(rng), 0);
                r1 = r1 + xy(0.1 * grid(rng), 0);
                break;
            case 1: // the boom flipped end for end
                std::swap(l1, r1);
                break;
            case 2: // one end pinned
                l1 = l0;
                break;
            default: // standing, jittered
                break;
            }
            const line before(l0, r0);
            const line now(r1, l1);
            hulls += hullArea({l0, r0, r1, l1}) + 2.0 * kTol * perimeter({l0, r0, r1, l1});
            epoch.appendSweep(before, now);
        }
        std::unique_ptr<Tree> t(epoch.takeTree(nullptr));
        const SRings r = ringsOf(t.get());
        // Sweeps side by side may enclose a hole: a clockwise ring inside; the total is what counts.
        ASSERT_TRUE(r.closed) << "epoch " << epochs;
        ASSERT_GE(r.total, -1e-6) << "epoch " << epochs;
        ASSERT_LE(r.total, hulls + 1e-6) << "epoch " << epochs;
    }
}

// A point on the line through a sweep's edge, found there to the last bit but beyond the comparer's
// reach of the edge, comes without a location: it is placed by where it projects, as the located
// cases are.
TEST_F(PSODegenerateSweep, APointOnTheLineWithoutALocationIsPlacedByItsProjection)
{
    namespace CGI = CompGeom::Intersections;
    const epsilonDoubleComparer cmp(kTol);
    const xy p1 = at(0, 0), p2 = at(4, 0), p4 = at(2, -2);
    for (const auto& [p3, loc] : {std::pair{at(-2, 0), CGI::BeforeStart}, std::pair{at(1, 0), CGI::InSegment},
                                  std::pair{at(6, 0), CGI::PastEnd}})
    {
        SCOPED_TRACE(static_cast<int>(loc));
        EpochBuilder located(cmp, nullptr);
        located.appendTri(p1, p2, p3, loc, p4);
        EpochBuilder unlocated(cmp, nullptr);
        unlocated.appendTri(p1, p2, p3, CGI::NoLocation, p4);
        std::unique_ptr<Tree> a(located.takeTree(nullptr));
        std::unique_ptr<Tree> b(unlocated.takeTree(nullptr));
        EXPECT_GT(ringsOf(a.get()).total, 3.9);
        EXPECT_DOUBLE_EQ(ringsOf(b.get()).total, ringsOf(a.get()).total);
    }
}

// Rings with points within the tolerance of each other, straight into the collector: the close
// points merge, a pinched ring is split at the pinch, and what has no area is left out with a line
// on the console log.
TEST_F(PSODegenerateSweep, RingsWithNearCoincidentPointsAreCleanedBeforeTheyGoIn)
{
    const epsilonDoubleComparer cmp(kTol);
    struct SRing
    {
        const char* name;
        std::vector<xy> ring;
        double area;
        bool logged;
    };
    const SRing cases[] = {
        {"two corners within the tolerance", {at(0, 0), at(10, 0), at(10, 10), at(9.95, 10.04), at(0, 10)}, 100.0,
         false},
        {"a repeated corner", {at(0, 0), at(10, 0), at(10, 10), at(10, 10), at(0, 10)}, 100.0, false},
        {"first and last within the tolerance", {at(0, 0), at(10, 0), at(10, 10), at(0, 10), at(0.03, 0.02)}, 100.0,
         false},
        {"pinched: two triangles meeting at a point", {at(0, 0), at(4, 0), at(2, 2), at(4, 4), at(0, 4), at(2.05, 2.02)},
         8.0, false},
        {"every point within the tolerance", {at(0, 0), at(0.05, 0), at(0.05, 0.05)}, 0.0, true},
        {"a line out and back", {at(0, 0), at(10, 0), at(0.02, 0.03)}, 0.0, true},
    };
    for (const SRing& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double band = 2.0 * kTol * perimeter(c.ring) + 1e-6;
        for (bool nonEmpty : {false, true})
        {
            m_console.str("");
            UnionCollector u(cmp, 7, false);
            double other = 0.0;
            if (nonEmpty)
            {
                u.addRing({at(30, 0), at(31, 0), at(31, 1), at(30, 1)}, false);
                other = 1.0;
            }
            u.addRing(c.ring, false);
            const SRings r = ringsOf(u.tree());
            EXPECT_TRUE(r.closed);
            EXPECT_TRUE(r.allCounterClockwise);
            EXPECT_NEAR(r.total - other, c.area, band) << (nonEmpty ? "into a union" : "into an empty union");
            if (c.logged)
            {
                EXPECT_NE(m_console.str().find("$DUDO,DBG,"), std::string::npos) << m_console.str();
            }
        }
    }
}

} // namespace

} // namespace PSODegenerateSweepTestFile
