/*
 * Answers plane questions about lines, points and headings, mostly by turning positions into xy
 * points or lines and passing them to CompGeom::Primitives or to a plain-coordinate overload here.
 * No state is kept, so calls may come in any order. Two angle conventions meet: headings from
 * atan2 run counter-clockwise from east, while dBearing gives compass bearings clockwise from
 * north, and code that mixes them must convert or choose the matching mode. The nearest-point
 * functions return squared distances, except dDistanceToSegment, which takes the root.
 */
#include "Geodetic/GuideGeometry.h"

#include "Geodetic/SpeedAndAngles.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

// The negated comparison is also true for NaN, so NaN and infinities go to dWrapAngle2Pi and never
// reach the loops, which run about 32 times at most.
double dWrapTwoPi(double a)
{
    // A few turns are folded one at a time, which is exact for the angles guidance meets; anything
    // larger would loop for too long.
    if (!(std::fabs(a) < 64.0 * kPi))
        return CompGeom::Primitives::dWrapAngle2Pi(a);
    while (a >= kTwoPi)
        a -= kTwoPi;
    while (a < 0.0)
        a += kTwoPi;
    return a;
}

double dAngleFromTo(double a, double b)
{
    // When b lies behind a the turn passes through zero: from 6.0 to 1.0 it is 0.283 + 1.0 =
    // 1.283.
    return a <= b ? b - a : (kTwoPi - a) + b;
}

double dAngleBetween(double a, double b)
{
    const double d = std::fabs(dWrapTwoPi(a) - dWrapTwoPi(b));
    return d <= kPi ? d : kTwoPi - d;
}

double dLineHeadingError(double a, double b)
{
    // Both angles are expected in [0, 2 pi). For 0.1 and 3.2 the difference goes -3.1, 9.466,
    // 3.183, -3.1 and finally 0.042, since the directions are almost opposite and count as one
    // line.
    double d = a - b;
    if (d < 0.0)
        d += 2.0 * kTwoPi;
    if (d > kTwoPi)
        d -= kTwoPi;
    if (d > kPi)
        d -= kTwoPi;
    if (d > kPi / 2.0)
        d -= kPi;
    if (d < -kPi / 2.0)
        d += kPi;
    return d;
}

double dHeadingBetween(double x1, double y1, double x2, double y2)
{
    return std::atan2(y2 - y1, x2 - x1);
}

double dHeadingBetween(const line& l)
{
    return dHeadingBetween(l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y);
}

SDistPrecomputes stMakePrecomputes(const CPosition& a, const CPosition& b)
{
    return stMakePrecomputes(line(a.stGetXY(), b.stGetXY()));
}

double dLineValueAtPos(const CPosition& clPos, const SDistPrecomputes& s)
{
    return dLineValueAt(clPos.stGetXY(), s);
}

double dPositionDistance(const CPosition& a, const CPosition& b)
{
    return CompGeom::Primitives::dDistance(a.stGetXY(), b.stGetXY());
}

double dDistanceBetween(const CPosition& a, const CPosition& b)
{
    return CompGeom::Primitives::dDistance4(a.dGetEasting(), a.dGetNorthing(), b.dGetEasting(), b.dGetNorthing());
}

double dSquaredDistance(double x1, double y1, double x2, double y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

double dSquaredDistance(const xy& a, const xy& b)
{
    return dSquaredDistance(a.x, a.y, b.x, b.y);
}

bool bNearlyEqual(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) < 0.0001 && std::fabs(a.y - b.y) < 0.0001;
}

int iMatchingEnd(const xy& p, const CPosition& a, const CPosition& b)
{
    // The first end is tested first, so where both ends match the result is 1.
    if (bNearlyEqual(p, a.stGetXY()))
        return 1;
    if (bNearlyEqual(p, b.stGetXY()))
        return 2;
    return 0;
}

xy stProjectOntoLine(const line& l, const xy& p)
{
    const xy d = l.stP2 - l.stP1;
    const double dLen2 = d.x * d.x + d.y * d.y;
    if (dLen2 == 0.0)
        return l.stP1;
    // t is 0 at the first end and 1 at the second; it is not clamped, so the foot may lie beyond
    // either end.
    const double t = ((p.x - l.stP1.x) * d.x + (p.y - l.stP1.y) * d.y) / dLen2;
    return l.stP1 + d * t;
}

double dProjectOntoLine2(const line& l, const xy& p, xy* pstFoot)
{
    *pstFoot = stProjectOntoLine(l, p);
    return dSquaredDistance(p, *pstFoot);
}

double dNearestOnSegment2(const CPosition& a, const CPosition& b, double x, double y, double* pdX, double* pdY)
{
    xy q;
    const double d2 = CompGeom::Primitives::dNearestPointDistance2(line(a.stGetXY(), b.stGetXY()), xy(x, y), q);
    *pdX = q.x;
    *pdY = q.y;
    return d2;
}

double dNearestOnSegment2(const CPosition& a, const CPosition& b, const xy& p, double adOut[2])
{
    return dNearestOnSegment2(a, b, p.x, p.y, &adOut[0], &adOut[1]);
}

double dDistanceToSegment(const line& l, const xy& p)
{
    xy q;
    return dDistanceToSegment(l, p, q);
}

double dDistanceToSegment(const line& l, const xy& p, xy& stNearest)
{
    return std::sqrt(CompGeom::Primitives::dNearestPointDistance2(l, p, stNearest));
}

bool bArePerpendicular(const CPosition& a, const CPosition& b, const xy& c, const xy& d)
{
    using namespace CompGeom::Primitives;
    const double dAB = dBearing(a.dGetEasting(), a.dGetNorthing(), b.dGetEasting(), b.dGetNorthing());
    const double dCD = dBearing(c.x, c.y, d.x, d.y);
    // The bearings differ by less than 2 pi, which one fold by dWrapAngle can handle. The outer
    // absolute value accepts a right angle to either side, so swapping the ends of a segment does
    // not matter.
    return std::fabs(std::fabs(dWrapAngle(dAB - dCD)) - kPi / 2.0) <= 0.01;
}

double dSegmentDistance2(const CPosition& a, const CPosition& b, const xy& stPoint, xy& stNearest)
{
    return CompGeom::Primitives::dNearestPointDistance2(line(a.stGetXY(), b.stGetXY()), stPoint, stNearest);
}

xy stParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode)
{
    if (iMode == 1)
        return xy(p.x + dDistance * std::cos(dAngle), p.y + dDistance * std::sin(dAngle));
    return xy(p.x + dDistance * std::sin(dAngle), p.y + dDistance * std::cos(dAngle));
}

void vParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode, xy* pstOut)
{
    *pstOut = stParallelOffsetPoint(p, dAngle, dDistance, iMode);
}

line stPerpendicularSegment(const xy& p, const line& l)
{
    using namespace CompGeom::Primitives;
    // A quarter turn less on the compass is to the left: a line due north has bearing 0, which
    // becomes 3 pi / 2, due west. Mode 0 below is needed because this is a compass bearing.
    const double dBear = dWrapAngle2Pi(dBearing(l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y) - std::numbers::pi / 2.0);
    return line(p, stParallelOffsetPoint(p, dBear, dLength(l), 0));
}

} // namespace Guidance
