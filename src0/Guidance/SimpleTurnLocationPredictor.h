// Predicts the vehicle's displacement from its velocity and a turn circle fitted through recent
// positions; the arc formulas are shared with the field application model.
#pragma once

#include "Geodetic/TurnRateEstimator.h"
#include "Guidance/CLocationPredictor.h"
#include "Hardware/CVelocityProvider.h"

class CPosition;

namespace Guidance
{

// Displacement after dSeconds on a circle of radius dRadius, starting along dHeading (math angle).
// iRotation 0 turns left, 1 right; dTurnRate in rad/s, positive counterclockwise.
xy stArcDisplacement(double dRadius, double dHeading, int iRotation, double dTurnRate, double dSeconds);
// The same from a turn rate and the velocity vector (length = speed). A rate of 0 is straight travel.
xy stTurnRateDisplacement(double dTurnRate, CompGeom::Primitives::SVector stVelocity, double dSeconds);

class SimpleTurnLocationPredictor : public CLocationPredictor
{
public:
    // The provider is borrowed and must outlive the predictor.
    explicit SimpleTurnLocationPredictor(const CVelocityProvider* pclVelocity);

    xy stFutureCenter(double dSeconds) const override;
    // Not supported: nothing predicts the boom ends.
    xy stFutureLeftOffset(double dSeconds) const override;
    xy stFutureRightOffset(double dSeconds) const override;
    virtual void vNewPosition(const CPosition& clPos);

private:
    const CVelocityProvider* m_pclVelocity;
    TurnRateEstimator::PositionBased m_estimator;
};

} // namespace Guidance
