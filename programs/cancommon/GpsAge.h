// Ages of the GPS device's records. The driver stamps a record with the system time it arrived, so
// its age can only be measured against the same wall clock.
#pragma once

#include "LibSVFamily/BoardRecords.h"

#include <sys/time.h>

namespace GpsAge
{
// Seconds from a to b.
double dSecondsBetween(const SVFamily::STimeval32& a, const timeval& b);
// Seconds since the record's stamp, on the process clock's wall time.
double dAge(const SVFamily::STimeval32& stamp);
bool bSameStamp(const SVFamily::STimeval32& a, const SVFamily::STimeval32& b);
} // namespace GpsAge
