/*
 * Converts between latitude and longitude and the plane coordinates of UTM zones, by power series
 * in both directions. vLatLonToTM and vUTMToLatLon do the work in radians; the wrappers take or
 * return degrees, settle zone and hemisphere, and chain the two directions to carry a point from
 * one zone to another. The cached variant measures short steps from a reference point in a shared
 * record, so its result depends on earlier calls and two threads must not run it at once.
 */
#include "Geodetic/Geodetic.h"

#include "Tools/SvAssert.h"

#include <cmath>

namespace CGeodetic
{

double iZoneFromLongitude(double dLongitude, int* piZone)
{
    // Out-of-range longitudes land on the two invalid zones, never on a cast of a huge value.
    int iZone = 0;
    // -180 gives zone 1, and 179.9 gives 60.98, cut to 60. NaN fails both tests and keeps zone 0.
    if (dLongitude >= 180.0)
        iZone = 61;
    else if (dLongitude >= -180.0)
        iZone = static_cast<int>((dLongitude + 180.0) / 6.0 + 1.0);
    *piZone = iZone;
    return dCentralMeridian(iZone);
}

double dCentralMeridian(int iZone)
{
    // In degrees: zone 31 gives 3. The invalid zones 0 and 61 give -183 and 183.
    return 6.0 * iZone - 183.0;
}

// Length along the meridian from the equator to dPhi, in metres. Latitudes south of the equator
// give negative lengths.
double dMeridianArc(double dPhi)
{
    return dA2 * std::sin(2.0 * dPhi) + dA0 * dPhi + dA4 * std::sin(4.0 * dPhi) + dA6 * std::sin(6.0 * dPhi);
}

// One correction step towards the latitude whose meridian arc is dArc. The arc handed back belongs
// to the latitude passed in, not to the improved one returned.
double dFootpointLatitude(double dArc, double* pdArcOfPhi, double dPhi)
{
    const double s = std::sin(dPhi);
    const double w = 1.0 - dE2 * s * s;
    const double dArcOfPhi = dMeridianArc(dPhi);
    *pdArcOfPhi = dArcOfPhi;
    const double dM = dArc - dArcOfPhi;
    // The first term divides the missing arc by the meridian's radius of curvature, and the second
    // corrects for the change of that radius with latitude.
    return dPhi + dM * w * std::sqrt(w) / dMeridianRadiusNum - dM * dM * dFootpointSecondOrder * w * w * std::cos(dPhi);
}

void vUTMToLatLon(double* pdLat, double* pdLong, double dNorthing, double dEasting, int iZone, int iHemisphere)
{
    const double dN = iHemisphere == CDefine::SOUTH ? dNorthing - dFalseNorthing : dNorthing;
    const double dArc = dN / dK0;

    double dPrevArc = 0.0;
    double dArcNow = 0.0;
    // Starts at the equator, whose arc is 0, and so matches the initial dPrevArc.
    double phi = dFootpointLatitude(dArc, &dPrevArc, 0.0);
    for (int k = 0; k < 10; ++k)
    {
        phi = dFootpointLatitude(dArc, &dArcNow, phi);
        // Stops when two steps give exactly the same arc. The cap of ten ends the loop when the
        // last bit keeps flipping or the input is NaN, which never equals itself.
        if (dArcNow == dPrevArc)
            break;
        dPrevArc = dArcNow;
    }

    const double t = std::tan(phi);
    const double T = t * t;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double C = dEPrime2 * c * c;
    const double N1 = dSemiMajorAxis / std::sqrt(1.0 - dE2 * s * s);
    // Offset from the central meridian relative to the radius of curvature N1. The series runs in
    // powers of it, so a point on the meridian gets longitude dLambda0 and latitude phi unchanged.
    const double D = ((dEasting - dFalseEasting) / dK0) / N1;
    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D4 = D2 * D2;
    const double D5 = D4 * D;
    const double D6 = D4 * D2;
    const double D8 = D4 * D4;
    const double T2 = T * T;
    const double C2 = C * C;

    // The longitude is not folded: 3.5 degrees east of zone 60's meridian, 177, comes out as
    // 180.5.
    const double dLambda0 = dCentralMeridian(iZone) * dDegToRad;
    *pdLong =
        dLambda0 +
        (D - (1.0 + 2.0 * T + C) * D3 / 6.0 + (5.0 + 28.0 * T + 24.0 * T2 + 6.0 * C + 8.0 * T * C) * D5 / 120.0) / c;

    // This tangent factor is part of each latitude correction, so a point on the equator stays at
    // latitude 0.
    const double k = (1.0 + C) * t;
    *pdLat = phi - k * D2 / 2.0 + k * (5.0 + 3.0 * T + C - 4.0 * C2 - 9.0 * T * C) * D4 / 24.0 -
             k *
                 (61.0 + 90.0 * T + 46.0 * C + 45.0 * T2 - 252.0 * T * C - 3.0 * C2 + 100.0 * C2 * C - 66.0 * T * C2 -
                  90.0 * T2 * C + 88.0 * C2 * C2 + 225.0 * T2 * C2 + 84.0 * T * C2 * C - 192.0 * T * C2 * C2) *
                 D6 / 720.0 +
             k * (1385.0 + 3633.0 * T + 4095.0 * T2 + 1575.0 * T2 * T) * D8 / 40320.0;
}

xy stUTMToLatLonDeg(const xy& stUTM, int iZone, int iHemisphere)
{
    double dLat = 0.0;
    double dLong = 0.0;
    vUTMToLatLon(&dLat, &dLong, stUTM.y, stUTM.x, iZone, iHemisphere);
    return xy(dLong * dRadToDeg, dLat * dRadToDeg);
}

xy stUTMToLatLonDeg(const xy& stUTM, const ZoneHemi& zone)
{
    return stUTMToLatLonDeg(stUTM, zone.first, zone.second);
}

namespace
{
// A raw northing of -1000 m stays -1000 for north, so a track crossing the equator runs on without
// a jump. For south it becomes 9,999,000, and with no hemisphere given the sign decides, with the
// choice written back.
void vApplyHemisphere(double* pdNorthing, int* piHemisphere)
{
    if (*piHemisphere == CDefine::NOQUADRANT)
    {
        if (*pdNorthing >= 0.0)
            *piHemisphere = CDefine::NORTH;
        else
        {
            *pdNorthing += dFalseNorthing;
            *piHemisphere = CDefine::SOUTH;
        }
    }
    else if (*piHemisphere == CDefine::SOUTH)
        *pdNorthing += dFalseNorthing;
}
} // namespace

void vLatLonToTM(double dPhi, double dLambda, double* pdNorthing, double* pdEasting, double dLambda0, int* piHemisphere)
{
    const double s = std::sin(dPhi);
    const double c = std::cos(dPhi);
    // Needs a cosine other than 0, so the poles must be kept out by the caller.
    const double t = s / c;
    const double T = t * t;
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double eta2 = dEPrime2 * c * c;
    const double N = dSemiMajorAxis / std::sqrt(1.0 - dE2 * s * s);
    // Not folded to half a turn: both longitudes have to be on the same side of the antimeridian.
    // Odd powers of this offset build the easting and even powers the northing, so points equally
    // far east and west of the meridian share a northing.
    const double l = dLambda - dLambda0;
    const double l2 = l * l;
    const double c2 = c * c;
    const double c3 = c2 * c;
    const double c5 = c3 * c2;
    const double c7 = c5 * c2;

    *pdEasting =
        dFalseEasting + dK0 * (N * c * l + N * c3 * (1.0 - T + eta2) * l2 * l / 6.0 +
                               N * c5 * (5.0 - 18.0 * T + T2 + 14.0 * eta2 - 58.0 * T * eta2) * l2 * l2 * l / 120.0 +
                               N * c7 * (61.0 - 479.0 * T + 179.0 * T2 - T3) * l2 * l2 * l2 * l / 5040.0);
    *pdNorthing = dK0 * (dMeridianArc(dPhi) + N * s * c * l2 / 2.0 +
                         N * s * c3 * (5.0 - T + 9.0 * eta2 + 4.0 * eta2 * eta2) * l2 * l2 / 24.0 +
                         N * s * c5 * (61.0 - 58.0 * T + T2 + 270.0 * eta2 - 330.0 * T * eta2) * l2 * l2 * l2 / 720.0 +
                         N * s * c7 * (1385.0 - 3111.0 * T + 543.0 * T2 - T3) * l2 * l2 * l2 * l2 / 40320.0);
    vApplyHemisphere(pdNorthing, piHemisphere);
}

xy vLatLonToUTM(const xy& stLonLat, int* piZone, int* piHemisphere, bool bKeep)
{
    xy result(0.0, 0.0);
    if (!bKeep)
    {
        *piZone = 0;
        *piHemisphere = 0;
    }
    int z = 0;
    double dLambda0 = iZoneFromLongitude(stLonLat.x, &z);
    if (*piZone == 0)
        *piZone = z;
    // A kept zone wins over the natural one: longitude 12.1 belongs to zone 33, but with zone 32
    // kept it is projected about 9 degrees, 3.1 degrees off the meridian.
    if (*piZone != z)
        dLambda0 = dCentralMeridian(*piZone);
    // Works on a copy, and the caller's hemisphere is filled in afterwards only where it was 0.
    int h = *piHemisphere;
    vLatLonToTM(stLonLat.y * dDegToRad, stLonLat.x * dDegToRad, &result.y, &result.x, dLambda0 * dDegToRad, &h);
    if (*piHemisphere == 0)
        *piHemisphere = h;
    return result;
}

xy vLatLonToUTM(const xy& stLonLat, ZoneHemi& zone)
{
    return vLatLonToUTM(stLonLat, &zone.first, &zone.second, true);
}

xy stZoneOffset(const xy& stPoint, int iMode, int iSourceZone, int iSourceHemi, int iTargetZone, int iTargetHemi)
{
    if (iSourceZone == iTargetZone && iSourceHemi == iTargetHemi)
        return xy(0.0, 0.0);
    // Mode 0 takes the point as longitude and latitude in degrees; other modes take it as UTM of
    // the source zone.
    const xy stLonLat = iMode == 0 ? stPoint : stUTMToLatLonDeg(stPoint, iSourceZone, iSourceHemi);
    xy stSource = stPoint;
    // Mode 1 uses the given UTM point as it is. The other modes project it again, so that source
    // and target come from the same series. Zone and hemisphere are parameters by value, so
    // choices made here do not reach the caller.
    if (iMode != 1)
        stSource = vLatLonToUTM(stLonLat, &iSourceZone, &iSourceHemi, true);
    const xy stTarget = vLatLonToUTM(stLonLat, &iTargetZone, &iTargetHemi, true);
    // To be added to source coordinates. It holds for this point and changes from place to place.
    return stTarget - stSource;
}

xy stZoneOffset(const xy& stPoint, int iMode, const ZoneHemi& source, const ZoneHemi& target)
{
    return stZoneOffset(stPoint, iMode, source.first, source.second, target.first, target.second);
}

namespace
{
// Reference point of the local projection; its northing is held before any false northing.
struct STMCache
{
    bool bValid = false;
    double dPhi = 0.0;
    double dLambda = 0.0;
    double dLambda0 = 0.0;
    double dEasting = 0.0;
    double dNorthing = 0.0;
    double dSinPhi = 0.0;
    double dCosPhi = 0.0;
    double dN = 0.0;
    // Arc seconds per metre across the meridian; dInvRhoArcSec is the same along it.
    double dInvNArcSec = 0.0;
    double dRho = 0.0;
    double dInvRhoArcSec = 0.0;
};

STMCache g_stTMCache;

constexpr double kArcSecond = 4.84813681e-6;
constexpr double kArcSecondsPerRadian = 206264.806;
constexpr double kCacheE2 = 0.00669437999013;
constexpr double kCacheMeridianNum = 6335439.327292892;
// Metres, tested separately for the east and north steps.
constexpr double kCacheReach = 100.0;

void vAnchorCache(double dPhi, double dLambda, double dLambda0)
{
    STMCache& c = g_stTMCache;
    // Asking for north leaves the northing without a false northing; the hemisphere is applied
    // later, on each call.
    int h = CDefine::NORTH;
    vLatLonToTM(dPhi, dLambda, &c.dNorthing, &c.dEasting, dLambda0, &h);
    c.dPhi = dPhi;
    c.dLambda = dLambda;
    c.dLambda0 = dLambda0;
    c.dSinPhi = std::sin(dPhi);
    c.dCosPhi = std::cos(dPhi);
    const double w = 1.0 - kCacheE2 * c.dSinPhi * c.dSinPhi;
    c.dN = dSemiMajorAxis / std::sqrt(w);
    c.dInvNArcSec = 1.0 / (c.dN * kArcSecond);
    c.dRho = kCacheMeridianNum / std::pow(w, 1.5);
    c.dInvRhoArcSec = 1.0 / (c.dRho * kArcSecond);
    c.bValid = true;
}
} // namespace

void vLatLonToTMCached(double dPhi, double dLambda, double* pdNorthing, double* pdEasting, double dLambda0,
                       int* piHemisphere)
{
    STMCache& c = g_stTMCache;
    double dEast = 0.0;
    double dNorth = 0.0;
    // A reference projected about another meridian says nothing about this one.
    if (c.bValid && c.dLambda0 == dLambda0)
    {
        // Turns the angle into arc seconds and then metres: a latitude step of 1e-5 radian is 2.06
        // arc seconds, roughly 64 m. Grid scale and meridian convergence do not enter, so the
        // error grows with distance from the reference, which kCacheReach limits.
        dEast = (dLambda - c.dLambda) * kArcSecondsPerRadian * c.dCosPhi / c.dInvNArcSec;
        dNorth = (dPhi - c.dPhi) * kArcSecondsPerRadian / c.dInvRhoArcSec;
    }
    // The negated comparisons are also true for NaN steps. The new reference is the point itself,
    // so its steps are zero and the result is that of the full series.
    if (!c.bValid || c.dLambda0 != dLambda0 || !(std::fabs(dEast) <= kCacheReach) ||
        !(std::fabs(dNorth) <= kCacheReach))
    {
        vAnchorCache(dPhi, dLambda, dLambda0);
        dEast = 0.0;
        dNorth = 0.0;
    }
    *pdEasting = c.dEasting + dEast;
    *pdNorthing = c.dNorthing + dNorth;
    vApplyHemisphere(pdNorthing, piHemisphere);
}

// m_bIdentity reads m_baseHemi and m_targetHemi, so the class must declare those two before it:
// members are initialised in declaration order. A target without a hemisphere takes that of the
// base.
TransformAcrossZones::TransformAcrossZones(int baseZone, CDefine::EEarthQuadrants baseHemi, int targetZone,
                                           CDefine::EEarthQuadrants targetHemi)
    : m_baseZone(baseZone), m_baseHemi(baseHemi), m_targetZone(targetZone),
      m_targetHemi(targetHemi == CDefine::NOQUADRANT ? baseHemi : targetHemi),
      m_bIdentity(baseZone == targetZone && m_baseHemi == m_targetHemi),
      m_dTargetMeridian(dCentralMeridian(targetZone) * dDegToRad)
{
    SV_ASSERT(m_baseZone >= 1);
    SV_ASSERT(m_baseZone <= 60);
    SV_ASSERT((m_baseHemi == CDefine::NORTH) || (m_baseHemi == CDefine::SOUTH));
    SV_ASSERT(m_targetZone >= 1);
    SV_ASSERT(m_targetZone <= 60);
    SV_ASSERT((m_targetHemi == CDefine::NORTH) || (m_targetHemi == CDefine::SOUTH));
}

xy TransformAcrossZones::operator()(const xy& stUTM) const
{
    // Returns the input bit for bit, without the rounding of a trip through degrees of latitude
    // and longitude.
    if (m_bIdentity)
        return stUTM;
    double dLat = 0.0;
    double dLong = 0.0;
    vUTMToLatLon(&dLat, &dLong, stUTM.y, stUTM.x, m_baseZone, m_baseHemi);
    xy out;
    // vLatLonToTM wants a pointer it may write through; the target is north or south by now, so
    // the copy keeps its value.
    int h = m_targetHemi;
    vLatLonToTM(dLat, dLong, &out.y, &out.x, m_dTargetMeridian, &h);
    return out;
}

} // namespace CGeodetic
