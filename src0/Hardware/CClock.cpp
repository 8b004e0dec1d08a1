#include "Hardware/CClock.h"

#include <cstdint>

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
} // namespace

bool CClock::bIsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

void CClock::vDayOfYearToDate(int iYear, int iDayOfYear, int* piMonth, int* piDay)
{
    int iMonth = 1;
    int iDay = iDayOfYear;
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
    return static_cast<unsigned long>((ta > tb ? ta - tb : tb - ta) / 10000000ULL);
}
