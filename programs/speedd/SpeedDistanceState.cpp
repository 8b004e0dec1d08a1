/*
 * Turns GPS records into a current speed and a running distance. vUpdate takes a record only when
 * its arrival stamp is new; a fix goes to the vehicle model, whose newest step vAddTravel adds to
 * the total. The speed comes from the velocity record while that is fresh and from the model
 * otherwise, so the answers depend on the records' age at the time of the call.
 */
#include "SpeedDistanceState.h"

#include "GpsAge.h"
#include "Tools/SvClock.h"

#include <cmath>

CSpeedDistanceState::CSpeedDistanceState()
{
    // Both records start 100 s old, so nothing counts as fresh before the first data.
    timeval past = SvClock::wallNow();
    past.tv_sec -= 100;
    m_gga.stArrival = SVFamily::stToTimeval32(past);
    m_vtg.stArrival = SVFamily::stToTimeval32(past);
    bSetMinOperatingSpeed(kDefaultMinSpeed);
}

bool CSpeedDistanceState::bMinOperatingSpeedOk(double d)
{
    // NaN fails both comparisons and is refused as well.
    return d > 0.05 && d < 1.0;
}

bool CSpeedDistanceState::bSetMinOperatingSpeed(double d)
{
    if (!bMinOperatingSpeedOk(d))
        return false;
    // The properties are read, changed in one field and written back whole, so the others keep
    // their values.
    CVehicle::SPhysical phys = m_vehicle.stGetPhysProperties();
    phys.dMinOpSpeed = d;
    m_vehicle.vSetPhysProperties(&phys);
    return true;
}

void CSpeedDistanceState::vUpdate(const SVFamily::GPS::SGGA& gga, const SVFamily::GPS::SVTG& vtg)
{
    if (gga.ucValid && gga.iQuality >= 1 && !GpsAge::bSameStamp(gga.stArrival, m_gga.stArrival))
    {
        m_gga = gga;
        const CGPSPosition pos(CDefine::LATLONG, xyz{gga.dLongitude, gga.dLatitude, gga.dAltitude}, 2,
                               SVFamily::stToTimeval(gga.stFixTime), CDefine::NOZONE, CDefine::NOQUADRANT);
        m_vehicle.iUpdate(pos, false);
        vAddTravel();
        if (m_vehicle.bKnowVelocity())
            m_bDistanceValid = true;
    }
    if (vtg.ucValid && !GpsAge::bSameStamp(vtg.stArrival, m_vtg.stArrival))
        m_vtg = vtg;
}

void CSpeedDistanceState::vAddTravel()
{
    CVehicle::SKinematic newest;
    // An unchanged sample time means the model has taken no new sample; going on would count the
    // same step twice.
    if (m_vehicle.iGetPrediction(&newest, 0.0f) != 0 || newest.dT == m_dLastSampleT)
        return;
    m_dLastSampleT = newest.dT;
    if (newest.dDist != CVehicle::kUnsetDouble && std::isfinite(newest.dDist))
        m_dDistance += newest.dDist;
}

bool CSpeedDistanceState::bGgaFresh() const
{
    return GpsAge::dAge(m_gga.stArrival) < kMaxSampleAge;
}

bool CSpeedDistanceState::bVtgFresh() const
{
    return GpsAge::dAge(m_vtg.stArrival) < kMaxSampleAge;
}

bool CSpeedDistanceState::bSpeedValid() const
{
    if (bVtgFresh())
        return true;
    return bGgaFresh() && m_vehicle.bKnowVelocity();
}

double CSpeedDistanceState::dSpeed() const
{
    const double d = bVtgFresh() ? m_vtg.dSpeed : m_vehicle.dGetSpeed();
    return d < m_dCutoff ? 0.0 : d;
}
