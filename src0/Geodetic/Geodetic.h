// WGS-84 transverse Mercator in UTM form (scale 0.9996, false easting 500 km, false northing 10,000 km
// in the south), the zone of a longitude, and the move of UTM coordinates from one zone into another.
// Angles in radians unless a name says degrees.
#pragma once

#include "Define/CDefine.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <utility>

namespace CGeodetic
{

// Zone and hemisphere as one record: first the zone (1..60), second the hemisphere (CDefine::EEarthQuadrants).
using ZoneHemi = std::pair<int, int>;

constexpr double dSemiMajorAxis = 6378137.0;
constexpr double dE2 = 0.006694380066764658;
constexpr double dEPrime2 = 0.006739496819936062;
constexpr double dMeridianRadiusNum = 6335439.326804105;
constexpr double dA0 = 6367449.145643804;
constexpr double dA2 = -16038.508799247587;
constexpr double dA4 = 16.832600037211712;
constexpr double dA6 = -0.021980996996372203;
constexpr double dFootpointSecondOrder = 5.0035488919461e-16;
constexpr double dK0 = 0.9996;
constexpr double dFalseEasting = 500000.0;
constexpr double dFalseNorthing = 10000000.0;
constexpr double dDegToRad = 0.017453292519943295;
constexpr double dRadToDeg = 57.29577951308232;

// Writes the zone of a longitude (degrees) to *piZone and returns its central meridian in degrees.
// Longitudes of 180 and more give 61, below -180 give 0.
double iZoneFromLongitude(double dLongitude, int* piZone);
// 6 * zone - 183, degrees.
double dCentralMeridian(int iZone);
double dMeridianArc(double dPhi);
// One refinement of the latitude whose meridian arc is dArc, from dPhi; stores M(dPhi).
double dFootpointLatitude(double dArc, double* pdArcOfPhi, double dPhi);

// Inverse projection; any hemisphere other than SOUTH counts as north.
void vUTMToLatLon(double* pdLat, double* pdLong, double dNorthing, double dEasting, int iZone, int iHemisphere);
// x = easting, y = northing in; x = longitude, y = latitude in degrees out.
xy stUTMToLatLonDeg(const xy& stUTM, int iZone, int iHemisphere);
xy stUTMToLatLonDeg(const xy& stUTM, const ZoneHemi& zone);

// Forward projection about dLambda0. *piHemisphere NOQUADRANT is chosen from the sign of the
// northing; SOUTH always adds the false northing; NORTH never does.
void vLatLonToTM(double dPhi, double dLambda, double* pdNorthing, double* pdEasting, double dLambda0,
                 int* piHemisphere);
// (x = longitude, y = latitude, degrees) into a UTM zone. Zone 0 is chosen from the longitude; a zone
// given is used however far the point lies from it. Without bKeep both are chosen afresh.
xy vLatLonToUTM(const xy& stLonLat, int* piZone, int* piHemisphere, bool bKeep);
xy vLatLonToUTM(const xy& stLonLat, ZoneHemi& zone);

// The shift between two zones' coordinates at a point. Mode 0: the point is (longitude, latitude)
// in degrees; mode 1: (easting, northing) of the source zone, taken as its source coordinates;
// other modes: (easting, northing) of the source zone, re-projected into it.
xy stZoneOffset(const xy& stPoint, int iMode, int iSourceZone, int iSourceHemi, int iTargetZone, int iTargetHemi);
xy stZoneOffset(const xy& stPoint, int iMode, const ZoneHemi& source, const ZoneHemi& target);

// vLatLonToTM for points near one another: within 100 m of a cached reference point the offsets
// are scaled on the local radii instead of evaluating the series. One cache per process.
void vLatLonToTMCached(double dPhi, double dLambda, double* pdNorthing, double* pdEasting, double dLambda0,
                       int* piHemisphere);

// Re-expresses UTM coordinates of one zone and hemisphere in another. A small value type.
class TransformAcrossZones
{
public:
    // A target hemisphere of NOQUADRANT means the base hemisphere.
    TransformAcrossZones(int baseZone, CDefine::EEarthQuadrants baseHemi, int targetZone,
                         CDefine::EEarthQuadrants targetHemi);

    xy operator()(const xy& stUTM) const;

    int iBaseZone() const { return m_baseZone; }
    CDefine::EEarthQuadrants eBaseHemi() const { return m_baseHemi; }
    int iTargetZone() const { return m_targetZone; }
    CDefine::EEarthQuadrants eTargetHemi() const { return m_targetHemi; }
    bool bIsIdentity() const { return m_bIdentity; }

private:
    int m_baseZone;
    CDefine::EEarthQuadrants m_baseHemi;
    int m_targetZone;
    CDefine::EEarthQuadrants m_targetHemi;
    bool m_bIdentity;
    double m_dTargetMeridian;
};

} // namespace CGeodetic
