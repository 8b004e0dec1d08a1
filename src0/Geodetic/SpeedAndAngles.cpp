/*
 * Keeps four speed minimums in process-wide variables, which the setters replace and the speed
 * tests read at each call. The angle and distance helpers hold no state; in them a compass bearing
 * puts its sine on x and its cosine on y.
 */
#include "Geodetic/SpeedAndAngles.h"

#include <cmath>
#include <numbers>

namespace
{
double g_dDisplaySpeedMin = 0.22352;
double g_dRadarSpeedMin = 0.22352;
double g_dCanBusSpeedMin = 0.22352;
double g_dAbscSpeedMin = 0.66;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

void vSetDisplaySpeedMin(double d)
{
    g_dDisplaySpeedMin = d;
}

void vSetRadarSpeedMin(double d)
{
    g_dRadarSpeedMin = d;
}

void vSetCanBusSpeedMin(double d)
{
    g_dCanBusSpeedMin = d;
}

void vSetAbscSpeedMin(double d)
{
    g_dAbscSpeedMin = d;
}

double dApplySpeedCutoff(double dSpeed, int iSource)
{
    double dMin = 0.0;
    switch (iSource)
    {
    case 0:
        dMin = g_dDisplaySpeedMin;
        break;
    case 1:
        dMin = g_dRadarSpeedMin;
        break;
    case 2:
        dMin = g_dCanBusSpeedMin;
        break;
    default:
        return dSpeed;
    }
    // A speed equal to the minimum is kept. Negative speeds fall below the default minimums too
    // and become 0.0.
    return dSpeed < dMin ? 0.0 : dSpeed;
}

bool bAboveAbscSpeedMin(double dSpeed)
{
    return dSpeed >= g_dAbscSpeedMin;
}

namespace CompGeom::Primitives
{

double dWrapAngle(double a)
{
    if (a > kPi)
        return a - kTwoPi;
    if (a < -kPi)
        return a + kTwoPi;
    return a;
}

xy stOffsetBehind(const xy& p, double dBearing, double dDistance)
{
    return xy(p.x + dDistance * std::sin(dBearing - kPi), p.y + dDistance * std::cos(dBearing - kPi));
}

double dDistance4(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double dBearing(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 && y1 == y2)
        return 0.0;
    const double a = std::atan2(y2 - y1, x2 - x1);
    // atan2 lies in [-pi, pi], so b starts between 1.5 pi and 3.5 pi and one subtraction is
    // enough. Due east gives 2.5 pi, then pi / 2.
    double b = kTwoPi - a + kPi / 2.0;
    if (b < 0.0)
        b += kTwoPi;
    if (b >= kTwoPi)
        b -= kTwoPi;
    return b;
}

} // namespace CompGeom::Primitives
