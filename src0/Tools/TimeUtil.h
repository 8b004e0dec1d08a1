// Time as timeval (UTC), as the NMEA-style number hhmmss.sss, as a YYDDD date and as milliseconds
// of the day, with the conversions between them.
#pragma once

#include <ctime>
#include <sys/time.h>

bool operator==(const timeval& a, const timeval& b);
bool operator!=(const timeval& a, const timeval& b);
bool operator<(const timeval& a, const timeval& b);
bool operator>(const timeval& a, const timeval& b);
// Microseconds above 999,999 carry into the seconds.
timeval operator+(const timeval& a, const timeval& b);
// The difference in seconds.
double operator-(const timeval& a, const timeval& b);

namespace TimeUtil
{
// The wall clock (through SvClock, so tests can fix it).
timeval tvNow();
// Moves t by d seconds (d may be negative); the result is normalised.
timeval tvAddSeconds(const timeval& t, double d);

// Time of day as hhmmss.sss.
double dToHhMmSs(const timeval& t);
// Seconds of that day, no date.
timeval tvFromHhMmSs(double hhmmss);
timeval tvFromMs(int ms);
int iMsOfDay(const timeval& t);
int iHhMmSsToMsOfDay(double hhmmss);
double dMsOfDayToHhMmSs(int ms);
// date * 1,000,000 + hhmmss.sss: one number that sorts by date and time.
double dDateTimeKey(int yyddd, int msOfDay);

struct tm* stGmTime(time_t t, struct tm* out);
int iYyDdd(const time_t* t);
// Seconds from mktime (local time), microseconds as given.
timeval tvFromTm(struct tm* localTm, int usec);
timeval tvFromYyDddHhMmSs(int yyddd, double hhmmss, bool utc);
} // namespace TimeUtil
