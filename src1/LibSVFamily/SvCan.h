// The process's one raw CAN endpoint on "can0", and the bit-timing arithmetic of the board's CAN
// controller (time quantum = 2 clock periods x prescaler 1..64).
#pragma once

#include <cstdint>

namespace SVFamily::CAN
{
void vOpen();
int iGetFd();

// iFormat 1 = extended (29-bit) identifier. iTimeoutMs -1 = one blocking write, 0 = one try,
// more = non-blocking tries for that long.
bool bSend(uint32_t uiId, const uint8_t* pData, int iLength, int iFormat, int iTimeoutMs);
// pData takes up to 8 bytes. iTimeoutMs -1 waits without limit.
bool bReceive(uint32_t& uiId, uint8_t* pData, int& iLength, bool& bExtended, int iTimeoutMs);

void vSetBlocking(bool bBlocking);
void vSetErrorFilter(bool bAll);
int iSetSendBufferSize(int iBytes, bool bPrint);
// Wall-clock milliseconds, wrapping.
uint32_t uiGetTimeMs();

double dTimeQuantum(int iPrescaler, double dClockHz);
bool bFindBitTiming(double dClockHz, double dBitRate, int& iPrescaler, int& iQuanta);
int iSyncJumpWidth(int iQuanta, float fFraction);
bool bSplitBitSegments(int iQuanta, float fSamplePoint, int& iPropSeg, int& iPhaseSeg1, int& iPhaseSeg2,
                       int& iJumpWidth);

// Test-only: close the socket and forget its state.
void vResetForTest();
} // namespace SVFamily::CAN
