/*
 * Reduces positions to eastings and northings and hands them to the plane primitives. Mathematical
 * angles and compass bearings are both in use, so an angle must reach stParallelOffsetPoint with
 * the matching iMode. The functions keep no state.
 */
#include "Guidance/GuideGeometry.h"

#include "Geodetic/SpeedAndAngles.h"
#include "Tools/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

double dHeadingBetween(double x1, double y1, double x2, double y2)
{
    // Lies between -pi and pi; equal points give 0 instead of failing.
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

double dSegmentDistance2(const CPosition& a, const CPosition& b, const xy& stPoint, xy& stNearest)
{
    return CompGeom::Primitives::dNearestPointDistance2(line(a.stGetXY(), b.stGetXY()), stPoint, stNearest);
}

xy stParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode)
{
    if (iMode == 1)
        return xy(p.x + dDistance * std::cos(dAngle), p.y + dDistance * std::sin(dAngle));
    // A bearing runs clockwise from north, so the sine belongs to the easting: pi/2 moves the
    // point along +x.
    return xy(p.x + dDistance * std::sin(dAngle), p.y + dDistance * std::cos(dAngle));
}

line stPerpendicularSegment(const xy& p, const line& l)
{
    using namespace CompGeom::Primitives;
    // A quarter turn less is left on the compass: a line due north has bearing 0, which wraps to 3
    // pi/2, due west.
    const double dBear = dWrapAngle2Pi(dBearing(l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y) - std::numbers::pi / 2.0);
    return line(p, stParallelOffsetPoint(p, dBear, dLength(l), 0));
}

} // namespace Guidance
