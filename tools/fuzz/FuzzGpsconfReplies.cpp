// What a GPS receiver answers the configurator: the input's parts (between "\n--\n") are the
// replies, one to each text the configurator writes, handed over in reads of the size it asks
// for. The first byte picks the receiver family to configure (or detection, as the program does)
// and the options of the run; the clock is a fake one that each empty read moves on by its
// time-out, so the receivers' time limits pass at once.
#include "FuzzSupport.h"

#include "CGPSConfigurer.h"
#include "CAutonomousCSI.h"
#include "CAutonomousNovatel.h"
#include "CAutonomousV1.h"
#include "COEMStar.h"
#include "GpsConf.h"
#include "GpsConfPause.h"
#include "Hardware/CComPort.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Nothing is transmitted: a write only moves the next scripted reply into m_waiting, and
// iReadTermString hands that text out piece by piece while it moves the fake clock on.
class CReplyPort : public CComPort
{
public:
    CReplyPort(std::vector<std::string_view> replies, SvClock::FakeClock& clock)
        : CComPort(Com1), m_replies(replies.begin(), replies.end()), m_clock(clock)
    {
    }

    int iOpen() override { return I_RES_OK; }
    int iClose() override { return I_RES_OK; }
    int iIsOpen() override { return 1; }
    // Drops only text already made readable; replies still queued in m_replies stay for later
    // writes.
    int iFlushRXBuffer() override { return m_waiting.clear(), I_RES_OK; }
    int iDrainTXBuffer() override { return I_RES_OK; }
    int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                        long lTimeoutMs) override
    {
        *pulRead = 0;
        // Without room for even the closing zero, ulMax - 1 below would wrap round to a huge
        // unsigned value.
        if (ulMax == 0)
            return I_RES_OK;
        if (m_waiting.empty())
        {
            // Silence costs the caller its whole time-out and is reported as success with a count
            // of zero, not as an error.
            m_clock.advance(std::chrono::milliseconds(lTimeoutMs));
            pcBuffer[0] = 0;
            return I_RES_OK;
        }
        // A read that finds text costs a millisecond, so time also passes for a caller that keeps
        // getting data.
        m_clock.advance(std::chrono::milliseconds(1));
        // As the device: up to the terminator or the room the caller gave, a zero after it.
        std::size_t n = 0;
        // n counts the terminator too: for "OK\r\nX" with '\n' and ulMax 16, n ends at 4 and the X
        // waits for the next read.
        while (n < m_waiting.size() && n < ulMax - 1)
            if (m_waiting[n++] == cTerm)
                break;
        std::memcpy(pcBuffer, m_waiting.data(), n);
        pcBuffer[n] = 0;
        *pulRead = n;
        m_waiting.erase(0, n);
        // Fullness is judged by length alone: "OK\r\n" read with ulMax 5 fills all four places and
        // returns I_RES_BUFFER_FULL, though its terminator was reached.
        return n >= ulMax - 1 ? I_RES_BUFFER_FULL : I_RES_OK;
    }
    int iWriteString(const char* pcText, unsigned long* pulWritten) override
    {
        *pulWritten = std::strlen(pcText);
        // The text itself is ignored; the reply is readable before the write returns.
        vAnswer();
        return I_RES_OK;
    }
    int iWriteByteBuffer(const unsigned char*, unsigned long n, unsigned long* pulWritten) override
    {
        *pulWritten = n;
        vAnswer();
        return I_RES_OK;
    }
    // Any rate is accepted and merely noted in the inherited m_lBaudRate; replies do not depend on
    // it.
    int iSetBaudRate(long lBaud) override { return m_lBaudRate = lBaud, I_RES_OK; }

    int iRXBufferFree(unsigned long* p) override { return *p = 0, I_RES_OK; }
    int iRXBufferUsed(unsigned long* p) override { return *p = m_waiting.size(), I_RES_OK; }
    int iFlushTXBuffer() override { return I_RES_OK; }
    int iTXBufferFree(unsigned long* p) override { return *p = 4096, I_RES_OK; }
    int iTXBufferUsed(unsigned long* p) override { return *p = 0, I_RES_OK; }
    // The character, buffer and byte reads deliver nothing even while m_waiting holds text; only
    // iReadTermString consumes it.
    int iReadChar(char*, long) override { return I_RES_BUFFER_EMPTY; }
    int iReadBuffer(char*, unsigned long, unsigned long* p, long) override { return *p = 0, I_RES_OK; }
    int iReadString(char*, unsigned long, unsigned long* p, long) override { return *p = 0, I_RES_OK; }
    int iWriteChar(char, long) override { return I_RES_OK; }
    // Unlike iWriteString and iWriteByteBuffer, this write does not use up a reply.
    int iWriteBuffer(const char*, unsigned long n, unsigned long* p, long) override { return *p = n, I_RES_OK; }
    int iReadByte(unsigned char*) override { return I_RES_BUFFER_EMPTY; }
    int iReadByteBuffer(unsigned char*, unsigned long, unsigned long* p) override { return *p = 0, I_RES_OK; }
    int iWriteByte(unsigned char) override { return I_RES_OK; }
    int iGetClearToSend(bool* pb) override { return *pb = true, I_RES_OK; }
    int iSetRequestToSend(bool) override { return I_RES_OK; }
    int iGetDataSetReady(bool* pb) override { return *pb = true, I_RES_OK; }
    int iGetCarrierDetect(bool* pb) override { return *pb = true, I_RES_OK; }
    int iSetDataTerminalReady(bool) override { return I_RES_OK; }
    int iSetParity(EParity) override { return I_RES_OK; }
    int iSetWordLength(EWordLength) override { return I_RES_OK; }
    int iSetStopBits(EStopBits) override { return I_RES_OK; }
    int iGetFrameErrors() override { return 0; }
    void vResetFrameErrors() override {}

