/*
 * Sends and receives single frames on one process-wide raw CAN socket, and works out bit timings
 * for the controller. The socket opens on first use by iGetFd, bSend or bReceive, and its
 * descriptor and last blocking mode are kept in file-level variables without locking. The option
 * setters do nothing while it is closed. The timing functions use none of this state:
 * bFindBitTiming picks prescaler and quanta, and bSplitBitSegments divides the quanta into
 * segments.
 */
#include "LibSVFamily/SvCan.h"

#include "Platform/DeviceIo.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/can.h>
#include <linux/can/error.h>
#include <string>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int g_iCanFd = -1;
const char* const g_pcInterface = "can0";
bool g_bBlockingKnown = false;
bool g_bBlocking = false;

static_assert(sizeof(can_frame) == 16);

uint32_t uiMonotonicMs()
{
    const auto d = SvClock::now().time_since_epoch();
    // The narrowed count wraps after about 49.7 days, so use it only for differences between two
    // readings.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void vLogErrorFrame(const can_frame& f)
{
    std::ostream& os = Diagnostics::console();
    os << "$DUDO,CAN_TX_Error," << "Kernel" << "\n" << std::flush;
    char line[64];
    // The identifier is printed raw, with its flag bits, since in an error frame those bits tell
    // the kind of error. The eight data bytes at most keep the line within the buffer.
    int n = std::snprintf(line, sizeof(line), "$DUDO,%x,%d,", f.can_id, f.can_dlc);
    for (int i = 0; i < f.can_dlc && i < 8; ++i)
        n += std::snprintf(line + n, sizeof(line) - n, "%02x", f.data[i]);
    os << line << "\n" << std::flush;
}
} // namespace

void SVFamily::CAN::vOpen()
{
    // A failed open leaves -1 in place, so the next call tries again.
    if (g_iCanFd != -1)
        return;
    g_iCanFd = LibPlatform::Device::backend().iOpenCan(g_pcInterface);
    if (g_iCanFd != -1)
        vSetBlocking(true);
}

int SVFamily::CAN::iGetFd()
{
    vOpen();
    return g_iCanFd;
}

void SVFamily::CAN::vResetForTest()
{
    if (g_iCanFd != -1)
        ::close(g_iCanFd);
    g_iCanFd = -1;
    g_bBlockingKnown = false;
    g_bBlocking = false;
}

void SVFamily::CAN::vSetBlocking(bool bBlocking)
{
    if (g_iCanFd == -1)
        return;
    // bSend asks for a mode on each call; remembering the last one saves two fcntl calls per frame
    // while the mode stays the same.
    if (g_bBlockingKnown && g_bBlocking == bBlocking)
        return;
    int flags = fcntl(g_iCanFd, F_GETFL);
    if (flags != -1)
    {
        // Only O_NONBLOCK is changed; the other status flags read above are written back as they
        // were.
        flags = bBlocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
        flags = fcntl(g_iCanFd, F_SETFL, flags);
    }
    if (flags == -1)
        perror("fcntl");
    g_bBlockingKnown = true;
    g_bBlocking = bBlocking;
}

uint32_t SVFamily::CAN::uiGetTimeMs()
{
    const timeval tv = SvClock::wallNow();
    // The multiplication is done in unsigned 32 bits on purpose, so it wraps instead of
    // overflowing a signed type.
    return static_cast<uint32_t>(1000U * static_cast<uint32_t>(tv.tv_sec) + static_cast<uint32_t>(tv.tv_usec) / 1000U);
}

