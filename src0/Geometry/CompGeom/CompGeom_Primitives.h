// Geometric value types shared by every geometric subsystem: points, segments, direction vectors,
// rotations and the small enumerations that go with them. The box is in CompGeom_BoundingBox.h,
// the angle, side and distance functions in CompGeom_Measures.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

class doubleComparer;

// A point or a plain 2-D vector. NaN coordinates are carried through unchanged.
struct xy
{
    double x = 0.0;
    double y = 0.0;

    xy() = default;
    xy(double dX, double dY) : x(dX), y(dY) {}

    bool operator==(const xy& o) const = default;

    xy operator*(double k) const { return xy(x * k, y * k); }
    xy operator+(const xy& o) const { return xy(x + o.x, y + o.y); }
    xy operator-(const xy& o) const { return xy(x - o.x, y - o.y); }

    bool bIsClose(const xy& o) const { return std::fabs(x - o.x) < 1e-5 && std::fabs(y - o.y) < 1e-5; }
    bool bIsNotClose(const xy& o) const { return !bIsClose(o); }
    void vFromPolar(double dAngle, double dLength)
    {
        x = std::cos(dAngle) * dLength;
        y = std::sin(dAngle) * dLength;
    }
    void vRotate(double dAngle)
    {
        const double c = std::cos(dAngle);
        const double s = std::sin(dAngle);
        const double nx = c * x - s * y;
        y = s * x + c * y;
        x = nx;
    }
};

// A segment directed from stP1 to stP2; left and right are as seen along it.
struct line
{
    xy stP1;
    xy stP2;

    line() = default;
    line(const xy& p1, const xy& p2) : stP1(p1), stP2(p2) {}
    line(double x1, double y1, double x2, double y2) : stP1(x1, y1), stP2(x2, y2) {}

    bool operator==(const line& o) const = default;
};

namespace CompGeom::Primitives
{

enum ESide
{
    Left = 0,
    Right = 1,
    Same = 2
};

enum EWhichPoint
{
    StartPoint = 0,
    EndPoint = 1
};

enum ERotation
{
    Clockwise = 0,
    CounterClockwise = 1,
    NoRotation = 2
};

enum IntervalType
{
    Open = 0,
    Closed = 1,
    LowerOpen = 2,
    UpperOpen = 3
};

enum EQuadrant
{
    NorthEast = 0,
    NorthWest = 1,
    SouthWest = 2,
    SouthEast = 3
};

enum EBoxRelation
{
    Disjoint = 0,
    Overlapping = 1,
    Equal = 2,
    Contains = 3,
    ContainedIn = 4
};

EQuadrant& operator++(EQuadrant& q);
EQuadrant& operator--(EQuadrant& q);
EQuadrant eQuadrant(const xy& origin, const xy& p);

// Rotation about a pivot, counterclockwise positive.
struct SRotation
{
    xy pivot;
    double sine = 0.0;
    double cosine = 1.0;

    SRotation(double dAngle, const xy& stPivot);
    SRotation(const xy& stPivot, double dAngle);
    xy stApply(const xy& p) const;
};

// Direction with a cached angle, so repeated atan2 calls are spared.
struct SVector
{
    double dx = 0.0;
    double dy = 0.0;
    double angle = 0.0;
    bool angleValid = false;

    SVector() = default;
    explicit SVector(const xy& p) : dx(p.x), dy(p.y) {}
    SVector(const xy& from, const xy& to) : dx(to.x - from.x), dy(to.y - from.y) {}
    explicit SVector(const line& l) : SVector(l.stP1, l.stP2) {}
    // Polar form: length first, then the angle, which is cached.
    SVector(double dLen, double dAng);
    static SVector stUnit(double dAng);

    double dLength2() const { return dx * dx + dy * dy; }
    double dLength() const { return std::sqrt(dLength2()); }
    double dAngle();
    SVector stReversed() const { return stComponents(-dx, -dy); }
    SVector stPerpendicular() const { return stComponents(-dy, dx); }
    double dNormalise();
    SVector stNormalised() const;
    void vRotate(double dAng);
    SVector stRotated(double dAng) const;
    int eOctant() const;

    SVector& operator+=(const SVector& o);
    SVector& operator-=(const SVector& o);
    SVector& operator*=(double k);

