/*
 * Sets the display brightness through a driver call, opening the device on first use and keeping
 * it open. After a failed open the next brightness change tries again.
 */
#include "Platform/backlight_svbacklight.h"

#include "Platform/DeviceIo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>

namespace
{
int g_iBacklightFd = -1;
}

void LibPlatform::Backlight::open()
{
    if (g_iBacklightFd != -1)
        return;
    g_iBacklightFd = Device::iOpen("/dev/sv8051_backlite", O_RDONLY);
    if (g_iBacklightFd == -1)
        perror("open(SV_BACKLIGHT_DEVICE_FILE)");
}

int LibPlatform::Backlight::iDriverValue(int iLevel)
{
    // The brightness tool passes what its user typed: clamp rather than stop the program.
    iLevel = std::clamp(iLevel, 0, 255);
    // Scales percent to 0..255, dropping the fraction: 50 gives 127.5, so 127; 100 gives 255; 200
    // gives 510, clamped to 255.
    return std::clamp(static_cast<int>(std::trunc(iLevel * 255.0 / 100.0)), 0, 255);
}

void LibPlatform::Backlight::vSetBrightness(int iLevel)
{
    open();
    const int v = iDriverValue(iLevel);
    if (g_iBacklightFd == -1)
        return;
    if (Device::iIoctlValue(g_iBacklightFd, SVBKLT_IOCT_SET, static_cast<unsigned long>(v)) != 0)
        perror("ioctl(iBacklightFD, SVBKLT_IOCT_SET)");
}
