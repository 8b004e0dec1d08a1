/*
 * Plane geometry on points, segments, boxes and circles, with a few conversions of clock times.
 * Straight lines are handled as slope and intercept, with near-vertical ones as a separate case;
 * bIntersectLines finds the crossing that way and lets SSegmentBox decide whether it lies within
 * the segments, while the box's edge tests call back into bIntersectLines. Circle points come from
 * one rational quarter arc that is mirrored into the other quadrants. Clipping a circle to a
 * window collects the sorted angles of its edge crossings and draws each second arc between them.
 * Nothing is kept between calls.
 */
#include "Geometry/CompGeom/CompGeom_Helpers.h"

#include "Geometry/Guide/CWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Used for several quantities: the x difference below which a segment counts as vertical, the
// slope taken as horizontal, the slope difference taken as parallel, and the y error allowed on a
// segment.
constexpr double kSlopeTolerance = 0.001;
constexpr double kBoxTolerance = 1e-5;

// The strict form leaves equality out; the tolerant one accepts it and also an excess below
// kBoxTolerance. For 5 and 5 the answers are false and true.
bool bAtMost(double lo, double hi, bool bTolerant)
{
    if (bTolerant)
        return lo < hi || std::fabs(lo - hi) < kBoxTolerance;
    return lo < hi;
}
} // namespace

// The two points may be any opposite corners. With bYDown the smaller y becomes the top, otherwise
// the larger.
SSegmentBox::SSegmentBox(const xy& a, const xy& b, bool bYDown)
    : left(std::min(a.x, b.x)), right(std::max(a.x, b.x)), top(bYDown ? std::min(a.y, b.y) : std::max(a.y, b.y)),
      bottom(bYDown ? std::max(a.y, b.y) : std::min(a.y, b.y))
{
}

// In strict mode a box without width or height contains nothing, since no value lies strictly
// between two equal bounds.
bool SSegmentBox::bContains(const xy& p, bool bTolerant) const
{
    return bAtMost(bottom, p.y, bTolerant) && bAtMost(p.y, top, bTolerant) && bAtMost(left, p.x, bTolerant) &&
           bAtMost(p.x, right, bTolerant);
}

bool SSegmentBox::bContains(const line& l, bool bTolerant) const
{
    return bContains(l.stP1, bTolerant) && bContains(l.stP2, bTolerant);
}

// Edges are counted, not distinct points, so a crossing at a corner counts for both edges that
// meet there. In tolerant mode the diagonal of a box from (0, 0) to (2, 2) gives 4.
int SSegmentBox::iEdgesCrossed(const line& l, bool bTolerant) const
{
    const line edges[4] = {line(left, top, left, bottom), line(left, bottom, right, bottom),
                           line(right, bottom, right, top), line(right, top, left, top)};
    int n = 0;
    for (const line& e : edges)
        if (CompGeom::Helpers::bIntersectLines(l, e, nullptr, bTolerant, false, false))
            ++n;
    return n;
}

// Edges are tried in the order left, bottom, right, top, and the first hit wins, which need not be
// the one nearest to the start of the line. Without a hit stOut is left unchanged.
bool SSegmentBox::bEdgeCrossing(const line& l, xy& stOut, bool bTolerant) const
{
    const line edges[4] = {line(left, top, left, bottom), line(left, bottom, right, bottom),
                           line(right, bottom, right, top), line(right, top, left, top)};
    for (const line& e : edges)
        if (CompGeom::Helpers::bIntersectLines(l, e, &stOut, bTolerant, false, false))
            return true;
    return false;
}

