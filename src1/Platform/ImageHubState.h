// The hub's process-wide state, shared by its sources only.
#pragma once

#include <linux/fb.h>

namespace LibPlatform::ImageHub::detail
{
struct SState
{
    int frontBuf = -1;
    int backBuf = -1;
    int vidDev = -1;
    int mode = 0;
    unsigned char overlayAlpha = 255;
    bool mirrored = false;
    bool flipped = false;
    fb_var_screeninfo frontInfo{};
};
SState& state();
} // namespace LibPlatform::ImageHub::detail
