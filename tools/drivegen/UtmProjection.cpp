/*
 * Converts between latitude/longitude and the grid metres of one zone with Krueger series cut off
 * after the fourth power of the third flattening. Going forward, the latitude becomes conformal,
 * is projected as on a sphere, and is then corrected by the kAlpha terms. The inverse removes that
 * correction with kBeta and returns from conformal to geodetic latitude with kDelta. The point
 * scale is measured by running both directions and comparing with the radii of curvature.
 */
#include "UtmProjection.h"

#include <cmath>
#include <numbers>

namespace DriveGen
{
namespace
{
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;

constexpr double kUtmDegToRad = std::numbers::pi / 180.0;

// Third flattening and its powers: the Krueger series are written in it.
constexpr double kN = kF / (2.0 - kF);
constexpr double kN2 = kN * kN;
constexpr double kN3 = kN2 * kN;
constexpr double kN4 = kN3 * kN;

// Rectifying radius.
constexpr double kRect = kA / (1.0 + kN) * (1.0 + kN2 / 4.0 + kN4 / 64.0);

// kN is about 0.00168, so its fifth power times the earth's radius is below a micrometre; that is
// why four terms are enough.
constexpr double kAlpha[4] = {
    kN / 2.0 - 2.0 * kN2 / 3.0 + 5.0 * kN3 / 16.0 + 41.0 * kN4 / 180.0,
    13.0 * kN2 / 48.0 - 3.0 * kN3 / 5.0 + 557.0 * kN4 / 1440.0,
    61.0 * kN3 / 240.0 - 103.0 * kN4 / 140.0,
    49561.0 * kN4 / 161280.0,
};

constexpr double kBeta[4] = {
    kN / 2.0 - 2.0 * kN2 / 3.0 + 37.0 * kN3 / 96.0 - kN4 / 360.0,
    kN2 / 48.0 + kN3 / 15.0 - 437.0 * kN4 / 1440.0,
    17.0 * kN3 / 480.0 - 37.0 * kN4 / 840.0,
    4397.0 * kN4 / 161280.0,
};

// Conformal latitude back to geodetic latitude.
constexpr double kDelta[4] = {
    2.0 * kN - 2.0 * kN2 / 3.0 - 2.0 * kN3 + 116.0 * kN4 / 45.0,
    7.0 * kN2 / 3.0 - 8.0 * kN3 / 5.0 - 227.0 * kN4 / 45.0,
    56.0 * kN3 / 15.0 - 136.0 * kN4 / 35.0,
    4279.0 * kN4 / 630.0,
};

// std::sqrt may make this a run-time initialiser, so no static object in another source file
// should project points while it is being constructed.
const double kE = 2.0 * std::sqrt(kN) / (1.0 + kN); // first eccentricity
const double kE2 = kE * kE;
} // namespace

double dMeridianRadius(double dLatRad)
{
    const double s = std::sin(dLatRad);
    const double w = 1.0 - kE2 * s * s;
    return kA * (1.0 - kE2) / (w * std::sqrt(w));
}

double dPrimeVerticalRadius(double dLatRad)
{
    const double s = std::sin(dLatRad);
    return kA / std::sqrt(1.0 - kE2 * s * s);
}

// Zones are 6 degrees wide: zone 14 gives -183 + 84 = -99, its central meridian.
CUtmProjection::CUtmProjection(int iZone, bool bNorth)
    : m_iZone(iZone), m_dLon0Deg(-183.0 + 6.0 * iZone), m_dFalseNorthing(bNorth ? 0.0 : 10000000.0)
{
}

SGrid CUtmProjection::stToGrid(const SLatLon& stPos) const
{
    const double phi = stPos.dLatDeg * kUtmDegToRad;
    // Only the sine and cosine of dLam are used, so a longitude 360 degrees off lands on the same
    // grid point.
    const double dLam = (stPos.dLonDeg - m_dLon0Deg) * kUtmDegToRad;
    const double sinPhi = std::sin(phi);
    // Tangent of the conformal latitude; the kE term is what separates it from the geodetic
    // latitude.
    const double t = std::sinh(std::atanh(sinPhi) - kE * std::atanh(kE * sinPhi));
    const double xiP = std::atan2(t, std::cos(dLam));
    const double etaP = std::atanh(std::sin(dLam) / std::sqrt(1.0 + t * t));

    double xi = xiP;
    double eta = etaP;
    for (int j = 1; j <= 4; ++j)
    {
        // The series takes the uncorrected xiP and etaP in every term, so the sums need variables
        // of their own.
        xi += kAlpha[j - 1] * std::sin(2.0 * j * xiP) * std::cosh(2.0 * j * etaP);
        eta += kAlpha[j - 1] * std::cos(2.0 * j * xiP) * std::sinh(2.0 * j * etaP);
    }
    return SGrid{kFalseEasting + kK0 * kRect * eta, m_dFalseNorthing + kK0 * kRect * xi};
}

SLatLon CUtmProjection::stToLatLon(const SGrid& stGrid) const
{
    const double xi = (stGrid.dNorth - m_dFalseNorthing) / (kK0 * kRect);
    const double eta = (stGrid.dEast - kFalseEasting) / (kK0 * kRect);

    double xiP = xi;
    double etaP = eta;
    for (int j = 1; j <= 4; ++j)
    {
        xiP -= kBeta[j - 1] * std::sin(2.0 * j * xi) * std::cosh(2.0 * j * eta);
        etaP -= kBeta[j - 1] * std::cos(2.0 * j * xi) * std::sinh(2.0 * j * eta);
    }
    const double chi = std::asin(std::sin(xiP) / std::cosh(etaP));
    double phi = chi;
    for (int j = 1; j <= 4; ++j)
    {
        // As above, each term uses the fixed chi, not the phi being built up.
        phi += kDelta[j - 1] * std::sin(2.0 * j * chi);
    }
    const double dLam = std::atan2(std::sinh(etaP), std::cos(xiP));
    return SLatLon{phi / kUtmDegToRad, m_dLon0Deg + dLam / kUtmDegToRad};
}

double CUtmProjection::dScaleAt(const SLatLon& stPos) const
{
    // A metre east on the grid, measured on the ellipsoid.
    const SGrid g = stToGrid(stPos);
    // Half a metre to each side centres the measurement on the position, with exactly one grid
    // metre between the points.
    const SLatLon a = stToLatLon(SGrid{g.dEast - 0.5, g.dNorth});
    const SLatLon b = stToLatLon(SGrid{g.dEast + 0.5, g.dNorth});
    const double phi = stPos.dLatDeg * kUtmDegToRad;
    // Away from the central meridian grid east is not true east, so the step also has a north
    // part.
    const double dy = (b.dLatDeg - a.dLatDeg) * kUtmDegToRad * dMeridianRadius(phi);
    const double dx = (b.dLonDeg - a.dLonDeg) * kUtmDegToRad * dPrimeVerticalRadius(phi) * std::cos(phi);
    // On the central meridian one grid metre covers about 1.0004 m of ground, which gives 0.9996.
    return 1.0 / std::hypot(dx, dy);
}
} // namespace DriveGen
