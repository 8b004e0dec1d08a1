// WGS-84 transverse Mercator for one UTM zone, accurate to well under a millimetre inside the zone.
// The generator lays its drives out in grid metres, as the console sees them, and turns them into
// latitude and longitude only for the sentences.
#pragma once

namespace DriveGen
{
struct SLatLon
{
    double dLatDeg = 0.0; // north positive
    double dLonDeg = 0.0; // east positive
};

struct SGrid
{
    double dEast = 0.0;
    double dNorth = 0.0;
};

class CUtmProjection
{
public:
    // iZone 1..60; bNorth false puts the false northing of the southern hemisphere in.
    CUtmProjection(int iZone, bool bNorth);

    SGrid stToGrid(const SLatLon& stPos) const;
    SLatLon stToLatLon(const SGrid& stGrid) const;

    // Point scale factor of the grid at a position (grid distance / ground distance).
    double dScaleAt(const SLatLon& stPos) const;

    int iZone() const { return m_iZone; }
    double dCentralMeridianDeg() const { return m_dLon0Deg; }

private:
    int m_iZone;
    double m_dLon0Deg;
    double m_dFalseNorthing;
};

// Meridian and prime-vertical radii of curvature of WGS-84 at a latitude, in metres.
double dMeridianRadius(double dLatRad);
double dPrimeVerticalRadius(double dLatRad);
} // namespace DriveGen
