#include "Guidance/GuideLookAhead.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Guidance/GuideGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Guidance
{

namespace
{
constexpr double kPi = std::numbers::pi;
// The tree looks no further than a vehicle at this speed would, in metres per second.
constexpr double kTreeSpeedCap = 3.0;
// Shortest chord the tangent is built on: a standing vehicle still gets a line with a direction.
constexpr double kMinTangentArc = 0.01;

CPosition clAt(const xy& p)
{
    CPosition::SUTMPos u;
    u.dEasting = p.x;
    u.dNorthing = p.y;
    CPosition c;
    c.vSetUTMPos(u);
    return c;
}
} // namespace

double dChristmasTreeStep(int k)
{
    static const double s_adSteps[4] = {2.0, 2.0, 4.0, 8.0};
    return s_adSteps[std::clamp(k, 0, 3)];
}

void vBuildCircleTangent(CPointList& tree, CGuideline** ppTangent, CGuideCircle* pclCircle,
                         const CVelocityProvider* pclVehicle, const CPosition& clPos, CGeoObjectSet* pclNotify,
                         int iZone, int iHemisphere, double dWidth)
{
    tree.resize(4, xy(0.0, 0.0));
    delete *ppTangent;
    *ppTangent = nullptr;
    if (pclCircle == nullptr || !pclCircle->bIsActive() || !pclCircle->bIsDefined())
        return;

    const double dSpeed = std::min(pclVehicle->dGetSpeed(), kTreeSpeedCap);
    const double dTravel = pclVehicle->dGetBearing();
    if (pclCircle->bUpdateRing(clPos) && pclNotify != nullptr)
        pclNotify->vNotifyListeners(1);

    double adCircle[3];
    pclCircle->vGetCenter(adCircle);
    const xy stCentre(adCircle[0], adCircle[1]);
    const double R = adCircle[2] + pclCircle->dGetSpacing() * static_cast<double>(pclCircle->iGetRingNumber());
    // An inner ring that has shrunk to the centre has no arc to look along.
    if (!(R > 0.0))
        return;
    const double b = CompGeom::Primitives::dBearing(stCentre.x, stCentre.y, clPos.dGetEasting(), clPos.dGetNorthing());
    const bool bClockwise = dAngleFromTo(b, dTravel) <= kPi;

    const double m = kPi / 2.0 - b;
    const double dArc = std::fabs(dSpeed) < kMinTangentArc ? kMinTangentArc : dSpeed;
    const double half = dArc / R * 0.5;
    const xy P1 = stCentre + xy(std::cos(m - half), std::sin(m - half)) * R;
    const xy P2 = stCentre + xy(std::cos(m + half), std::sin(m + half)) * R;
    const double dTangentWidth = pclCircle->dGetSpacing() * 0.5 + dWidth * 0.5;
    if (dTangentWidth > 0.0)
    {
        auto* pclTangent = new CGuideline(iZone, iHemisphere);
        pclTangent->vSetBoomWidth(dTangentWidth);
        pclTangent->vAddElement(clAt(bClockwise ? P1 : P2));
        pclTangent->vAddElement(clAt(bClockwise ? P2 : P1));
        pclTangent->vSetID(1);
        pclTangent->vSetCurrentLine(0);
        pclTangent->vUpdatePosition(clPos, dTravel, false);
        *ppTangent = pclTangent;
    }

    double theta = m;
    for (int k = 0; k < 4; ++k)
    {
        const double dStep = dChristmasTreeStep(k) * dSpeed / R;
        theta += bClockwise ? -dStep : dStep;
        tree[static_cast<std::size_t>(k)] = stCentre + xy(std::cos(theta), std::sin(theta)) * R;
    }
}

} // namespace Guidance
