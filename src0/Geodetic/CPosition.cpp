/*
 * Stores positions as plane coordinates in one process-wide UTM frame and converts at the edges.
 * Geographic input is range-checked and projected into that frame, and geographic output is
 * computed back from the stored values with the same zone and hemisphere. Whichever constructor or
 * setter first brings usable coordinates and has a zone to go by fixes the frame; vSetUTMPos
 * instead demands that it is fixed already. The flag bits, not the values, tell whether
 * coordinates and time are present.
 */
#include "Geodetic/CPosition.h"

#include "Geodetic/Geodetic.h"
#include "Geodetic/PositionDays.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/CTString.h"
#include "Tools/SvAssert.h"
#include "Tools/TimeUtil.h"

#include <cmath>

// The stop texts are written without blanks, as the log readers know them.
#define SV_REQUIRE(expr, text)                                                                                         \
    ((expr) ? static_cast<void>(0) : svAssertFail(text, __FILE__, __LINE__, __PRETTY_FUNCTION__))

// Stored coordinates have meaning only against these two values: changing them while positions
// exist would move those positions to another place.
int CPosition::iUTMZONE = 0;
int CPosition::iUTMHEMISPHERE = 0;

namespace
{
bool bZoneInRange(int iZone)
{
    return iZone >= 1 && iZone <= 60;
}

// A longitude at or past 180 would choose zone 61: fold it to the west side first.
double dFoldLongitude(double dLong)
{
    // 180 becomes -180 and so falls into zone 1.
    return dLong >= 180.0 ? dLong - 360.0 : dLong;
}
} // namespace

bool CPosition::bUTMValid()
{
    return bZoneInRange(iUTMZONE) && (iUTMHEMISPHERE == CDefine::NORTH || iUTMHEMISPHERE == CDefine::SOUTH);
}

// NaN fails these comparisons and is refused as well.
bool CPosition::bLatLonInRange(double dLat, double dLong)
{
    // The poles themselves have no defined result in the series.
    return dLat > -90.0 && dLat < 90.0 && dLong > -180.1 && dLong < 180.1;
}

xy CPosition::stProjectIntoWorkingZone(double dLong, double dLat)
{
    if (bUTMValid())
    {
        // Take the longitude on the same side of the antimeridian as the working meridian.
        const double dMeridian = CGeodetic::dCentralMeridian(iUTMZONE);
        // With working zone 1 (meridian -177), longitude 179.5 differs by 356.5 and becomes
        // -180.5, which is 3.5 degrees west of the meridian. Unshifted, the series would be fed an
        // offset of almost a full turn.
        if (dLong - dMeridian > 180.0)
            dLong -= 360.0;
        else if (dLong - dMeridian < -180.0)
            dLong += 360.0;
    }
    else
        dLong = dFoldLongitude(dLong);
    // The two statics go in and out: values already set are used as they are, and a 0 is filled
    // in, so this call can be the one that fixes the frame.
    return CGeodetic::vLatLonToUTM(xy(dLong, dLat), &iUTMZONE, &iUTMHEMISPHERE, true);
}

CPosition::SUTMPos::SUTMPos(const CPosition& p)
{
    p.iGetUTMPos(this);
}

