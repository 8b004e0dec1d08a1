// Random boom walks, each fix going through the epoch builder into applied level 0 and its overlap
// into level 1, checked against GEOS after every fix.
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "TestEnv.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PSOUnionCollectorRandomTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

const xy kOrigin(500000.0, 5000000.0);

double cross(const xy& o, const xy& a, const xy& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double ringArea(const std::vector<xy>& r)
{
    double s = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i)
        s += r[i].x * r[(i + 1) % r.size()].y - r[(i + 1) % r.size()].x * r[i].y;
    return s / 2.0;
}

// Proper crossing point of two segments, when they cross away from their ends.
bool crossing(const xy& a, const xy& b, const xy& c, const xy& d, xy& at)
{
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) || !((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return false;
    const double t = d3 / (d3 - d4);
    at = xy(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    return true;
}

// The simple counter-clockwise pieces swept by a boom moving from a to b.
std::vector<std::vector<xy>> sweepPieces(const line& a, const line& b)
{
    std::vector<std::vector<xy>> pieces;
    xy x;
    if (crossing(a.stP1, a.stP2, b.stP1, b.stP2, x))
        pieces = {{a.stP1, x, b.stP1}, {a.stP2, x, b.stP2}}; // the boom turned about a point on it
    else if (crossing(a.stP1, b.stP1, a.stP2, b.stP2, x))
        pieces = {{a.stP1, a.stP2, x}, {b.stP1, b.stP2, x}}; // the ends' paths cross: a bow-tie
    else
        pieces = {{a.stP1, a.stP2, b.stP2, b.stP1}};
    std::vector<std::vector<xy>> out;
    for (auto& p : pieces)
    {
        const double area = ringArea(p);
        if (std::fabs(area) < 0.05)
            continue;
        if (area < 0)
            std::reverse(p.begin(), p.end());
        out.push_back(p);
    }
    return out;
}

struct BoomWalk
{
    explicit BoomWalk(unsigned seed) : rng(seed) {}

    line boom() const
    {
        const xy left(-std::sin(heading) * width / 2, std::cos(heading) * width / 2);
        return line(centre + left, centre - left);
    }

    // The next fix; false when the boom jumped to a new pass (nothing swept).
    bool step()
    {
        if (remaining == 0)
        {
            std::uniform_int_distribution<int> kind(0, 4);
            mode = kind(rng);
            remaining = std::uniform_int_distribution<int>(4, 25)(rng);
            turn = std::uniform_real_distribution<double>(-0.12, 0.12)(rng);
            if (mode == 4)
            {
                // Back along the last pass, overlapping it by a random part of the boom.
                const double shift = width * std::uniform_real_distribution<double>(0.5, 1.1)(rng);
                centre = centre + xy(-std::sin(heading), std::cos(heading)) * shift;
                heading += M_PI;
                mode = 0;
                return false;
            }
        }
        --remaining;
        const double stepLength = std::uniform_real_distribution<double>(0.8, 2.5)(rng);
        switch (mode)
        {
        case 0: // straight
            centre = centre + xy(std::cos(heading), std::sin(heading)) * stepLength;
            break;
        case 1: // curve
            heading += turn * 0.5;
            centre = centre + xy(std::cos(heading), std::sin(heading)) * stepLength;
            break;
        case 2: // pivot about the right end
        {
            const xy pivot = boom().stP2;
            heading += std::fabs(turn) + 0.05;
            centre = pivot + xy(-std::sin(heading), std::cos(heading)) * (width / 2);
            break;
        }
        default: // turn on the spot, a bow-tie each fix
        {
            // At least 0.05 rad a fix: a boom end that moves less than the tolerance sweeps a sliver
            // that snaps away whole, and a run of them leaves a fan of ground the union never covers.
            const double spin = turn * 3 + 0.1;
            heading += std::copysign(std::max(std::fabs(spin), 0.05), spin);
            break;
        }
        }
        return true;
    }

    std::mt19937 rng;
    xy centre = kOrigin;
    double heading = 0.3;
    double width = 12.0;
    int mode = 0;
    int remaining = 0;
    double turn = 0.0;
};

// The union of the same sweeps by GEOS, worked about the walk's origin. Boost.Geometry 1.74 was
// tried first: its running union of thin slivers loses whole polygons after a hundred fixes.
class GeosUnion
{
public:
    GeosUnion() : m_ctx(GEOS_init_r()) {}
    ~GeosUnion()
    {
        if (m_union != nullptr)
            GEOSGeom_destroy_r(m_ctx, m_union);
        GEOS_finish_r(m_ctx);
    }
    GeosUnion(const GeosUnion&) = delete;
    GeosUnion& operator=(const GeosUnion&) = delete;

    void add(const std::vector<xy>& ring)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(ring.size() + 1), 2);
        for (std::size_t i = 0; i <= ring.size(); ++i)
        {
            const xy& q = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(m_ctx, seq, static_cast<unsigned>(i), q.x - kOrigin.x, q.y - kOrigin.y);
        }
        GEOSGeometry* piece = GEOSGeom_createPolygon_r(m_ctx, GEOSGeom_createLinearRing_r(m_ctx, seq), nullptr, 0);
        if (m_union == nullptr)
        {
            m_union = piece;
            return;
        }
        GEOSGeometry* next = GEOSUnion_r(m_ctx, m_union, piece);
        GEOSGeom_destroy_r(m_ctx, piece);
        ASSERT_NE(next, nullptr);
        GEOSGeom_destroy_r(m_ctx, m_union);
        m_union = next;
    }

    double area() const
    {
        double a = 0.0;
        if (m_union != nullptr)
            GEOSArea_r(m_ctx, m_union, &a);
        return a;
    }

    // Bounding box about the origin: min x, min y, max x, max y.
    std::vector<double> box() const
    {
        std::vector<double> b(4, 0.0);
        GEOSGeom_getXMin_r(m_ctx, m_union, &b[0]);
        GEOSGeom_getYMin_r(m_ctx, m_union, &b[1]);
        GEOSGeom_getXMax_r(m_ctx, m_union, &b[2]);
        GEOSGeom_getYMax_r(m_ctx, m_union, &b[3]);
        return b;
    }

    // Whether the disc of radius r about p (about the origin) lies wholly inside (1), wholly
    // outside (0) or across the border (-1).
    int discSide(double x, double y, double r) const
    {
        GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(m_ctx, x, y);
        GEOSGeometry* disc = GEOSBuffer_r(m_ctx, pt, r, 8);
        int side = -1;
        if (GEOSContains_r(m_ctx, m_union, disc) == 1)
            side = 1;
        else if (GEOSIntersects_r(m_ctx, m_union, disc) == 0)
            side = 0;
        GEOSGeom_destroy_r(m_ctx, disc);
        GEOSGeom_destroy_r(m_ctx, pt);
        return side;
    }

private:
    GEOSContextHandle_t m_ctx;
    GEOSGeometry* m_union = nullptr;
};

