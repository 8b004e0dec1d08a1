#include "Hardware/CClock.h"

namespace
{
bool bLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
} // namespace

int CClock::iFixDayOfYear(int iDayOfYear, int iYear)
{
    const int d = iDayOfYear;
    if (d >= 32 && d <= 57)
        return d + (bLeap(iYear) ? 2 : 3);
    if ((d >= 91 && d <= 119) || (d >= 152 && d <= 180) || (d >= 244 && d <= 272) || (d >= 305 && d <= 333))
        return d + 1;
    return d;
}