// The raw x and y are stored first. The branches below replace them when they need projecting, or
// clear them with the data flag when they are refused; a refused position still gets its time.
CPosition::CPosition(CDefine::CoordinateSystem cs, const xyz& p, const timeval& t, int utmZone,
                     CDefine::EEarthQuadrants utmHemisphere)
    : m_clXY(p.x, p.y), m_fAltitude(static_cast<float>(p.z)), m_usFlags(BIT_HAVE_DATA)
{
    if (cs == CDefine::LATLONG)
    {
        SV_REQUIRE(utmZone == CDefine::NOZONE, "utmZone==CDefine::NOZONE");
        SV_REQUIRE(utmHemisphere == CDefine::NOQUADRANT, "utmHemisphere==CDefine::NOQUADRANT");
        if (!bLatLonInRange(p.y, p.x))
        {
            m_clXY = xy();
            // Cleared before vSetTime, which sets BIT_HAVE_TIME; the other order would lose that
            // bit.
            m_usFlags = 0;
            vSetTime(t);
            return;
        }
        // Longitude 9 gives (9 + 180) / 6 + 1 = 32.5, cut to zone 32. Latitude 0 counts as north.
        if (iUTMZONE == 0)
        {
            CGeodetic::iZoneFromLongitude(dFoldLongitude(p.x), &iUTMZONE);
            iUTMHEMISPHERE = p.y >= 0.0 ? CDefine::NORTH : CDefine::SOUTH;
        }
        m_clXY = stProjectIntoWorkingZone(p.x, p.y);
    }
    else
    {
        const bool bNoZone = utmZone == CDefine::NOZONE;
        const bool bNoHemi = utmHemisphere == CDefine::NOQUADRANT;
        // Zone and hemisphere come as a pair: one without the other is a mistake of the caller,
        // not bad data.
        if (bNoZone != bNoHemi)
            SV_FAIL("1==0");
        if (!bNoZone &&
            (!bZoneInRange(utmZone) || (utmHemisphere != CDefine::NORTH && utmHemisphere != CDefine::SOUTH)))
            utmZone = 0; // refused below
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || utmZone == 0)
        {
            m_clXY = xy();
            m_usFlags = 0;
            vSetTime(t);
            return;
        }
        if (iUTMZONE == 0)
        {
            // The first UTM position has to name its zone, since there is no working zone yet to
            // fall back on.
            SV_REQUIRE(utmZone != CDefine::NOZONE, "utmZone!=CDefine::NOZONE");
            SV_REQUIRE(utmHemisphere != CDefine::NOQUADRANT, "utmHemisphere!=CDefine::NOQUADRANT");
            iUTMZONE = utmZone;
            iUTMHEMISPHERE = utmHemisphere;
        }
        else if (!bNoZone && (utmZone != iUTMZONE || utmHemisphere != iUTMHEMISPHERE))
        {
            // Goes through degrees into the working frame, so the resulting easting can lie far
            // outside the usual range of a zone, and a southern point in a northern frame gets a
            // negative northing.
            const xy ll = CGeodetic::stUTMToLatLonDeg(xy(p.x, p.y), utmZone, utmHemisphere);
            m_clXY = stProjectIntoWorkingZone(ll.x, ll.y);
        }
    }
    vSetTime(t);
    m_usFlags |= BIT_HAVE_DATA;
    SV_REQUIRE(iUTMZONE > 0, "iUTMZONE>0");
    SV_REQUIRE(iUTMZONE < 61, "iUTMZONE<61");
}

bool CPosition::vInitialize(const SUTMPos& utm, int iUTMZone, int iHemisphere)
{
    if (!bZoneInRange(iUTMZone) || !std::isfinite(utm.dEasting) || !std::isfinite(utm.dNorthing))
        return false;
    const int iHemi = iHemisphere == CDefine::SOUTH ? CDefine::SOUTH : CDefine::NORTH;
    // With no frame yet, the zone given here becomes the working one, and the test below then
    // stores the coordinates unchanged.
    if (!bUTMValid())
    {
        iUTMZONE = iUTMZone;
        iUTMHEMISPHERE = iHemi;
        SV_ASSERT(bUTMValid());
    }
    if (iUTMZone == iUTMZONE && iHemi == iUTMHEMISPHERE)
    {
        vSetUTMPos(utm);
        return true;
    }
    const xy ll = CGeodetic::stUTMToLatLonDeg(xy(utm.dEasting, utm.dNorthing), iUTMZone, iHemi);
    const xy p = stProjectIntoWorkingZone(ll.x, ll.y);
    // Copied whole so that altitude and time go along with the re-projected coordinates.
    SUTMPos moved = utm;
    moved.dEasting = p.x;
    moved.dNorthing = p.y;
    vSetUTMPos(moved);
    return true;
}

