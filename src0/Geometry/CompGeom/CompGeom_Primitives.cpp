/*
 * Carries out the arithmetic of the shared geometric value types: rotation, vector algebra, turn
 * angles, comparisons and the ordering of end points. Sums, differences and multiples of vectors
 * pass through SVector::stComponents, which leaves the angle cache empty; polar construction fills
 * it, and dAngle does so on demand. Tolerant comparisons go through the caller's doubleComparer,
 * the others compare coordinates exactly. Angles grow counterclockwise with y pointing up.
 */
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/DoubleComparer.h"

namespace CompGeom::Primitives
{

EQuadrant& operator++(EQuadrant& q)
{
    q = static_cast<EQuadrant>((static_cast<int>(q) + 1) % 4);
    return q;
}

EQuadrant& operator--(EQuadrant& q)
{
    // Adding 3 steps back without going negative: NorthEast (0) becomes SouthEast (3).
    q = static_cast<EQuadrant>((static_cast<int>(q) + 3) % 4);
    return q;
}

EQuadrant eQuadrant(const xy& origin, const xy& p)
{
    // Points level with origin count as south and points straight above or below it as east, so
    // origin itself is SouthEast.
    if (p.y > origin.y)
        return p.x >= origin.x ? NorthEast : NorthWest;
    return p.x >= origin.x ? SouthEast : SouthWest;
}

SRotation::SRotation(double dAngle, const xy& stPivot) : pivot(stPivot), sine(std::sin(dAngle)), cosine(std::cos(dAngle))
{
}

SRotation::SRotation(const xy& stPivot, double dAngle) : SRotation(dAngle, stPivot)
{
}

xy SRotation::stApply(const xy& p) const
{
    const double rx = p.x - pivot.x;
    const double ry = p.y - pivot.y;
    return xy(pivot.x + (cosine * rx - sine * ry), pivot.y + (sine * rx + cosine * ry));
}

// The angle is cached as given, without wrapping: 3 pi / 2 stays that, whereas atan2 would report
// -pi / 2.
SVector::SVector(double dLen, double dAng) : dx(dLen * std::cos(dAng)), dy(dLen * std::sin(dAng)), angle(dAng), angleValid(true)
{
}

SVector SVector::stUnit(double dAng)
{
    return SVector(1.0, dAng);
}

double SVector::dAngle()
{
    if (!angleValid)
    {
        angle = std::atan2(dy, dx);
        angleValid = true;
    }
    return angle;
}

double SVector::dNormalise()
{
    const double len = dLength();
    // A zero vector becomes (0,1), so the result still has unit length, and the returned 0 tells
    // the caller. An angle cached by the polar constructor would not fit the new direction and is
    // dropped.
    if (len == 0.0)
    {
        dx = 0.0;
        dy = 1.0;
        angleValid = false;
        return 0.0;
    }
    dx /= len;
    dy /= len;
    return len;
}

SVector SVector::stNormalised() const
{
    SVector v = *this;
    v.dNormalise();
    return v;
}

void SVector::vRotate(double dAng)
{
    const SRotation rot(dAng, xy());
    const xy p = rot.stApply(xy(dx, dy));
    dx = p.x;
    dy = p.y;
    if (angleValid)
        angle = dWrapAngle2Pi(angle + dAng);
}

SVector SVector::stRotated(double dAng) const
{
    SVector v = *this;
    v.vRotate(dAng);
    return v;
}

// Sectors are 45 degrees wide, counted counterclockwise from east, each owning its lower edge:
// (1,1) is 1, (0,1) is 2, (-1,1) is 3 and (1,-1) is 7. The zero vector gives 0.
int SVector::eOctant() const
{
    // Comparisons only, so the sector edges are exact; NaN falls through to 7.
    if (dx == 0.0 && dy == 0.0)
        return 0;
    if (dy >= 0.0)
    {
        if (dx > 0.0)
            return dy < dx ? 0 : 1;
        if (dx <= 0.0 && dy > 0.0)
        {
            if (dy > -dx)
                return 2;
            return 3;
        }
        if (dx < 0.0)
            return 4; // dy == 0, pointing west
    }
    if (dy < 0.0)
    {
        if (dx < 0.0)
            return -dy < -dx ? 4 : 5;
        if (dx >= 0.0)
            return dx < -dy ? 6 : 7;
    }
    return 7;
}

// Rebuilding through stComponents discards the cached angle, which would no longer match the
// components.
SVector& SVector::operator+=(const SVector& o)
{
    *this = stComponents(dx + o.dx, dy + o.dy);
    return *this;
}

SVector& SVector::operator-=(const SVector& o)
{
    *this = stComponents(dx - o.dx, dy - o.dy);
    return *this;
}

SVector& SVector::operator*=(double k)
{
    *this = stComponents(dx * k, dy * k);
    return *this;
}

SVector operator*(const SVector& v, double k)
{
    return SVector::stComponents(v.dx * k, v.dy * k);
}

SVector operator*(double k, const SVector& v)
{
    return v * k;
}

SVector operator+(const SVector& a, const SVector& b)
{
    return SVector::stComponents(a.dx + b.dx, a.dy + b.dy);
}

SVector operator-(const SVector& a, const SVector& b)
{
    return SVector::stComponents(a.dx - b.dx, a.dy - b.dy);
}

xy operator+(const xy& p, const SVector& v)
{
    return xy(p.x + v.dx, p.y + v.dy);
}

xy operator+(const SVector& v, const xy& p)
{
    return p + v;
}

line operator+(const line& l, const SVector& v)
{
    return line(l.stP1 + v, l.stP2 + v);
}

line operator+(const SVector& v, const line& l)
{
    return l + v;
}

double dCross(const SVector& a, const SVector& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

double dDot(const SVector& a, const SVector& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

bool bSimilarDirection(const SVector& a, const SVector& b)
{
    if (a.dLength2() == 0.0 || b.dLength2() == 0.0)
        return false;
    // Adding 8 keeps the remainder non-negative, so octants 0 and 7 count as neighbours. The test
    // is coarse: directions of 1 and 89 degrees pass, 44 and 91 do not.
    const int diff = (a.eOctant() - b.eOctant() + 8) % 8;
    return diff == 0 || diff == 1 || diff == 7;
}

SVector stPerpendicularOffset(const line& l, double d, ESide eSide)
{
    // A zero-length line gets the direction (0,1) from the normalisation, so its left offset is
    // (-d, 0).
    const SVector n = SVector(l).stNormalised().stPerpendicular();
    return n * (eSide == Left ? d : -d);
}

double dTurnAngle(const SVector& a, const SVector& b, ERotation eRot)
{
    // The difference is not wrapped and spans -2 pi to 2 pi: counterclockwise from 170 to -170
    // degrees gives -340.
    const double t = std::atan2(b.dy, b.dx) - std::atan2(a.dy, a.dx);
    return eRot == Clockwise ? -t : t;
}

double dTurnAngle(const line& a, const line& b, ERotation eRot)
{
    return dTurnAngle(SVector(a), SVector(b), eRot);
}

SVector stJointDirection(const SVector& a, const SVector& b, bool bLeftSide, bool bNormalise)
{
    // The sum of the unit left normals bisects the joint: (1,0) followed by (0,1) gives (-1,1).
    // Without bNormalise its length varies, from 2 when going straight on towards 0 as the turn
    // nears a reversal.
    SVector v = a.stNormalised().stPerpendicular() + b.stNormalised().stPerpendicular();
    if (!bLeftSide)
        v = v.stReversed();
    if (bNormalise)
        v.dNormalise();
    return v;
}

// Each setter calls this after writing, because the flags would otherwise vouch for lengths of the
// old components.
void SVector3::vDropCaches()
{
    m_bUnit = false;
    m_bLengthValid = false;
    m_bLength2Valid = false;
}

void SVector3::vSetX(double v)
{
    m_x = v;
    vDropCaches();
}

void SVector3::vSetY(double v)
{
    m_y = v;
    vDropCaches();
}

void SVector3::vSetZ(double v)
{
    m_z = v;
    vDropCaches();
}

double SVector3::dLength2() const
{
    if (!m_bLength2Valid)
    {
        m_dLength2 = m_x * m_x + m_y * m_y + m_z * m_z;
        m_bLength2Valid = true;
    }
    return m_dLength2;
}

double SVector3::dLength() const
{
    if (!m_bLengthValid)
    {
        m_dLength = std::sqrt(dLength2());
        m_bLengthValid = true;
    }
    return m_dLength;
}

double SVector3::dNormalise()
{
    const double len = dLength();
    // Unlike SVector, a zero vector stays zero. One already marked as unit is not scaled again,
    // which spares it further rounding.
    if (len == 0.0 || m_bUnit)
        return len;
    const double k = 1.0 / len;
    m_x *= k;
    m_y *= k;
    m_z *= k;
    m_bUnit = true;
    m_dLength = 1.0;
    m_dLength2 = 1.0;
    m_bLengthValid = true;
    m_bLength2Valid = true;
    return len;
}

SVector3 SVector3::stNormalised() const
{
    SVector3 v = *this;
    v.dNormalise();
    return v;
}

bool bEqual(const doubleComparer& cmp, const xy& a, const xy& b)
{
    return cmp.equal(a, b);
}

bool bEqual(const doubleComparer& cmp, const line& a, const line& b)
{
    return cmp.equal(a.stP1, b.stP1) && cmp.equal(a.stP2, b.stP2);
}

bool bEqualUndirected(const doubleComparer& cmp, const line& a, const line& b)
{
    if (cmp.equal(a.stP1, b.stP1))
        return cmp.equal(a.stP2, b.stP2);
    return cmp.equal(a.stP1, b.stP2) && cmp.equal(a.stP2, b.stP1);
}

bool bEqual(const doubleComparer& cmp, const std::vector<line>& a, const std::vector<line>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!bEqual(cmp, a[i], b[i]))
            return false;
    return true;
}

bool bEqualUndirected(const doubleComparer& cmp, const std::vector<line>& a, const std::vector<line>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!bEqualUndirected(cmp, a[i], b[i]))
            return false;
    return true;
}

bool bIsDegenerate(const doubleComparer& cmp, const line& l)
{
    return cmp.equal(l.stP1, l.stP2);
}

bool bIsDegenerate(const line& l)
{
    return l.stP1 == l.stP2;
}

bool bSameDirection(const line& a, const line& b)
{
    // Perpendicular or zero-length segments give a dot product of 0 and count neither as the same
    // direction nor as opposed.
    return dDot(SVector(a), SVector(b)) > 0;
}

bool bOpposedDirections(const line& a, const line& b)
{
    return dDot(SVector(a), SVector(b)) < 0;
}

const xy& stLowerEnd(const line& l)
{
    if (l.stP1.y < l.stP2.y)
        return l.stP1;
    if (l.stP2.y < l.stP1.y)
        return l.stP2;
    // On equal y this takes the larger x and stUpperEnd the smaller, so the two pick opposite
    // ends: (0,5)-(3,5) has the lower end (3,5). The returned reference points into l.
    return l.stP1.x > l.stP2.x ? l.stP1 : l.stP2;
}

const xy& stUpperEnd(const line& l)
{
    if (l.stP1.y > l.stP2.y)
        return l.stP1;
    if (l.stP2.y > l.stP1.y)
        return l.stP2;
    return l.stP1.x < l.stP2.x ? l.stP1 : l.stP2;
}

} // namespace CompGeom::Primitives

bool CompGeom::Primitives::bCrossesRay(const xy& p, const xy& e1, const xy& e2)
{
    // Both ends are tested for lying strictly above p, so a horizontal segment never crosses.
    // (0,0)-(4,4) against p = (5,1) passes here, reaches that height at x = 1 and counts as a
    // crossing.
    if ((e1.y > p.y) == (e2.y > p.y))
        return false;
    // x of the segment at the ray's height; the ends differ in y here, so no division by zero.
    const double x = e1.x + (p.y - e1.y) * (e2.x - e1.x) / (e2.y - e1.y);
    return x < p.x;
}