namespace CompGeom::Helpers
{

// The truncated remainder takes the sign of a, so a negative one is lifted by b, which must be
// positive: -5 and 4 give -1, then 3. A tiny negative remainder can round up to b itself.
double dPositiveModulo(double a, double b)
{
    double r = a - std::trunc(a / b) * b;
    if (r < 0)
        r += b;
    return r;
}

// The array needs room for n + 1 values and its first n must already be ascending. Larger values
// shift up by one; an equal value goes after those present.
void vInsertSorted(double* pValues, int n, double v)
{
    int i = n;
    while (i > 0 && pValues[i - 1] > v)
    {
        pValues[i] = pValues[i - 1];
        --i;
    }
    pValues[i] = v;
}

namespace
{
// Rational quadratic quarter circle: t in [0, 1] runs from (r, 0) to (0, r).
void vQuarter(double t, double r, double& A, double& B)
{
    // The points lie on the circle for every t, but t is not proportional to the angle: t = 0.5
    // gives exactly 45 degrees, t = 0.25 about 21.6 instead of 22.5.
    const double u = 1.0 - t;
    const double w = std::numbers::sqrt2 * t * u;
    const double s = r / (w + u * u + t * t);
    A = (w + u * u) * s;
    B = (w + t * t) * s;
}
} // namespace

// The angle is in radians, any number of turns. It is scaled so that the whole part of v names the
// quadrant and the rest the place in it: 3π/4 gives v = 1.5, t = 0.5 and signs (-1, 1). Between
// multiples of 45 degrees the direction is slightly off, the radius is not.
void vCirclePoint(double cx, double cy, double r, double a, double& x, double& y)
{
    const double v = dPositiveModulo(a / (std::numbers::pi / 2.0), 4.0);
    double t;
    double sx;
    double sy;
    if (v >= 3)
    {
        // vQuarter starts on the x axis, so in the second and fourth quadrants t has to run
        // backwards. If v rounds up to 4, t is 0 and the point is still (r, 0).
        t = 4 - v;
        sx = 1;
        sy = -1;
    }
    else if (v >= 2)
    {
        t = v - 2;
        sx = -1;
        sy = -1;
    }
    else if (v >= 1)
    {
        t = 2 - v;
        sx = -1;
        sy = 1;
    }
    else
    {
        t = v;
        sx = 1;
        sy = 1;
    }
    double A, B;
    vQuarter(t, r, A, B);
    x = cx + sx * A;
    y = cy + sy * B;
}

// Codes: 1 no contact or a segment without length, 2 touching within the segment, 3 touching
// outside it, 4 only the far crossing on it, 5 only the near one, 9 both, 6 circle behind p1, 7
// circle beyond p2, 8 segment wholly inside. Only the first iCount elements of pts are written.
void vIntersectSegmentCircle(const xy& centre, double r, const xy& p1, const xy& p2, int& iCode, int& iCount,
                             xy pts[2])
{
    const xy dir = p2 - p1;
    const double d = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    iCount = 0;
    if (d == 0)
    {
        iCode = 1;
        return;
    }
    const xy w = centre - p1;
    // t0 is the distance from p1 to the foot of the perpendicular from the centre, and x the
    // squared half chord. For radius 5 about the origin and a segment from (-10, 3) to (10, 3), t0
    // = 10 and x = 16, so the crossings lie at 6 and 14, at (-4, 3) and (4, 3).
    const double t0 = (w.x * dir.x + w.y * dir.y) / d;
    const double x = r * r - (w.x * w.x + w.y * w.y) + t0 * t0;
    auto at = [&](double t) { return p1 + dir * (t / d); };
    if (x < 0)
    {
        iCode = 1;
        return;
    }
    // An exact comparison: a tangent disturbed by rounding is handled as a miss or as two close
    // crossings.
    if (x == 0)
    {
        if (0 <= t0 && t0 <= d)
        {
            iCount = 1;
            iCode = 2;
            pts[0] = at(t0);
        }
        else
            iCode = 3;
        return;
    }
    const double h = std::sqrt(x);
    const double tA = t0 - h;
    const double tB = t0 + h;
    if (0 <= tA && tA <= d)
    {
        pts[0] = at(tA);
        if (0 <= tB && tB <= d)
        {
            iCount = 2;
            iCode = 9;
            pts[1] = at(tB);
        }
        else
        {
            iCount = 1;
            iCode = 5;
        }
        return;
    }
    if (tB < 0)
        iCode = 6;
    else if (tB <= d)
    {
        iCount = 1;
        iCode = 4;
        pts[0] = at(tB);
    }
    else
        iCode = tA > d ? 7 : 8;
}

// The line is unbounded here, so crossings before p1 or after p2 count too. Two crossings come in
// the order of the direction from p1 to p2.
void vIntersectLineCircle(const xy& centre, double r, const xy& p1, const xy& p2, int& iCount, xy pts[2])
{
    const xy dir = p2 - p1;
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Two equal points give no direction; answer "no crossing" rather than NaN points.
    if (len == 0)
    {
        iCount = 0;
        return;
    }
    const xy e = dir * (1.0 / len);
    const xy w = centre - p1;
    const double t0 = e.x * w.x + e.y * w.y;
    const double x = r * r - (w.x * w.x + w.y * w.y) + t0 * t0;
    if (x < 0)
    {
        iCount = 0;
    }
    else if (x == 0)
    {
        iCount = 1;
        pts[0] = p1 + e * t0;
    }
    else
    {
        iCount = 2;
        const double h = std::sqrt(x);
        pts[0] = p1 + e * (t0 - h);
        pts[1] = p1 + e * (t0 + h);
    }
}

// Computes n points of one quarter and mirrors them, filling the even quadrants from their far end
// so that the 4n points run counter-clockwise. The first and last coincide at angle 0, which
// closes the outline; entries 2n - 1 and 2n coincide at angle pi. With n below 1 the vector is
// left as it was.
void vArcPoints(int n, const xy& centre, double r, std::vector<xy>& out)
{
    if (n < 1)
        return;
    const size_t un = static_cast<size_t>(n);
    out.assign(4 * un, xy());
    for (size_t i = 0; i < un; ++i)
    {
        double A, B;
        vQuarter(static_cast<double>(i) / n, r, A, B);
        out[i] = xy(centre.x + A, centre.y + B);
        out[2 * un - 1 - i] = xy(centre.x - A, centre.y + B);
        out[2 * un + i] = xy(centre.x - A, centre.y - B);
        out[4 * un - 1 - i] = xy(centre.x + A, centre.y - B);
    }
}

// Appends n chords to what the vector holds; a negative sweep runs clockwise.
void vArcSegments(int n, double dStart, double dSweep, const xy& centre, double r, std::vector<line>& out,
                  bool bExtend)
{
    if (n < 1)
        return;
    // The overlap closes the small gaps between arcs drawn next to each other.
    if (bExtend)
    {
        if (dSweep > 0)
        {
            // The start moves back by 0.002552 radians and the sweep grows by twice that, so both
            // ends extend equally.
            dStart -= 0.002552;
            dSweep += 0.005104;
        }
        else
        {
            dStart += 0.002552;
            dSweep -= 0.005104;
        }
    }
    const double step = dSweep / n;
    out.reserve(out.size() + static_cast<size_t>(n));
    xy p;
    vCirclePoint(centre.x, centre.y, r, dStart, p.x, p.y);
    double a = dStart;
    for (int k = 1; k <= n; ++k)
    {
        a += step;
        xy q;
        vCirclePoint(centre.x, centre.y, r, a, q.x, q.y);
        out.emplace_back(p, q);
        p = q;
    }
}

// Replaces the vector's contents with 4n - 1 chords. Writing the bound as i + 1 < size keeps an
// empty point list from wrapping below zero.
void vCircleSegments(int n, const xy& centre, double r, std::vector<line>& out)
{
    std::vector<xy> pts;
    vArcPoints(n, centre, r, pts);
    out.clear();
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        out.emplace_back(pts[i], pts[i + 1]);
}

// Gives the angles from the centre to the crossings, ascending within -pi to pi. An edge yields
// two at most, which sets the size reserved; the unused rest is cut off at the end.
void vCircleWindowAngles(const xy& centre, double r, const std::vector<xy>& polygon, std::vector<double>& out,
                         bool bSkipTangents)
{
    out.assign(2 * polygon.size(), 0.0);
    int found = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const xy& prev = polygon[i == 0 ? polygon.size() - 1 : i - 1];
        int code = 0;
        int count = 0;
        xy pts[2];
        vIntersectSegmentCircle(centre, r, polygon[i], prev, code, count, pts);
        // A tangent does not lead from one side of the edge to the other; keeping it would upset
        // the alternation of inside and outside arcs that the clipping relies on.
        if (bSkipTangents && code == 2)
            continue;
        for (int k = 0; k < count; ++k)
            vInsertSorted(out.data(), found++, std::atan2(pts[k].y - centre.y, pts[k].x - centre.x));
    }
    out.resize(static_cast<size_t>(found));
}

