/*
 * Converts between timeval, the packed hhmmss number, milliseconds of the day and YYDDD dates. The
 * packed form is taken apart in one helper, and most conversions between two other forms pass
 * through a timeval, so rounding to whole milliseconds happens in that helper. No state is kept
 * here. The time zone matters only where mktime is used; the other calendar steps work in UTC.
 */
#include "Tools/TimeUtil.h"

#include "Tools/SvClock.h"

#include <cmath>

bool operator==(const timeval& a, const timeval& b)
{
    return a.tv_sec == b.tv_sec && a.tv_usec == b.tv_usec;
}

bool operator!=(const timeval& a, const timeval& b)
{
    return !(a == b);
}

bool operator<(const timeval& a, const timeval& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_usec < b.tv_usec);
}

bool operator>(const timeval& a, const timeval& b)
{
    return !(a < b) && !(a == b);
}

timeval operator+(const timeval& a, const timeval& b)
{
    timeval r{};
    r.tv_sec = a.tv_sec + b.tv_sec;
    r.tv_usec = a.tv_usec + b.tv_usec;
    if (r.tv_usec > 999999)
    {
        r.tv_sec += r.tv_usec / 1000000;
        r.tv_usec %= 1000000;
    }
    return r;
}

double operator-(const timeval& a, const timeval& b)
{
    // Both sides become doubles first; for present-day epoch seconds the result is therefore good
    // to roughly a quarter of a microsecond.
    return (static_cast<double>(a.tv_sec) + a.tv_usec / 1e6) - (static_cast<double>(b.tv_sec) + b.tv_usec / 1e6);
}

namespace
{
struct SClock
{
    int hh;
    int mm;
    int ss;
    int usec;
};

SClock stSplitHhMmSs(double d)
{
    SClock c{};
    // Peels off two digits at a time: 123519.25 gives hh 12, leaves 3519.25, gives mm 35, leaves
    // 19.25, so ss is 19 and usec 250000.
    const double hh = std::trunc(d / 10000.0);
    const double r = d - hh * 10000.0;
    const double mm = std::trunc(r / 100.0);
    const double s = r - mm * 100.0;
    const double ss = std::trunc(s);
    c.hh = static_cast<int>(hh);
    c.mm = static_cast<int>(mm);
    c.ss = static_cast<int>(ss);
    // Whole milliseconds; the half-microsecond keeps .25 at 250 ms when the double lies just below.
    c.usec = 1000 * static_cast<int>(std::trunc((s - ss) / 0.001 + 0.0005));
    return c;
}
} // namespace

timeval TimeUtil::tvNow()
{
    return SvClock::wallNow();
}

timeval TimeUtil::tvAddSeconds(const timeval& t, double d)
{
    double whole = 0.0;
    // Both parts from modf carry the sign of d, so the microseconds can leave the range on either
    // side. With 10.1 s and d = -1.25 they reach -150000, become 850000 with one second borrowed,
    // and the whole part then gives 8.85 s. One correction is enough while t itself is normalised.
    const double frac = std::modf(d, &whole);
    timeval r{};
    r.tv_sec = t.tv_sec;
    long usec = static_cast<long>(t.tv_usec) + static_cast<long>(std::trunc(frac * 1000000.0));
    if (usec < 0)
    {
        usec += 1000000;
        r.tv_sec -= 1;
    }
    else if (usec > 999999)
    {
        usec -= 1000000;
        r.tv_sec += 1;
    }
    r.tv_usec = usec;
    r.tv_sec += static_cast<time_t>(whole);
    return r;
}

double TimeUtil::dToHhMmSs(const timeval& t)
{
    const unsigned long s = static_cast<unsigned long>(t.tv_sec + t.tv_usec / 1000000);
    // Takes whole days out of the hour count: s = 90061 gives 25 - 24 = 1, and the full result is
    // 10101.
    const unsigned long hours = s / 3600 - (s / 86400) * 24;
    return 10000.0 * static_cast<double>(hours) + 100.0 * static_cast<double>((s / 60) % 60) +
           static_cast<double>(s % 60) + static_cast<double>(t.tv_usec % 1000000) / 1e6;
}

timeval TimeUtil::tvFromHhMmSs(double hhmmss)
{
    const SClock c = stSplitHhMmSs(hhmmss);
    timeval r{};
    r.tv_sec = 3600 * c.hh + 60 * c.mm + c.ss;
    r.tv_usec = c.usec;
    return r;
}

timeval TimeUtil::tvFromMs(int ms)
{
    timeval r{};
    r.tv_sec = ms / 1000;
    r.tv_usec = (ms % 1000) * 1000;
    return r;
}

int TimeUtil::iMsOfDay(const timeval& t)
{
    return static_cast<int>((t.tv_sec % 86400) * 1000 + t.tv_usec / 1000);
}

int TimeUtil::iHhMmSsToMsOfDay(double hhmmss)
{
    // 123519.25 becomes 45319 s and 250000 us, hence 45319250 ms.
    return iMsOfDay(tvFromHhMmSs(hhmmss));
}

double TimeUtil::dMsOfDayToHhMmSs(int ms)
{
    return dToHhMmSs(tvFromMs(ms));
}

double TimeUtil::dDateTimeKey(int yyddd, int msOfDay)
{
    // The time part stays below 1,000,000, so it cannot spill into the date: 24061 with 45319250
    // ms gives 24061123519.25.
    return yyddd * 1000000.0 + dMsOfDayToHhMmSs(msOfDay);
}

struct tm* TimeUtil::stGmTime(time_t t, struct tm* out)
{
    return gmtime_r(&t, out);
}

int TimeUtil::iYyDdd(const time_t* t)
{
    struct tm tmv
    {
    };
    gmtime_r(t, &tmv);
    // tm_yday counts from 0, hence the + 1; 1 March 2024 has tm_year 124 and tm_yday 60 and gives
    // 24061.
    return (tmv.tm_year % 100) * 1000 + tmv.tm_yday + 1;
}

timeval TimeUtil::tvFromTm(struct tm* localTm, int usec)
{
    timeval r{};
    // mktime also normalises the caller's struct in place.
    r.tv_sec = mktime(localTm);
    r.tv_usec = usec;
    return r;
}

timeval TimeUtil::tvFromYyDddHhMmSs(int yyddd, double hhmmss, bool utc)
{
    const SClock c = stSplitHhMmSs(hhmmss);
    struct tm tmv
    {
    };
    tmv.tm_sec = c.ss;
    tmv.tm_min = c.mm;
    tmv.tm_hour = c.hh;
    // The day of the year goes in as a day of January; the normalisation turns it into the date.
    tmv.tm_mday = yyddd % 1000;
    tmv.tm_mon = 0;
    // tm_year counts from 1900, so the two-digit year lands in 2000 to 2099. 24061 becomes year
    // 124 and January 61, which is 1 March 2024.
    tmv.tm_year = yyddd / 1000 + 100;
    // Lets mktime work out itself whether daylight saving applies.
    tmv.tm_isdst = -1;
    timeval r{};
    r.tv_sec = utc ? timegm(&tmv) : mktime(&tmv);
    r.tv_usec = c.usec;
    return r;
}
