// The LCD backlight.
#pragma once

namespace LibPlatform::Backlight
{
inline constexpr unsigned long SVBKLT_IOCT_SET = 0x4004B601UL;

void open();
// A percentage; every level from 100 on gives full brightness.
void vSetBrightness(int iLevel);
// The value a level writes to the driver.
int iDriverValue(int iLevel);
} // namespace LibPlatform::Backlight
