/*
 * Keeps received bytes in a ring between iRXTail, the oldest byte, and iRXHead, the next free
 * place. Equal indexes mean empty, so one place always stays unused. The get and skip methods move
 * the tail, while the peek, search and sample methods leave both indexes alone.
 */
#include "Hardware/CBuffer.h"

#include "Tools/SvAssert.h"

#include <cstring>
#include <vector>

CBuffer::CBuffer(int iSizeOfBuffer)
    : iMaxPointerVal(iSizeOfBuffer)
{
    SV_ASSERT(iSizeOfBuffer > 0);
    SV_ASSERT(iSizeOfBuffer < 30000);
    aucBuffer = std::make_unique<unsigned char[]>(static_cast<size_t>(iSizeOfBuffer) + 2);
    SV_ASSERT(aucBuffer);
}

void CBuffer::vCheck() const
{
    SV_ASSERT(iRXHead >= 0);
    SV_ASSERT(iRXHead < iMaxPointerVal);
    SV_ASSERT(iRXTail >= 0);
    SV_ASSERT(iRXTail < iMaxPointerVal);
}

void CBuffer::vClear()
{
    iRXHead = iRXTail = 0;
    if (aucBuffer)
        aucBuffer[0] = 0;
}

void CBuffer::vFree()
{
    if (aucBuffer)
    {
        // Equal indexes make later reads report empty before they touch the released store.
        vClear();
        aucBuffer.reset();
    }
}

void CBuffer::vAddByte(unsigned char ucByte)
{
    vCheck();
    if (!aucBuffer)
        return;
    aucBuffer[iRXHead] = ucByte;
    iRXHead = iNext(iRXHead);
    // Head meeting tail would read as empty, so the oldest byte gives way. With size 4 and three
    // bytes held, a fourth goes into place 3, the head wraps to 0 and the tail moves to 1.
    if (iRXHead == iRXTail)
        iRXTail = iNext(iRXTail);
}

int CBuffer::iGetByte(unsigned char* pucByte)
{
    vCheck();
    if (iRXHead == iRXTail)
        return 1;
    *pucByte = aucBuffer[iRXTail];
    iRXTail = iNext(iRXTail);
    return 0;
}

int CBuffer::iSkipTo(unsigned char ucByte)
{
    while (iRXHead != iRXTail)
    {
        if (aucBuffer[iRXTail] == ucByte)
            return 0;
        iRXTail = iNext(iRXTail);
    }
    return 1;
}

int CBuffer::iGetString(char* pcOut, char cTerminator, int iMax)
{
    if (bIsEmpty() || iMax <= 0)
        return 1;
    if (iMax == 1)
    {
        pcOut[0] = 0;
        return 1;
    }
    int n = 0;
    unsigned char uc = 0;
    for (;;)
    {
        if (iGetByte(&uc) != 0)
        {
            pcOut[n] = 0;
            return 1;
        }
        if (static_cast<char>(uc) == cTerminator)
            break;
        pcOut[n++] = static_cast<char>(uc);
        // Keeps room for the terminator and the closing zero: with iMax 4, two characters, the
        // terminator and the zero just fit. A third character ends the call with 1, and the bytes
        // taken so far are gone from the ring.
        if (n >= iMax - 1)
        {
            pcOut[n] = 0;
            return 1;
        }
    }
    if (cTerminator != 0)
        pcOut[n++] = cTerminator;
    pcOut[n] = 0;
    return 0;
}

int CBuffer::iGetStringCopy(char* pcOut, char cTerminator, int iMax)
{
    if (iMax <= 0)
        return 1;
    std::vector<char> scratch(static_cast<size_t>(iMax) + 1, 0);
    const int iRes = iGetString(scratch.data(), cTerminator, iMax);
    // Copies all iMax bytes, not just the string, so pcOut must hold that many. On failure the
    // bytes have still left the ring.
    if (iRes == 0)
        std::memcpy(pcOut, scratch.data(), static_cast<size_t>(iMax));
    return iRes;
}

int CBuffer::iPeek(int iIndex, unsigned char* pucByte) const
{
    if (iIndex < 0)
        return 1;
    // iIndex is a place in the array, not an offset from the oldest byte; one wrap is allowed so
    // that iPeekAt can add its offset to the tail.
    if (iIndex >= iMaxPointerVal)
        iIndex -= iMaxPointerVal;
    // With size 8, tail 6 and head 2 the held places are 6, 7, 0 and 1, so either condition is
    // enough once the data wraps.
    const bool bInside = iRXTail <= iRXHead ? (iIndex >= iRXTail && iIndex < iRXHead)
                                            : (iIndex >= iRXTail || iIndex < iRXHead);
    if (!bInside || iIndex >= iMaxPointerVal)
        return 1;
    *pucByte = aucBuffer[iIndex];
    return 0;
}

int CBuffer::iPeekAt(int iOffset, unsigned char* pucByte) const
{
    return iPeek(iRXTail + iOffset, pucByte);
}

int CBuffer::iContains(unsigned char ucByte) const
{
    vCheck();
    for (int i = iRXTail; i != iRXHead; i = iNext(i))
        if (aucBuffer[i] == ucByte)
            return 1;
    return 0;
}

int CBuffer::iContainsSequence(const unsigned char* pucBytes, int iLength) const
{
    const int iUsed = iBytesUsed();
    if (iLength <= 0 || iUsed == 0)
        return 0;
    for (int iStart = 0; iStart + iLength <= iUsed; ++iStart)
    {
        int k = 0;
        unsigned char uc = 0;
        while (k < iLength && iPeekAt(iStart + k, &uc) == 0 && uc == pucBytes[k])
            ++k;
        if (k == iLength)
            return 1;
    }
    return 0;
}

int CBuffer::iBytesUsed() const
{
    const int n = iRXHead - iRXTail;
    // Tail 6 and head 2 in a ring of 8 give -4 + 8 = 4 bytes.
    return n < 0 ? n + iMaxPointerVal : n;
}

int CBuffer::bIsEmpty() const
{
    return iRXHead == iRXTail ? 1 : 0;
}

int CBuffer::bIsFull() const
{
    return iBytesUsed() == iMaxPointerVal - 1 ? 1 : 0;
}

void CBuffer::vGetSample(char* pcOut, int iMax) const
{
    vCheck();
    int n = 0;
    for (int i = iRXTail; i != iRXHead && n < iMax; i = iNext(i))
        if (aucBuffer[i] != 0)
            pcOut[n++] = static_cast<char>(aucBuffer[i]);
    // pcOut needs iMax + 1 bytes, as this zero comes on top of the iMax characters.
    pcOut[n] = 0;
}

int CBuffer::iGetDataType() const
{
    vCheck();
    if (iRXHead == iRXTail)
        return 0;
    for (int i = iRXTail; i != iRXHead; i = iNext(i))
    {
        const unsigned char c = aucBuffer[i];
        if (!((c >= 0x20 && c <= 0x7E) || c == 10 || c == 13))
            return 2;
    }
    return 1;
}
