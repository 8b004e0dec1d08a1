/*
 * Answers geometric questions in plain double arithmetic and keeps no state between calls. The
 * side tests rest on the signed area in eSideOf, positive to the left of a directed line; the
 * winding count, the exact on-segment test and the signed distance all depend on that sign. Angle
 * comparisons first bring both angles into one turn with dWrapAngle2Pi, and the nearest-point
 * functions all end in stNearestPoint. Wherever a result is divided by a line's length, a
 * zero-length line is answered beforehand.
 */
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include "Tools/SvAssert.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace CompGeom::Primitives
{

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

// The result lies in [0, 2*pi), so -pi/2 becomes 3*pi/2. An infinite or NaN angle gives NaN, which
// carries through the delta and bearing functions below.
double dWrapAngle2Pi(double dAngle)
{
    if (dAngle >= 0.0 && dAngle < kTwoPi)
        return dAngle;
    // fmod, not repeated subtraction: a huge angle must not take forever, an infinite one must end.
    if (!std::isfinite(dAngle))
        return std::numeric_limits<double>::quiet_NaN();
    double r = std::fmod(dAngle, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative angle needs one turn added.
    if (r < 0.0)
        r += kTwoPi;
    if (r >= kTwoPi)
        r = 0.0; // a tiny negative remainder rounds up to a full turn
    return r;
}

// Signed turn from a to b, in (-pi, pi], positive when the shorter way runs in direction eRot. In
// degrees, 350 to 10 gives 10 - 350 = -340, then +20; with Clockwise the swap makes it -20.
double dAnglesDelta(double a, double b, ERotation eRot)
{
    SV_ASSERT(eRot != NoRotation);
    double first = a;
    double second = b;
    if (eRot == Clockwise)
        std::swap(first, second);
    double d = dWrapAngle2Pi(second) - dWrapAngle2Pi(first);
    if (d >= std::numbers::pi)
        d -= kTwoPi;
    // Tested after the step above, not as its alternative: a half turn has just become -pi there
    // and must come back as +pi.
    if (d <= -std::numbers::pi)
        d += kTwoPi;
    return d;
}

// Unsigned and at most pi: 350 and 10 degrees differ by 340, which is returned as 20. It compares
// directions, so opposite ones are pi apart.
double dAngleBetweenLines(double a, double b)
{
    const double d = std::fabs(dWrapAngle2Pi(a) - dWrapAngle2Pi(b));
    return d <= std::numbers::pi ? d : kTwoPi - d;
}

// East (0) becomes pi/2. North (pi/2) adds up to a full turn, which the wrap brings back to 0.
double dMathToBearing(double dAngle)
{
    return dWrapAngle2Pi(kTwoPi - dAngle + std::numbers::pi / 2.0);
}

// Lies in [-pi, pi] as atan2 returns it, not wrapped to a positive turn; coincident points give 0.
double dAngleOf(const xy& from, const xy& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

xy stPolar(const double& dLength, double dAngle)
{
    return xy(dLength * std::cos(dAngle), dLength * std::sin(dAngle));
}

xy stPolarOffset(const xy& p, double dAngle, double dLength)
{
    return p + stPolar(dLength, dAngle);
}

// Zero counts as positive, never 0; clIntersectLineCircle needs that for horizontal lines.
double dSignOf(double v)
{
    return v < 0.0 ? -1.0 : 1.0;
}

double dCross(const xy& a, const xy& b)
{
    return a.x * b.y - a.y * b.x;
}

double dDot(const xy& a, const xy& b)
{
    return a.x * b.x + a.y * b.y;
}

// The sum is the cross product of the line's direction with p - stP1, multiplied out. For the line
// (0,0) to (1,0) and p = (0,1) it is 1, so Left. Same needs an exact zero, so rounding can put a
// nearly collinear point on either side.
ESide eSideOf(const xy& p, const line& l)
{
    const double x1 = l.stP1.x, y1 = l.stP1.y, x2 = l.stP2.x, y2 = l.stP2.y;
    const double s = (x2 - x1) * p.y + (y1 - y2) * p.x + (x1 * y2 - y1 * x2);
    if (s < 0)
        return Right;
    if (s > 0)
        return Left;
    return Same;
}

ESide eSegmentSide(const line& l, const line& m)
{
    // A shared end lies on l and tells nothing about the side, so the other end of m decides
    // alone.
    if (m.stP1 == l.stP1 || m.stP1 == l.stP2)
        return eSideOf(m.stP2, l);
    if (m.stP2 == l.stP1 || m.stP2 == l.stP2)
        return eSideOf(m.stP1, l);
    const ESide s1 = eSideOf(m.stP1, l);
    const ESide s2 = eSideOf(m.stP2, l);
    // Ends on different sides give Same, so that answer means "no single side" as well as "on the
    // line".
    return s1 == s2 ? s1 : Same;
}

// Crossing of edge a-b with the ray from p towards smaller x, in half units: 2 for a full downward
// crossing, -2 upward, 1 or -1 when one end lies level with p. Summed over a loop, two edges
// passing through a level vertex give 1 + 1 = 2, while two that only touch the ray there cancel to
// 0. Crossings at p itself count 0.
int iRayCrossing(const xy& a, const xy& b, const xy& p)
{
    if (a.y > p.y)
    {
        if (p.y < b.y)
            return 0;
        if (a.x >= p.x && b.x >= p.x)
            return 0;
        const double x = (b.y == a.y) ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= p.x)
            return 0;
        return b.y == p.y ? 1 : 2;
    }
    if (a.y < p.y)
    {
        if (p.y > b.y)
            return 0;
        if (a.x >= p.x && b.x >= p.x)
            return 0;
        const double x = (b.y == a.y) ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= p.x)
            return 0;
        return b.y == p.y ? -1 : -2;
    }
    if (b.y == p.y || a.x >= p.x)
        return 0;
    return b.y > p.y ? -1 : 1;
}

// The origin is inside when all three cross products agree in sign, so either winding works. Zero
// counts as not positive: an origin on an edge is outside a counterclockwise triangle but inside a
// clockwise one.
bool bOriginInTriangle(const xy& a, const xy& b, const xy& c)
{
    const bool s1 = dCross(a, b) > 0;
    const bool s2 = dCross(b, c) > 0;
    const bool s3 = dCross(c, a) > 0;
    return s1 == s2 && s1 == s3;
}

bool bPointInTriangle(const xy& p, const xy& a, const xy& b, const xy& c)
{
    return bOriginInTriangle(a - p, b - p, c - p);
}

// Splits along the diagonal a-c. In a concave shape the two triangles can overlap, and a point in
// both is outside, hence "exactly one" rather than "either".
bool bOriginInQuadrilateral(const xy& a, const xy& b, const xy& c, const xy& d)
{
    return bOriginInTriangle(a, b, c) != bOriginInTriangle(c, d, a);
}

bool bPointInQuadrilateral(const xy& p, const xy& a, const xy& b, const xy& c, const xy& d)
{
    return bOriginInQuadrilateral(a - p, b - p, c - p, d - p);
}

// Nonzero winding rule, counted along a ray from p towards larger x. The iterator must start on a
// point and is consumed; a boundary hit can leave it part way.
ELocation eWindingLocation(const xy& p, CPointIterator& it)
{
    SV_ASSERT(!it.bAtEnd());
    // Copied, because stCurrent returns a reference and the interface does not promise that it
    // outlives vNext.
    const xy first = it.stCurrent();
    xy last = first;
    int winding = 0;
    bool onBoundary = false;
    while (!it.bAtEnd())
    {
        if (onBoundary)
            return OnBoundary;
        const xy a = it.stCurrent();
        it.vNext();
        if (it.bAtEnd())
            break;
        const xy b = it.stCurrent();
        last = b;
        const line ab(a, b);
        if (bOnSegmentExact(p, ab))
        {
            onBoundary = true;
            continue;
        }
        // Each edge includes its lower end and excludes its upper one, so a vertex level with p is
        // not counted twice and horizontal edges add nothing.
        if (p.y < a.y)
        {
            if (p.y >= b.y && eSideOf(p, ab) == Right)
                --winding;
        }
        else if (p.y < b.y && eSideOf(p, ab) == Left)
        {
            ++winding;
        }
    }
    if (onBoundary)
        return OnBoundary;
    // The edge from the last point back to the first gets only this boundary test; the winding
    // sums just the edges between points the iterator yields.
    if (!(first == last) && bOnSegmentExact(p, line(first, last)))
        return OnBoundary;
    return winding == 0 ? Outside : Inside;
}

bool bBetween(double a, double b, double c)
{
    return std::min(b, c) <= a && a <= std::max(b, c);
}

// Checks extent only, not whether p is on the line. An axis along which l does not vary is
// skipped, so rounding in a computed point's y cannot reject it from a horizontal segment.
bool bInSegmentExtent(const xy& p, const line& l)
{
    if (l.stP1.x != l.stP2.x && !bBetween(p.x, l.stP1.x, l.stP2.x))
        return false;
    if (l.stP1.y != l.stP2.y && !bBetween(p.y, l.stP1.y, l.stP2.y))
        return false;
    return true;
}

// The box test is needed as well because eSideOf looks at the whole line, beyond both ends.
bool bOnSegmentExact(const xy& p, const line& l)
{
    return bBetween(p.x, l.stP1.x, l.stP2.x) && bBetween(p.y, l.stP1.y, l.stP2.y) && eSideOf(p, l) == Same;
}

double dDistance2(const xy& a, const xy& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double dDistance(const xy& a, const xy& b)
{
    return std::sqrt(dDistance2(a, b));
}

double dManhattanDistance(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

// Comparing squares saves the root; the limit is inclusive, and a negative r acts like its
// magnitude.
bool bWithinDistance(const xy& a, const xy& b, double r)
{
    return dDistance2(a, b) <= r * r;
}

double dLength2(const line& l)
{
    return dDistance2(l.stP1, l.stP2);
}

double dLength(const line& l)
{
    return std::sqrt(dLength2(l));
}

xy stMidpointOf(const xy& a, const xy& b)
{
    return xy((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

xy stMidpoint(const line& l)
{
    return stMidpointOf(l.stP1, l.stP2);
}

line stReversedLine(const line& l)
{
    return line(l.stP2, l.stP1);
}

xy stNearestPoint(const line& l, const xy& p, ELineExtent eExtent)
{
    const double L2 = dLength2(l);
    if (L2 == 0.0)
        return l.stP1;
    const double x1 = l.stP1.x, y1 = l.stP1.y, x2 = l.stP2.x, y2 = l.stP2.y;
    // t is the foot's position along l, 0 at stP1 and 1 at stP2. For (0,0) to (10,0) and p =
    // (13,4) it is 130 / 100 = 1.3: the bounded form returns stP2, the infinite one (13,0).
    const double t = ((p.x - x1) * (x2 - x1) + (p.y - y1) * (y2 - y1)) / L2;
    if (eExtent == BoundedSegment)
    {
        if (t <= 0.0)
            return l.stP1;
        if (t >= 1.0)
            return l.stP2;
    }
    return xy(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
}

xy stProjectOnLine(const line& l, const xy& p)
{
    return stNearestPoint(l, p, InfiniteLine);
}

xy stNearestPointOnSegment(const line& l, const xy& p)
{
    return stNearestPoint(l, p, BoundedSegment);
}

double dNearestPointDistance2(const line& l, const xy& p, xy& stOut)
{
    stOut = stNearestPointOnSegment(l, p);
    return dDistance2(stOut, p);
}

double dNearestPointDistance(const line& l, const xy& p, xy& stOut)
{
    return std::sqrt(dNearestPointDistance2(l, p, stOut));
}

// Distance to the whole line, positive on the left as in eSideOf. For (0,0) to (4,0) and p = (1,3)
// it is 12 / 4 = 3. A zero-length line has no sides, so the plain distance to its point is
// returned.
double dSignedDistance(const xy& p, const line& l)
{
    if (l.stP1 == l.stP2)
        return dDistance(p, l.stP1);
    const double x1 = l.stP1.x, y1 = l.stP1.y, x2 = l.stP2.x, y2 = l.stP2.y;
    const double s = (x2 - x1) * p.y + (y1 - y2) * p.x + (x1 * y2 - y1 * x2);
    return s / std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

bool bLinesWithinDistance(const line& a, const line& b, double r, int iEitherDirection)
{
    if (bWithinDistance(a.stP1, b.stP1, r) && bWithinDistance(a.stP2, b.stP2, r))
        return true;
    return iEitherDirection == 1 && bWithinDistance(a.stP1, b.stP2, r) && bWithinDistance(a.stP2, b.stP1, r);
}

bool bLinesShareEnd(const line& a, const line& b, double dTolerance, int iEitherDirection)
{
    const SPointMatch match{dTolerance};
    if (match(a.stP1, b.stP1) || match(a.stP2, b.stP2))
        return true;
    return iEitherDirection == 1 && (match(a.stP1, b.stP2) || match(a.stP2, b.stP1));
}

SCircle::SCircle(const xy& a, const xy& b, const xy& c) : radius(DBL_MAX)
{
    // D is four times the signed area of the triangle. Near zero the points are almost collinear,
    // and the circle stays invalid with radius DBL_MAX. The limit is absolute, so very small
    // triangles are refused too.
    const double D = 2.0 * ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x));
    if (std::fabs(D) <= 1e-8)
        return;
    // B and C are differences of squared distances from the origin, factored to lose fewer digits.
    // For (0,0), (2,0), (0,2): D = 8, B = C = 4, centre (1,1).
    const double B = (b.y + a.y) * (b.y - a.y) + (b.x + a.x) * (b.x - a.x);
    const double C = (a.y + c.y) * (c.y - a.y) + (a.x + c.x) * (c.x - a.x);
    centre.x = ((c.y - a.y) * B - (b.y - a.y) * C) / D;
    centre.y = ((b.x - a.x) * C - (c.x - a.x) * B) / D;
    radius = dDistance(a, centre);
    valid = true;
}

std::vector<xy> clIntersectLineCircle(const SCircle& c, const line& l, ELineExtent eExtent)
{
    std::vector<xy> out;
    const double L2 = dLength2(l);
    // A zero-length line has no direction: no points rather than a division by zero.
    if (L2 == 0.0)
        return out;
    // Works relative to the centre; add moves each point back before testing its extent.
    const double x1 = l.stP1.x - c.centre.x, y1 = l.stP1.y - c.centre.y;
    const double x2 = l.stP2.x - c.centre.x, y2 = l.stP2.y - c.centre.y;
    const double dx = x2 - x1, dy = y2 - y1;
    const double det = x1 * y2 - x2 * y1;
    const double disc = c.radius * c.radius * L2 - det * det;
    if (disc < 0)
        return out;
    const double q = std::sqrt(disc);
    auto add = [&](const xy& rel)
    {
        const xy p = rel + c.centre;
        if (eExtent == InfiniteLine || bInSegmentExtent(p, l))
            out.push_back(p);
    };
    // Radius 5 about the origin and the line (-10,3) to (10,3): det = -60, disc = 6400, q = 80,
    // giving (4,3) and then (-4,3). With a sign of 0 for dy = 0 both would fall on (0,3). The
    // first point never has the smaller y, so the order need not follow the line's direction.
    add(xy((det * dy + dSignOf(dy) * dx * q) / L2, (-det * dx + std::fabs(dy) * q) / L2));
    // A tangent has one point. A NaN passes the negative test above, so it is stopped here too.
    if (disc == 0 || std::isnan(disc))
        return out;
    add(xy((det * dy - dSignOf(dy) * dx * q) / L2, (-det * dx - std::fabs(dy) * q) / L2));
    return out;
}

CLineSet::const_iterator itLinesStartingAt(const line& l, const CLineSet& set)
{
    // The lowest finite second end makes the probe sort before the lines sharing its start, given
    // an order that compares stP1 first. The others follow the returned one.
    const auto it = set.lower_bound(line(l.stP1, xy(-DBL_MAX, -DBL_MAX)));
    if (it != set.end() && it->stP1 == l.stP1)
        return it;
    return set.end();
}

bool SPointMatch::operator()(const xy& a, const xy& b) const
{
    if (tolerance != 0.0)
        return bWithinDistance(a, b, tolerance);
    return a == b;
}

bool SWithinRadius::operator()(const line& l) const
{
    xy foot;
    return dNearestPointDistance(l, centre, foot) <= radius;
}

bool SEndAtPoint::operator()(const line& l) const
{
    const xy& end = lower ? stLowerEnd(l) : stUpperEnd(l);
    if (tolerance != 0.0)
        return dDistance(end, *point) <= tolerance;
    return end == *point;
}

// Cuts towards zero: with scale 100, 1.239 becomes 1.23 and -1.239 becomes -1.23. A scale of 0
// gives NaN.
double STruncateToGrid::operator()(double v) const
{
    return std::trunc(scale * v) / scale;
}

xy STruncateToGrid::operator()(const xy& p) const
{
    return xy((*this)(p.x), (*this)(p.y));
}

line STruncateToGrid::operator()(const line& l) const
{
    return line((*this)(l.stP1), (*this)(l.stP2));
}

} // namespace CompGeom::Primitives
