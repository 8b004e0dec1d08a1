/*
 * Works out how far the vehicle moves in a given time, along a circle or straight on. vNewPosition
 * feeds positions to the estimator, and stFutureCenter combines its fitted turn with the
 * provider's present heading. The results are displacements, not positions.
 */
#include "Guidance/SimpleTurnLocationPredictor.h"

#include "Geodetic/CPosition.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

xy stArcDisplacement(double dRadius, double dHeading, int iRotation, double dTurnRate, double dSeconds)
{
    // Angle of the vehicle seen from the turn centre.
    const double a = iRotation == 0 ? dHeading - std::numbers::pi / 2.0 : dHeading + std::numbers::pi / 2.0;
    // The rate's sign must agree with iRotation, or the motion runs backwards along the arc. For a
    // left turn of radius 10 from heading 0, a quarter turn takes the angle from -90 to 0 degrees
    // and gives (10, 10).
    const double b = a + dTurnRate * dSeconds;
    return xy(dRadius * std::cos(b) - dRadius * std::cos(a), dRadius * std::sin(b) - dRadius * std::sin(a));
}

xy stTurnRateDisplacement(double dTurnRate, CompGeom::Primitives::SVector stVelocity, double dSeconds)
{
    const double dSpeed = stVelocity.dLength();
    const double dHeading = stVelocity.dAngle();
    // No finite radius: the steering module reports 0 when driving straight.
    if (dTurnRate == 0.0)
        return xy(dSpeed * dSeconds * std::cos(dHeading), dSpeed * dSeconds * std::sin(dHeading));
    // A speed of 5 m/s at 0.1 rad/s gives a radius of 50 m.
    const double dRadius = dSpeed / std::fabs(dTurnRate);
    return stArcDisplacement(dRadius, dHeading, dTurnRate < 0.0 ? 1 : 0, dTurnRate, dSeconds);
}

SimpleTurnLocationPredictor::SimpleTurnLocationPredictor(const CVelocityProvider* pclVelocity)
    : m_pclVelocity(pclVelocity)
{
    SV_ASSERT(m_pclVelocity != nullptr);
}

xy SimpleTurnLocationPredictor::stFutureCenter(double dSeconds) const
{
    // An unknown velocity gives the same zero displacement as standing still.
    if (!m_pclVelocity->bKnowVelocity())
        return xy(0.0, 0.0);
    const double h = m_pclVelocity->dGetHeading();
    const double v = m_pclVelocity->dGetSpeed();
    const int iRotation = static_cast<int>(m_estimator.eGetDirection());
    if (iRotation == CompGeom::Primitives::Same)
        return xy(v * dSeconds * std::cos(h), v * dSeconds * std::sin(h));
    // The fitted turn is seen along the way of travel; backing up, that is against the heading.
    const double travel = v < 0.0 ? h + std::numbers::pi : h;
    // Radius and rate both come from the fit, so the present speed decides only the direction of
    // travel here, not the arc's length.
    return stArcDisplacement(m_estimator.dGetRadius(), travel, iRotation, m_estimator.dGetTurnRate(), dSeconds);
}

xy SimpleTurnLocationPredictor::stFutureLeftOffset(double) const
{
    SV_FAIL("1==0");
}

xy SimpleTurnLocationPredictor::stFutureRightOffset(double) const
{
    SV_FAIL("1==0");
}

void SimpleTurnLocationPredictor::vNewPosition(const CPosition& clPos)
{
    m_estimator.vUpdate(xy(clPos.dGetEasting(), clPos.dGetNorthing()), m_pclVelocity->dGetSpeed());
}

} // namespace Guidance
