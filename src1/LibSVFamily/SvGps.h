// The board's GPS device: the latest GGA, VTG and ZDA records, each stamped with the time the
// driver received it, plus the driver configuration and the receiver's type and version.
#pragma once

#include "LibSVFamily/BoardRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SVFamily::GPS
{
// Same layout as the driver's location record.
struct SGGA
{
    uint8_t ucValid;        // nonzero when filled
    STimeval32 stArrival;   // system time the driver received the sentence
    STimeval32 stFixTime;   // UTC time of the fix
    double dLatitude;       // degrees, north positive
    double dLongitude;      // degrees, east positive
    int32_t iQuality;       // GGA fix quality
    int32_t iSatellites;    // satellites in use
    double dHdop;
    double dAltitude;       // metres
    double dDriver1;        // driver-defined
    double dDriver2;        // driver-defined
    int32_t iIntervalMs;    // between GGA sentences; rate in Hz = 1000 / interval
    int32_t iDiffPrn;       // source of the differential corrections
};
static_assert(sizeof(SGGA) == 88);
static_assert(offsetof(SGGA, stArrival) == 4);
static_assert(offsetof(SGGA, stFixTime) == 12);
static_assert(offsetof(SGGA, dLatitude) == 24);
static_assert(offsetof(SGGA, dLongitude) == 32);
static_assert(offsetof(SGGA, iQuality) == 40);
static_assert(offsetof(SGGA, iSatellites) == 44);
static_assert(offsetof(SGGA, dHdop) == 48);
static_assert(offsetof(SGGA, dAltitude) == 56);
static_assert(offsetof(SGGA, dDriver1) == 64);
static_assert(offsetof(SGGA, dDriver2) == 72);
static_assert(offsetof(SGGA, iIntervalMs) == 80);
static_assert(offsetof(SGGA, iDiffPrn) == 84);

struct SVTG
{
    uint8_t ucValid;
    STimeval32 stArrival;
    double dSpeed;        // m/s over ground
    double dCourseDeg;    // clockwise from north
    double dCourseRad;    // the same in radians
    double dMathAngle;    // counter-clockwise from east, 0..2pi
    uint32_t uiIntervalMs;
};
static_assert(sizeof(SVTG) == 56);
static_assert(offsetof(SVTG, stArrival) == 4);
static_assert(offsetof(SVTG, dSpeed) == 16);
static_assert(offsetof(SVTG, dCourseDeg) == 24);
static_assert(offsetof(SVTG, dCourseRad) == 32);
static_assert(offsetof(SVTG, dMathAngle) == 40);
static_assert(offsetof(SVTG, uiIntervalMs) == 48);

// Same layout as the driver's time record.
struct SZDA
{
    uint8_t ucValid;
    STimeval32 stArrival;
    STimeval32 stUtc;     // UTC date and time of the sentence
    uint32_t uiDriver;    // driver-defined
};
static_assert(sizeof(SZDA) == 24);
static_assert(offsetof(SZDA, stArrival) == 4);
static_assert(offsetof(SZDA, stUtc) == 12);
static_assert(offsetof(SZDA, uiDriver) == 20);

void vOpen();
int iGetFd();

bool bGetGga(SGGA& stGga);
SGGA stGetGga();
bool bGetVelocity(SVTG& stVtg);
SVTG stGetVelocity();
bool bGetTime(SZDA& stZda);
SZDA stGetTime();
int iGetPendingCount();

const SDriverConfig* pstGetDriverConfig();
// Both point into the shared configuration buffer: the next configuration read overwrites them.
const char* pcGetLogFileName();
const char* pcGetDriverString2();
// The log path as an owned text, for the log streams' provider.
std::string strGetLogFileName();

int eGetReceiverType();
bool bIsCsiReceiver();
std::string strGetReceiverVersion();

// Course in degrees (clockwise from north) to the mathematical angle (counter-clockwise from east).
double dCourseToMathAngle(double dCourseRad);
} // namespace SVFamily::GPS
