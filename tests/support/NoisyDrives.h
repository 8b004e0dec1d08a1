// Two passes joined by a headland turn, recorded by the drive generator with a receiver's error
// (a drift of 8 cm over half a minute and 1 cm per fix), with the vehicle's true path beside the
// fixes: tests hold what the console recorded against the sweeps its boom really made.
#pragma once

#include "../src0/Guidance/DriveReplay.h"
#include "Guidance/BoomSectionLines.h"

#include "DriveRecorder.h"
#include "DriveScenarios.h"
#include "NmeaSentences.h"

#include <algorithm>
#include <numbers>
#include <sstream>
#include <vector>

namespace NoisyDrives
{

struct SPasses
{
    const char* name;
    bool curved;    // on concentric arcs of 60 m and less, else straight
    double speed1;  // m/s on the first pass
    double speed2;  // m/s on the second
    double spacing; // m between the passes' centre lines
};

inline DriveGen::SDrivePlan plan(const SPasses& c)
{
    DriveGen::SDrivePlan p;
    p.strName = c.name;
    p.uSeed = 4711;
    p.iStartUnixMs = DriveGen::iUnixMsFromDate(2024, 6, 12, 15, 0, 0);
    const DriveGen::SGrid start = p.proj.stToGrid(DriveGen::SLatLon{38.4, -98.6});
    p.path = DriveGen::CDrivePath(start, 20.0 * DriveGen::kDegToRad, 0.5);
    p.path.vAddLine(8.0, c.speed1, 0.0, 0, "run-in");
    const double turnSpeed = std::min(2.2, c.speed2);
    if (c.curved)
    {
        constexpr double kRadius = 60.0;
        constexpr double kTurn = 100.0 * DriveGen::kDegToRad;
        p.path.vAddArc(kRadius, kTurn, c.speed1, 0.0, "pass 1");
        p.path.vAddArc(c.spacing / 2.0, std::numbers::pi, turnSpeed, 0.0, "turn");
        p.path.vAddArc(kRadius - c.spacing, -kTurn, c.speed2, 0.0, "pass 2");
    }
    else
    {
        p.path.vAddLine(110.0, c.speed1, 0.0, 1, "pass 1");
        p.path.vAddArc(c.spacing / 2.0, std::numbers::pi, turnSpeed, 0.0, "turn");
        p.path.vAddLine(110.0, c.speed2, 0.0, 2, "pass 2");
    }
    p.path.vAddLine(4.0, c.speed2, 0.0, 0, "run-out");
    return p;
}

struct SRecording
{
    std::vector<CGPSPosition> fixes; // as the receiver sent them, on 2024-06-12
    std::vector<DriveGen::SEpochTruth> truth;
};

inline SRecording record(const SPasses& c)
{
    constexpr time_t kJune12 = 1718150400;
    const DriveGen::SDrivePlan p = plan(c);
    SRecording r;
    std::stringstream nmea;
    DriveGen::CDriveRecorder(p).bRecord(nmea, &r.truth);
    r.fixes = DriveReplay::readFixes(nmea, kJune12);
    return r;
}

// The section lines of a boom of the given widths where it really was at a fix.
inline std::vector<line> trueSectionLines(const DriveGen::SEpochTruth& t, double backset,
                                          const std::vector<float>& widths)
{
    const DriveGen::SPose& pose = t.stPose;
    return Guidance::stSectionLinesFromWidths(xy(pose.stPos.dEast, pose.stPos.dNorth),
                                              std::numbers::pi / 2.0 - pose.dBearing, backset, widths,
                                              std::vector<double>(widths.size(), 0.0));
}

} // namespace NoisyDrives
