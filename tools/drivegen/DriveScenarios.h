// The three recorded drives: the field with its straight passes, the curved drive and the circle
// around a pivot. Their places and shapes are fixed here so tests can rely on them.
#pragma once

#include "DrivePath.h"
#include "UtmProjection.h"

#include <cstdint>
#include <string>

namespace DriveGen
{
struct SDrivePlan
{
    std::string strName;
    CUtmProjection proj{14, true};
    CDrivePath path{SGrid{}, 0.0, 0.5};
    std::int64_t iStartUnixMs = 0;
    std::uint64_t uSeed = 0;
    // Ground height above mean sea level: a plane through a reference point.
    SGrid stHeightRef;
    double dHeight = 0.0;
    double dHeightSlopeEast = 0.0;  // m per m
    double dHeightSlopeNorth = 0.0; // m per m
    double dGeoidSep = 0.0;
};

// The field: a rectangle whose south-west corner is the origin, its long side along the passes.
struct SFieldLayout
{
    SLatLon stOrigin{38.4, -98.6};
    double dPassBearingDeg = 20.0; // grid bearing of pass 1 (A to B)
    double dLength = 400.0;        // along the passes
    double dWidth = 500.0;         // across, to the right of pass 1
    double dHeadland = 36.576;     // two swaths at each end
    double dSpacing = 18.288;      // 60 ft implement
    double dRunOut = 6.0;          // driven straight past each pass end before the turn
    int iPasses = 11;

    SGrid stOriginGrid(const CUtmProjection& proj) const { return proj.stToGrid(stOrigin); }
    // Point at dAlong metres along the passes and dAcross to the right of the field's first edge.
    SGrid stFieldPoint(const CUtmProjection& proj, double dAlong, double dAcross) const;
    // Offset across of the centre line of pass iPass (1..).
    double dPassOffset(int iPass) const { return dSpacing * (iPass - 0.5); }
};

SDrivePlan stFieldDrive(std::uint64_t uSeed);
SDrivePlan stCurveDrive(std::uint64_t uSeed);
SDrivePlan stCircleDrive(std::uint64_t uSeed);

// The drive of that name ("field", "curve", "circle") with its default seed; false for another name.
bool bDriveByName(const std::string& strName, SDrivePlan& rSpec);
// The same with a given seed.
bool bDriveByName(const std::string& strName, std::uint64_t uSeed, SDrivePlan& rSpec);

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
} // namespace DriveGen
