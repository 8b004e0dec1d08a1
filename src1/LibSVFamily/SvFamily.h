// The platform library's start, its centisecond tick and sleep, the real-time clock, the serial
// port names and the speed pulse output.
#pragma once

#include <cstdint>
#include <ctime>

namespace SVFamily
{
// Starts the library: true on the first call only.
bool bInit();
// Centiseconds since the first call (monotonic, wraps at 32 bits).
uint32_t uiGetTickCs();
void vSleepCs(unsigned int uiCs);

// Names of the poll results, indexed by the code.
enum EPollResult
{
    POLL_TIMED_OUT = 0,
    POLL_READY = 1,
    POLL_INTERRUPTED = 2,
    POLL_ERROR = 3,
};
const char* pcPollResultName(int iResult);

// Device of platform serial port n (0..2); nullptr for any other port.
const char* pcGetComDevice(int iPort);

// The real-time clock as the first eight fields of a tm.
bool bGetRtcTime(tm& stTime);
tm stGetRtcTime();
time_t tGetRtcTime();
bool bSetRtcTime(const tm& stTime);

namespace Speed
{
void vOpen();
void vSetSpeed(float fSpeed);
void vEnable();
void vDisable();
// The divisor programmed for a speed in m/s.
uint32_t uiDivisor(float fSpeed);
} // namespace Speed
} // namespace SVFamily