private:
    void vAnswer()
    {
        if (m_replies.empty())
            return;
        // Appended, not replaced: two writes before a read leave both replies waiting, in order.
        m_waiting.append(m_replies.front());
        m_replies.pop_front();
    }

    // Views into the fuzz input, not copies, so that input must outlive the port.
    std::deque<std::string_view> m_replies;
    std::string m_waiting;
    SvClock::FakeClock& m_clock;
};

// In the default case detection writes to the same port first, so the configurer it creates gets
// only the replies left over.
std::unique_ptr<CGPSConfigurer> configurer(int iKind, CGPSConfigurer::SDetection& stDetection)
{
    switch (iKind)
    {
    case CGPSConfigurer::CSI:
        return std::make_unique<CAutonomousCSI>(stDetection.pclPort);
    case CGPSConfigurer::V1:
        return std::make_unique<CAutonomousV1>(stDetection.pclPort);
    case CGPSConfigurer::OEMStar:
        return std::make_unique<COEMStar>(stDetection.pclPort);
    case CGPSConfigurer::Novatel:
        return std::make_unique<CAutonomousNovatel>(stDetection.pclPort);
    default:
        CGPSConfigurer::eDetect(stDetection, true);
        return CGPSConfigurer::pclCreate(stDetection);
    }
}
} // namespace

int SvFuzz::gpsconfReplies(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    // An empty input has no choice byte, and size - 1 would wrap.
    if (size == 0)
        return 0;
    const std::uint8_t ucChoice = data[0];
    // Declared before the port and the hook, which both keep a reference to it.
    SvClock::ScopedFakeClock clock;
    GpsConf::vSetPauseHook([&clock](unsigned ms) { clock.advance(std::chrono::milliseconds(ms)); });

    CReplyPort port(parts(view(data + 1, size - 1), 64), clock);
    CGPSConfigurer::SDetection stDetection(&port);
    // The low three bits pick the family, the other five the options: 0x4B gives kind 3,
    // bGpsGlonass, and VTG with ZDA.
    const std::unique_ptr<CGPSConfigurer> pcl = configurer(ucChoice & 7, stDetection);
    CGPSConfigurer::pcDetectedKindName(stDetection);
    const std::string strVersion = pcl->strGetVersion();
    // What the driver would be given must fit its field.
    if (strVersion.size() > 1024)
        __builtin_trap();

    SGpsConfOptions o;
    o.bGpsGlonass = (ucChoice & 8) != 0;
    o.bUncorrectedOnly = (ucChoice & 16) != 0;
    o.bAllowType0 = (ucChoice & 32) != 0;
    o.bOutputVTG = o.bOutputZDA = (ucChoice & 64) != 0;
    if ((ucChoice & 128) != 0)
        o.setPrns = {120, 133, 158};
    GpsConf::vConfigureReceiver(o, *pcl);
    // The hook refers to the local clock, so it must be gone before this function returns.
    GpsConf::vSetPauseHook(nullptr);
    return 0;
}
