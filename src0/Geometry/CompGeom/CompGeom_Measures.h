// Angles, sides, containment, distances, projections and circles on the primitive value types.
// Plain floating point without tolerance unless one is passed; CompGeom_RobustPredicates.h has the
// exact side test.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <vector>

namespace CompGeom::Primitives
{

// Whether a line stops at its two ends or runs on past them, for the functions that take an
// extent.
enum ELineExtent
{
    BoundedSegment = 0,
    InfiniteLine = 1
};

enum ELocation
{
    Inside = 0,
    Outside = 1,
    OnBoundary = 2
};

// Forward-only source of points.
class CPointIterator
{
public:
    // Check bAtEnd before each stCurrent, as eWindingLocation does. There is no rewind, so a
    // second pass needs a new iterator.
    virtual ~CPointIterator() = default;
    virtual bool bAtEnd() const = 0;
    virtual const xy& stCurrent() const = 0;
    virtual void vNext() = 0;
};

// Test valid before using a circle that may come from three points: clIntersectLineCircle reads
// only centre and radius and does not look at the flag.
struct SCircle
{
    // Only a default-constructed circle keeps this value, and it is not valid.
    double radius = 10000.0;
    xy centre;
    bool valid = false;

    SCircle() = default;
    // Marked valid whatever the radius; nothing is checked here.
    SCircle(const xy& stCentre, double dRadius) : radius(dRadius), centre(stCentre), valid(true) {}
    SCircle(const xy& a, const xy& b, const xy& c);
};

// Angles: radians; math angles counterclockwise from east, bearings clockwise from north.
double dWrapAngle2Pi(double dAngle);
// eRot must not be NoRotation, which is asserted.
double dAnglesDelta(double a, double b, ERotation eRot);
double dAngleBetweenLines(double a, double b);
double dMathToBearing(double dAngle);
double dAngleOf(const xy& from, const xy& to);
xy stPolar(const double& dLength, double dAngle);
xy stPolarOffset(const xy& p, double dAngle, double dLength);
double dSignOf(double v);

double dCross(const xy& a, const xy& b);
double dDot(const xy& a, const xy& b);

ESide eSideOf(const xy& p, const line& l);
ESide eSegmentSide(const line& l, const line& m);
// Sum the results over a closed loop; a single edge's value says nothing about containment.
int iRayCrossing(const xy& a, const xy& b, const xy& p);
bool bOriginInTriangle(const xy& a, const xy& b, const xy& c);
bool bPointInTriangle(const xy& p, const xy& a, const xy& b, const xy& c);
bool bOriginInQuadrilateral(const xy& a, const xy& b, const xy& c, const xy& d);
bool bPointInQuadrilateral(const xy& p, const xy& a, const xy& b, const xy& c, const xy& d);
ELocation eWindingLocation(const xy& p, CPointIterator& it);
bool bInSegmentExtent(const xy& p, const line& l);
bool bBetween(double a, double b, double c);
bool bOnSegmentExact(const xy& p, const line& l);

double dDistance2(const xy& a, const xy& b);
double dDistance(const xy& a, const xy& b);
double dManhattanDistance(const xy& a, const xy& b);
bool bWithinDistance(const xy& a, const xy& b, double r);
double dLength2(const line& l);
double dLength(const line& l);
xy stMidpointOf(const xy& a, const xy& b);
xy stMidpoint(const line& l);
line stReversedLine(const line& l);
xy stNearestPoint(const line& l, const xy& p, ELineExtent eExtent);
xy stProjectOnLine(const line& l, const xy& p);
xy stNearestPointOnSegment(const line& l, const xy& p);
// stOut receives the nearest point on the segment; the return value is the squared distance to it.
double dNearestPointDistance2(const line& l, const xy& p, xy& stOut);
double dNearestPointDistance(const line& l, const xy& p, xy& stOut);
double dSignedDistance(const xy& p, const line& l);
// Both pairs of ends must lie within r. Only the exact value 1 for iEitherDirection also allows b
// reversed.
bool bLinesWithinDistance(const line& a, const line& b, double r, int iEitherDirection);
// One matching pair is enough, start with start or end with end. A line that begins where the
// other finishes matches only with iEitherDirection 1.
bool bLinesShareEnd(const line& a, const line& b, double dTolerance, int iEitherDirection);

std::vector<xy> clIntersectLineCircle(const SCircle& c, const line& l, ELineExtent eExtent);

// Returns set.end() when no line in the set starts at l.stP1; the second end of l plays no part.
CLineSet::const_iterator itLinesStartingAt(const line& l, const CLineSet& set);

struct SPointMatch
{
    // Zero asks for equality through operator== instead of a distance test.
    double tolerance = 0.0;
    bool operator()(const xy& a, const xy& b) const;
};

struct SLineWithinDistance
{
    double radius;
    int eitherDirection;
    line reference;
    bool operator()(const line& l) const { return bLinesWithinDistance(reference, l, radius, eitherDirection); }
};

// Strict ordering for sorting or finding a minimum. Points equally far from reference count as
// equivalent, so a set ordered by it would keep just one of them.
struct SCloserToPoint
{
    xy reference;
    bool operator()(const xy& a, const xy& b) const { return dDistance2(a, reference) < dDistance2(b, reference); }
};

struct SShorterThan
{
    // To find lines shorter than 5, pass 25; a line of exactly that length does not match.
    double threshold; // a squared length
    bool operator()(const line& l) const { return dLength2(l) < threshold; }
};

// Measures to the nearest point of the segment, so a long line passing close by matches even with
// both ends far away.
struct SWithinRadius
{
    xy centre;
    double radius;
    bool operator()(const line& l) const;
};

struct SEndAtPoint
{
    // Not owned and dereferenced without a check: it must be set and must outlive the predicate.
    const xy* point;
    // Picks which end is compared: stLowerEnd when true, stUpperEnd when false.
    bool lower;
    double tolerance;
    bool operator()(const line& l) const;
};

struct STruncateToGrid
{
    // Grid steps per unit, so the spacing is 1 / scale; it must not be 0.
    unsigned scale;
    double operator()(double v) const;
    xy operator()(const xy& p) const;
    line operator()(const line& l) const;
};

} // namespace CompGeom::Primitives
