/*
 * Formats fixes as GGA, VTG and ZDA text. The two sentences that carry time split the Unix
 * milliseconds through stUtcFromMs, and ZDA also turns the day number into a civil date. Each
 * builder assembles a body without the dollar sign and passes it to strSentence, which adds the
 * frame and checksum. Numeric fields are printed as given, apart from the course, which is
 * wrapped.
 */
#include "NmeaSentences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DriveGen
{
namespace
{
constexpr std::int64_t kMsPerDay = 86400000;
constexpr double kKnotsPerMps = 3600.0 / 1852.0;

// snprintf returns the length it wanted, which can exceed the buffer, or a negative value on
// error. The clamp cuts long text to 159 characters and turns an error into an empty string.
std::string strFormat(const char* pcFormat, auto... args)
{
    char ac[160];
    const int n = std::snprintf(ac, sizeof ac, pcFormat, args...);
    return std::string(ac, static_cast<size_t>(n < 0 ? 0 : std::min<int>(n, sizeof ac - 1)));
}

std::string strTimeOfDay(std::int64_t iMsOfDay)
{
    // Cut off, not rounded, so the last millisecond of a day prints as 235959.99 and never as
    // 240000.00. 54000100 ms gives 150000.10.
    const std::int64_t cs = iMsOfDay / 10;
    return strFormat("%02lld%02lld%02lld.%02lld", static_cast<long long>(cs / 360000),
                     static_cast<long long>(cs / 6000 % 60), static_cast<long long>(cs / 100 % 60),
                     static_cast<long long>(cs % 100));
}
} // namespace

// Days from the civil date and back: the proleptic Gregorian calendar counted in 400-year eras.
std::int64_t iUnixMsFromDate(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond)
{
    // Years are counted from March, which puts the leap day last. 2024-06-12 gives era 5, year 24
    // of the era, month index 3 and day of year 103, hence day 19886 since 1970.
    const int y = iYear - (iMonth <= 2 ? 1 : 0);
    // Integer division truncates towards zero; the shift by 399 makes negative years round down
    // instead.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (iMonth + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + iDay - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * kMsPerDay + (static_cast<std::int64_t>(iHour) * 3600 + iMinute * 60 + iSecond) * 1000;
}

void vCivilFromDays(std::int64_t iDays, int& rYear, int& rMonth, int& rDay)
{
    const std::int64_t z = iDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365; otherwise the last days of a year could
    // fall into the next one. Day 19886 comes back as 2024-06-12.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    rDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    rMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    rYear = static_cast<int>(yoe + era * 400 + (rMonth <= 2 ? 1 : 0));
}

SUtc stUtcFromMs(std::int64_t iUnixMs)
{
    std::int64_t days = iUnixMs / kMsPerDay;
    std::int64_t ms = iUnixMs % kMsPerDay;
    // Times before 1970 leave a negative remainder. -1 ms becomes day -1 with 86399999 ms, so the
    // time of day stays in range.
    if (ms < 0)
    {
        ms += kMsPerDay;
        --days;
    }
    return SUtc{days, ms};
}

std::string strSentence(const std::string& strBody)
{
    // The checksum is the XOR of the characters between the dollar sign and the asterisk, so the
    // body must contain neither.
    unsigned char uSum = 0;
    for (const char c : strBody)
    {
        uSum ^= static_cast<unsigned char>(c);
    }
    std::string str = "$";
    str += strBody;
    str += strFormat("*%02X\r\n", static_cast<unsigned>(uSum));
    return str;
}

// 38.4 with two degree digits gives 3824.0000000, and -98.6 with three gives 09836.0000000. The
// sign is dropped here, so the caller must add the hemisphere letter.
std::string strDegMin(double dDeg, int iDegDigits)
{
    // Whole units of 1e-7 minute, so rounding can carry into the minutes and degrees.
    constexpr long long kUnitsPerMinute = 10000000;
    const long long units = std::llround(std::fabs(dDeg) * 60.0 * kUnitsPerMinute);
    const long long deg = units / (60 * kUnitsPerMinute);
    const long long rem = units % (60 * kUnitsPerMinute);
    return strFormat(iDegDigits == 3 ? "%03lld%02lld.%07lld" : "%02lld%02lld.%07lld", deg, rem / kUnitsPerMinute,
                     rem % kUnitsPerMinute);
}

std::string strGga(const SGgaFields& st)
{
    const SUtc utc = stUtcFromMs(st.iUnixMs);
    std::string body = "GPGGA,";
    body += strTimeOfDay(utc.iMsOfDay);
    body += ',';
    body += strDegMin(st.dLatDeg, 2);
    body += st.dLatDeg < 0.0 ? ",S," : ",N,";
    body += strDegMin(st.dLonDeg, 3);
    body += st.dLonDeg < 0.0 ? ",W" : ",E";
    body += strFormat(",%d,%02d,%.1f,%.2f,M,%.1f,M,%.1f,%04d", st.iQuality, st.iSatellites, st.dHdop, st.dAltitude,
                      st.dGeoidSep, st.dDiffAge, st.iStation);
    return strSentence(body);
}

std::string strVtg(const SVtgFields& st)
{
    // The course is printed to two decimals; one that rounds up to 360 is printed as 0.
    double course = std::round(st.dCourseDeg * 100.0) / 100.0;
    // Noise can push the course outside the circle. 359.996 has been rounded to 360 and wraps to
    // 0, while -0.1 stays negative after fmod and becomes 359.9.
    course = std::fmod(course, 360.0);
    if (course < 0.0)
    {
        course += 360.0;
    }
    if (course >= 359.995)
    {
        course = 0.0;
    }
    // The same speed is given in knots and km/h: 3.6 m/s prints as 6.998 and 12.960.
    return strSentence(
        strFormat("GPVTG,%.2f,T,,M,%.3f,N,%.3f,K,D", course, st.dSpeedMps * kKnotsPerMps, st.dSpeedMps * 3.6));
}

std::string strZda(std::int64_t iUnixMs)
{
    // Date and time come from one split of the same instant, so both change together at midnight.
    const SUtc utc = stUtcFromMs(iUnixMs);
    int y = 0;
    int m = 0;
    int d = 0;
    vCivilFromDays(utc.iDays, y, m, d);
    std::string body = "GPZDA,";
    body += strTimeOfDay(utc.iMsOfDay);
    body += strFormat(",%02d,%02d,%04d,00,00", d, m, y);
    return strSentence(body);
}
} // namespace DriveGen
