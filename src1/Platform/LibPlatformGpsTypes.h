// The GPS source and the kinds of fixes the console accepts.
#pragma once

namespace LibPlatform::GPS
{
enum MountingLocation
{
    Internal = 0,
    External = 1
};

enum GpsRequirement
{
    GpsAny = 0,
    GpsUncorrOnly = 1,
    GpsDiffOnly = 2,
    GpsPlusGlonass = 3
};
} // namespace LibPlatform::GPS
