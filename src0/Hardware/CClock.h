// Calendar helpers of the serial devices.
#pragma once

class CClock
{
public:
    // The day of year corrected for the old date error of early files: +2 (leap year) or +3 for
    // days 32 to 57; +1 for days 91-119, 152-180, 244-272 and 305-333; other days unchanged.
    static int iFixDayOfYear(int iDayOfYear, int iYear);
};
