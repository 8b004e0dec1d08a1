// Process-wide speed cut-offs (speeds below a configured minimum are shown and passed on as zero)
// and small angle and distance helpers on plain coordinates. The minimums are set once at start-up
// on the GUI thread and only read afterwards.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

// Metres per second. Before start-up sets them: 0.5 mph for the three sources, 0.66 for the test.
void vSetDisplaySpeedMin(double d);
void vSetRadarSpeedMin(double d);
void vSetCanBusSpeedMin(double d);
void vSetAbscSpeedMin(double d);

// Source 0: GPS speed as displayed, 1: radar, 2: CAN bus. 0.0 below that source's minimum; other
// sources are passed through.
double dApplySpeedCutoff(double dSpeed, int iSource);
bool bAboveAbscSpeedMin(double dSpeed);

namespace CompGeom::Primitives
{
// One fold by 2 pi: inputs within (-3 pi, 3 pi) end in [-pi, pi].
double dWrapAngle(double a);
// The point dDistance behind p on the compass bearing dBearing (radians clockwise from north).
xy stOffsetBehind(const xy& p, double dBearing, double dDistance);
double dDistance4(double x1, double y1, double x2, double y2);
// Compass bearing from the first point to the second, [0, 2 pi); 0 for equal points.
double dBearing(double x1, double y1, double x2, double y2);
} // namespace CompGeom::Primitives
