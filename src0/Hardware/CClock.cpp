/*
 * Converts between day of year and calendar date and builds file times from GPS dates. The month
 * walks share iMonthLength, which takes the leap year into account. stCnvToFiletime checks its
 * input, splits off the year, uses vDayOfYearToDate to test the day and then counts ticks.
 */
#include "Hardware/CClock.h"

#include <cstdint>
#include <cstring>

namespace
{
int iMonthLength(int iYear, int iMonth)
{
    static const int aiLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (iMonth == 2)
        return CClock::bIsLeapYear(iYear) ? 29 : 28;
    return aiLen[iMonth - 1];
}

std::uint64_t ullTicks(const Shims::FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
constexpr std::uint64_t kTicksPerMillisecond = 10000;
constexpr int kMillisecondsPerDay = 24 * 3600 * 1000;

// Days from 1601-01-01 to the first of January of the year; 1601 starts a 400-year cycle.
std::int64_t llDaysBeforeYear(int iYear)
{
    const std::int64_t y = iYear - 1601;
    // For 1605, y is 4 and the sum is 1460 + 1 = 1461 days, the extra one being the leap day of
    // 1604.
    return 365 * y + y / 4 - y / 100 + y / 400;
}
} // namespace

bool CClock::bIsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

void CClock::vDayOfYearToDate(int iYear, int iDayOfYear, int* piMonth, int* piDay)
{
    int iMonth = 1;
    int iDay = iDayOfYear;
    // The month test comes first so that month 13 never indexes the length table. Day 60 leaves 29
    // after January: that is February 29 in a leap year and March 1 in others.
    while (iMonth <= 12 && iDay > iMonthLength(iYear, iMonth))
    {
        iDay -= iMonthLength(iYear, iMonth);
        ++iMonth;
    }
    *piMonth = iMonth;
    *piDay = iDay;
}

int CClock::iDateToDayOfYear(int iYear, int iMonth, int iDay, int* piDayOfYear)
{
    int d = iDay;
    for (int m = 1; m < iMonth && m <= 12; ++m)
        d += iMonthLength(iYear, m);
    *piDayOfYear = d;
    return iMonthLength(iYear, 2);
}

int CClock::iCorrectDayOfYear(int iDayOfYear, int iYear)
{
    const int d = iDayOfYear;
    if (d >= 32 && d <= 57)
        return d + (bIsLeapYear(iYear) ? 2 : 3);
    if ((d >= 91 && d <= 119) || (d >= 152 && d <= 180) || (d >= 244 && d <= 272) || (d >= 305 && d <= 333))
        return d + 1;
    return d;
}

unsigned long CClock::ulDiffSeconds(Shims::FILETIME a, Shims::FILETIME b)
{
    const std::uint64_t ta = ullTicks(a);
    const std::uint64_t tb = ullTicks(b);
    // Subtracting the smaller from the larger keeps the unsigned difference from wrapping. Part
    // seconds are dropped, so 1.9 s gives 1.
    return static_cast<unsigned long>((ta > tb ? ta - tb : tb - ta) / 10000000ULL);
}

Shims::FILETIME CClock::stCnvToFiletime(const char* pcText, int iYYDDD, int lGPSMilliseconds)
{
    Shims::FILETIME stResult{0, 0};
    if (pcText)
    {
        // The date leads a receiver's 14-character date and time field; the time part is not used.
        const std::size_t len = std::strlen(pcText);
        // An empty text falls through to the iYYDDD argument.
        if (len != 0 && len != 14)
            return stResult;
        if (len == 14)
        {
            iYYDDD = 0;
            for (int i = 0; i < 5; ++i)
            {
                if (pcText[i] < '0' || pcText[i] > '9')
                    return stResult;
                iYYDDD = iYYDDD * 10 + (pcText[i] - '0');
            }
        }
    }
    if (iYYDDD < 0 || iYYDDD > 99999 || lGPSMilliseconds < 0 || lGPSMilliseconds >= kMillisecondsPerDay)
        return stResult;

    // 24060 splits into year 24, read as 2024, and day 60; 99001 becomes day 1 of 1999.
    const int iYY = iYYDDD / 1000;
    const int iYear = iYY < 86 ? 2000 + iYY : 1900 + iYY;
    const int iDayOfYear = iYYDDD % 1000;
    int iMonth = 0;
    int iDay = 0;
    vDayOfYearToDate(iYear, iDayOfYear, &iMonth, &iDay);
    // Day 366 of a common year comes back as month 13 and is refused here; day 0 needs its own
    // test because it comes back as month 1.
    if (iDayOfYear < 1 || iMonth > 12)
        return stResult;

    const std::uint64_t ullDays = static_cast<std::uint64_t>(llDaysBeforeYear(iYear) + iDayOfYear - 1);
    // ullDays is 64 bits wide so that the whole product is too; the milliseconds alone would
    // overflow 32 bits.
    const std::uint64_t ullTicksTotal =
        (ullDays * kMillisecondsPerDay + static_cast<std::uint64_t>(lGPSMilliseconds)) * kTicksPerMillisecond;
    stResult.dwLowDateTime = static_cast<Shims::DWORD>(ullTicksTotal & 0xffffffffU);
    stResult.dwHighDateTime = static_cast<Shims::DWORD>(ullTicksTotal >> 32);
    return stResult;
}
