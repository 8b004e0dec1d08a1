/*
 * Reads position, velocity, time, configuration and receiver details from the GPS driver through
 * one descriptor that is opened on first need and then kept. The bGet functions report success and
 * clear the valid flag on failure, while their stGet partners start from a zeroed record and
 * return it by value. The driver configuration lives in one shared buffer that each query
 * overwrites. Some queries do not open the device themselves and depend on an earlier call having
 * done so.
 */
#include "LibSVFamily/SvGps.h"

#include "Platform/DeviceIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace Dev = LibPlatform::Device;

namespace
{
int g_iGpsFd = -1;
SVFamily::GPS::SDriverConfig g_stConfig{};
constexpr double PI = 3.14159265358979323846;
constexpr double DEG_TO_RAD = 0.017453292519943295;
} // namespace

void SVFamily::GPS::vOpen()
{
    if (g_iGpsFd == -1)
        g_iGpsFd = Dev::iOpen("/dev/svgps", O_RDONLY);
}

int SVFamily::GPS::iGetFd()
{
    vOpen();
    return g_iGpsFd;
}

bool SVFamily::GPS::bGetGga(SGGA& stGga)
{
    vOpen();
    // Cleared before anything can fail, so a false return leaves the record marked invalid; its
    // other fields keep their old contents.
    stGga.ucValid = 0;
    if (g_iGpsFd == -1)
        return false;
    // The driver fills a local record, and the caller's copy is replaced only once the request has
    // succeeded.
    SGGA rec{};
    if (Dev::iIoctlPtr(g_iGpsFd, SVGPS_IOCG_GETLOCATION, &rec) != 0)
    {
        perror("ioctl SVGPS_IOCG_GETLOCATION");
        return false;
    }
    stGga = rec;
    return true;
}

SVFamily::GPS::SGGA SVFamily::GPS::stGetGga()
{
    SGGA r{};
    bGetGga(r);
    return r;
}

double SVFamily::GPS::dCourseToMathAngle(double dCourseRad)
{
    // Turns a clockwise angle from north into a counter-clockwise one from east. North, 0, gives
    // 5/2 pi and wraps to pi/2; south, pi, gives 3/2 pi. One correction each way is enough for
    // courses of 0 to 2 pi. East gives 2 pi itself, which is kept because only larger values are
    // wrapped.
    double a = 2 * PI - dCourseRad + PI / 2;
    if (a < 0)
        a += 2 * PI;
    if (a > 2 * PI)
        a -= 2 * PI;
    return a;
}

bool SVFamily::GPS::bGetVelocity(SVTG& stVtg)
{
    vOpen();
    SDriverVelocity rec{};
    if (g_iGpsFd == -1 || Dev::iIoctlPtr(g_iGpsFd, SVGPS_IOCG_GETVELOCITY, &rec) != 0)
    {
        stVtg.ucValid = 0;
        return false;
    }
    stVtg.ucValid = rec.ucValid;
    stVtg.stArrival = rec.stArrival;
    stVtg.dSpeed = rec.dSpeed;
    stVtg.dCourseDeg = rec.dCourseDeg;
    stVtg.dCourseRad = rec.dCourseDeg * DEG_TO_RAD;
    // Needs dCourseRad from the line before, as the conversion works in radians.
    stVtg.dMathAngle = dCourseToMathAngle(stVtg.dCourseRad);
    stVtg.uiIntervalMs = static_cast<uint32_t>(rec.iIntervalMs);
    return true;
}

SVFamily::GPS::SVTG SVFamily::GPS::stGetVelocity()
{
    SVTG r{};
    bGetVelocity(r);
    return r;
}

bool SVFamily::GPS::bGetTime(SZDA& stZda)
{
    vOpen();
    SZDA rec{};
    if (g_iGpsFd == -1 || Dev::iIoctlPtr(g_iGpsFd, SVGPS_IOCG_GETTIME, &rec) != 0)
    {
        stZda.ucValid = 0;
        return false;
    }
    stZda = rec;
    return true;
}

SVFamily::GPS::SZDA SVFamily::GPS::stGetTime()
{
    SZDA r{};
    bGetTime(r);
    return r;
}

int SVFamily::GPS::iGetPendingCount()
{
    vOpen();
    if (g_iGpsFd == -1)
        return 0;
    const int n = Dev::iIoctlValue(g_iGpsFd, SVGPS_IOC_GETCOUNT, 0);
    // A failed request returns a negative number, which callers see as nothing pending.
    return n < 0 ? 0 : n;
}

const SVFamily::GPS::SDriverConfig* SVFamily::GPS::pstGetDriverConfig()
{
    // The device is not opened here; the two text getters below call vOpen first. Without a
    // descriptor or on a failed request both words become 0 and both texts empty, so the result is
    // never null.
    if (g_iGpsFd == -1 || Dev::iIoctlPtr(g_iGpsFd, SVGPS_IOCG_GETCONFIG, &g_stConfig) == -1)
    {
        g_stConfig.uiWord0 = 0;
        g_stConfig.uiWord1 = 0;
        g_stConfig.acLogFile[0] = '\0';
        g_stConfig.acString2[0] = '\0';
    }
    // The driver's texts are not trusted to be terminated.
    g_stConfig.acLogFile[sizeof(g_stConfig.acLogFile) - 1] = '\0';
    // Overwriting the last byte limits each text to 123 characters and keeps later string reads
    // inside the array.
    g_stConfig.acString2[sizeof(g_stConfig.acString2) - 1] = '\0';
    return &g_stConfig;
}

const char* SVFamily::GPS::pcGetLogFileName()
{
    vOpen();
    // The pointer leads into the shared buffer, so its text changes with the next configuration
    // query.
    return pstGetDriverConfig()->acLogFile;
}

const char* SVFamily::GPS::pcGetDriverString2()
{
    vOpen();
    return pstGetDriverConfig()->acString2;
}

std::string SVFamily::GPS::strGetLogFileName()
{
    // The copy stays unchanged when the shared buffer is filled again.
    return std::string(pcGetLogFileName());
}

int SVFamily::GPS::eGetReceiverType()
{
    if (g_iGpsFd == -1)
        return 0;
    const int t = Dev::iIoctlValue(g_iGpsFd, SVGPS_IOC_GETRECEIVERTYPE, 0);
    // Driver types 1 to 8 become 0 to 7, and other answers, errors included, become 0. Type 5 is
    // therefore 4 here, while bIsCsiReceiver compares the driver's own number.
    return (t >= 1 && t <= 8) ? t - 1 : 0;
}

bool SVFamily::GPS::bIsCsiReceiver()
{
    vOpen();
    if (g_iGpsFd == -1)
        return false;
    // The configurator reports the CSI family as driver type 5.
    return Dev::iIoctlValue(g_iGpsFd, SVGPS_IOC_GETRECEIVERTYPE, 0) == 5;
}

std::string SVFamily::GPS::strGetReceiverVersion()
{
    char buf[RECEIVER_VER_SIZE] = {};
    if (g_iGpsFd == -1 || Dev::iIoctlPtr(g_iGpsFd, SVGPS_IOCG_GET_RECEIVER_VER, buf) != 0)
    {
        // No descriptor gives EBADF as the request on -1 would.
        if (g_iGpsFd == -1)
            errno = EBADF;
        perror("ioctl SVGPS_IOCG_GET_RECEIVER_VER");
        return std::string();
    }
    // The length is bounded because a version text that fills all 60 bytes has no terminator.
    return std::string(buf, strnlen(buf, sizeof(buf)));
}
