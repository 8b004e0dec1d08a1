// Small plane-geometry helpers the guides share: headings, normal-form lines over positions,
// nearest points on segments and offset points.
#pragma once

#include "Geodetic/CPosition.h"
#include "Guidance/SDistPrecomputes.h"
#include "Tools/CompGeom/CompGeom_Primitives.h"

namespace Guidance
{

// Mathematical angle (counter-clockwise from east) from the first point to the second.
double dHeadingBetween(double x1, double y1, double x2, double y2);
double dHeadingBetween(const line& l);

// The line through the eastings/northings of two positions, which must differ.
SDistPrecomputes stMakePrecomputes(const CPosition& a, const CPosition& b);
// Signed distance of the position's easting/northing from the line, positive to the left.
double dLineValueAtPos(const CPosition& clPos, const SDistPrecomputes& s);

double dPositionDistance(const CPosition& a, const CPosition& b);

// Squared distance from the point to the segment a-b; the nearest point of the segment (its ends
// included) goes to stNearest.
double dSegmentDistance2(const CPosition& a, const CPosition& b, const xy& stPoint, xy& stNearest);

// iMode 1: dAngle is a mathematical angle; otherwise a compass bearing.
xy stParallelOffsetPoint(const xy& p, double dAngle, double dDistance, int iMode);

// The segment from p, as long as l, pointing to the left of l's direction.
line stPerpendicularSegment(const xy& p, const line& l);

} // namespace Guidance
