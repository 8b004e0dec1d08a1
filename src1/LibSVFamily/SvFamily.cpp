/*
 * Starts the board library and wraps small platform services around device requests. bInit runs
 * once: it fixes the tick's zero point, connects the GPS log path to the diagnostics, and opens
 * the speed device. The real-time clock is opened and closed for each access, whereas the speed
 * descriptor stays open in a file-level variable, and the speed setters do nothing until
 * Speed::vOpen has succeeded.
 */
#include "LibSVFamily/SvFamily.h"

#include "LibSVFamily/BoardRecords.h"
#include "LibSVFamily/SvGps.h"
#include "Platform/DeviceIo.h"
#include "Platform/SimBackend.h"
#include "Tools/CommandRunner.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvClock.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/rtc.h>
#include <string>
#include <unistd.h>

namespace
{
bool g_bInitialised = false;
bool g_bTickBaseSet = false;
uint32_t g_uiTickBase = 0;
int g_iSpeedFd = -1;
const double SPEED_FACTOR = 100.0;

uint32_t uiNowCs()
{
    // Monotonic: the console sets the wall clock from GPS, which would make ticks jump.
    const auto d = SvClock::now().time_since_epoch();
    // The cut to 32 bits makes the count wrap after about 497 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 10);
}

void vToRtc(const tm& t, rtc_time& r)
{
    // tm and rtc_time both count months from 0 and years from 1900, so the fields are copied
    // without conversion.
    r.tm_sec = t.tm_sec;
    r.tm_min = t.tm_min;
    r.tm_hour = t.tm_hour;
    r.tm_mday = t.tm_mday;
    r.tm_mon = t.tm_mon;
    r.tm_year = t.tm_year;
    r.tm_wday = t.tm_wday;
    r.tm_yday = t.tm_yday;
    r.tm_isdst = 0;
}
} // namespace

bool SVFamily::bInit()
{
    if (g_bInitialised)
        return false;
    g_bInitialised = true;
    // The result is dropped; the call is made so that ticks count from the start of the library
    // and not from the first later reader.
    uiGetTickCs();
    Diagnostics::vSetGpsLogPathProvider(&GPS::strGetLogFileName);
    // On the simulated board the GPS helper programs are the board's; keep a runner a test installed.
    if (LibPlatform::Device::bIsSimulated() && dynamic_cast<ProcessCommandRunner*>(&commandRunner()))
    {
        // The runner is static because setCommandRunner is given only its address and it must
        // outlive this call.
        static LibPlatform::Device::CBoardCommandRunner s_boardRunner;
        setCommandRunner(&s_boardRunner);
    }
    Speed::vOpen();
    return true;
}

uint32_t SVFamily::uiGetTickCs()
{
    const uint32_t now = uiNowCs();
    if (!g_bTickBaseSet)
    {
        g_uiTickBase = now;
        g_bTickBaseSet = true;
    }
    // The unsigned difference stays correct when the raw count wraps past the base.
    return now - g_uiTickBase;
}

void SVFamily::vSleepCs(unsigned int uiCs)
{
    timespec req{};
    req.tv_sec = uiCs / 100;
    // 250 centiseconds give 2 seconds and 0.5 * 1000000000 = 500000000 nanoseconds. The remainder
    // is below 100, so the field stays under one second as the call demands.
    req.tv_nsec = static_cast<long>(((uiCs % 100) / 100.0) * 1000000000.0);
    // clock_nanosleep returns its error number directly and does not set errno, which is why the
    // loop compares the return value.
    timespec rem{};
    // A signal cuts the sleep short: sleep again for what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &req, &rem) == EINTR)
        req = rem;
}

const char* SVFamily::pcPollResultName(int iResult)
{
    // The order must follow the values of EPollResult, since the code is used as the index.
    static const char* const names[] = {"TimedOut", "Ready", "Interrupted", "Error"};
    if (iResult < 0 || iResult > 3)
        return "";
    return names[iResult];
}

