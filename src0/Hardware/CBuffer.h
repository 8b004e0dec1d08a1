// Fixed-size byte ring of a serial port's receive side: bytes go in at the head and come out at the
// tail; when it is full the oldest byte is dropped to make room.
#pragma once

#include <memory>

class CBuffer
{
public:
    // 1 .. 29999 bytes; holds at most size - 1 of them.
    explicit CBuffer(int iSizeOfBuffer);

    void vClear();
    void vFree();
    void vAddByte(unsigned char ucByte);
    // 1 when empty, else the oldest byte and 0.
    int iGetByte(unsigned char* pucByte);
    // Drops bytes until the oldest one is ucByte (kept): 0; 1 when the buffer ran empty.
    int iSkipTo(unsigned char ucByte);
    // Takes bytes up to and including the terminator (a zero terminator is not copied): 0; 1 when
    // the buffer ran empty or the maximum (with its closing zero) was reached first.
    int iGetString(char* pcOut, char cTerminator, int iMax);
    // As iGetString, but out is written only on success.
    int iGetStringCopy(char* pcOut, char cTerminator, int iMax);
    int iPeek(int iIndex, unsigned char* pucByte) const;
    int iPeekAt(int iOffset, unsigned char* pucByte) const;
    int iContains(unsigned char ucByte) const;
    int iContainsSequence(const unsigned char* pucBytes, int iLength) const;
    int iBytesUsed() const;
    int bIsEmpty() const;
    int bIsFull() const;
    // The held bytes without zeros, at most iMax of them, then a zero; nothing is taken.
    void vGetSample(char* pcOut, int iMax) const;
    // 0 empty, 1 printable text with CR/LF only, 2 anything else.
    int iGetDataType() const;

private:
    void vCheck() const;
    int iNext(int i) const { return i + 1 >= iMaxPointerVal ? 0 : i + 1; }

    std::unique_ptr<unsigned char[]> aucBuffer;
    int iMaxPointerVal;
    int iRXHead = 0;
    int iRXTail = 0;
};