// n is the number of chords for a full circle. Below 3 the function returns before clearing the
// vector, so the old contents stay.
void vClipCircleToWindow(int n, const xy& centre, double r, const Guidance::CWindow& window, std::vector<line>& out)
{
    if (n < 3)
        return;
    out.clear();
    const std::vector<xy> corners = {window.A, window.B, window.C, window.D};
    std::vector<double> a;
    vCircleWindowAngles(centre, r, corners, a, true);
    const size_t k = a.size();
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // The added 1 gives even the shortest arc a chord: n = 36 and a sweep of 1.283 give 7 + 1 = 8.
    auto segmentsFor = [n](double sweep) { return static_cast<int>(std::trunc(n * sweep / kTwoPi)) + 1; };
    if (k >= 2 && k % 2 == 0)
    {
        // Arcs between neighbouring crossings are alternately inside and outside, so testing the
        // middle of the first settles all of them. If it is outside, the inside arcs start at a[1]
        // and the last one runs from a[k - 1] round to a[0].
        xy mid;
        vCirclePoint(centre.x, centre.y, r, (a[0] + a[1]) / 2, mid.x, mid.y);
        size_t start = 0;
        if (!window.bContains(mid))
        {
            // The arc inside wraps round through the angle pi.
            const double s = kTwoPi + a[0] - a[k - 1];
            vArcSegments(segmentsFor(s), a[k - 1], s, centre, r, out, true);
            start = 1;
        }
        for (size_t i = start; i + 1 < k; i += 2)
        {
            const double s = a[i + 1] - a[i];
            vArcSegments(segmentsFor(s), a[i], s, centre, r, out, true);
        }
        return;
    }
    // Without a usable set of crossings the circle is drawn whole or not at all. The centre must
    // be in the window and corner A not within the circle, which rules out a circle that surrounds
    // the window.
    const double dx = window.A.x - centre.x;
    const double dy = window.A.y - centre.y;
    if (window.bContains(centre) && r * r <= dx * dx + dy * dy)
        vCircleSegments(n / 4 + 1, centre, r, out);
}

