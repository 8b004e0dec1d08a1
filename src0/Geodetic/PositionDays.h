// Whole-day shifts of a position's YYDDD date, for receivers whose time of day wraps at midnight
// before the clock that gives them their date does.
#pragma once

class CPosition;

namespace PositionDays
{
// The YYDDD date iDays days on (back for a negative count), years 2000 to 2099.
int iAddDays(int iYyDdd, int iDays);
// The position's date moved by iDays; the time of day stays.
void vAddDays(CPosition& clPosition, int iDays);
} // namespace PositionDays
