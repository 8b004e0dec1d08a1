// A serial port over a termios character device, opened raw and non-blocking.
#pragma once

#include "Hardware/CComPort.h"

// Implements the port interface on one file descriptor and leaves the device name to a subclass.
// The descriptor is released by iClose and by an iOpen that fails.
class CLinuxComPort : public CComPort
{
public:
    explicit CLinuxComPort(EComPort ePort);

    int iOpen() override;
    int iClose() override;
    int iIsOpen() override { return m_iFd != -1 ? 1 : 0; }
    int iFlushRXBuffer() override;
    int iRXBufferFree(unsigned long* pulCount) override;
    int iRXBufferUsed(unsigned long* pulCount) override;
    int iFlushTXBuffer() override;
    int iDrainTXBuffer() override;
    int iTXBufferFree(unsigned long* pulCount) override;
    int iTXBufferUsed(unsigned long* pulCount) override;
    int iReadChar(char* pcByte, long lTimeoutMs) override;
    int iReadBuffer(char* pcBuffer, unsigned long ulLength, unsigned long* pulRead, long lTimeoutMs) override;
    int iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override;
    // The terminator is kept in the buffer and counted; on an open port the text is closed with a
    // NUL.
    int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                        long lTimeoutMs) override;
    int iWriteChar(char cByte, long lTimeoutMs) override;
    int iWriteBuffer(const char* pcBuffer, unsigned long ulLength, unsigned long* pulWritten,
                     long lTimeoutMs) override;
    // Can succeed with fewer characters sent than given, so compare *pulWritten with the length.
    // It is not set when the port is closed.
    int iWriteString(const char* pcText, unsigned long* pulWritten) override;
    int iReadByte(unsigned char* pucByte) override;
    // Takes what is waiting, without waiting.
    int iReadByteBuffer(unsigned char* pucBuffer, unsigned long ulLength, unsigned long* pulRead) override;
    int iWriteByte(unsigned char ucByte) override;
    int iWriteByteBuffer(const unsigned char* pucBuffer, unsigned long ulLength, unsigned long* pulWritten) override;
    int iGetClearToSend(bool* pbFlag) override;
    int iSetRequestToSend(bool bFlag) override;
    int iGetDataSetReady(bool* pbFlag) override;
    int iGetCarrierDetect(bool* pbFlag) override;
    int iSetDataTerminalReady(bool bFlag) override;
    int iSetBaudRate(long lBaudRate) override;
    // Stored and applied to the line when the port opens (or at once when it is open).
    int iSetParity(EParity eParity) override;
    int iSetWordLength(EWordLength eWordLength) override;
    int iSetStopBits(EStopBits eStopBits) override;
    int iGetFrameErrors() override;
    void vResetFrameErrors() override;

    // iOpen hands the result to open and to the log, so it must be a valid string that lives until
    // that call ends.
    virtual const char* pcGetDeviceName() = 0;

protected:
    // -1 while closed. A subclass must not close it itself, or m_iFd would go on naming a dead
    // descriptor.
    int fd() const { return m_iFd; }

private:
    int iApplyLineSettings();

    unsigned int m_uiSpeed;
    // The driver's framing-error count at the last vResetFrameErrors.
    int m_iFrameErrorBase = -1;
    int m_iFd = -1;
};
