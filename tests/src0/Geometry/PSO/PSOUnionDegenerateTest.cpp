// Degenerate pairs (needles, spikes, shared and collinear edges, near-coincident vertices and
// edges) added to a union one after the other, checked against GEOS's union of the same rings: an
// accepted addition leaves closed rings of GEOS's area, a refused one the union as it was.
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "PSODebugCapture.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PSOUnionDegenerateTestFile {

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;

namespace
{

using Ring = std::vector<xy>;

double shoelace(const Ring& r, const xy& o)
{
    double s = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i)
    {
        const xy a = r[i] - o;
        const xy b = r[(i + 1) % r.size()] - o;
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2.0;
}

double perimeter(const Ring& r)
{
    double s = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i)
        s += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
    return s;
}

std::unique_ptr<Tree> treeOf(const doubleComparer& cmp, const Ring& r)
{
    auto t = std::make_unique<Tree>();
    for (std::size_t i = 0; i < r.size(); ++i)
        t->tryInsertLine(cmp, line(r[i], r[(i + 1) % r.size()]));
    return t;
}

// The union as its owner would store it: lines sorted by coordinates, areas and journal bytes.
struct Snapshot
{
    std::vector<std::array<double, 4>> lines;
    double area = 0.0;
    double total = 0.0;
    std::vector<unsigned char> journal;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const UnionCollector& u)
{
    Snapshot s;
    for (auto it = u.linesBegin(); it != u.linesEnd(); ++it)
    {
        const line l = *it;
        s.lines.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    std::sort(s.lines.begin(), s.lines.end());
    s.area = u.area();
    s.total = u.total();
    u.journal()->serializeAppend(s.journal);
    return s;
}

// Every vertex has as many lines going out as coming in, and every line is on a ring it closes.
bool closedRings(const Tree& t)
{
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
        if (it.node()->startingLines().size() != it.node()->endingLines().size())
            return false;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const LineInfo* l = it.lineInfo();
        for (unsigned n = 0;; ++n)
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

class Geos
{
public:
    explicit Geos(const xy& origin) : m_ctx(GEOS_init_r()), m_origin(origin) {}
    ~Geos() { GEOS_finish_r(m_ctx); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSGeometry* polygon(const Ring& r) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(r.size() + 1), 2);
        for (std::size_t i = 0; i <= r.size(); ++i)
        {
            const xy q = r[i % r.size()] - m_origin;
            GEOSCoordSeq_setXY_r(m_ctx, seq, static_cast<unsigned>(i), q.x, q.y);
        }
        GEOSGeometry* p = GEOSGeom_createPolygon_r(m_ctx, GEOSGeom_createLinearRing_r(m_ctx, seq), nullptr, 0);
        GEOSGeometry* valid = GEOSMakeValid_r(m_ctx, p);
        GEOSGeom_destroy_r(m_ctx, p);
        return valid;
    }

    // The union of the rings' insides.
    GEOSGeometry* unite(const std::vector<Ring>& rings) const
    {
        std::vector<GEOSGeometry*> parts;
        for (const Ring& r : rings)
            parts.push_back(polygon(r));
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(m_ctx, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(m_ctx, all);
        GEOSGeom_destroy_r(m_ctx, all);
        return u;
    }

    // The collector's union: its rings traced, counter-clockwise ones less clockwise ones.
    GEOSGeometry* fromTree(const Tree& t) const
    {
        std::vector<Ring> shells;
        std::vector<Ring> holes;
        std::map<const LineInfo*, bool> seen;
        for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        {
            if (seen[it.lineInfo()])
                continue;
            Ring r;
            const LineInfo* l = it.lineInfo();
            while (l != nullptr && !seen[l])
            {
                seen[l] = true;
                r.push_back(l->m_line.stP1);
                l = l->nextLine(true, true);
            }
            if (r.size() < 3)
                continue;
            (shoelace(r, m_origin) > 0 ? shells : holes).push_back(r);
        }
        GEOSGeometry* s = unite(shells);
        GEOSGeometry* h = unite(holes);
        GEOSGeometry* d = GEOSDifference_r(m_ctx, s, h);
        GEOSGeom_destroy_r(m_ctx, s);
        GEOSGeom_destroy_r(m_ctx, h);
        return d;
    }

    double area(const GEOSGeometry* g) const
    {
        double a = 0.0;
        GEOSArea_r(m_ctx, g, &a);
        return a;
    }

    double symDifferenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        GEOSGeometry* d = GEOSSymDifference_r(m_ctx, a, b);
        if (d == nullptr)
            return 1e300;
        const double r = area(d);
        GEOSGeom_destroy_r(m_ctx, d);
        return r;
    }

    void destroy(GEOSGeometry* g) const { GEOSGeom_destroy_r(m_ctx, g); }

private:
    GEOSContextHandle_t m_ctx;
    xy m_origin;
};

// The scale of one run: where the shapes lie, their size and the comparer's tolerance.
struct Scale
{
    const char* name;
    xy origin;
    double size;
    double epsilon;
};

enum Kind
{
    NearCopy,
    SharedEdge,
    CollinearEdge,
    Needle,
    Spike,
    VertexOnEdge,
    NeedleAtCorner,
    KindCount
};

const char* kindName(int k)
{
    static const char* names[] = {"near copy",      "shared edge",      "collinear edge", "needle", "spike",
                                  "vertex on edge", "needle at corner"};
    return names[k];
}

struct Generator
{
    Generator(const Scale& s, unsigned seed) : scale(s), rng(seed) {}

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Off by nothing, by less than the tolerance, about it, or a little over.
    double nearOffset()
    {
        static const double factors[] = {0.0, 0.0, 0.2, 0.5, 0.9, 1.0, 1.1, 1.5, 2.0, 3.0, 10.0};
        const double f = factors[pick(static_cast<int>(std::size(factors)))];
        return f * scale.epsilon * (pick(2) == 0 ? 1.0 : -1.0);
    }

    xy jitter(const xy& p)
    {
        const double a = uniform(0, 2 * M_PI);
        const double d = std::fabs(nearOffset());
        return p + xy(std::cos(a) * d, std::sin(a) * d);
    }

    // A convex-ish counter-clockwise ring of 4 to 6 corners about the origin.
    Ring base()
    {
        const int n = 4 + pick(3);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(uniform(0, 2 * M_PI));
        std::sort(angles.begin(), angles.end());
        Ring r;
        for (double a : angles)
        {
            const double rad = scale.size * uniform(0.4, 0.6);
            r.push_back(scale.origin + xy(std::cos(a) * rad, std::sin(a) * rad));
        }
        if (shoelace(r, scale.origin) < scale.size * scale.size * 0.05)
            return {scale.origin + xy(-scale.size / 2, -scale.size / 2), scale.origin + xy(scale.size / 2, -scale.size / 2),
                    scale.origin + xy(scale.size / 2, scale.size / 2), scale.origin + xy(-scale.size / 2, scale.size / 2)};
        return r;
    }

    Ring second(const Ring& a, int kind)
    {
        const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(a.size())));
        const xy p = a[i];
        const xy q = a[(i + 1) % a.size()];
        const xy d = q - p;
        const double len = std::hypot(d.x, d.y);
        const xy u(d.x / len, d.y / len);
        const xy out(u.y, -u.x); // the union is on the left of p->q
        const double reach = scale.size * uniform(0.1, 0.6);
        switch (kind)
        {
        case NearCopy:
        {
            Ring r;
            for (const xy& v : a)
                r.push_back(jitter(v));
            if (pick(3) == 0)
            {
                // Turned by about the tolerance over the ring's size about one corner.
                const double t = nearOffset() / scale.size;
                for (xy& v : r)
                {
                    const xy w = v - a[0];
                    v = a[0] + xy(w.x * std::cos(t) - w.y * std::sin(t), w.x * std::sin(t) + w.y * std::cos(t));
                }
            }
            return r;
        }
        case SharedEdge:
        {
            // The other side of p->q (or the same side, overlapping), its ends near p and q.
            const double side = pick(3) == 0 ? -1.0 : 1.0;
            const xy o = out * side;
            Ring r = {jitter(q), jitter(p), p + o * reach + u * uniform(-0.3, 0.3) * len,
                      q + o * reach * uniform(0.5, 1.5)};
            if (side < 0)
                std::reverse(r.begin(), r.end());
            return r;
        }
        case CollinearEdge:
        {
            const double t1 = uniform(-0.5, 0.8);
            const double t2 = t1 + uniform(0.05, 0.9);
            const double off = nearOffset();
            const xy s = p + d * t1 + out * off;
            const xy e = p + d * t2 + out * off;
            const double side = pick(3) == 0 ? -1.0 : 1.0;
            Ring r = {e, s, s + out * side * reach, e + out * side * reach + u * uniform(-0.2, 0.2) * len};
            if (side < 0)
                std::reverse(r.begin(), r.end());
            return r;
        }
        case Needle:
        {
            // A body with a long needle of near-zero width; the needle crosses the edge p->q or
            // runs along it.
            const double w = std::fabs(nearOffset()) * uniform(0.0, 2.0);
            const xy mid = p + d * uniform(0.2, 0.8);
            const bool along = pick(2) == 0;
            const xy dir = along ? u : out * -1.0;
            const xy normal(-dir.y, dir.x);
            const xy root = along ? mid + out * (nearOffset() + reach * 0.3) : mid + out * reach * 0.5;
            const xy tipAt = along ? mid + out * nearOffset() + u * len * uniform(0.3, 1.5) : mid - out * reach * 0.8;
            // Body behind the needle's root, away from the tip.
            const xy back(root.x - dir.x * reach * 0.4, root.y - dir.y * reach * 0.4);
            const Ring r = {root - normal * (w / 2), tipAt, root + normal * (w / 2), back + normal * reach * 0.3,
                            back - normal * reach * 0.3, root - normal * (reach * 0.25)};
            return shoelace(r, scale.origin) > 0 ? r : Ring(r.rbegin(), r.rend());
        }
        case Spike:
        {
            // A quadrilateral across the edge with one corner replaced by an out-and-back spike.
            const xy c = p + d * uniform(0.2, 0.8) + out * reach * uniform(-0.3, 0.3);
            Ring r = {c + xy(-reach / 2, -reach / 2), c + xy(reach / 2, -reach / 2), c + xy(reach / 2, reach / 2),
                      c + xy(-reach / 2, reach / 2)};
            const std::size_t k = static_cast<std::size_t>(pick(4));
            const xy tipDir = r[k] - c;
            const xy tip = r[k] + tipDir * uniform(0.5, 3.0);
            const xy back = jitter(r[k]);
            r.insert(r.begin() + static_cast<std::ptrdiff_t>(k) + 1, {tip, back});
            return r;
        }
        case NeedleAtCorner:
        {
            // A small body by one of the ring's corners with a needle a fifth of the ring's size
            // long and at most a few tolerances wide, pointing anywhere.
            const double th = uniform(0, 2 * M_PI);
            const xy dir(std::cos(th), std::sin(th));
            const xy normal(-dir.y, dir.x);
            const double w = std::fabs(nearOffset()) * uniform(0.0, 1.0) * (pick(2) == 0 ? 1.0 : 0.01);
            const double near = scale.size * 0.0015;
            const xy root = p + xy(uniform(-near, near), uniform(-near, near));
            const double body = scale.size * uniform(0.002, 0.05);
            const Ring r = {root - normal * (w / 2),
                            root - normal * (w / 2) - dir * body - normal * body,
                            root + normal * (w / 2) - dir * body + normal * body,
                            root + normal * (w / 2),
                            root + dir * (scale.size * 0.2) + normal * (w / 4),
                            root + dir * (scale.size * 0.2) - normal * (w / 4)};
            return shoelace(r, scale.origin) > 0 ? r : Ring(r.rbegin(), r.rend());
        }
        case VertexOnEdge:
        default:
        {
            // A triangle whose corner lies on (or near) the middle of p->q, outside or inside.
            const xy on = p + d * uniform(0.1, 0.9) + out * nearOffset();
            const double side = pick(2) == 0 ? -1.0 : 1.0;
            Ring r = {on, on + out * side * reach + u * reach * 0.5, on + out * side * reach - u * reach * 0.5};
            return shoelace(r, scale.origin) > 0 ? r : Ring(r.rbegin(), r.rend());
        }
        }
    }

    const Scale& scale;
    std::mt19937 rng;
};

