// A serial port without a device: bytes queued by the test arrive in the receive buffer when the
// reader asks for them, as much as the buffer takes at a time; written text is recorded.
#pragma once

#include "Hardware/CComPort.h"

#include <deque>
#include <string>

// Moves queued bytes through two stages: vQueue puts them in m_pending, and vPortToLocalBuffer
// passes them on to the receive buffer of the base class. The direct read calls deliver no data,
// so a reader under test has to go through that buffer. Everything written, by character, string
// or block, is appended to one text in call order. Opening, closing and line settings simply
// report success.
class FakeNmeaPort : public CComPort
{
public:
    FakeNmeaPort() : CComPort(CComPort::NoPort) {}

    void vQueue(const std::string& bytes) { m_pending.insert(m_pending.end(), bytes.begin(), bytes.end()); }
    // Both stages must be empty: bytes may have left m_pending and still be waiting in the buffer
    // for the reader.
    bool bDrained() { return m_pending.empty() && buffer().iBytesUsed() == 0; }

    void vPortToLocalBuffer() override
    {
        // The ring keeps 1023 of its 1024 bytes; a real port overflows it only when nobody reads.
        while (!m_pending.empty() && buffer().iBytesUsed() < 1000)
        {
            // Room is checked again for each byte. With 1500 bytes queued and an empty buffer, the
            // first call moves 1000 and the other 500 wait until the reader has taken some.
            buffer().vAddByte(static_cast<unsigned char>(m_pending.front()));
            m_pending.pop_front();
        }
    }

    int iOpen() override { return 0; }
    int iClose() override { return 0; }
    int iIsOpen() override { return 1; }
    // Drops only the bytes not yet handed over; those already in the receive buffer stay. The
    // count lets a test see that a flush was asked for.
    int iFlushRXBuffer() override
    {
        ++flushes;
        m_pending.clear();
        return 0;
    }
    // The comma stores the count through the pointer and then returns 0, so the pointer must not
    // be null. The same form is used in the calls below.
    int iRXBufferFree(unsigned long* pulCount) override { return *pulCount = 0, 0; }
    // Counts the pending bytes only, not those already moved to the receive buffer.
    int iRXBufferUsed(unsigned long* pulCount) override
    {
        *pulCount = m_pending.size();
        return 0;
    }
    int iFlushTXBuffer() override { return 0; }
    int iDrainTXBuffer() override { return 0; }
    int iTXBufferFree(unsigned long* pulCount) override { return *pulCount = 0, 0; }
    int iTXBufferUsed(unsigned long* pulCount) override { return *pulCount = 0, 0; }
    int iReadChar(char*, long) override { return I_RES_BUFFER_EMPTY; }
    int iReadBuffer(char*, unsigned long, unsigned long* pulRead, long) override { return *pulRead = 0, 0; }
    int iReadString(char*, unsigned long, unsigned long* pulRead, long) override { return *pulRead = 0, 0; }
    int iReadTermString(char*, char, unsigned long, unsigned long* pulRead, long) override { return *pulRead = 0, 0; }
    int iWriteChar(char c, long) override { return written += c, 0; }
    // Takes the length from the caller, so zero bytes inside the block are kept; iWriteString
    // stops at the first one.
    int iWriteBuffer(const char* pc, unsigned long n, unsigned long* pulWritten, long) override
    {
        written.append(pc, n);
        *pulWritten = n;
        return 0;
    }
    int iWriteString(const char* pc, unsigned long* pulWritten) override
    {
        written += pc;
        *pulWritten = std::string(pc).size();
        return 0;
    }
    int iReadByte(unsigned char*) override { return I_RES_READ_FAILED; }
    int iReadByteBuffer(unsigned char*, unsigned long, unsigned long* pulRead) override { return *pulRead = 0, 0; }
    int iWriteByte(unsigned char c) override { return written += static_cast<char>(c), 0; }
    int iWriteByteBuffer(const unsigned char* puc, unsigned long n, unsigned long* pulWritten) override
    {
        written.append(reinterpret_cast<const char*>(puc), n);
        *pulWritten = n;
        return 0;
    }
    // Reports whatever the test last put in cts, which starts as false.
    int iGetClearToSend(bool* pbFlag) override { return *pbFlag = cts, 0; }
    int iSetRequestToSend(bool) override { return 0; }
    int iGetDataSetReady(bool* pbFlag) override { return *pbFlag = false, 0; }
    int iGetCarrierDetect(bool* pbFlag) override { return *pbFlag = false, 0; }
    int iSetDataTerminalReady(bool) override { return 0; }
    // The one line setting that is remembered; parity, word length and stop bits are accepted and
    // discarded.
    int iSetBaudRate(long lBaudRate) override
    {
        m_lBaudRate = lBaudRate;
        return 0;
    }
    int iSetParity(EParity) override { return 0; }
    int iSetWordLength(EWordLength) override { return 0; }
    int iSetStopBits(EStopBits) override { return 0; }
    int iGetFrameErrors() override { return 0; }
    void vResetFrameErrors() override {}

    std::string written;
    bool cts = false;
    int flushes = 0;

private:
    std::deque<char> m_pending;
};
