// A serial port: one operation set with integer result codes over any serial device, the line
// settings and a receive ring buffer.
#pragma once

#include "Hardware/CBuffer.h"

#include <memory>

inline constexpr int I_RES_OK = 0;
inline constexpr int I_RES_OPEN_FAILED = 100;
inline constexpr int I_RES_CLOSE_FAILED = 101;
inline constexpr int I_RES_PORT_NOT_OPEN = 102;
inline constexpr int I_RES_FLUSH_FAILED = 103;
inline constexpr int I_RES_READ_FAILED = 106;
inline constexpr int I_RES_BUFFER_FULL = 108;
inline constexpr int I_RES_WRITE_FAILED = 109;
inline constexpr int I_RES_GETATTR_FAILED = 110;
inline constexpr int I_RES_SETATTR_FAILED = 111;
inline constexpr int I_RES_NUL_RECEIVED = 114;

class CComPort
{
public:
    static constexpr int I_RES_BUFFER_EMPTY = 105;

    // The values have gaps, so a port number cannot serve as an array index or be reached by
    // counting up. Com1 is 0, which makes zero a real port; absence is NoPort. That value needs
    // more than eight bits: cut to a byte, 257 becomes 1, which is Com2.
    enum EComPort
    {
        Com1 = 0,
        Com2 = 1,
        Com3 = 2,
        Com4 = 3,
        UsbCom1 = 89,
        UsbCom2 = 90,
        MxcCom1 = 94,
        SpiCom1 = 99,
        NoPort = 257
    };
    enum EParity
    {
        // Each value is the character code of its letter, so a cast to char gives N, E or O, and
        // zero matches none of them.
        NoParity = 'N',
        EvenParity = 'E',
        OddParity = 'O'
    };
    enum EWordLength
    {
        Word5 = 5,
        Word6 = 6,
        Word7 = 7,
        Word8 = 8
    };
    enum EStopBits
    {
        OneStopBit = 1,
        TwoStopBits = 2
    };

    explicit CComPort(EComPort ePort);
    // Virtual, so deleting through a CComPort pointer runs the device's own destructor. That one
    // must release the device: by the time this base destructor runs, the derived part is gone and
    // its iClose can no longer be reached.
    virtual ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    virtual int iOpen() = 0;
    virtual int iClose() = 0;
    virtual int iIsOpen() = 0;
    // Takes any non-zero answer as open, so an implementation of iIsOpen must return 0 for a
    // closed port; returning I_RES_PORT_NOT_OPEN, 102, would read as open.
    virtual bool bIsOpen() { return iIsOpen() != 0; }
    virtual int iFlushRXBuffer() = 0;
    virtual int iRXBufferFree(unsigned long* pulCount) = 0;
    virtual int iRXBufferUsed(unsigned long* pulCount) = 0;
    virtual int iFlushTXBuffer() = 0;
    virtual int iDrainTXBuffer() = 0;
    virtual int iTXBufferFree(unsigned long* pulCount) = 0;
    virtual int iTXBufferUsed(unsigned long* pulCount) = 0;
    virtual int iReadChar(char* pcByte, long lTimeoutMs) = 0;
    virtual int iReadBuffer(char* pcBuffer, unsigned long ulLength, unsigned long* pulRead, long lTimeoutMs) = 0;
    virtual int iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) = 0;
    virtual int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                                long lTimeoutMs) = 0;
    virtual int iWriteChar(char cByte, long lTimeoutMs) = 0;
    virtual int iWriteBuffer(const char* pcBuffer, unsigned long ulLength, unsigned long* pulWritten,
                             long lTimeoutMs) = 0;
    virtual int iWriteString(const char* pcText, unsigned long* pulWritten) = 0;
    virtual int iReadByte(unsigned char* pucByte) = 0;
    virtual int iReadByteBuffer(unsigned char* pucBuffer, unsigned long ulLength, unsigned long* pulRead) = 0;
    virtual int iWriteByte(unsigned char ucByte) = 0;
    virtual int iWriteByteBuffer(const unsigned char* pucBuffer, unsigned long ulLength,
                                 unsigned long* pulWritten) = 0;
    // Bit 0 clear-to-send, bit 1 data-set-ready, bit 2 carrier-detect.
    virtual int iGetModemStatus();
    virtual int iGetClearToSend(bool* pbFlag) = 0;
    virtual int iSetRequestToSend(bool bFlag) = 0;
    virtual int iGetDataSetReady(bool* pbFlag) = 0;
    virtual int iGetCarrierDetect(bool* pbFlag) = 0;
    virtual int iSetDataTerminalReady(bool bFlag) = 0;
    // Answers from the stored member without asking the device, so an iSetBaudRate that succeeds
    // has to update m_lBaudRate or this reports the old rate.
    virtual long lGetBaudRate() { return m_lBaudRate; }
    virtual int iSetBaudRate(long lBaudRate) = 0;
    virtual int iSetParity(EParity eParity) = 0;
    virtual int iSetWordLength(EWordLength eWordLength) = 0;
    virtual int iSetStopBits(EStopBits eStopBits) = 0;
    virtual int iGetFrameErrors() = 0;
    virtual void vResetFrameErrors() = 0;
    // Moves every waiting byte into the receive buffer. A device that fails here (a pulled USB
    // adapter) is logged and closed.
    virtual void vPortToLocalBuffer();

    // Baud rate, parity, word length, stop bits.
    void vGetSettings(int* piBaud, int* piParity, int* piWordLength, int* piStopBits) const;
    EComPort ePort() const { return m_ePort; }
    // Dereferences the pointer without a test, so m_pclBuffer must be set first; the reference
    // lasts as long as the port keeps that buffer.
    CBuffer& buffer() { return *m_pclBuffer; }

protected:
    std::unique_ptr<CBuffer> m_pclBuffer;
    EComPort m_ePort;
    // Together with the three defaults below this is 9600 8N1: with the start bit a byte takes 10
    // bits on the line, so about 960 bytes pass per second.
    long m_lBaudRate = 9600;
    EParity m_eParity = NoParity;
    EWordLength m_eWordLength = Word8;
    EStopBits m_eStopBits = OneStopBit;
};