struct Counts
{
    int pairs = 0;
    int accepted = 0;
    int refused = 0;
    int mismatches = 0;
    int refusedChanged = 0;
    int selfCrossing = 0;
    std::map<std::string, int> reasons;
    int byKindRefused[KindCount] = {};
    int byKindMismatch[KindCount] = {};
};

class PSOUnionDegenerate : public PSODebugCaptureTest
{
protected:
    // Adds a then b, as the store does (journal on) or with the journal off, and checks b.
    void runPair(const Scale& scale, const epsilonDoubleComparer& cmp, const Geos& geos, const Ring& a, const Ring& b,
                 int kind, int index, Counts& counts, std::ostringstream& report)
    {
        const bool journalled = index % 2 == 0;
        const bool rings = index % 3 == 0;
        UnionCollector u(cmp, 0, rings);
        u.journal()->setEnabled(journalled);
        u.setSimplifyStraightLines(true);
        // The sliver filling's limits are field metres, as the store runs: at the metre scale it
        // would fill notches of the shapes themselves, which no peer does.
        u.setRemoveSlivers(scale.epsilon >= 0.1);
        u.setDeltaLimitCheck(false);
        auto ta = treeOf(cmp, a);
        u.addPolygons(ta.get());
        if (u.lastAdditionRefused())
            return; // a itself is not degenerate; b is what is tested
        ++counts.pairs;
        const Snapshot before = snapshotOf(u);
        auto tb = treeOf(cmp, b);
        m_console.str("");
        u.addPolygons(tb.get());
        const auto describe = [&](const char* what)
        {
            std::ostringstream os;
            os.precision(17);
            os << scale.name << " pair " << index << " (" << kindName(kind) << ", journal " << journalled << "): " << what
               << "\n  a:";
            for (const xy& v : a)
                os << " (" << v.x - scale.origin.x << ", " << v.y - scale.origin.y << ")";
            os << "\n  b:";
            for (const xy& v : b)
                os << " (" << v.x - scale.origin.x << ", " << v.y - scale.origin.y << ")";
            os << "\n";
            return os.str();
        };
        if (u.lastAdditionRefused() && m_console.str().find("crosses itself") != std::string::npos)
        {
            // The generator's spike or needle came out crossing itself: not a polygon to add.
            ++counts.selfCrossing;
            --counts.pairs;
            EXPECT_TRUE(snapshotOf(u) == before);
            return;
        }
        if (u.lastAdditionRefused())
        {
            const std::string text = m_console.str();
            const auto at = text.find("refused (");
            if (at != std::string::npos)
                ++counts.reasons[text.substr(at + 9, text.find(')', at) - at - 9)];
            ++counts.refused;
            ++counts.byKindRefused[kind];
            if (std::getenv("PSO_DEGENERATE_VERBOSE") != nullptr)
                std::printf("%s", describe("refused").c_str());
            if (!(snapshotOf(u) == before))
            {
                ++counts.refusedChanged;
                report << describe("refused but the union changed");
            }
            return;
        }
        ++counts.accepted;
        GEOSGeometry* expected = geos.unite({a, b});
        const double expectedArea = geos.area(expected);
        const double tolerance = 4.0 * scale.epsilon * (perimeter(a) + perimeter(b)) + 1e-9 * expectedArea;
        std::string fault;
        if (!closedRings(*u.tree()))
        {
            fault = "open rings";
            if (std::getenv("PSO_DEGENERATE_VERBOSE") != nullptr)
                for (auto it = u.linesBegin(); it != u.linesEnd(); ++it)
                    std::printf("L %.17g %.17g -> %.17g %.17g\n", (*it).stP1.x, (*it).stP1.y, (*it).stP2.x, (*it).stP2.y);
        }
        else
        {
            double twice = 0.0;
            for (auto it = u.linesBegin(); it != u.linesEnd(); ++it)
            {
                const xy p = it.lineInfo()->m_line.stP1 - scale.origin;
                const xy q = it.lineInfo()->m_line.stP2 - scale.origin;
                twice += p.x * q.y - q.x * p.y;
            }
            GEOSGeometry* got = geos.fromTree(*u.tree());
            const double sym = geos.symDifferenceArea(got, expected);
            geos.destroy(got);
            if (std::fabs(twice / 2.0 - expectedArea) > tolerance)
                fault = "border area " + std::to_string(twice / 2.0) + " vs " + std::to_string(expectedArea);
            else if (std::fabs(u.area() - expectedArea) > tolerance)
                fault = "counted area " + std::to_string(u.area()) + " vs " + std::to_string(expectedArea);
            else if (sym > tolerance)
                fault = "symmetric difference " + std::to_string(sym);
        }
        geos.destroy(expected);
        if (!fault.empty())
        {
            ++counts.mismatches;
            ++counts.byKindMismatch[kind];
            if (counts.mismatches <= 5)
                report << describe(fault.c_str());
        }
    }

