// A position record: easting and northing in metres of the working UTM zone, a UTC date (YYDDD) and
// time of day (ms), and flag bits saying which are set.
// For now it holds only what the applied-record summary reads; the zone handling and the projection
// between latitude/longitude and UTM come with the geodesy.
#pragma once

#include "Tools/CompGeom/CompGeom_Primitives.h"

#include <cstdint>
#include <sys/time.h>

class CPosition
{
public:
    static constexpr std::uint16_t BIT_HAVE_DATA = 1;
    static constexpr std::uint16_t BIT_HAVE_TIME = 2;

    struct SLatLonPos
    {
        double dLat = 0.0;
        double dLong = 0.0;
        float fAltitude = 0.0F;
        timeval stTime{};
    };

    CPosition() = default;
    CPosition(const CPosition&) = default;
    CPosition& operator=(const CPosition&) = default;
    virtual ~CPosition() = default;

    void vSetTime(const timeval& t);
    void vSetMsOfDay(int ms);
    // The UTC instant of the date and time of day.
    timeval stGetTime() const;
    int iGetDate() const { return m_iDate; }
    int iGetMsOfDay() const { return m_iMsOfDay; }

    void vSetLatLonPos(const SLatLonPos& ll);
    // 0.0 when the position has no data.
    double dGetLat() const;
    double dGetLong() const;

    double dGetEasting() const { return m_clXY.x; }
    double dGetNorthing() const { return m_clXY.y; }
    CPosition& operator+=(const xy& d);

private:
    float m_fReserved = 0.0F;
    int m_iDate = 0;
    xy m_clXY;
    float m_fAltitude = 0.0F;
    std::uint16_t m_usFlags = 0;
    int m_iMsOfDay = 0;
    // Kept as given until the projection is in.
    double m_dLat = 0.0;
    double m_dLong = 0.0;
};