int CPosition::iGetLatLonPos(SLatLonPos* pll) const
{
    if (!(m_usFlags & BIT_HAVE_DATA))
        return 1;
    SV_ASSERT(bUTMValid() == true);
    double dLat = 0.0;
    double dLong = 0.0;
    // The projection returns radians, hence the scaling below.
    CGeodetic::vUTMToLatLon(&dLat, &dLong, m_clXY.y, m_clXY.x, iUTMZONE, iUTMHEMISPHERE);
    pll->dLat = dLat * CGeodetic::dRadToDeg;
    pll->dLong = dLong * CGeodetic::dRadToDeg;
    pll->fAltitude = m_fAltitude;
    pll->stTime = stGetTime();
    return 0;
}

// 0.0 means either the equator or no coordinates; test BIT_HAVE_DATA to tell them apart. Each call
// runs the whole inverse projection, so iGetLatLonPos is cheaper when both values are needed.
double CPosition::dGetLat() const
{
    SLatLonPos ll;
    return iGetLatLonPos(&ll) == 0 ? ll.dLat : 0.0;
}

double CPosition::dGetLong() const
{
    SLatLonPos ll;
    return iGetLatLonPos(&ll) == 0 ? ll.dLong : 0.0;
}

// Does not look at the data flag: an empty position yields its zeros and the result is still 0.
int CPosition::iGetUTMPos(SUTMPos* putm) const
{
    putm->dNorthing = m_clXY.y;
    putm->dEasting = m_clXY.x;
    putm->fAltitude = m_fAltitude;
    putm->stTime = stGetTime();
    return 0;
}

int CPosition::iGetTime(SLatLonPos* pll) const
{
    if (!(m_usFlags & BIT_HAVE_TIME))
        return 1;
    pll->dLat = 0.0;
    pll->dLong = 0.0;
    pll->fAltitude = 0.0F;
    pll->stTime = stGetTime();
    return 0;
}

timeval CPosition::stGetTime() const
{
    return TimeUtil::tvFromYyDddHhMmSs(m_iDate, 0.0, true) + TimeUtil::tvFromMs(m_iMsOfDay);
}

double CPosition::dGetSecondsOfDay(int iPrecision) const
{
    static const int kSteps[] = {100, 10, 1};
    const int iStep = iPrecision >= 1 && iPrecision <= 3 ? kSteps[iPrecision - 1] : 1000;
    // Integer division cuts and does not round: 12345 ms gives 12.3 for precision 1, 12.34 for 2,
    // 12.345 for 3 and 12.0 for other values.
    return (iStep * (m_iMsOfDay / iStep)) / 1000.0;
}

double CPosition::dGetTimeStamp() const
{
    return TimeUtil::dDateTimeKey(m_iDate, m_iMsOfDay);
}

double CPosition::dGetLength() const
{
    return std::sqrt(m_clXY.x * m_clXY.x + m_clXY.y * m_clXY.y);
}

void CPosition::vSetUTMPos(const SUTMPos* putm)
{
    // Without a fixed frame the numbers could not be tied to a place, and the record has no field
    // to name one.
    SV_ASSERT(bUTMValid());
    m_usFlags |= BIT_HAVE_DATA;
    m_clXY = xy(putm->dEasting, putm->dNorthing);
    m_fAltitude = putm->fAltitude;
    vSetTime(putm->stTime);
}

bool CPosition::vSetLatLonPos(const SLatLonPos* pll)
{
    // Tested before anything is written, so a refused record changes neither the position nor the
    // working zone.
    if (!bLatLonInRange(pll->dLat, pll->dLong))
        return false;
    m_clXY = stProjectIntoWorkingZone(pll->dLong, pll->dLat);
    m_fAltitude = pll->fAltitude;
    vSetTime(pll->stTime);
    m_usFlags |= BIT_HAVE_DATA;
    return true;
}

void CPosition::vSetTime(const timeval& t)
{
    m_iMsOfDay = TimeUtil::iMsOfDay(t);
    const time_t secs = t.tv_sec;
    m_iDate = TimeUtil::iYyDdd(&secs);
    m_usFlags |= BIT_HAVE_TIME;
}

// The date is not touched: a position that never had a full time keeps date 0 although the time
// flag is now set.
void CPosition::vSetMsOfDay(int ms)
{
    m_iMsOfDay = ms;
    m_usFlags |= BIT_HAVE_TIME;
}

