/*
 * Builds and clears positions that carry a fix status, and moves them through text streams. The
 * reader takes back the writer's layout piece by piece and checks each separator on the way. It
 * stores the time of day before the coordinates, because the coordinate setter takes its time from
 * the record it is given.
 */
#include "Geodetic/CGPSPosition.h"

#include <cmath>
#include <istream>
#include <ostream>

CGPSPosition::CGPSPosition(CDefine::CoordinateSystem cs, const xyz& p, int iStatus, const timeval& t, int utmZone,
                           CDefine::EEarthQuadrants utmHemisphere)
    : CPosition(cs, p, t, utmZone, utmHemisphere), iReserved1(1), iDiffStatus(iStatus)
{
}

CGPSPosition::CGPSPosition(const CPosition& p, int iStatus) : CPosition(p), iReserved1(1), iDiffStatus(iStatus) {}

void CGPSPosition::vClear()
{
    CPosition::vClear();
    iReserved1 = 1;
    iReserved2 = 0;
    iDiffStatus = 1;
    iReserved3 = 0;
    adReserved[0] = adReserved[1] = adReserved[2] = 0.0;
    iDifferential = 0;
}

bool CGPSPosition::bIsUnreal(const CPosition::SLatLonPos* pll)
{
    // All three values must be near zero: latitude 0, longitude 0 at 50 m altitude still counts as
    // real.
    return std::fabs(pll->dLat) <= 0.01 && std::fabs(pll->dLong) <= 0.01 && std::fabs(pll->fAltitude) <= 0.01F;
}

std::ostream& operator<<(std::ostream& os, const CGPSPosition& p)
{
    // Ten significant digits leave seven decimals for a three-digit longitude, about a centimetre
    // on the ground. The caller's precision is put back at the end.
    const std::streamsize old = os.precision(10);
    os << '[' << p.iGetMsOfDay() << ';' << p.iDiffStatus;
    if (p.iDiffStatus > 0)
        os << ';' << p.dGetLat() << ';' << p.dGetLong() << ';' << static_cast<double>(p.fGetAltitude());
    os << ']';
    os.precision(old);
    return os;
}

namespace
{
bool bExpect(std::istream& is, char c)
{
    char got = 0;
    if (!(is >> got))
        return false;
    if (got != c)
    {
        // Extracting the wrong character succeeded as far as the stream knows, so the failure has
        // to be set by hand.
        is.setstate(std::ios::failbit);
        return false;
    }
    return true;
}
} // namespace

std::istream& operator>>(std::istream& is, CGPSPosition& p)
{
    if (!bExpect(is, '['))
        return is;
    unsigned int uiMs = 0;
    if (!(is >> uiMs))
        return is;
    // A time of day past midnight cannot come from a receiver.
    if (uiMs >= 86400000U)
    {
        is.setstate(std::ios::failbit);
        return is;
    }
    p.vSetMsOfDay(static_cast<int>(uiMs));
    if (!bExpect(is, ';'))
        return is;
    int iStatus = 0;
    if (!(is >> iStatus))
        return is;
    p.iDiffStatus = iStatus;
    if (iStatus <= 0)
    {
        bExpect(is, ']');
        return is;
    }
    double dLat = 0.0;
    double dLong = 0.0;
    float fAlt = 0.0F;
    if (!bExpect(is, ';') || !(is >> dLat) || !bExpect(is, ';') || !(is >> dLong) || !bExpect(is, ';') ||
        !(is >> fAlt) || !bExpect(is, ']'))
        return is;
    // The text holds no date: stGetTime joins the date already in p with the milliseconds stored
    // above, and the setter writes both back.
    if (!p.vSetLatLonPos(CPosition::SLatLonPos(dLat, dLong, fAlt, p.stGetTime())))
    {
        is.setstate(std::ios::failbit);
        return is;
    }
    if (iStatus > 1)
        p.iDifferential = 1;
    return is;
}
