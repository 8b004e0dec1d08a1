// A synthetic spraying job shared by the benchmarks and the day-job tool: a 36 m boom of 15
// sections at 10 Hz and 3 m/s on a parallelogram field turned away from the grid axes. One headland
// lap runs round the edge with the boom along it; then back-and-forth passes, 1 m overlapping each
// other and the headland, run into the headland at a slant, so the sections switch off one by one at
// the pass ends. Positions carry a receiver's noise (a slow wander and a few centimetres of jitter),
// the same every run.
#pragma once

#include "Geodetic/CGPSPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace FieldJob
{

constexpr double kBoom = 36.0;
constexpr unsigned kSections = 15;
constexpr double kSectionWidth = kBoom / kSections;
constexpr double kStep = 0.3;    // 3 m/s at 10 Hz
constexpr double kOverlap = 1.0; // of each pass with its neighbour and with the headland
constexpr double kTurnRadius = 36.0; // headland corners: the inner boom tip keeps moving forward
constexpr double kRotation = 0.47;   // the field's passes against grid north
constexpr double kSkew = 0.27;       // slope of the field's ends against the passes
const xy kOrigin(500000.0, 5500000.0);

struct Fix
{
    xy p;           // with the receiver's noise, grid coordinates
    double heading; // radians, counter-clockwise from grid east
    std::uint32_t sections; // bit j: section j (from the left) sprays
    enum EPhase
    {
        Headland,
        Pass,
        Turn
    } phase;
};

struct Job
{
    std::vector<Fix> fixes;
    double side = 0.0;
    // Two points on the first pass's centre line, grid coordinates.
    xy passA;
    xy passB;

    // The boom's edge points at fix i, left to right: kSections + 1 of them.
    std::array<xy, kSections + 1> boom(std::size_t i) const
    {
        const Fix& f = fixes[i];
        const xy n(-std::sin(f.heading), std::cos(f.heading));
        std::array<xy, kSections + 1> out{};
        for (unsigned j = 0; j <= kSections; ++j)
        {
            const double d = kBoom / 2 - j * kSectionWidth;
            out[j] = xy(f.p.x + n.x * d, f.p.y + n.y * d);
        }
        return out;
    }

    // The ground swept from fix i - 1 to fix i by each run of neighbouring spraying sections, each a
    // counter-clockwise quad.
    // True when segments p1-p2 and p3-p4 cross at a point inside both.
    static bool bCrosses(const xy& p1, const xy& p2, const xy& p3, const xy& p4)
    {
        auto side = [](const xy& o, const xy& p, const xy& r) { return (p.x - o.x) * (r.y - o.y) - (p.y - o.y) * (r.x - o.x); };
        return side(p1, p2, p3) * side(p1, p2, p4) < 0.0 && side(p3, p4, p1) * side(p3, p4, p2) < 0.0;
    }

    std::vector<std::array<xy, 4>> sweeps(std::size_t i) const
    {
        std::vector<std::array<xy, 4>> out;
        // A section sweeps from one fix to the next along the same part of the job.
        if (i == 0 || fixes[i - 1].phase != fixes[i].phase)
            return out;
        const std::uint32_t on = fixes[i].sections;
        const auto a = boom(i - 1);
        const auto b = boom(i);
        unsigned j = 0;
        while (j < kSections)
        {
            if ((on & (1U << j)) == 0)
            {
                ++j;
                continue;
            }
            unsigned k = j;
            while (k + 1 < kSections && (on & (1U << (k + 1))) != 0)
                ++k;
            std::array<xy, 4> q{a[j], a[k + 1], b[k + 1], b[j]};
            // A boom that turned round between the fixes gives side edges that cross: join its
            // ends the other way. A quad that still crosses itself sweeps no sensible ground.
            if (bCrosses(q[1], q[2], q[3], q[0]))
                std::swap(q[2], q[3]);
            if (bCrosses(q[1], q[2], q[3], q[0]) || bCrosses(q[0], q[1], q[2], q[3]))
            {
                j = k + 1;
                continue;
            }
            double s = 0.0;
            for (std::size_t m = 0; m < 4; ++m)
                s += q[m].x * q[(m + 1) % 4].y - q[(m + 1) % 4].x * q[m].y;
            if (s < 0)
                std::swap(q[1], q[3]);
            if (std::abs(s) > 1e-6)
                out.push_back(q);
            j = k + 1;
        }
        return out;
    }
};

namespace detail
{

struct Local
{
    double x;
    double y;
    double heading;
    std::uint32_t sections;
    Fix::EPhase phase;
};

// One stretch of the drive, in the field's own frame: a straight run or an arc, sampled every
// kStep metres (its end is the next piece's start).
struct Piece
{
    bool arc = false;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0; // straight
    double len = 0.0, h = 0.0;
    double cx = 0.0, cy = 0.0, r = 0.0, a0 = 0.0, sweep = 0.0; // arc
    int n = 1;
    Fix::EPhase phase = Fix::Headland;
    // Which sections spray: all on the headland, none in a turn, on a pass those inside the
    // headland's inner edges (pass at x, upwards or not).
    bool allOn = false;
    bool pass = false;
    double passX = 0.0;
    bool up = true;

    static Piece straight(double x0, double y0, double x1, double y1, Fix::EPhase phase)
    {
        Piece p;
        p.x0 = x0;
        p.y0 = y0;
        p.x1 = x1;
        p.y1 = y1;
        p.len = std::hypot(x1 - x0, y1 - y0);
        p.h = std::atan2(y1 - y0, x1 - x0);
        p.n = std::max(1, static_cast<int>(p.len / kStep));
        p.phase = phase;
        return p;
    }

    static Piece arcOf(double cx, double cy, double r, double a0, double sweep, Fix::EPhase phase)
    {
        Piece p;
        p.arc = true;
        p.cx = cx;
        p.cy = cy;
        p.r = r;
        p.a0 = a0;
        p.sweep = sweep;
        p.n = std::max(1, static_cast<int>(std::abs(sweep) * r / kStep));
        p.phase = phase;
        return p;
    }

    // Sample i of n, its sections not yet set.
    Local at(int i) const
    {
        if (!arc)
        {
            const double t = static_cast<double>(i) / n;
            return {x0 + t * (x1 - x0), y0 + t * (y1 - y0), h, 0, phase};
        }
        const double a = a0 + sweep * i / n;
        const double hd = a + (sweep > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
        return {cx + r * std::cos(a), cy + r * std::sin(a), hd, 0, phase};
    }
};

// The drive's pieces and the field's frame.
struct Plan
{
    std::vector<Piece> pieces;
    std::size_t fixes = 0;
    double side = 0.0;
    double bottomAt = 0.0; // the headland's inner edges: y = kSkew * x + bottomAt (or topAt)
    double topAt = 0.0;
    double first = 0.0; // the first pass's x

    double bottom(double x) const { return kSkew * x + bottomAt; }
    double top(double x) const { return kSkew * x + topAt; }

    void add(const Piece& p)
    {
        pieces.push_back(p);
        fixes += static_cast<std::size_t>(p.n);
    }

    std::uint32_t sections(const Piece& p, const Local& l) const
    {
        if (p.allOn)
            return (1U << kSections) - 1;
        if (!p.pass)
            return 0;
        std::uint32_t mask = 0;
        for (unsigned j = 0; j < kSections; ++j)
        {
            // Section j's centre across the boom; the boom points left of the heading.
            const double off = kBoom / 2 - (j + 0.5) * kSectionWidth;
            const double sx = p.up ? p.passX - off : p.passX + off;
            if (l.y >= bottom(sx) - kOverlap && l.y <= top(sx) + kOverlap)
                mask |= 1U << j;
        }
        return mask;
    }
};

// A job of about the given area, planned.
inline Plan plan(double hectares)
{
    const double pi = std::numbers::pi;
    Plan plan;
    const double side = std::sqrt(hectares * 10000.0);
    plan.side = side;
    const double secant = std::sqrt(1.0 + kSkew * kSkew);
    // The headland lap's centre line: the field's edge moved in by half the boom.
    const double in = kBoom / 2;
    std::array<double, 8> lap{};
    {
        // Corners of the inset parallelogram: left x = in, right x = side - in, bottom and top
        // lines y = kSkew * x + c.
        const double cb = in * secant;
        const double ct = side - in * secant;
        const double xl = in;
        const double xr = side - in;
        lap = {xl, kSkew * xl + cb, xr, kSkew * xr + cb, xr, kSkew * xr + ct, xl, kSkew * xl + ct};
    }
    // Round the lap with fillets of kTurnRadius at each corner, from the bottom-left corner's fillet
    // back to it, so that the lap ends near the first pass.
    for (int step = 1; step <= 4; ++step)
    {
        const int c = step % 4;
        const int p = (c + 3) % 4;
        const double ux = lap[2 * c] - lap[2 * p];
        const double uy = lap[2 * c + 1] - lap[2 * p + 1];
        const double lu = std::hypot(ux, uy);
        const int n = (c + 1) % 4;
        const double vx = lap[2 * n] - lap[2 * c];
        const double vy = lap[2 * n + 1] - lap[2 * c + 1];
        const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        const double e = kTurnRadius * std::tan(turn / 2);
        // Incoming straight from the previous corner's fillet end to this corner's fillet start.
        const int pp = (c + 2) % 4;
        const double wx = lap[2 * p] - lap[2 * pp];
        const double wy = lap[2 * p + 1] - lap[2 * pp + 1];
        const double prevTurn = std::atan2(wx * uy - wy * ux, wx * ux + wy * uy);
        const double ep = kTurnRadius * std::tan(prevTurn / 2);
        const double sx = lap[2 * p] + ux / lu * ep;
        const double sy = lap[2 * p + 1] + uy / lu * ep;
        const double fx = lap[2 * c] - ux / lu * e;
        const double fy = lap[2 * c + 1] - uy / lu * e;
        Piece run = Piece::straight(sx, sy, fx, fy, Fix::Headland);
        run.allOn = true;
        plan.add(run);
        const double cx = fx - uy / lu * kTurnRadius;
        const double cy = fy + ux / lu * kTurnRadius;
        const double a0 = std::atan2(fy - cy, fx - cx);
        Piece corner = Piece::arcOf(cx, cy, kTurnRadius, a0, turn, Fix::Headland);
        corner.allOn = true;
        plan.add(corner);
    }

    // Passes: the first boom edge overlaps the headland by kOverlap; they run on until every section
    // is past the headland's inner edge, then turn with the boom off.
    const double inner = kBoom * secant; // the headland's inner edge: y = kSkew * x + inner (bottom)
    const double first = kBoom - kOverlap + kBoom / 2;
    const double last = side - first;
    const int gaps = std::max(1, static_cast<int>(std::lround((last - first) / (kBoom - kOverlap))));
    const double spacing = (last - first) / gaps;
    plan.bottomAt = inner;
    plan.topAt = side - inner;
    plan.first = first;
    const double runOut = kBoom / 2 * kSkew + 3.0;
    double y = plan.bottom(first) - runOut;
    // From the lap's end to the first pass, boom off.
    const Piece& lapEnd = plan.pieces.back();
    const Local from = lapEnd.at(lapEnd.n - 1);
    plan.add(Piece::straight(from.x, from.y, first, y, Fix::Turn));
    bool up = true;
    for (int k = 0; k <= gaps; ++k)
    {
        const double x = first + k * spacing;
        const double xn = x + spacing;
        // Ends reach past the slanted inner edge for this pass and the next, so the turn joins level.
        const double y1 = up ? std::max(plan.top(x), plan.top(std::min(xn, last))) + runOut
                             : std::min(plan.bottom(x), plan.bottom(std::min(xn, last))) - runOut;
        Piece run = Piece::straight(x, y, x, y1, Fix::Pass);
        run.pass = true;
        run.passX = x;
        run.up = up;
        plan.add(run);
        if (k < gaps)
            plan.add(Piece::arcOf(x + spacing / 2, y1, spacing / 2, pi, up ? -pi : pi, Fix::Turn));
        y = y1;
        up = !up;
    }
    return plan;
}

} // namespace detail

// The job's fixes one after another, as a receiver gives them, without a list of them all: the
// same fixes as make() lists, in its order.
class Stream
{
public:
    explicit Stream(double hectares)
        : m_plan(detail::plan(hectares)), m_rng(3), m_jitter(0.0, 0.02), m_headingJitter(0.0, 0.001)
    {
        const auto grid = [](double lx, double ly)
        { return xy(kOrigin.x + std::cos(kRotation) * lx - std::sin(kRotation) * ly,
                    kOrigin.y + std::sin(kRotation) * lx + std::cos(kRotation) * ly); };
        m_passA = grid(m_plan.first, m_plan.bottom(m_plan.first));
        m_passB = grid(m_plan.first, m_plan.top(m_plan.first));
    }

    std::size_t size() const { return m_plan.fixes; }
    double side() const { return m_plan.side; }
    const xy& passA() const { return m_passA; }
    const xy& passB() const { return m_passB; }
    // The index the next fix will have.
    std::size_t index() const { return m_index; }

    // The next fix; false after the last.
    bool next(Fix& out)
    {
        if (m_piece >= m_plan.pieces.size())
            return false;
        const detail::Piece& piece = m_plan.pieces[m_piece];
        detail::Local l = piece.at(m_sample);
        l.sections = m_plan.sections(piece, l);
        if (++m_sample == piece.n)
        {
            m_sample = 0;
            ++m_piece;
        }
        const double c = std::cos(kRotation);
        const double s = std::sin(kRotation);
        const double w = 0.05 * std::sin(static_cast<double>(m_index) * 0.013);
        const double lx = l.x + w + m_jitter(m_rng);
        const double ly = l.y + 0.5 * w + m_jitter(m_rng);
        out = {xy(kOrigin.x + c * lx - s * ly, kOrigin.y + s * lx + c * ly),
               l.heading + kRotation + m_headingJitter(m_rng), l.sections, l.phase};
        ++m_index;
        return true;
    }

private:
    detail::Plan m_plan;
    std::mt19937 m_rng;
    std::normal_distribution<double> m_jitter;
    std::normal_distribution<double> m_headingJitter;
    xy m_passA;
    xy m_passB;
    std::size_t m_piece = 0;
    int m_sample = 0;
    std::size_t m_index = 0;
};

// A job of about the given area, every fix listed.
inline Job make(double hectares)
{
    Stream stream(hectares);
    Job job;
    job.side = stream.side();
    job.passA = stream.passA();
    job.passB = stream.passB();
    job.fixes.reserve(stream.size());
    for (Fix f; stream.next(f);)
        job.fixes.push_back(f);
    return job;
}

// A grid position in the job's zone, as the vehicle model takes it.
inline CPosition utm(double e, double n)
{
    return CPosition(CDefine::UTM, xyz(e, n, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// The job's fixes as the receiver hands them over, 10 a second; sets the job's zone.
// Fix i as the receiver reports it; the working zone is left as it was.
inline CGPSPosition receiverFix(const Fix& f, std::size_t i)
{
    const int zone = CPosition::iUTMZONE;
    const auto hemisphere = CPosition::iUTMHEMISPHERE;
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    CPosition p = utm(f.p.x, f.p.y);
    p.vSetMsOfDay(36000000 + 100 * static_cast<int>(i));
    CPosition::iUTMZONE = zone;
    CPosition::iUTMHEMISPHERE = hemisphere;
    return CGPSPosition(p, 2);
}

inline CGPSPosition receiverFix(const Job& job, std::size_t i)
{
    return receiverFix(job.fixes[i], i);
}

inline std::vector<CGPSPosition> receiverFixes(const Job& job)
{
    std::vector<CGPSPosition> out;
    out.reserve(job.fixes.size());
    for (std::size_t i = 0; i < job.fixes.size(); ++i)
        out.push_back(receiverFix(job, i));
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    return out;
}

} // namespace FieldJob