    void runScale(const Scale& scale, int pairs, unsigned seed, int maxRefusedPercent)
    {
        const epsilonDoubleComparer cmp(scale.epsilon);
        const Geos geos(scale.origin);
        Generator gen(scale, seed);
        Counts counts;
        std::ostringstream report;
        for (int i = 0; i < pairs; ++i)
        {
            const int kind = i % KindCount;
            const Ring a = gen.base();
            const Ring b = gen.second(a, kind);
            runPair(scale, cmp, geos, a, b, kind, i, counts, report);
            m_debug.str("");
        }
        std::ostringstream summary;
        summary << scale.name << ": " << counts.pairs << " pairs, " << counts.accepted << " accepted, " << counts.refused
                << " refused, " << counts.mismatches << " mismatches, " << counts.refusedChanged
                << " refused with the union changed; refused by kind:";
        for (int k = 0; k < KindCount; ++k)
            summary << " " << kindName(k) << " " << counts.byKindRefused[k] << "/" << counts.byKindMismatch[k];
        summary << "; reasons:";
        for (const auto& [why, n] : counts.reasons)
            summary << " " << why << " " << n;
        summary << "; " << counts.selfCrossing << " generated rings crossing themselves left out";
        std::printf("%s\n", summary.str().c_str());
        RecordProperty(scale.name, summary.str());
        EXPECT_EQ(counts.mismatches, 0) << summary.str() << "\n" << report.str();
        EXPECT_EQ(counts.refusedChanged, 0) << summary.str() << "\n" << report.str();
        // Refusal is the last resort, not the answer to degenerate shapes. At the metre scale the
        // tolerance is that of the tree's own splits, so vertices a few tolerances apart are
        // still hard to keep apart there: some 4 % of those pairs are refused, none at UTM scale.
        EXPECT_LE(counts.refused, counts.pairs * maxRefusedPercent / 100) << summary.str();
    }
};

