#include "Geodetic/CPosition.h"

#include "Tools/TimeUtil.h"

void CPosition::vSetTime(const timeval& t)
{
    m_iMsOfDay = TimeUtil::iMsOfDay(t);
    const time_t secs = t.tv_sec;
    m_iDate = TimeUtil::iYyDdd(&secs);
    m_usFlags |= BIT_HAVE_TIME;
}

void CPosition::vSetMsOfDay(int ms)
{
    m_iMsOfDay = ms;
    m_usFlags |= BIT_HAVE_TIME;
}

timeval CPosition::stGetTime() const
{
    return TimeUtil::tvFromYyDddHhMmSs(m_iDate, 0.0, true) + TimeUtil::tvFromMs(m_iMsOfDay);
}

void CPosition::vSetLatLonPos(const SLatLonPos& ll)
{
    m_dLat = ll.dLat;
    m_dLong = ll.dLong;
    m_fAltitude = ll.fAltitude;
    vSetTime(ll.stTime);
    m_usFlags |= BIT_HAVE_DATA;
}

double CPosition::dGetLat() const
{
    return (m_usFlags & BIT_HAVE_DATA) ? m_dLat : 0.0;
}

double CPosition::dGetLong() const
{
    return (m_usFlags & BIT_HAVE_DATA) ? m_dLong : 0.0;
}

CPosition& CPosition::operator+=(const xy& d)
{
    m_clXY = m_clXY + d;
    return *this;
}
