#include "Guidance/CBoomOffsetProvider.h"

#include "Geodetic/GuideGeometry.h"
#include "Hardware/CVehicle.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

namespace
{
constexpr double kPi = std::numbers::pi;
} // namespace

xy CBoomOffsetProvider::stGetBoomOffset() const
{
    return stParallelOffsetPoint(xy(0.0, 0.0), dGetBoomBearing(), dGetBoomBackset(), 0);
}

double CVehicleBoomOffsetProvider::dGetBoomBackset() const
{
    return m_pclVehicle->dGetBoomBackset();
}

bool CVehicleBoomOffsetProvider::bKnowVelocity() const
{
    return m_pclVehicle->bKnowVelocity();
}

bool CVehicleBoomOffsetProvider::bHeadingSettled() const
{
    return m_pclVehicle->bKnowVelocity() && m_pclVehicle->travelHeading().settled();
}

bool CVehicleBoomOffsetProvider::bHeadingKnown() const
{
    return m_pclVehicle->bKnowVelocity() && m_pclVehicle->travelHeading().known();
}

double CVehicleBoomOffsetProvider::dGetPathCurvature() const
{
    return m_pclVehicle->travelHeading().curvature();
}

double CVehicleBoomOffsetProvider::dGetHeadingAtFix() const
{
    // The travel heading is the vehicle's velocity's, held while it crawls: the correction at the
    // fix is added to it rather than taken on its own.
    const TravelHeading& t = m_pclVehicle->travelHeading();
    return dGetTravelHeading() + std::remainder(t.headingAtFix() - t.heading(), 2.0 * kPi);
}

double CVehicleBoomOffsetProvider::dGetCurvatureAtFix() const
{
    return m_pclVehicle->travelHeading().curvatureAtFix();
}

int CVehicleBoomOffsetProvider::iGetTravelSense() const
{
    return m_pclVehicle->travelHeading().sense();
}

double CVehicleBoomOffsetProvider::dGetTravelHeading() const
{
    return m_pclVehicle->stGetVelocity().dHeading;
}

double CVehicleBoomOffsetProvider::dGetBoomHeading() const
{
    // Before any velocity the boom is taken to trail a vehicle facing east; this never stops.
    const double h = bKnowVelocity() ? dGetTravelHeading() : 0.0;
    return dWrapTwoPi(h + kPi);
}

double CVehicleBoomOffsetProvider::dGetBoomBearing() const
{
    const double b = kPi / 2.0 - dGetBoomHeading();
    return b < 0.0 ? b + 2.0 * kPi : b;
}

double CVehicleBoomOffsetProvider::dGetBacksetAngle() const
{
    return dGetBoomBackset() > 0.0 ? 0.0 : kPi;
}

} // namespace Guidance