const char* SVFamily::pcGetComDevice(int iPort)
{
    // An environment variable ending in the port number can replace the device, also for ports
    // outside 0 to 2. It counts only if the process may read and write the path; otherwise the
    // built-in name is used.
    const std::string var = "ZUZEVEZIROVO_COM" + std::to_string(iPort);
    const char* v = std::getenv(var.c_str());
    if (v && access(v, R_OK | W_OK) == 0)
        return v;
    static const char* const ports[] = {"/dev/ttymxc0", "/dev/ttymxc1", "/dev/ttymxc2"};
    if (iPort < 0 || iPort > 2)
        return nullptr;
    return ports[iPort];
}

bool SVFamily::bGetRtcTime(tm& stTime)
{
    namespace Dev = LibPlatform::Device;
    const int fd = Dev::iOpen("/dev/rtc0", O_RDONLY);
    if (fd < 0)
        return false;
    rtc_time r{};
    // The caller's tm is filled only if the request succeeds, and the descriptor is closed either
    // way. tm_isdst is not touched, so a caller that passes the result to mktime has to set it.
    const bool ok = Dev::iIoctlPtr(fd, RTC_RD_TIME, &r) == 0;
    if (ok)
    {
        stTime.tm_sec = r.tm_sec;
        stTime.tm_min = r.tm_min;
        stTime.tm_hour = r.tm_hour;
        stTime.tm_mday = r.tm_mday;
        stTime.tm_mon = r.tm_mon;
        stTime.tm_year = r.tm_year;
        stTime.tm_wday = r.tm_wday;
        stTime.tm_yday = r.tm_yday;
    }
    Dev::iClose(fd);
    return ok;
}

tm SVFamily::stGetRtcTime()
{
    tm t{};
    if (!bGetRtcTime(t))
        t = tm{};
    return t;
}

time_t SVFamily::tGetRtcTime()
{
    tm t{};
    if (!bGetRtcTime(t))
        return -1;
    // The board clock keeps standard time; no daylight saving applies.
    t.tm_isdst = 0;
    // mktime reads the fields as local time, so the result depends on the process's time zone. It
    // also returns -1 for a time it cannot represent.
    return mktime(&t);
}

bool SVFamily::bSetRtcTime(const tm& stTime)
{
    namespace Dev = LibPlatform::Device;
    const int fd = Dev::iOpen("/dev/rtc0", O_RDWR);
    if (fd < 0)
        return false;
    rtc_time r{};
    vToRtc(stTime, r);
    const bool ok = Dev::iIoctlPtr(fd, RTC_SET_TIME, &r) == 0;
    Dev::iClose(fd);
    return ok;
}

void SVFamily::Speed::vOpen()
{
    if (g_iSpeedFd == -1)
        g_iSpeedFd = LibPlatform::Device::iOpen("/dev/sv8051_speed", O_RDONLY);
}

uint32_t SVFamily::Speed::uiDivisor(float fSpeed)
{
    double v = fSpeed;
    // Written as a negated comparison so that NaN, like zero and negative speeds, ends up as
    // standing still.
    if (!(v > 0))
        v = 0;
    else if (v >= 100)
        v = 100;
    // A standing vehicle gives an unbounded quotient: the slowest pulse rate.
    const double q = v > 0 ? std::trunc(1843200.0 / (v * SPEED_FACTOR)) : 1e300;
    if (q < 1)
        return 0;
    // Speeds below about 0.28 m/s all share this largest divisor, and so does the 1e300 of a
    // standing vehicle. Limiting the value while it is still a double keeps the cast below in
    // range.
    if (q > 65536)
        return 65536;
    return static_cast<uint32_t>(q);
}

void SVFamily::Speed::vSetSpeed(float fSpeed)
{
    if (g_iSpeedFd == -1)
        return;
    LibPlatform::Device::iIoctlValue(g_iSpeedFd, SVSPEED_IOCT_DIVISOR, uiDivisor(fSpeed));
}

void SVFamily::Speed::vEnable()
{
    if (g_iSpeedFd == -1)
        return;
    LibPlatform::Device::iIoctlValue(g_iSpeedFd, SVSPEED_IOCT_ENABLE, 1);
    // The output begins at the standing-still divisor rather than at whatever speed was programmed
    // before.
    vSetSpeed(0);
}

void SVFamily::Speed::vDisable()
{
    if (g_iSpeedFd == -1)
        return;
    LibPlatform::Device::iIoctlValue(g_iSpeedFd, SVSPEED_IOCT_ENABLE, 0);
    vSetSpeed(0);
}
