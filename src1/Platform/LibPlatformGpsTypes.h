// The kinds of fixes the console accepts; the GPS source (MountingLocation) comes with the GPS
// service control.
#pragma once

#include "Platform/GpsControl.h"

namespace LibPlatform::GPS
{
enum GpsRequirement
{
    GpsAny = 0,
    GpsUncorrOnly = 1,
    GpsDiffOnly = 2,
    GpsPlusGlonass = 3
};
} // namespace LibPlatform::GPS
