// Whole-day shifts of a position's YYDDD date, for receivers whose time of day wraps at midnight
// before the clock that gives them their date does.
#pragma once

namespace PositionDays
{
// The YYDDD date iDays days on (back for a negative count), years 2000 to 2099.
int iAddDays(int iYyDdd, int iDays);
} // namespace PositionDays
