// Calendar helpers of the serial devices.
#pragma once

#include "Tools/UnixShims.h"

class CClock
{
public:
    static bool bIsLeapYear(int iYear);
    // Month 1..12 and day of month; a day of year past the year's end gives month 13.
    static void vDayOfYearToDate(int iYear, int iDayOfYear, int* piMonth, int* piDay);
    // Returns the length of February of that year.
    static int iDateToDayOfYear(int iYear, int iMonth, int iDay, int* piDayOfYear);
    // The day of year corrected for the old date error of early files: +2 (leap year) or +3 for
    // days 32 to 57; +1 for days 91-119, 152-180, 244-272 and 305-333; other days unchanged.
    static int iCorrectDayOfYear(int iDayOfYear, int iYear);
    static int iFixDayOfYear(int iDayOfYear, int iYear) { return iCorrectDayOfYear(iDayOfYear, iYear); }
    // Whole seconds between two file times, whichever is later.
    static unsigned long ulDiffSeconds(Shims::FILETIME a, Shims::FILETIME b);
    // A GPS date (YYDDD: years below 86 are 20YY, the others 19YY) and time of day in
    // milliseconds as a file time: 100 ns ticks since 1601-01-01 UTC. A text that is not null
    // must be empty or 14 characters, whose first five digits then give the date instead.
    // A bad text, a time of day outside one day or a day outside the year gives zero.
    static Shims::FILETIME stCnvToFiletime(const char* pcText, int iYYDDD, int lGPSMilliseconds);
};
