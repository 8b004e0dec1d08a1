// The one position record of the system: easting and northing in metres of the process's working
// UTM zone, altitude, a UTC date (YYDDD) and time of day (ms), and flag bits saying which are set.
// Latitude and longitude are not stored but derived through the projection.
//
// The working zone and hemisphere are fixed by the first position that needs them and never change;
// positions from any other zone are re-projected into it (its projection simply extended), so a job
// that straddles a zone border keeps one flat frame. Process-wide, unguarded: one thread only.
//
// Coordinates that cannot be a place on earth (latitude outside (-90, 90), longitude outside
// (-180.1, 180.1), a zone outside 1..60, not finite) come from receivers and files, so they are
// refused: the position is left without BIT_HAVE_DATA (constructors) or untouched (setters, which
// then return false). Assertions are kept for mistakes of the calling code.
#pragma once

#include "Define/CDefine.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cstdint>
#include <ostream>
#include <sys/time.h>

// x = easting or longitude, y = northing or latitude, z = altitude in metres.
struct xyz
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    xyz() = default;
    xyz(double dX, double dY, double dZ) : x(dX), y(dY), z(dZ) {}
};

class CPosition
{
public:
    static constexpr std::uint16_t BIT_HAVE_DATA = 1;
    static constexpr std::uint16_t BIT_HAVE_TIME = 2;

    struct SUTMPos
    {
        double dNorthing = 0.0;
        double dEasting = 0.0;
        float fAltitude = 0.0F;
        timeval stTime{};

        SUTMPos() = default;
        explicit SUTMPos(const CPosition& p);
    };

    struct SLatLonPos
    {
        double dLat = 0.0;  // degrees, north positive
        double dLong = 0.0; // degrees, east positive
        float fAltitude = 0.0F;
        timeval stTime{};

        SLatLonPos() = default;
        SLatLonPos(double dLatitude, double dLongitude, float fAlt, timeval t)
            : dLat(dLatitude), dLong(dLongitude), fAltitude(fAlt), stTime(t)
        {
        }
        // Coordinates and altitude to zero; the time stays.
        void vClear()
        {
            dLat = 0.0;
            dLong = 0.0;
            fAltitude = 0.0F;
        }
    };

    // Working zone 1..60 and hemisphere (CDefine::SOUTH or NORTH); 0 until the first position.
    static int iUTMZONE;
    static int iUTMHEMISPHERE;
    static bool bUTMValid();
    static int iGetUTMZone() { return iUTMZONE; }
    static int iGetUTMHemisphere() { return iUTMHEMISPHERE; }
    // True when (latitude, longitude) in degrees can be taken as a position.
    static bool bLatLonInRange(double dLat, double dLong);

    CPosition() = default;
    CPosition(const CPosition&) = default;
    CPosition& operator=(const CPosition&) = default;
    virtual ~CPosition() = default;

    // LATLONG: p is (longitude, latitude) and zone and hemisphere must be NOZONE and NOQUADRANT.
    // UTM: p is (easting, northing) of the zone and hemisphere given, or of the working zone when
    // both are none.
    CPosition(CDefine::CoordinateSystem cs, const xyz& p, const timeval& t, int utmZone,
              CDefine::EEarthQuadrants utmHemisphere);

    // From UTM coordinates of zone iUTMZone and hemisphere iHemisphere (1 south, else north).
    // False (position untouched) for a zone outside 1..60 or coordinates that are not finite.
    bool vInitialize(const SUTMPos& utm, int iUTMZone, int iHemisphere);

    // 1 (record untouched) without coordinates, else 0.
    int iGetLatLonPos(SLatLonPos* pll) const;
    double dGetLat() const;
    double dGetLong() const;
    int iGetUTMPos(SUTMPos* putm) const;
    // 1 without a time; else the record gets zero coordinates and the time, and 0 is returned.
    int iGetTime(SLatLonPos* pll) const;

    double dGetEasting() const { return m_clXY.x; }
    double dGetNorthing() const { return m_clXY.y; }
    const xy& stGetXY() const { return m_clXY; }
    float fGetAltitude() const { return m_fAltitude; }
    void vSetAltitude(float f) { m_fAltitude = f; }
    int iGetDate() const { return m_iDate; }
    int iGetMsOfDay() const { return m_iMsOfDay; }

    // The UTC instant of the date and time of day (whether or not BIT_HAVE_TIME is set).
    timeval stGetTime() const;
    // Seconds of the day in steps of 100 ms (1), 10 ms (2), 1 ms (3) or whole seconds (other).
    double dGetSecondsOfDay(int iPrecision) const;
    // date * 1,000,000 + hhmmss.sss: sorts in time order within a century.
    double dGetTimeStamp() const;
    // Length of the easting/northing vector, for differences of positions.
    double dGetLength() const;

    // Takes the coordinates as they are: they must be in the working zone, which must be fixed.
    void vSetUTMPos(const SUTMPos* putm);
    void vSetUTMPos(const SUTMPos& utm) { vSetUTMPos(&utm); }
    // Projects into the working zone (fixing it when it is not yet). False, position untouched,
    // for coordinates out of range.
    bool vSetLatLonPos(const SLatLonPos* pll);
    bool vSetLatLonPos(const SLatLonPos& ll) { return vSetLatLonPos(&ll); }
    void vSetTime(const timeval& t);
    // The date moved by whole days (back for a negative count); the time of day stays.
    void vAddDays(int iDays);
    void vSetMsOfDay(int ms);
    void vClear();

    // Applies a CDefine::I_BIT_* action to the bits; 1 if any of them is set afterwards.
    int iFlagState(unsigned int bits, int iAction = CDefine::I_BIT_NO_CHANGE);
    bool bTestFlag(unsigned int bits) const { return (m_usFlags & bits) != 0; }

    // Moves dDistance metres along the compass bearing dBearing (radians clockwise from north).
    void vMovePolar(double dBearing, double dDistance);

    // Arithmetic on easting and northing only. The two-operand forms give a position with exactly
    // BIT_HAVE_DATA and zero date, time and altitude.
    CPosition& operator+=(const xy& d);
    CPosition& operator-=(const CPosition& o);
    CPosition operator+(const CPosition& o) const;
    CPosition operator-(const CPosition& o) const;
    CPosition operator*(double k) const;
    CPosition operator/(double k) const;
    // Equal within 1e-5 m in each coordinate.
    bool operator==(const CPosition& o) const;
    bool operator!=(const CPosition& o) const { return !(*this == o); }

private:
    static CPosition stCoordinatesOnly(const xy& p);
    // (longitude, latitude) in degrees projected into the working zone.
    static xy stProjectIntoWorkingZone(double dLong, double dLat);

    float m_fReserved = 0.0F;
    int m_iDate = 0;
    xy m_clXY;
    float m_fAltitude = 0.0F;
    std::uint16_t m_usFlags = 0;
    int m_iMsOfDay = 0;
};

// "(E=512.4,N=77.0  14N)": one decimal; the working zone and hemisphere follow the coordinates.
std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& p);
std::ostream& operator<<(std::ostream& os, const CPosition& p);