double distanceToUnion(const UnionCollector& u, const xy& p)
{
    const LineInfo* l = u.nearestLineTo(p);
    if (l == nullptr)
        return 1e300;
    const xy a = l->m_line.stP1, b = l->m_line.stP2;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// The walks of a normal run; PSO_WALK_SEEDS=first:last runs a longer sweep locally.
std::vector<unsigned> walkSeeds()
{
    const char* env = std::getenv("PSO_WALK_SEEDS");
    if (env == nullptr)
        return {11u, 29u, 47u, 93u, 158u, 372u};
    const std::string text(env);
    const auto colon = text.find(':');
    const unsigned first = static_cast<unsigned>(std::stoul(text.substr(0, colon)));
    const unsigned last =
        colon == std::string::npos ? first : static_cast<unsigned>(std::stoul(text.substr(colon + 1)));
    std::vector<unsigned> seeds;
    for (unsigned s = first; s <= last; ++s)
        seeds.push_back(s);
    return seeds;
}

double treeArea(const Tree& t)
{
    AreaCalculator calc;
    t.foreachLine(&calc);
    return calc.m_area;
}

// The area the border encloses, worked about the walk's origin so that rounding stays far below
// the tolerances compared against.
double borderArea(const Tree& t)
{
    double twice = 0.0;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const xy a = it.lineInfo()->m_line.stP1 - kOrigin;
        const xy b = it.lineInfo()->m_line.stP2 - kOrigin;
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

double perimeter(const Tree& t)
{
    double s = 0.0;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line l = *it;
        s += std::hypot(l.stP2.x - l.stP1.x, l.stP2.y - l.stP1.y);
    }
    return s;
}

bool onClosedRings(const Tree& t)
{
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const LineInfo* l = it.lineInfo();
        for (unsigned int n = 0;; ++n)
        {
            l = l->nextLine(true, true);
            if (l == nullptr || n > t.lineCount())
                return false;
            if (l == it.lineInfo())
                break;
        }
    }
    return true;
}

