/*
 * Turns a position and heading into guidance values against one pass: distance, side, steering
 * direction, cross track and heading error. vUpdate runs the nearest-segment search and stores the
 * results in the members, which bInProperArea reuses when asked about nearly the same place. The
 * end tests and end extensions depend on the first and last leaf, found in the constructor.
 */
#include "AgData/CStripTreeGuidance.h"

#include "Geodetic/SpeedAndAngles.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <numbers>

using namespace CompGeom::Primitives;
using CompGeom::StripTree::LeafIterator;

namespace
{
// Heading straight at the pass within this counts as ahead.
constexpr double kAheadTolerance = 0.026;
// Within sqrt of this (square metres) of the last update the stored end flag answers.
constexpr double kSamePlace2 = 0.001;
} // namespace

CStripTreeGuidance::CStripTreeGuidance(const xy* pBegin, const xy* pEnd, double dTolerance)
    : StripTree(pBegin, pEnd, dTolerance)
{
    m_pclFirstLeaf = *LeafIterator(this, 0.0);
    LeafIterator itLast(this);
    --itLast;
    m_pclLastLeaf = *itLast;
}

bool CStripTreeGuidance::bIsAtEnd(const xy& stNearest, const line& stSegment) const
{
    // Exact comparison works for the segment because the search hands out a copy of the leaf's
    // axis.
    if (stSegment == m_pclFirstLeaf->m_stAxis && stNearest == stSegment.stP1)
        return true;
    return stSegment == m_pclLastLeaf->m_stAxis && stNearest == stSegment.stP2;
}

void CStripTreeGuidance::vUpdate(const xy& p, double dHeading, bool bMayLatchDirection)
{
    const double dTheta = dMathToBearing(dHeading);
    line S;
    xy q;
    const double d = dNearestSegment(p, S, q, false);

    m_bAtEnd = bIsAtEnd(q, S);
    m_stLastPosition = p;
    m_dSegmentAngle = dAngleOf(S.stP1, S.stP2);
    m_iSide = d >= 0.0 ? 1 : 0;
    m_dBearingToLine = dWrapAngle2Pi(dMathToBearing(dAngleOf(p, q)));
    m_dDistance = std::fabs(d);

    // Positive means the heading points clockwise of the nearest point: heading 90 degrees with
    // the line at bearing 0 gives +90, so move left.
    const double dDelta = dWrapAngle(dHeading - m_dBearingToLine);
    if (m_dDistance == 0.0)
        m_eDirection = Guidance::OnLine;
    else if (std::fabs(dDelta) <= kAheadTolerance)
        m_eDirection = Guidance::MoveAhead;
    else if (dDelta > 0.0 && dDelta < std::numbers::pi)
        m_eDirection = Guidance::MoveToLeft;
    else
        m_eDirection = Guidance::MoveToRight;

    // Beyond an end the vehicle is led along the straight continuation of the end segment.
    m_dCrossTrack = m_bAtEnd ? std::fabs(dSignedDistance(p, S)) : m_dDistance;

    // Direction 1 runs from front to back, 0 the other way, where half a turn is added so that
    // driving against the segments gives error 0. The result is folded to at most pi either way,
    // 350 degrees becoming -10.
    m_dHeadingError = dWrapAngle2Pi(dTheta - m_dSegmentAngle);
    if (bMayLatchDirection && m_iTravelDirection == 2)
        m_iTravelDirection = dDistance(p, stFrontPoint()) < dDistance(p, stBackPoint()) ? 1 : 0;
    if (m_iTravelDirection == 0)
        m_dHeadingError = dWrapAngle2Pi(m_dHeadingError + std::numbers::pi);
    m_dHeadingError = dWrapAngle2Pi(m_dHeadingError);
    if (m_dHeadingError > std::numbers::pi)
        m_dHeadingError -= 2.0 * std::numbers::pi;
    if (m_iTravelDirection == 2)
        m_dHeadingError = 0.0;
}

bool CStripTreeGuidance::bInProperArea(const xy& p) const
{
    if (p == m_stLastPosition || dDistance2(p, m_stLastPosition) < kSamePlace2)
        return !m_bAtEnd;
    line S;
    xy q;
    dNearestSegment(p, S, q, false);
    return !bIsAtEnd(q, S);
}

xy CStripTreeGuidance::stFrontPoint() const
{
    return m_pclFirstLeaf->m_stAxis.stP1;
}

xy CStripTreeGuidance::stBackPoint() const
{
    return m_pclLastLeaf->m_stAxis.stP2;
}

line CStripTreeGuidance::stEndExtension(bool bAtBack, double dLength) const
{
    const line S = bAtBack ? m_pclLastLeaf->m_stAxis : m_pclFirstLeaf->m_stAxis;
    // Too short an extension yields the end segment itself. Otherwise a last segment (0,0)-(10,0)
    // with length 5 gives (10,0)-(15,0).
    if (dLength <= 1e-8)
        return S;
    const double a = dAngleOf(S.stP1, S.stP2);
    const xy u(std::cos(a), std::sin(a));
    if (bAtBack)
        return line(S.stP2, S.stP2 + u * dLength);
    return line(S.stP1 - u * dLength, S.stP1);
}