// Equating both lines gives x = (b1 - b2) / (m2 - m1). Nearly parallel lines, coincident ones
// included, return false with stOut unchanged.
bool bIntersectSlopeLines(double m1, double b1, double m2, double b2, xy& stOut)
{
    if (std::fabs(m2 - m1) <= kSlopeTolerance)
        return false;
    stOut.x = (b1 - b2) / (m2 - m1);
    stOut.y = b1 + m1 * stOut.x;
    return true;
}

double dLineYAt(double m, double b, double x)
{
    return m * x + b;
}

bool bSlope(const xy& p0, const xy& p1, double& m)
{
    if (std::fabs(p1.x - p0.x) <= kSlopeTolerance)
        return false;
    m = (p1.y - p0.y) / (p1.x - p0.x);
    return true;
}

bool bPerpendicularSlope(double m, double& dPerp)
{
    if (std::fabs(m) <= kSlopeTolerance)
        return false;
    dPerp = -1.0 / m;
    return true;
}

double dIntercept(const xy& p, double m)
{
    return p.y - m * p.x;
}

void vMidpoint(const xy& p0, const xy& p1, xy& stOut)
{
    stOut = xy((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0);
}

// Returns 1 when the points lie above each other, 2 when they are nearly level and the bisector
// has no slope, else 0. The midpoint is set in all three cases, m and b only for 0: (0, 0) and (2,
// 2) give (1, 1), m = -1 and b = 2.
int iPerpendicularBisector(const xy& p0, const xy& p1, xy& stMid, double& m, double& b)
{
    vMidpoint(p0, p1, stMid);
    double slope = 0.0;
    if (!bSlope(p0, p1, slope))
        return 1;
    double perp = 0.0;
    if (!bPerpendicularSlope(slope, perp))
        return 2;
    m = perp;
    b = dIntercept(stMid, perp);
    return 0;
}

double dDistance(const xy& p0, const xy& p1)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Radians clockwise from the positive y axis: towards (1, 0) from the origin gives π/2, towards
// (-1, 0) gives 3π/2. The points must differ, as their distance is a divisor.
double dBearing(const xy& p0, const xy& p1)
{
    const double len = dDistance(p0, p1);
    const double ux = (p1.x - p0.x) / len;
    const double uy = (p1.y - p0.y) / len;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double a = std::acos(std::clamp(uy, -1.0, 1.0));
    return ux < 0 ? 2.0 * std::numbers::pi - a : a;
}

// The box test limits the ends; for a near-vertical segment it is the whole test. Otherwise the
// error is measured along y, not at right angles to the segment.
bool bOnSegment(const xy& p0, const xy& p1, const xy& p)
{
    if (!SSegmentBox(p0, p1, false).bContains(p, true))
        return false;
    double m = 0.0;
    if (!bSlope(p0, p1, m))
        return true;
    return std::fabs(p.y - (dIntercept(p0, m) + m * p.x)) <= kSlopeTolerance;
}

// Each line is cut to its segment unless its unbounded flag is set. Parallel lines give false even
// when they overlap. pOut may be null and is written only on success. Segments (0, 0)-(4, 4) and
// (0, 4)-(4, 0) have slopes 1 and -1 and intercepts 0 and 4, hence x = -4 / -2 = 2 and y = 2.
bool bIntersectLines(const line& a, const line& b, xy* pOut, bool bInclusive, bool bUnboundedA, bool bUnboundedB)
{
    double mA = 0.0;
    double mB = 0.0;
    const bool slopeA = bSlope(a.stP1, a.stP2, mA);
    const bool slopeB = bSlope(b.stP1, b.stP2, mB);
    if (!slopeA && !slopeB)
        return false;
    xy p;
    if (!slopeA)
    {
        p.x = a.stP1.x;
        p.y = dLineYAt(mB, dIntercept(b.stP1, mB), p.x);
    }
    else if (!slopeB)
    {
        p.x = b.stP1.x;
        p.y = dLineYAt(mA, dIntercept(a.stP1, mA), p.x);
    }
    else if (!bIntersectSlopeLines(mA, dIntercept(a.stP1, mA), mB, dIntercept(b.stP1, mB), p))
        return false;
    // The point already lies on the line, so the box around the end points is enough to tell
    // whether it is on the segment.
    if (!bUnboundedA && !SSegmentBox(a.stP1, a.stP2, false).bContains(p, bInclusive))
        return false;
    if (!bUnboundedB && !SSegmentBox(b.stP1, b.stP2, false).bContains(p, bInclusive))
        return false;
    if (pOut)
        *pOut = p;
    return true;
}

// The time is packed as hhmmss in decimal digits: 123456 splits into 12, 34 and 56 and gives
// 45296. A dStep above 0.0001 rounds the seconds to its nearest multiple. Late in the day a float
// resolves only 1/64 second.
double dSecondsOfDay(float fTime, double dStep)
{
    const double t = fTime;
    const double h = std::trunc(t / 10000.0);
    const double rest = t - 10000.0 * h;
    const double m = std::trunc(rest / 100.0);
    double s = rest - 100.0 * m;
    if (dStep > 0.0001)
        s = std::trunc(s / dStep + 0.5) * dStep;
    return s + 60.0 * m + 3600.0 * h;
}

float fSecondsBetween(float t1, float t2)
{
    float d = static_cast<float>(dSecondsOfDay(t1, 0.0) - dSecondsOfDay(t2, 0.0));
    // A negative difference is taken to cross midnight: 10 (00:00:10) and 235950 give 10 - 86390 +
    // 86400 = 20.
    if (d < 0)
        d += 86400.0f;
    return d;
}

// The bounds may come in either order and both belong to the range; unlike SSegmentBox there is no
// tolerance.
bool bInClosedRange(double x, double a, double b)
{
    return std::min(a, b) <= x && x <= std::max(a, b);
}

bool bInClosedBox(const xy& p, const xy& c1, const xy& c2)
{
    return bInClosedRange(p.x, c1.x, c2.x) && bInClosedRange(p.y, c1.y, c2.y);
}

bool bInClosedBox(const xy& p, const line& l)
{
    return bInClosedBox(p, l.stP1, l.stP2);
}

// Orders from high y to low, and from left to right at equal y, so (5, 2) comes before (0, 1). The
// comparisons are exact because a tolerance would break the consistent ordering that sorted
// containers need.
bool bSweepPointLess(const xy& a, const xy& b)
{
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

} // namespace CompGeom::Helpers