void CPosition::vClear()
{
    m_clXY = xy();
    m_fAltitude = 0.0F;
    m_usFlags = 0;
    m_iDate = 0;
    m_iMsOfDay = 0;
}

int CPosition::iFlagState(unsigned int bits, int iAction)
{
    SV_ASSERT(iAction == CDefine::I_BIT_NO_CHANGE || iAction == CDefine::I_BIT_SET_ON ||
              iAction == CDefine::I_BIT_SET_OFF || iAction == CDefine::I_BIT_TOGGLE);
    if (iAction == CDefine::I_BIT_SET_ON)
        m_usFlags = static_cast<std::uint16_t>(m_usFlags | bits);
    else if (iAction == CDefine::I_BIT_SET_OFF)
        m_usFlags = static_cast<std::uint16_t>(m_usFlags & ~bits);
    else if (iAction == CDefine::I_BIT_TOGGLE)
        m_usFlags = static_cast<std::uint16_t>(m_usFlags ^ bits);
    // Evaluated after the action: toggling bits 3 on flags 1 leaves 2 and returns 1.
    return (m_usFlags & bits) != 0 ? 1 : 0;
}

// The bearing is first turned into an angle counter-clockwise from east, so due east, pi/2, adds
// the distance to the easting. The flags stay as they are.
void CPosition::vMovePolar(double dBearing, double dDistance)
{
    const double dAngle = CompGeom::Primitives::dMathToBearing(dBearing);
    m_clXY = CompGeom::Primitives::stPolarOffset(m_clXY, dAngle, dDistance);
}

CPosition CPosition::stCoordinatesOnly(const xy& p)
{
    CPosition r;
    r.m_clXY = p;
    r.m_usFlags = BIT_HAVE_DATA;
    return r;
}

// Unlike the two-operand forms, the compound ones keep this position's altitude, time and flags.
CPosition& CPosition::operator+=(const xy& d)
{
    m_clXY = m_clXY + d;
    return *this;
}

CPosition& CPosition::operator-=(const CPosition& o)
{
    m_clXY = m_clXY - o.m_clXY;
    return *this;
}

CPosition CPosition::operator+(const CPosition& o) const
{
    return stCoordinatesOnly(m_clXY + o.m_clXY);
}

CPosition CPosition::operator-(const CPosition& o) const
{
    return stCoordinatesOnly(m_clXY - o.m_clXY);
}

CPosition CPosition::operator*(double k) const
{
    return stCoordinatesOnly(m_clXY * k);
}

// k must not be 0.
CPosition CPosition::operator/(double k) const
{
    return stCoordinatesOnly(xy(m_clXY.x / k, m_clXY.y / k));
}

// Altitude, time and flags do not count, so two empty positions are equal. Closeness does not
// carry over from pair to pair, which rules this out as a key for sorting or hashing.
bool CPosition::operator==(const CPosition& o) const
{
    return std::fabs(m_clXY.x - o.m_clXY.x) <= 1e-5 && std::fabs(m_clXY.y - o.m_clXY.y) <= 1e-5;
}

std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& p)
{
    // The hemisphere and zone printed belong to the process, not to the record; a hemisphere that
    // is not north, even an unset one, prints as S.
    const char cHemi = CPosition::iUTMHEMISPHERE == CDefine::NORTH ? 'N' : 'S';
    return os << CTString::format("(E=%.1f,N=%.1f  %d%c)", p.dEasting, p.dNorthing, CPosition::iUTMZONE, cHemi);
}

std::ostream& operator<<(std::ostream& os, const CPosition& p)
{
    CPosition::SUTMPos utm;
    p.iGetUTMPos(&utm);
    return os << utm;
}

void CPosition::vAddDays(int iDays)
{
    // Zero days leaves the flags alone, while a real move goes through vSetTime and so sets
    // BIT_HAVE_TIME.
    if (iDays == 0)
        return;
    const int iDate = PositionDays::iAddDays(m_iDate, iDays);
    vSetTime(TimeUtil::tvFromYyDddHhMmSs(iDate, 0.0, true) + TimeUtil::tvFromMs(m_iMsOfDay));
}
