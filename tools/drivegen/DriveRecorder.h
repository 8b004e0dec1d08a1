// Drives a path at the receiver's 10 Hz and writes one GGA, VTG and ZDA sentence per fix, with the
// error of a differential receiver on the positions and velocities.
#pragma once

#include "DriveScenarios.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace DriveGen
{
// What the vehicle really did at one fix, before the receiver's error.
struct SEpochTruth
{
    std::int64_t iUnixMs = 0;
    double dS = 0.0;
    SPose stPose;
    int iPass = 0;
    double dGroundSpeed = 0.0; // m/s on the ellipsoid
    double dTrueCourseDeg = 0.0;
};

class CDriveRecorder
{
public:
    static constexpr int kIntervalMs = 100;

    explicit CDriveRecorder(const SDrivePlan& rSpec) : m_rSpec(rSpec) {}

    // Writes the sentences; fills pTruth when given. False when the stream failed.
    bool bRecord(std::ostream& rOut, std::vector<SEpochTruth>* pTruth) const;

    // True course (degrees) and ground speed of the path at dS, from a short chord on the ellipsoid.
    void vTrueMotion(double dS, double& rCourseDeg, double& rGroundSpeed) const;

private:
    const SDrivePlan& m_rSpec;
};
} // namespace DriveGen
