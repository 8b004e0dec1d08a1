// What the ground-speed daemon knows: the latest GGA and velocity records of the GPS device and
// the vehicle model fed with the fixes, from which it tells the speed and the distance travelled.
#pragma once

#include "Hardware/CVehicle.h"
#include "LibSVFamily/SvGps.h"

class CSpeedDistanceState
{
public:
    static constexpr double kDefaultMinSpeed = 0.22352; // m/s, half a mile an hour
    static constexpr double kMaxSampleAge = 2.0;        // s

    CSpeedDistanceState();

    // The vehicle model's minimum operating speed; false, changing nothing, outside what the
    // model takes (above 0.05 and below 1.0 m/s).
    bool bSetMinOperatingSpeed(double dMetresPerSecond);
    static bool bMinOperatingSpeedOk(double dMetresPerSecond);
    void vSetCutoff(double dMetresPerSecond) { m_dCutoff = dMetresPerSecond; }

    void vUpdate(const SVFamily::GPS::SGGA& gga, const SVFamily::GPS::SVTG& vtg);

    bool bSpeedValid() const;
    // m/s; below the cut-off (reversing as well) 0.
    double dSpeed() const;
    bool bDistanceValid() const { return m_bDistanceValid; }
    // Metres travelled since the state was built.
    double dDistance() const { return m_dDistance; }

    const CVehicle& vehicle() const { return m_vehicle; }

private:
    bool bGgaFresh() const;
    bool bVtgFresh() const;
    void vAddTravel();

    CVehicle m_vehicle;
    SVFamily::GPS::SGGA m_gga{};
    SVFamily::GPS::SVTG m_vtg{};
    bool m_bDistanceValid = false;
    double m_dCutoff = kDefaultMinSpeed;
    // The vehicle model keeps no running total: the distance adds each new track sample's step.
    double m_dDistance = 0.0;
    double m_dLastSampleT = CVehicle::kUnsetDouble;
};
