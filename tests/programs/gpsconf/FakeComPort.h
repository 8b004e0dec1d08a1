// A serial port that records what is written and answers from a script, on a fake clock: a read
// that finds nothing waiting moves the clock by its time-out, so the receivers' time limits pass at
// once. The configurers' pauses land in the same record.
#pragma once

#include "GpsConfPause.h"
#include "Hardware/CComPort.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFakeComPort : public CComPort
{
public:
    struct SEvent
    {
        std::string strKind; // "write", "baud", "flush", "drain", "pause"
        std::string strData; // what was written; the pause in ms
        long lBaud;          // the port's rate at the time
    };

    CFakeComPort() : CComPort(Com1)
    {
        GpsConf::vSetPauseHook(
            [this](unsigned ms)
            {
                m_events.push_back({"pause", std::to_string(ms), m_lBaudRate});
                m_clock.advance(std::chrono::milliseconds(ms));
            });
    }
    ~CFakeComPort() override { GpsConf::vSetPauseHook(nullptr); }

    // Answers a written text at a rate with what the port then reads (nothing when empty).
    std::function<std::string(const std::string&, long)> responder;
    // Text the next reads deliver, one piece per read at most.
    std::deque<std::string> input;
    std::vector<SEvent> m_events;
    SvClock::ScopedFakeClock m_clock;

    // Every written text in order.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> out;
        for (const SEvent& e : m_events)
            if (e.strKind == "write")
                out.push_back(e.strData);
        return out;
    }

    int iOpen() override { return I_RES_OK; }
    int iClose() override { return I_RES_OK; }
    int iIsOpen() override { return 1; }
    int iFlushRXBuffer() override
    {
        m_events.push_back({"flush", "", m_lBaudRate});
        input.clear();
        return I_RES_OK;
    }
    int iDrainTXBuffer() override
    {
        m_events.push_back({"drain", "", m_lBaudRate});
        return I_RES_OK;
    }
    int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                        long lTimeoutMs) override
    {
        *pulRead = 0;
        if (input.empty())
        {
            m_clock.advance(std::chrono::milliseconds(lTimeoutMs));
            pcBuffer[0] = 0;
            return I_RES_OK;
        }
        m_clock.advance(std::chrono::milliseconds(1));
        std::string& piece = input.front();
        size_t n = 0;
        while (n < piece.size() && n < ulMax - 1)
            if (piece[n++] == cTerm)
                break;
        std::memcpy(pcBuffer, piece.data(), n);
        pcBuffer[n] = 0;
        *pulRead = n;
        piece.erase(0, n);
        if (piece.empty())
            input.pop_front();
        return n >= ulMax - 1 ? I_RES_BUFFER_FULL : I_RES_OK;
    }
    int iWriteString(const char* pcText, unsigned long* pulWritten) override
    {
        vWritten(pcText);
        *pulWritten = std::strlen(pcText);
        return I_RES_OK;
    }
    int iWriteByteBuffer(const unsigned char* p, unsigned long n, unsigned long* pulWritten) override
    {
        vWritten(std::string(reinterpret_cast<const char*>(p), n));
        *pulWritten = n;
        return I_RES_OK;
    }
    int iSetBaudRate(long lBaud) override
    {
        m_lBaudRate = lBaud;
        m_events.push_back({"baud", std::to_string(lBaud), lBaud});
        return I_RES_OK;
    }

    // Nothing in the configurator uses the rest.
    int iRXBufferFree(unsigned long*) override { SV_FAIL("0==1"); }
    int iRXBufferUsed(unsigned long*) override { SV_FAIL("0==1"); }
    int iFlushTXBuffer() override { SV_FAIL("0==1"); }
    int iTXBufferFree(unsigned long*) override { SV_FAIL("0==1"); }
    int iTXBufferUsed(unsigned long*) override { SV_FAIL("0==1"); }
    int iReadChar(char*, long) override { SV_FAIL("0==1"); }
    int iReadBuffer(char*, unsigned long, unsigned long*, long) override { SV_FAIL("0==1"); }
    int iReadString(char*, unsigned long, unsigned long*, long) override { SV_FAIL("0==1"); }
    int iWriteChar(char, long) override { SV_FAIL("0==1"); }
    int iWriteBuffer(const char*, unsigned long, unsigned long*, long) override { SV_FAIL("0==1"); }
    int iReadByte(unsigned char*) override { SV_FAIL("0==1"); }
    int iReadByteBuffer(unsigned char*, unsigned long, unsigned long*) override { SV_FAIL("0==1"); }
    int iWriteByte(unsigned char) override { SV_FAIL("0==1"); }
    int iGetClearToSend(bool*) override { SV_FAIL("0==1"); }
    int iSetRequestToSend(bool) override { SV_FAIL("0==1"); }
    int iGetDataSetReady(bool*) override { SV_FAIL("0==1"); }
    int iGetCarrierDetect(bool*) override { SV_FAIL("0==1"); }
    int iSetDataTerminalReady(bool) override { SV_FAIL("0==1"); }
    int iSetParity(EParity) override { SV_FAIL("0==1"); }
    int iSetWordLength(EWordLength) override { SV_FAIL("0==1"); }
    int iSetStopBits(EStopBits) override { SV_FAIL("0==1"); }
    int iGetFrameErrors() override { SV_FAIL("0==1"); }
    void vResetFrameErrors() override { SV_FAIL("0==1"); }

private:
    void vWritten(const std::string& text)
    {
        m_events.push_back({"write", text, m_lBaudRate});
        if (responder)
        {
            const std::string reply = responder(text, m_lBaudRate);
            if (!reply.empty())
                input.push_back(reply);
        }
    }
};
