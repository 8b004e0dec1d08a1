/*
 * Measures and compares record stamps held as seconds and microseconds.
 */
#include "GpsAge.h"

#include "Tools/SvClock.h"

double GpsAge::dSecondsBetween(const SVFamily::STimeval32& a, const timeval& b)
{
    // The microsecond part may be negative: 10.9 s to 12.1 s gives 2 - 0.8 = 1.2.
    return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_usec - a.tv_usec) / 1e6;
}

double GpsAge::dAge(const SVFamily::STimeval32& stamp)
{
    return dSecondsBetween(stamp, SvClock::wallNow());
}

bool GpsAge::bSameStamp(const SVFamily::STimeval32& a, const SVFamily::STimeval32& b)
{
    return a.tv_sec == b.tv_sec && a.tv_usec == b.tv_usec;
}
