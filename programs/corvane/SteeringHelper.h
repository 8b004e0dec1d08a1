// Feeds the steering controller with the vehicle's heading, speed and acceleration: each new GPS
// fix goes through the vehicle model, and the model's values go out as three commands.
#pragma once

#include "Hardware/CVehicle.h"
#include "Hardware/CantrelProtocol.h"
#include "LibSVFamily/SvGps.h"

class CSteeringHelper
{
public:
    static constexpr double kMaxFixAge = 2.0;            // s
    static constexpr double kMaxVelocityInterval = 0.45; // s between velocity records

    // The commands go out through the transport (not owned).
    explicit CSteeringHelper(CantrelProtocol::CTransport& transport);

    // One GPS notification: the fix, then whatever is due. True when the commands went out.
    bool bCycle(const SVFamily::GPS::SGGA& gga);

    void vHandleGpsFix(const SVFamily::GPS::SGGA& gga);
    // Keeps the GPS velocity and derives an acceleration from it; the cycle does not call it, so
    // the fix path is the one in use.
    void vHandleGpsVelocity(const SVFamily::GPS::SVTG& vtg);
    bool bSendDue();

    bool bFixIsFresh() const;
    bool bVelocityIsFresh() const;
    const CVehicle& vehicle() const { return m_vehicle; }

private:
    CantrelProtocol::CCantrel m_protocol;
    CVehicle m_vehicle;

    SVFamily::STimeval32 m_lastFix{};
    bool m_bFixUsed = false;

    SVFamily::STimeval32 m_lastVelocity{};
    double m_dVelocityInterval = 0.0;
    double m_dLastSpeed = 0.0;
    double m_dLastHeading = 0.0;
    double m_dAcceleration = 0.0;
    bool m_bVelocityUsed = false;
    bool m_bHavePrevious = false;
};
