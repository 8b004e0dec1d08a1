#include "SteeringHelper.h"

#include "GpsAge.h"
#include "Tools/SvClock.h"

CSteeringHelper::CSteeringHelper(CantrelProtocol::CTransport& transport) : m_protocol(&transport)
{
    // The daemon never reads the controller's answers: its commands cannot wait for a version.
    m_protocol.vSetSendUnchecked(true);
    CVehicle::SQuality q = m_vehicle.stGetQualityReqs();
    q.iAcceptSinglePt = CDefine::I_YES;
    m_vehicle.vSetQualityReqs(&q);
}

bool CSteeringHelper::bCycle(const SVFamily::GPS::SGGA& gga)
{
    vHandleGpsFix(gga);
    return bSendDue();
}

void CSteeringHelper::vHandleGpsFix(const SVFamily::GPS::SGGA& gga)
{
    m_bFixUsed = false;
    // A record without a fix holds no position to steer by.
    if (!gga.ucValid || gga.iQuality < 1)
        return;
    if (!(GpsAge::dAge(gga.stArrival) < kMaxFixAge) || GpsAge::bSameStamp(gga.stArrival, m_lastFix))
        return;
    m_lastFix = gga.stArrival;
    // Fed as a single-point fix whatever its kind, so the model's filter never restarts on a
    // change between single and differential fixes.
    const CGPSPosition pos(CDefine::LATLONG, xyz{gga.dLongitude, gga.dLatitude, gga.dAltitude}, 1,
                           SVFamily::stToTimeval(gga.stFixTime), CDefine::NOZONE, CDefine::NOQUADRANT);
    m_vehicle.iUpdate(pos, false);
    m_bFixUsed = true;
}

void CSteeringHelper::vHandleGpsVelocity(const SVFamily::GPS::SVTG& vtg)
{
    m_bVelocityUsed = false;
    if (!vtg.ucValid)
        return;
    if (!(GpsAge::dAge(vtg.stArrival) < kMaxFixAge))
    {
        m_bHavePrevious = false;
        return;
    }
    if (GpsAge::bSameStamp(vtg.stArrival, m_lastVelocity))
        return;
    const double interval = GpsAge::dSecondsBetween(m_lastVelocity, SVFamily::stToTimeval(vtg.stArrival));
    m_lastVelocity = vtg.stArrival;
    if (!(interval < kMaxFixAge))
    {
        m_bHavePrevious = false;
        return;
    }
    if (m_bHavePrevious)
        m_dAcceleration = (vtg.dSpeed - m_dLastSpeed) / interval;
    m_dLastSpeed = vtg.dSpeed;
    m_dLastHeading = vtg.dCourseRad;
    m_dVelocityInterval = interval;
    m_bVelocityUsed = true;
    m_bHavePrevious = true;
}

bool CSteeringHelper::bFixIsFresh() const
{
    return GpsAge::dAge(m_lastFix) < kMaxFixAge;
}

bool CSteeringHelper::bVelocityIsFresh() const
{
    return m_dVelocityInterval < kMaxVelocityInterval && GpsAge::dAge(m_lastVelocity) < kMaxFixAge;
}

bool CSteeringHelper::bSendDue()
{
    double heading = 0.0, speed = 0.0, acceleration = 0.0;
    if (m_bFixUsed && bFixIsFresh() && !bVelocityIsFresh())
    {
        heading = m_vehicle.dGetBearing();
        speed = m_vehicle.dGetSpeed();
        acceleration = m_vehicle.dGetAcceleration();
    }
    else if (m_bVelocityUsed && bFixIsFresh() && bVelocityIsFresh())
    {
        heading = m_dLastHeading;
        speed = m_dLastSpeed;
        acceleration = m_dAcceleration;
    }
    else
        return false;
    // Each command's own result is the CAN device's business.
    m_protocol.bSetHeading(heading);
    m_protocol.bSetVelocity(speed);
    m_protocol.bSetAcceleration(acceleration);
    return true;
}