    static SVector stComponents(double dX, double dY)
    {
        SVector v;
        v.dx = dX;
        v.dy = dY;
        return v;
    }
};

SVector operator*(const SVector& v, double k);
SVector operator*(double k, const SVector& v);
SVector operator+(const SVector& a, const SVector& b);
SVector operator-(const SVector& a, const SVector& b);
xy operator+(const xy& p, const SVector& v);
xy operator+(const SVector& v, const xy& p);
line operator+(const line& l, const SVector& v);
line operator+(const SVector& v, const line& l);
double dCross(const SVector& a, const SVector& b);
double dDot(const SVector& a, const SVector& b);
bool bSimilarDirection(const SVector& a, const SVector& b);

SVector stPerpendicularOffset(const line& l, double d, ESide eSide);
double dTurnAngle(const SVector& a, const SVector& b, ERotation eRot);
double dTurnAngle(const line& a, const line& b, ERotation eRot);
SVector stJointDirection(const SVector& a, const SVector& b, bool bLeftSide, bool bNormalise);

// 3-D vector with cached lengths; setting a component drops the caches.
class SVector3
{
public:
    SVector3() = default;
    SVector3(double dX, double dY, double dZ) : m_x(dX), m_y(dY), m_z(dZ) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    void vSetX(double v);
    void vSetY(double v);
    void vSetZ(double v);
    double dLength2() const;
    double dLength() const;
    double dNormalise();
    SVector3 stNormalised() const;
    bool bIsUnit() const { return m_bUnit; }

private:
    void vDropCaches();

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    bool m_bUnit = false;
    mutable double m_dLength = 0.0;
    mutable bool m_bLengthValid = false;
    mutable double m_dLength2 = 0.0;
    mutable bool m_bLength2Valid = false;
};

bool bEqual(const doubleComparer& cmp, const xy& a, const xy& b);
bool bEqual(const doubleComparer& cmp, const line& a, const line& b);
bool bEqualUndirected(const doubleComparer& cmp, const line& a, const line& b);
bool bEqual(const doubleComparer& cmp, const std::vector<line>& a, const std::vector<line>& b);
bool bEqualUndirected(const doubleComparer& cmp, const std::vector<line>& a, const std::vector<line>& b);
bool bIsDegenerate(const doubleComparer& cmp, const line& l);
bool bIsDegenerate(const line& l);
bool bSameDirection(const line& a, const line& b);
bool bOpposedDirections(const line& a, const line& b);
// Whether the segment e1-e2 crosses the horizontal ray running left (towards -x) from p. An end
// exactly at the ray's height counts only as the segment's upper end, so a vertex on the ray is
// counted once by the two segments meeting there.
bool bCrossesRay(const xy& p, const xy& e1, const xy& e2);

// Sweep order of segment ends: the lower end has the smaller y, on equal y the larger x.
const xy& stLowerEnd(const line& l);
const xy& stUpperEnd(const line& l);

} // namespace CompGeom::Primitives

namespace CompGeom::PMQT
{

// Exact coordinate orders of the spatial index, shared by the point and line sets.
inline bool bCoordinatesLess(const xy& a, const xy& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    return a.y < b.y;
}

inline bool bLineCoordinatesLess(const line& a, const line& b)
{
    if (a.stP1 == b.stP1)
        return bCoordinatesLess(a.stP2, b.stP2);
    return bCoordinatesLess(a.stP1, b.stP1);
}

struct SCoordinatesLess
{
    bool operator()(const xy& a, const xy& b) const { return bCoordinatesLess(a, b); }
};

struct SLineCoordinatesLess
{
    bool operator()(const line& a, const line& b) const { return bLineCoordinatesLess(a, b); }
};

// Into the order a set with this comparison keeps, the first of equal ones kept. Mostly a handful,
// which an insertion sort orders without a buffer from the heap.
template <class T, class Less> void vSortAsSet(std::vector<T>& v, Less less)
{
    if (v.size() <= 32)
    {
        for (std::size_t i = 1; i < v.size(); ++i)
        {
            const T x = v[i];
            std::size_t j = i;
            for (; j > 0 && less(x, v[j - 1]); --j)
                v[j] = v[j - 1];
            v[j] = x;
        }
    }
    else
        std::stable_sort(v.begin(), v.end(), less);
    v.erase(std::unique(v.begin(), v.end(), [&](const T& a, const T& b) { return !less(a, b) && !less(b, a); }),
            v.end());
}

} // namespace CompGeom::PMQT

namespace CompGeom::Primitives
{
using CPointSet = std::set<xy, CompGeom::PMQT::SCoordinatesLess>;
using CLineSet = std::set<line, CompGeom::PMQT::SLineCoordinatesLess>;
} // namespace CompGeom::Primitives
