// GPS fix records for the daemons' unit tests: a straight track east from 48 N 11 E, on the
// GPS device's record layout, stamped with the arrival the driver would give them.
#pragma once

#include "LibSVFamily/BoardRecords.h"
#include "LibSVFamily/SvGps.h"

#include <cmath>
#include <cstdint>
#include <sys/time.h>

namespace GpsFixes
{
inline constexpr double kMetresPerDegreeLon = 111320.0 * 0.66913060635885824; // cos 48 degrees

// A valid fix east metres east of the start at fix time t (seconds after 2024-06-12 12:00 UTC).
inline SVFamily::GPS::SGGA stFixEast(const timeval& arrival, double east, double t, int quality)
{
    SVFamily::GPS::SGGA g{};
    g.ucValid = 1;
    g.stArrival = SVFamily::stToTimeval32(arrival);
    const double fix = 1718193600.0 + t;
    g.stFixTime = {static_cast<int32_t>(fix), static_cast<int32_t>(std::lround((fix - std::floor(fix)) * 1e6))};
    g.dLatitude = 48.0;
    g.dLongitude = 11.0 + east / kMetresPerDegreeLon;
    g.dAltitude = 500.0;
    g.iQuality = quality;
    return g;
}
} // namespace GpsFixes
