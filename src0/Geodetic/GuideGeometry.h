// Small plane-geometry helpers the guides share: angles in both conventions, headings, normal-form
// lines over positions, projections, nearest points on segments and offset points.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/SDistPrecomputes.h"

namespace Guidance
{

// Into [0, 2 pi). A value that is not finite comes back as NaN rather than looping for ever.
double dWrapTwoPi(double a);
// The counter-clockwise turn from a to b, both in [0, 2 pi); the result is in [0, 2 pi).
double dAngleFromTo(double a, double b);
// The smallest angle between two directions, in [0, pi].
double dAngleBetween(double a, double b);
// a - b in [-pi/2, pi/2], a line and its reverse counting alike.
double dLineHeadingError(double a, double b);

// Mathematical angle (counter-clockwise from east) from the first point to the second.
double dHeadingBetween(double x1, double y1, double x2, double y2);
double dHeadingBetween(const line& l);

// The line through the eastings/northings of two positions, which must differ.
SDistPrecomputes stMakePrecomputes(const CPosition& a, const CPosition& b);
// Signed distance of the position's easting/northing from the line, positive to the left.
double dLineValueAtPos(const CPosition& clPos, const SDistPrecomputes& s);

double dPositionDistance(const CPosition& a, const CPosition& b);
double dDistanceBetween(const CPosition& a, const CPosition& b);
double dSquaredDistance(double x1, double y1, double x2, double y2);
double dSquaredDistance(const xy& a, const xy& b);

// Within 0.1 mm on both axes.
bool bNearlyEqual(const xy& a, const xy& b);
// 1 when p is (nearly) a, 2 when it is b, otherwise 0.
int iMatchingEnd(const xy& p, const CPosition& a, const CPosition& b);

// The foot of the perpendicular from p on the infinite line through l; l's start when its ends
// coincide.
xy stProjectOntoLine(const line& l, const xy& p);
// The same foot, and its squared distance from p.
double dProjectOntoLine2(const line& l, const xy& p, xy* pstFoot);
// Squared distance from (x, y) to the segment a-b and its nearest point there.
double dNearestOnSegment2(const CPosition& a, const CPosition& b, double x, double y, double* pdX, double* pdY);
double dNearestOnSegment2(const CPosition& a, const CPosition& b, const xy& p, double adOut[2]);
double dDistanceToSegment(const line& l, const xy& p);
double dDistanceToSegment(const line& l, const xy& p, xy& stNearest);

// True when a-b and c-d meet at a right angle, within 0.01 rad.
bool bArePerpendicular(const CPosition& a, const CPosition& b, const xy& c, const xy& d);

// Squared distance from the point to the segment a-b; the nearest point of the segment (its ends
// included) goes to stNearest.
double dSegmentDistance2(const CPosition& a, const CPosition& b, const xy& stPoint, xy& stNearest);

// iMode 1: dAngle is a mathematical angle; otherwise a compass bearing.
xy stParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode);
void vParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode, xy* pstOut);

// The segment from p, as long as l, pointing to the left of l's direction.
line stPerpendicularSegment(const xy& p, const line& l);
inline line stPerpendicularLine(const xy& p, const line& l)
{
    return stPerpendicularSegment(p, l);
}

} // namespace Guidance