// Pairs the generator found, kept as fixed cases; each once with the journal on and once off.
struct FixedPair
{
    const char* name;
    Scale scale;
    Ring a;
    Ring b;
};

TEST_F(PSOUnionDegenerate, FixedPairsAgreeWithGeosOrAreRefusedUntouched)
{
    const Scale metre{"1 m scale", xy(0.0, 0.0), 1.0, 1e-6};
    const Scale utm{"UTM scale", xy(500000.0, 5000000.0), 400.0, 0.1};
    const std::vector<FixedPair> pairs = {
        {"a corner a few tolerances inside a side",
         metre,
         {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}},
         {{-0.98541674481785724, 0.03680016283725368},
          {-0.98541674481785724, -0.44862658198060351},
          {-0.49998999999999999, -0.20591320957167492}}},
        // A 419 m quadrilateral and a hexagon whose 80 m needle, 0.3 mm wide, leaves from by
        // the quadrilateral's corner: the union was left open, with the journal on and off.
        {"a needle from by a corner, out of the quadrilateral",
         utm,
         {{0, 0}, {419, 16.441017460078001}, {383.35621857701335, 286.27977100480348}, {17.862313538906164, 296.63421453908086}},
         {{443.5155459792586, -59.221208358183503},
          {443.51582820981275, -59.221118038520217},
          {419.13235945097404, 16.972362333908677},
          {430.89131513313623, 39.799712321721017},
          {396.30444500193698, 28.731137377209961},
          {419.13179498986574, 16.972181694582105}}},
        {"a needle from by a corner, along the side",
         utm,
         {{0, 0}, {419, 15.35495322663337}, {395.61730422097025, 295.59850930143148}, {1.755964451644104, 288.88931976817548}},
         {{-29.40417546214303, 362.14608902391046},
          {-29.40506557066692, 362.14571519289166},
          {1.5720975262229331, 288.38654378522187},
          {-1.7390223152469844, 280.28032001014799},
          {9.6801015185192227, 285.07617160771042},
          {1.5738777432707138, 288.38729144912213}}},
    };
    for (const FixedPair& p : pairs)
    {
        SCOPED_TRACE(p.name);
        const epsilonDoubleComparer cmp(p.scale.epsilon);
        const Geos geos(p.scale.origin);
        Ring a, b;
        for (const xy& v : p.a)
            a.push_back(p.scale.origin + v);
        for (const xy& v : p.b)
            b.push_back(p.scale.origin + v);
        for (int index : {0, 1, 3})
        {
            Counts counts;
            std::ostringstream report;
            runPair(p.scale, cmp, geos, a, b, 0, index, counts, report);
            EXPECT_EQ(counts.mismatches, 0) << report.str();
            EXPECT_EQ(counts.refusedChanged, 0) << report.str();
        }
    }
}

int pairsPerScale()
{
    const char* env = std::getenv("PSO_DEGENERATE_PAIRS");
    return env != nullptr ? std::atoi(env) : 1500;
}

TEST_F(PSOUnionDegenerate, MetreScalePairsAgreeWithGeosOrAreRefusedUntouched)
{
    runScale({"1 m scale", xy(0.0, 0.0), 1.0, 1e-6}, pairsPerScale(), 20261216u, 5);
}

TEST_F(PSOUnionDegenerate, UtmScalePairsAgreeWithGeosOrAreRefusedUntouched)
{
    runScale({"UTM scale", xy(500000.0, 5000000.0), 400.0, 0.1}, pairsPerScale(), 5000000u, 1);
}

} // namespace

}  // namespace PSOUnionDegenerateTestFile