bool SVFamily::CAN::bSend(uint32_t uiId, const uint8_t* pData, int iLength, int iFormat, int iTimeoutMs)
{
    vOpen();
    if (g_iCanFd == -1)
        return false;
    // With -1 the single write may wait for room in the send queue. Other time-outs need
    // non-blocking mode, because a blocked write could outlast them.
    vSetBlocking(iTimeoutMs == -1);
    can_frame f{};
    f.can_id = iFormat == 1 ? (uiId | CAN_EFF_FLAG) : uiId;
    // Lengths outside 0 to 8 are clamped rather than refused, so 12 sends the first 8 bytes. With
    // a null pData the frame keeps its length and carries zeros.
    const int len = std::clamp(iLength, 0, 8);
    f.can_dlc = static_cast<uint8_t>(len);
    if (len > 0 && pData)
        std::memcpy(f.data, pData, len);

    // The time-out runs on the monotonic clock: the wall clock is set from GPS and may jump.
    const uint32_t start = uiMonotonicMs();
    bool ok = false;
    for (;;)
    {
        const ssize_t w = ::write(g_iCanFd, &f, sizeof(f));
        ok = w == static_cast<ssize_t>(sizeof(f));
        // A full queue or a signal is worth another try; other errors end the loop at once.
        const bool hard = w == -1 && errno != EAGAIN && errno != EINTR;
        if (ok || hard || iTimeoutMs == -1)
            break;
        // Unsigned subtraction stays right across the wrap: start 0xFFFFFFF0 and now 0x10 give 32
        // ms.
        const uint32_t elapsed = uiMonotonicMs() - start;
        // A time-out of 0 is never greater than the elapsed time, so exactly one write is tried.
        if (!(static_cast<uint32_t>(iTimeoutMs) > elapsed))
            break;
    }
    return ok;
}

bool SVFamily::CAN::bReceive(uint32_t& uiId, uint8_t* pData, int& iLength, bool& bExtended, int iTimeoutMs)
{
    vOpen();
    // FD_SET with a descriptor of FD_SETSIZE or more would write outside the set.
    if (g_iCanFd == -1 || g_iCanFd >= FD_SETSIZE)
        return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(g_iCanFd, &set);
    timeval tv{};
    // A null time-out pointer makes select wait without limit, which is the meaning of -1.
    timeval* ptv = nullptr;
    if (iTimeoutMs != -1)
    {
        tv.tv_sec = iTimeoutMs / 1000;
        tv.tv_usec = (iTimeoutMs % 1000) * 1000;
        ptv = &tv;
    }
    const int r = select(g_iCanFd + 1, &set, nullptr, nullptr, ptv);
    if (r < 0)
    {
        if (errno != EINTR)
            perror("select(iCANBusFD, ...)");
        return false;
    }
    if (r == 0)
        return false;
    can_frame f{};
    // Non-blocking read: another reader of a shared descriptor may have taken the frame.
    if (::recv(g_iCanFd, &f, sizeof(f), MSG_DONTWAIT) != static_cast<ssize_t>(sizeof(f)))
        return false;
    // Lost arbitration is normal on a shared bus, so those error frames are not logged.
    if ((f.can_id & CAN_ERR_FLAG) && !(f.can_id & CAN_ERR_LOSTARB))
        vLogErrorFrame(f);
    bExtended = (f.can_id & CAN_EFF_FLAG) != 0;
    // The mask strips the flag bits, leaving 29 identifier bits for an extended frame and 11 for a
    // standard one.
    uiId = bExtended ? (f.can_id & CAN_EFF_MASK) : (f.can_id & CAN_SFF_MASK);
    // A malformed length from the bus never overruns the caller's 8 bytes.
    const int len = std::min<int>(f.can_dlc, 8);
    iLength = len;
    if (pData && len > 0)
        std::memcpy(pData, f.data, len);
    return true;
}

void SVFamily::CAN::vSetErrorFilter(bool bAll)
{
    if (g_iCanFd == -1)
        return;
    if (LibPlatform::Device::backend().iSetCanErrorFilter(g_iCanFd, bAll ? CAN_ERR_MASK : 0) != 0)
        perror("setsockopt");
}

