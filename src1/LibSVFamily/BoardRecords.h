// Request numbers and record layouts of the board's GPS, speed and power drivers, as the drivers
// lay them out on the 32-bit board: time stamps are two signed 32-bit words, not the host timeval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/time.h>

namespace SVFamily
{
// A timeval as the board's drivers store it.
struct STimeval32
{
    int32_t tv_sec;
    int32_t tv_usec;
};
static_assert(sizeof(STimeval32) == 8);

inline STimeval32 stToTimeval32(const timeval& tv)
{
    return STimeval32{static_cast<int32_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}
inline timeval stToTimeval(const STimeval32& tv)
{
    timeval r{};
    r.tv_sec = tv.tv_sec;
    r.tv_usec = tv.tv_usec;
    return r;
}

namespace GPS
{
// Requests of "/dev/svgps".
inline constexpr unsigned long SVGPS_IOCG_GETLOCATION = 0x8058BB01UL;
inline constexpr unsigned long SVGPS_IOCG_GETTIME = 0x8018BB02UL;
inline constexpr unsigned long SVGPS_IOCG_GETVELOCITY = 0x8028BB03UL;
inline constexpr unsigned long SVGPS_IOC_GETCOUNT = 0xBB04UL;
inline constexpr unsigned long SVGPS_IOCG_GETCONFIG = 0x8100BB05UL;
inline constexpr unsigned long SVGPS_IOC_GETRECEIVERTYPE = 0xBB06UL;
inline constexpr unsigned long SVGPS_IOCG_GET_RECEIVER_VER = 0x803CBB07UL;

inline constexpr std::size_t RECEIVER_VER_SIZE = 60;

// The velocity record as the driver hands it out; the library's SVTG adds the derived angles.
struct SDriverVelocity
{
    uint8_t ucValid;
    STimeval32 stArrival;
    double dSpeed;     // m/s
    double dCourseDeg; // clockwise from north
    int32_t iIntervalMs;
};
static_assert(sizeof(SDriverVelocity) == 40);
static_assert(offsetof(SDriverVelocity, stArrival) == 4);
static_assert(offsetof(SDriverVelocity, dSpeed) == 16);
static_assert(offsetof(SDriverVelocity, dCourseDeg) == 24);
static_assert(offsetof(SDriverVelocity, iIntervalMs) == 32);

struct SDriverConfig
{
    uint32_t uiWord0;
    uint32_t uiWord1;
    char acLogFile[124];
    char acString2[124];
};
static_assert(sizeof(SDriverConfig) == 256);
static_assert(offsetof(SDriverConfig, acLogFile) == 8);
static_assert(offsetof(SDriverConfig, acString2) == 132);
} // namespace GPS

namespace Speed
{
inline constexpr unsigned long SVSPEED_IOCT_DIVISOR = 0x4004B701UL;
inline constexpr unsigned long SVSPEED_IOCT_ENABLE = 0x4004B702UL;
} // namespace Speed
} // namespace SVFamily
