/*
 * Steps a YYDDD date one day at a time, so that each year end crossed uses that year's own length.
 */
#include "Geodetic/PositionDays.h"


namespace
{
int iDaysInYear(int iYear)
{
    const bool bLeap = (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
    return bLeap ? 366 : 365;
}
} // namespace

int PositionDays::iAddDays(int iYyDdd, int iDays)
{
    int iYear = 2000 + iYyDdd / 1000;
    int iDay = iYyDdd % 1000;
    for (; iDays < 0; ++iDays)
    {
        // Day 0 is the last day of the year before: 24001 less one day gives 23365.
        if (--iDay < 1)
        {
            --iYear;
            iDay = iDaysInYear(iYear);
        }
    }
    for (; iDays > 0; --iDays)
    {
        if (++iDay > iDaysInYear(iYear))
        {
            ++iYear;
            iDay = 1;
        }
    }
    return (iYear - 2000) * 1000 + iDay;
}
