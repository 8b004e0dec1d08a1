// Sets the backlight to a percentage given on the command line.
#include "Platform/backlight_svbacklight.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
// atoi's reading (leading blanks, a sign, the digits; anything else ends it, no number gives 0),
// with a value beyond int limited to the nearest end instead of undefined.
int iLevelOf(const char* text)
{
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::printf("Usage: %s brightness              \n", argc > 0 ? argv[0] : "brightness");
        std::printf("   where brightness is 0 to 100   \n");
        return 1;
    }
    // The backlight control limits the level to what the device takes: above 100 is full, below 0 off.
    LibPlatform::Backlight::vSetBrightness(iLevelOf(argv[1]));
    return 0;
}