int SVFamily::CAN::iSetSendBufferSize(int iBytes, bool bPrint)
{
    if (g_iCanFd == -1)
        return -1;
    int r = setsockopt(g_iCanFd, SOL_SOCKET, SO_SNDBUF, &iBytes, sizeof(iBytes));
    if (r != 0 || !bPrint)
        return r;
    int size = 0;
    socklen_t len = sizeof(size);
    // The size is read back because Linux does not store it as given: it doubles the request and
    // caps it at a system limit.
    r = getsockopt(g_iCanFd, SOL_SOCKET, SO_SNDBUF, &size, &len);
    std::printf("Buffer size: %d\n", size);
    std::fflush(stdout);
    return r;
}

double SVFamily::CAN::dTimeQuantum(int iPrescaler, double dClockHz)
{
    return 2.0 * iPrescaler / dClockHz;
}

bool SVFamily::CAN::bFindBitTiming(double dClockHz, double dBitRate, int& iPrescaler, int& iQuanta)
{
    // The first pass finds the smallest distance from the wanted bit time, and the second takes
    // the first pair that matches it within the tolerance. Its order prefers a small prescaler,
    // then many quanta. At 8 MHz and 250 kbit/s the bit lasts 4 us; prescaler 1 gives quanta of
    // 0.25 us, so the result is 1 and 16, although 2 and 8 would fit as well.
    const double T = 1.0 / dBitRate;
    double best = 1e9;
    for (int p = 1; p <= 64; ++p)
        for (int n = 4; n <= 25; ++n)
            best = std::min(best, std::fabs(n * dTimeQuantum(p, dClockHz) - T));
    for (int p = 1; p <= 64; ++p)
        for (int n = 25; n >= 4; --n)
            if (std::fabs((n * dTimeQuantum(p, dClockHz) - T) - best) < 0.00025 * T)
            {
                iPrescaler = p;
                iQuanta = n;
                return true;
            }
    iPrescaler = 0;
    iQuanta = 0;
    return false;
}

int SVFamily::CAN::iSyncJumpWidth(int iQuanta, float fFraction)
{
    // 16 quanta at 0.15 give 2.4, cut to 2; 4 quanta give 0.6, cut to 0 and raised to the minimum
    // of 1.
    const int w = static_cast<int>(std::trunc(static_cast<float>(iQuanta) * fFraction));
    return std::clamp(w, 1, 4);
}

bool SVFamily::CAN::bSplitBitSegments(int iQuanta, float fSamplePoint, int& iPropSeg, int& iPhaseSeg1,
                                      int& iPhaseSeg2, int& iJumpWidth)
{
    iPhaseSeg2 = iQuanta - static_cast<int>(std::trunc(static_cast<float>(iQuanta) * fSamplePoint));
    iPhaseSeg2 = std::clamp(iPhaseSeg2, 2, 7);
    iPropSeg = 2;
    // The 3 stands for the one-quantum sync segment plus the propagation segment of 2 set above.
    // With 16 quanta and a sample point of 0.8, phase segment 2 is 16 - 12 = 4 and phase segment 1
    // starts at 9.
    iPhaseSeg1 = iQuanta - 3 - iPhaseSeg2;
    iJumpWidth = std::min(iSyncJumpWidth(iQuanta, 0.15f), iPhaseSeg2);
    // Phase segment 1 holds at most 7 quanta, so the surplus moves to the propagation segment and
    // the sum stays the same. In the example 9 and 2 become 7 and 4, and 1 + 4 + 7 + 4 is again
    // 16.
    while (iPhaseSeg1 > 7)
    {
        --iPhaseSeg1;
        ++iPropSeg;
    }
    // Too few quanta fail here: with 4 at 0.8, phase segment 2 is raised to 2 and phase segment 1
    // comes out as -1.
    return iPropSeg >= 1 && iPhaseSeg1 >= 1 && iPhaseSeg2 >= 2 && iPhaseSeg2 <= iPropSeg + iPhaseSeg1 &&
           iJumpWidth > 0;
}
