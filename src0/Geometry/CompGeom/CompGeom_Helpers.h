// Circle and arc helpers for the guidance engine, slope-intercept segment tests, two time-of-day
// helpers, and the closed-range, closed-box and sweep-order tests of the intersection code.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <vector>

namespace Guidance
{
class CWindow;
}

// Axis box of the slope-intercept routines. Its containment tests take bottom <= y <= top, so
// they serve boxes built with y growing upward (yDown false).
struct SSegmentBox
{
    double left;
    double right;
    double top;
    double bottom;

    SSegmentBox(const xy& a, const xy& b, bool bYDown);
    bool bContains(const xy& p, bool bTolerant) const;
    bool bContains(const line& l, bool bTolerant) const;
    int iEdgesCrossed(const line& l, bool bTolerant) const;
    bool bEdgeCrossing(const line& l, xy& stOut, bool bTolerant) const;
};

namespace CompGeom::Helpers
{

// Circles. Angles are math angles; the circle is traced with a rational quadratic per quarter, so
// every point lies on it but only 0, 45 and 90 degrees of each quarter fall on the true angle.
double dPositiveModulo(double a, double b);
void vInsertSorted(double* pValues, int n, double v);
void vCirclePoint(double cx, double cy, double r, double a, double& x, double& y);
void vIntersectSegmentCircle(const xy& centre, double r, const xy& p1, const xy& p2, int& iCode, int& iCount,
                             xy pts[2]);
void vIntersectLineCircle(const xy& centre, double r, const xy& p1, const xy& p2, int& iCount, xy pts[2]);
void vArcPoints(int n, const xy& centre, double r, std::vector<xy>& out);
void vArcSegments(int n, double dStart, double dSweep, const xy& centre, double r, std::vector<line>& out,
                  bool bExtend);
void vCircleSegments(int n, const xy& centre, double r, std::vector<line>& out);
void vCircleWindowAngles(const xy& centre, double r, const std::vector<xy>& polygon, std::vector<double>& out,
                         bool bSkipTangents);
void vClipCircleToWindow(int n, const xy& centre, double r, const Guidance::CWindow& window, std::vector<line>& out);

// Slope-intercept lines y = m x + b, slope tolerance 0.001.
bool bIntersectSlopeLines(double m1, double b1, double m2, double b2, xy& stOut);
double dLineYAt(double m, double b, double x);
bool bSlope(const xy& p0, const xy& p1, double& m);
bool bPerpendicularSlope(double m, double& dPerp);
double dIntercept(const xy& p, double m);
void vMidpoint(const xy& p0, const xy& p1, xy& stOut);
// 0: slope and intercept given; 1: vertical segment, horizontal bisector; 2: horizontal segment.
int iPerpendicularBisector(const xy& p0, const xy& p1, xy& stMid, double& m, double& b);
double dDistance(const xy& p0, const xy& p1);
double dBearing(const xy& p0, const xy& p1);
bool bOnSegment(const xy& p0, const xy& p1, const xy& p);
bool bIntersectLines(const line& a, const line& b, xy* pOut, bool bInclusive, bool bUnboundedA, bool bUnboundedB);

// Times of day written as HHMMSS.ss.
double dSecondsOfDay(float fTime, double dStep);
float fSecondsBetween(float t1, float t2);

bool bInClosedRange(double x, double a, double b);
bool bInClosedBox(const xy& p, const xy& c1, const xy& c2);
bool bInClosedBox(const xy& p, const line& l);
// Sweep order: larger y first, then smaller x.
bool bSweepPointLess(const xy& a, const xy& b);

} // namespace CompGeom::Helpers
