/*
 * Sends the speed and distance as a 7-byte CAN frame at a steady pace. iRun reads the options,
 * detaches if wanted and then loops for good: it waits for GPS data no longer than the rest of the
 * current period, feeds new records to a CSpeedDistanceState, and sends once the period is over,
 * whether or not data came. aFrame builds the bytes and replaces an invalid value by the field's
 * all-ones marker.
 */
#include "Speedd.h"

#include "DaemonStart.h"
#include "LibSVFamily/InputPoller.h"
#include "LibSVFamily/SvCan.h"
#include "LibSVFamily/SvFamily.h"
#include "LibSVFamily/SvGps.h"
#include "SpeedDistanceState.h"
#include "Tools/Packing.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
constexpr auto kPeriod = std::chrono::milliseconds(100);
constexpr int kSendWaitMs = 50;

void vUsage(const char* pcProgram)
{
    std::printf("Usage: %s [-n]       \n"
                "   -n    Don't detach                  \n"
                "   -v #  Vehicle min op speed (m/s)    \n"
                "   -c #  CANbus low speed cutoff (m/s) \n",
                pcProgram);
    std::fflush(stdout);
}
} // namespace

uint16_t Speedd::usSpeedField(double d)
{
    const double mm = std::trunc(d * 1000.0);
    // Written as a negated comparison so that NaN, which no comparison accepts, also ends as 0 and
    // never reaches the integer cast.
    if (!(mm > 0.0))
        return 0;
    // The clamp keeps a valid speed from reading as the invalid marker: 1.5 m/s gives 1500, while
    // 70 m/s would be 70000 and is sent as 65534.
    if (mm >= static_cast<double>(kSpeedInvalid))
        return kSpeedInvalid - 1;
    return static_cast<uint16_t>(mm);
}

uint32_t Speedd::uiDistanceField(double d)
{
    const double mm = std::trunc(d * 1000.0);
    if (!(mm > 0.0))
        return 0;
    if (mm >= static_cast<double>(kDistanceInvalid))
        return kDistanceInvalid;
    return static_cast<uint32_t>(mm);
}

std::array<uint8_t, 7> Speedd::aFrame(bool bSpeedValid, double dSpeed, bool bDistanceValid, double dDistance)
{
    const char* pcFormat = "<BHL";
    std::array<uint8_t, 7> data{};
    // The format takes 1 + 2 + 4 = 7 bytes; a change to it must be matched by the array's size, or
    // packing would not fit the frame.
    SV_ASSERT(Packing::iSize(pcFormat) == static_cast<int>(data.size()));
    const uint16_t speed = bSpeedValid ? usSpeedField(dSpeed) : kSpeedInvalid;
    const uint32_t distance = bDistanceValid ? uiDistanceField(dDistance) : kDistanceInvalid;
    Packing::bPack(data.data(), pcFormat, kMessageCode, speed, distance);
    return data;
}

void Speedd::vSendSpeedDistance(bool bSpeedValid, double dSpeed, bool bDistanceValid, double dDistance)
{
    const auto data = aFrame(bSpeedValid, dSpeed, bDistanceValid, dDistance);
    SVFamily::CAN::bSend(kFrameId, data.data(), static_cast<int>(data.size()), 1, kSendWaitMs);
}

int Speedd::iRun(int argc, char** argv)
{
    bool bDetach = true;
    double dMinSpeed = CSpeedDistanceState::kDefaultMinSpeed;
    double dCutoff = CSpeedDistanceState::kDefaultMinSpeed;
    // Stops getopt printing its own messages; an unknown option gets the usage text instead.
    opterr = 0;
    int c;
    while ((c = getopt(argc, argv, "nhv:c:")) != -1)
    {
        switch (c)
        {
        case 'n':
            bDetach = false;
            break;
        case 'v':
            dMinSpeed = std::atof(optarg);
            break;
        case 'c':
            dCutoff = std::atof(optarg);
            break;
        case 'h':
            vUsage(argv[0]);
            return 0;
        default:
            vUsage(argv[0]);
            return 1;
        }
    }
    // Refused before detaching, so the message reaches whoever started the daemon.
    if (!CSpeedDistanceState::bMinOperatingSpeedOk(dMinSpeed))
    {
        std::fprintf(stderr, "%s: -v %g: the vehicle min op speed must lie above 0.05 and below 1.0 m/s\n", argv[0],
                     dMinSpeed);
        return 1;
    }
    if (bDetach && !DaemonStart::bDetach(true))
        return 1;

    CSpeedDistanceState state;
    state.bSetMinOperatingSpeed(dMinSpeed);
    state.vSetCutoff(dCutoff);

    SVFamily::CInputPoller poller;
    poller.vClear();
    poller.vAdd(SVFamily::CInputPoller::I_SRC_GPS);
    auto lastSend = SvClock::now();
    for (;;)
    {
        // The wait shrinks by the time already used: 30 ms after the last send, about 70 ms
        // remain. Frequent GPS data therefore cannot put off the frame.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kPeriod - (SvClock::now() - lastSend));
        if (poller.iPoll(0, static_cast<int>(left.count())) == SVFamily::POLL_READY)
        {
            // Take the driver's notification, or the device stays readable for the rest of the period.
            // A failed read loses nothing: the records are read below either way.
            char note = 0;
            const ssize_t got = ::read(SVFamily::GPS::iGetFd(), &note, 1);
            static_cast<void>(got);
            state.vUpdate(SVFamily::GPS::stGetGga(), SVFamily::GPS::stGetVelocity());
        }
        if (SvClock::now() - lastSend >= kPeriod)
        {
            vSendSpeedDistance(state.bSpeedValid(), state.dSpeed(), state.bDistanceValid(), state.dDistance());
            // The clock is read again after sending, so time spent in the send lengthens the
            // interval and is not made up by a burst of frames.
            lastSend = SvClock::now();
        }
    }
}