TEST(PSOUnionCollectorRandom, BoomWalksAgreeWithGeosAfterEveryFix)
{
    std::filesystem::current_path(TestEnv::root());
    std::ostringstream console;
    std::ostringstream debug;
    Debug::setConsoleStream(&console);
    Debug::setOutputStream(&debug);
    const epsilonDoubleComparer cmp(0.1);

    for (unsigned seed : walkSeeds())
    {
        SCOPED_TRACE(seed);
        UnionCollector level0(cmp, 0, true);
        UnionCollector level1(cmp, 1, false);
        level0.journal()->setEnabled(true);
        level1.journal()->setEnabled(true);
        level1.setTrackOverlaps(false);
        GeosUnion truth;
        BoomWalk walk(seed);
        std::mt19937 pick(seed + 1);
        line previous = walk.boom();
        for (int fix = 0; fix < 120; ++fix)
        {
            SCOPED_TRACE(fix);
            const bool swept = walk.step();
            const line current = walk.boom();
            if (!swept)
            {
                previous = current;
                continue;
            }
            // The epoch as the boom path makers hand it over: the new boom taken from its end.
            EpochBuilder epoch(cmp, nullptr);
            epoch.appendSweep(previous, line(current.stP2, current.stP1));
            for (const auto& piece : sweepPieces(previous, current))
                truth.add(piece);
            previous = current;
            std::unique_ptr<Tree> epochTree(epoch.takeTree(nullptr));
            if (epochTree->lineCount() == 0)
                continue;
            level0.addPolygons(epochTree.get());
            if (level0.overlap()->lineCount() > 0)
                level1.addPolygons(level0.overlap(), level0.totalArea());

            ASSERT_EQ(console.str().find("Rewind"), std::string::npos) << console.str();
            std::ostringstream report;
            Debug d(false, &report, 3);
            ASSERT_TRUE(d.validate(level0.tree(), cmp, Debug::RingIdData, false, false, "level 0", 0, nullptr, 5))
                << report.str();
            ASSERT_TRUE(d.validateRings(level0.rings(), cmp, false, false, "rings", 0, nullptr)) << report.str();
            ASSERT_TRUE(d.validate(level1.tree(), cmp, Debug::MarkerData, false, false, "level 1", 0, nullptr, 5))
                << report.str();
            ASSERT_TRUE(onClosedRings(*level0.tree()));
            ASSERT_TRUE(onClosedRings(*level1.tree()));

            const double expected = truth.area();
            const double allowance = perimeter(*level0.tree()) * 0.1;
            ASSERT_NEAR(treeArea(*level0.tree()), expected, allowance);
            // The kept areas are what the borders enclose, and the sprayed total is level 0's area
            // plus what it handed on, whatever snapping and the clean-up did to the border.
            for (const UnionCollector* level : {&level0, &level1})
            {
                const double border = borderArea(*level->tree());
                ASSERT_NEAR(level->area(), border, 0.0005 * border + 1e-6) << level->id();
            }
            ASSERT_NEAR(level0.total(), level0.area() + level1.total(), 0.0005 * level0.total() + 1e-6);
        }

        // Containment away from the border agrees with the oracle.
        const std::vector<double> box = truth.box();
        std::uniform_real_distribution<double> px(box[0] - 5, box[2] + 5);
        std::uniform_real_distribution<double> py(box[1] - 5, box[3] + 5);
        int compared = 0;
        for (int i = 0; i < 3000; ++i)
        {
            const double x = px(pick), y = py(pick);
            const int side = truth.discSide(x, y, 0.2);
            const xy q = kOrigin + xy(x, y);
            // Snapping moves a border by up to the tolerance, so two sweeps that overlap by less
            // than that may leave a sliver gap: near either border the answer is open.
            if (side < 0 || distanceToUnion(level0, q) <= 0.2)
                continue;
            ++compared;
            ASSERT_EQ(level0.containsPoint(q), side == 1) << x << ", " << y;
        }
        EXPECT_GT(compared, 1000);
    }
    Debug::setConsoleStream(nullptr);
    Debug::setOutputStream(nullptr);
}

} // namespace

}  // namespace PSOUnionCollectorRandomTestFile
