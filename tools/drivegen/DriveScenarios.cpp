#include "DriveScenarios.h"

#include "NmeaSentences.h"

#include <cmath>
#include <numbers>

namespace DriveGen
{
namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kAccel = 0.5;      // m/s^2, gentle for a loaded sprayer
constexpr double kTurnSpeed = 2.2;  // m/s through headland turns
constexpr double kGeoidSep = -27.1; // EGM96 here

// Cruise speed of each pass in turn: operators do not hold one speed all day.
constexpr double kPassSpeeds[] = {3.6, 3.8, 3.5, 3.9, 3.7, 3.4, 3.8, 3.6, 3.9, 3.5, 3.7, 3.6};

// One terrain for all three drives: a gentle plane through the field origin.
void vSetTerrain(SDrivePlan& rSpec)
{
    const SFieldLayout layout;
    rSpec.stHeightRef = layout.stOriginGrid(rSpec.proj);
    rSpec.dHeight = 575.0;
    rSpec.dHeightSlopeEast = 0.002;
    rSpec.dHeightSlopeNorth = -0.003;
    rSpec.dGeoidSep = kGeoidSep;
}
} // namespace

SGrid SFieldLayout::stFieldPoint(const CUtmProjection& proj, double dAlong, double dAcross) const
{
    const SGrid o = stOriginGrid(proj);
    const double b = dPassBearingDeg * kDegToRad;
    // Along: the pass bearing; across: a right angle clockwise from it.
    return SGrid{o.dEast + dAlong * std::sin(b) + dAcross * std::cos(b),
                 o.dNorth + dAlong * std::cos(b) - dAcross * std::sin(b)};
}

SDrivePlan stFieldDrive(std::uint64_t uSeed)
{
    const SFieldLayout f;
    SDrivePlan plan;
    plan.strName = "field";
    plan.uSeed = uSeed;
    plan.iStartUnixMs = iUnixMsFromDate(2024, 6, 12, 15, 0, 0);
    vSetTerrain(plan);

    const SGrid start = f.stFieldPoint(plan.proj, f.dHeadland - f.dRunOut, f.dPassOffset(1));
    plan.path = CDrivePath(start, f.dPassBearingDeg * kDegToRad, kAccel);
    const double passLength = f.dLength - 2.0 * f.dHeadland;
    for (int i = 1; i <= f.iPasses; ++i)
    {
        const double v = kPassSpeeds[(i - 1) % std::size(kPassSpeeds)];
        const std::string pass = "pass " + std::to_string(i);
        plan.path.vAddLine(f.dRunOut, v, 0.0, 0, "run-in " + std::to_string(i));
        plan.path.vAddLine(passLength, v, 0.2, i, pass);
        plan.path.vAddLine(f.dRunOut, v, 0.0, 0, "run-out " + std::to_string(i));
        if (i < f.iPasses)
        {
            // Odd passes head away from the origin and turn right; even ones come back and turn left;
            // both step one spacing further across.
            plan.path.vAddArc(f.dSpacing / 2.0, (i % 2 == 1) ? kPi : -kPi, kTurnSpeed, 0.0,
                              "turn " + std::to_string(i));
        }
    }
    return plan;
}

SDrivePlan stCurveDrive(std::uint64_t uSeed)
{
    SDrivePlan plan;
    plan.strName = "curve";
    plan.uSeed = uSeed;
    plan.iStartUnixMs = iUnixMsFromDate(2024, 6, 12, 16, 0, 0);
    vSetTerrain(plan);

    const SGrid start = plan.proj.stToGrid(SLatLon{38.4, -98.59});
    plan.path = CDrivePath(start, 0.0, kAccel);
    plan.path.vAddLine(60.0, 3.6, 0.15, 0, "line 1");
    plan.path.vAddArc(50.0, -kPi / 2.0, 3.0, 0.0, "left arc r50 90deg");
    plan.path.vAddLine(40.0, 3.4, 0.0, 0, "line 2");
    plan.path.vAddArc(35.0, 150.0 * kDegToRad, 2.5, 0.0, "right arc r35 150deg");
    plan.path.vAddLine(50.0, 3.6, 0.15, 0, "line 3");
    plan.path.vAddArc(80.0, -kPi / 3.0, 3.2, 0.0, "left arc r80 60deg");
    plan.path.vAddLine(60.0, 3.6, 0.15, 0, "line 4");
    plan.path.vAddArc(60.0, 2.0 * kPi / 3.0, 2.8, 0.0, "right arc r60 120deg");
    plan.path.vAddLine(50.0, 3.6, 0.15, 0, "line 5");
    return plan;
}

SDrivePlan stCircleDrive(std::uint64_t uSeed)
{
    SDrivePlan plan;
    plan.strName = "circle";
    plan.uSeed = uSeed;
    // Runs across midnight UTC, so the date of the time sentences changes during the drive.
    plan.iStartUnixMs = iUnixMsFromDate(2024, 6, 12, 23, 58, 0);
    vSetTerrain(plan);

    constexpr double kRadius = 100.0;
    const SGrid centre = plan.proj.stToGrid(SLatLon{38.39, -98.6});
    // From the south point heading east: anticlockwise, one lap and a sixth.
    plan.path = CDrivePath(SGrid{centre.dEast, centre.dNorth - kRadius}, kPi / 2.0, kAccel);
    plan.path.vAddArc(kRadius, -(2.0 * kPi + kPi / 3.0), 3.2, 0.3, "circle r100");
    return plan;
}

bool bDriveByName(const std::string& strName, std::uint64_t uSeed, SDrivePlan& rSpec)
{
    if (strName == "field")
    {
        rSpec = stFieldDrive(uSeed);
    }
    else if (strName == "curve")
    {
        rSpec = stCurveDrive(uSeed);
    }
    else if (strName == "circle")
    {
        rSpec = stCircleDrive(uSeed);
    }
    else
    {
        return false;
    }
    return true;
}

bool bDriveByName(const std::string& strName, SDrivePlan& rSpec)
{
    const std::uint64_t uSeed = strName == "field" ? 120601 : strName == "curve" ? 120602 : 120603;
    return bDriveByName(strName, uSeed, rSpec);
}
} // namespace DriveGen
