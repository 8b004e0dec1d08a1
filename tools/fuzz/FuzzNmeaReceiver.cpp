// What the GPS receiver sends down its serial line, read by the NMEA receiver as it arrives: the
// bytes reach the port's ring in pieces (the first input byte sets their size), sentences are
// read until nothing complete is left, and every decoded value is looked at. The same lines are
// then read once more with their checksums put right, so the decoders see what the fuzzer wrote
// and not only what happened to check out.
#include "FuzzSupport.h"

#include "Hardware/CComPort.h"
#include "Hardware/CReceiver.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// A port without a device: the queued bytes arrive in pieces, whatever is written is dropped.
class CStreamPort : public CComPort
{
public:
    CStreamPort(std::string bytes, std::size_t piece) : CComPort(NoPort), m_bytes(std::move(bytes)), m_piece(piece) {}

    bool bDrained() const { return m_at >= m_bytes.size(); }

    void vPortToLocalBuffer() override
    {
        // As a real port: the ring drops its oldest bytes when nobody reads in time.
        const std::size_t end = std::min(m_bytes.size(), m_at + m_piece);
        for (; m_at < end; ++m_at)
            buffer().vAddByte(static_cast<unsigned char>(m_bytes[m_at]));
    }

    int iOpen() override { return 0; }
    int iClose() override { return 0; }
    int iIsOpen() override { return 1; }
    int iFlushRXBuffer() override { return 0; }
    int iRXBufferFree(unsigned long* p) override { return *p = 0, 0; }
    int iRXBufferUsed(unsigned long* p) override { return *p = m_bytes.size() - m_at, 0; }
    int iFlushTXBuffer() override { return 0; }
    int iDrainTXBuffer() override { return 0; }
    int iTXBufferFree(unsigned long* p) override { return *p = 4096, 0; }
    int iTXBufferUsed(unsigned long* p) override { return *p = 0, 0; }
    int iReadChar(char*, long) override { return I_RES_BUFFER_EMPTY; }
    int iReadBuffer(char*, unsigned long, unsigned long* p, long) override { return *p = 0, 0; }
    int iReadString(char*, unsigned long, unsigned long* p, long) override { return *p = 0, 0; }
    int iReadTermString(char*, char, unsigned long, unsigned long* p, long) override { return *p = 0, 0; }
    int iWriteChar(char, long) override { return 0; }
    int iWriteBuffer(const char*, unsigned long n, unsigned long* p, long) override { return *p = n, 0; }
    int iWriteString(const char* pc, unsigned long* p) override { return *p = std::char_traits<char>::length(pc), 0; }
    int iReadByte(unsigned char*) override { return I_RES_BUFFER_EMPTY; }
    int iReadByteBuffer(unsigned char*, unsigned long, unsigned long* p) override { return *p = 0, 0; }
    int iWriteByte(unsigned char) override { return 0; }
    int iWriteByteBuffer(const unsigned char*, unsigned long n, unsigned long* p) override { return *p = n, 0; }
    int iGetClearToSend(bool* pb) override { return *pb = true, 0; }
    int iSetRequestToSend(bool) override { return 0; }
    int iGetDataSetReady(bool* pb) override { return *pb = true, 0; }
    int iGetCarrierDetect(bool* pb) override { return *pb = true, 0; }
    int iSetDataTerminalReady(bool) override { return 0; }
    int iSetBaudRate(long l) override { return m_lBaudRate = l, 0; }
    int iSetParity(EParity) override { return 0; }
    int iSetWordLength(EWordLength) override { return 0; }
    int iSetStopBits(EStopBits) override { return 0; }
    int iGetFrameErrors() override { return 0; }
    void vResetFrameErrors() override {}

private:
    std::string m_bytes;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

class CQuickReceiver : public CReceiver
{
public:
    using CReceiver::CReceiver;

protected:
    void vWaitForReceiver() override {}
};

volatile double g_sink = 0.0;

void vLookAt(const CReceiver& rx)
{
    double d = rx.dGetSpeedKmh() + rx.dGetCourse() + rx.dGetDistance() + rx.dGetSpeedMs();
    d += rx.iGetIntervalMode() + rx.iGetStationNumber() + rx.iGetDgpsAge() + rx.iGetStatus();
    d += rx.stGetFixQuality().dHorizontalError + rx.stGetFixQuality().dVerticalError + rx.stGetFixQuality().dHdop;
    for (int i = 0; i < rx.iGetSatCount(); ++i)
    {
        const CInterpretGPS::SSatEntry& s = rx.stGetSat(i);
        d += s.iPrn + s.iAzimuth + s.iElevation + s.iSnr + (s.pstMsg ? s.pstMsg->dValue1 : 0.0);
    }
    for (int i = 0; i < rx.iGetMsgCount(); ++i)
        d += rx.stGetMsg(i).dValue2;
    for (int i = 0; i <= rx.iGetPvCount() + 1; ++i)
    {
        bool b = false;
        d += rx.iGetPvFlag(&b, i) + (b ? 1 : 0);
    }
    if (rx.bHaveZda())
        d += rx.stGetZda().iMilliseconds;
    CPosition::SLatLonPos ll;
    if (rx.clGetCurrentFix().iGetLatLonPos(&ll) == 0)
        d += ll.dLat + ll.dLong;
    d += std::char_traits<char>::length(rx.pcGetStationId()) + std::char_traits<char>::length(rx.pcGetLastSentence());
    g_sink = d;
}

void vReadAll(const std::string& bytes, std::size_t piece)
{
    CStreamPort port(bytes, piece);
    CStreamPort forward(std::string(), 1);
    CQuickReceiver rx(port);
    // Every read either takes a line or finds none complete; the bound only guards the harness.
    for (std::size_t i = 0; i < bytes.size() + 16; ++i)
    {
        int iKind = CInterpretGPS::I_UNKNOWN;
        const int r = (i % 2) != 0 ? rx.iReadAndForward(&iKind, forward) : rx.iReadSentence(&iKind);
        vLookAt(rx);
        if (r != CInterpretGPS::I_RES_SENTENCE && port.bDrained() && !port.buffer().iContains('\n'))
            break;
    }
    // What a detection run would make of the rest.
    rx.iDetect();
}

// Each line that starts a sentence, with the checksum it should carry.
std::string withChecksums(const std::string& bytes)
{
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] != '$')
            continue;
        const std::size_t star = line.rfind('*');
        if (star != std::string::npos && star > 0)
            line.resize(star);
        char acHex[8];
        unsigned uiSum = 0;
        for (std::size_t i = 1; i < line.size(); ++i)
            uiSum ^= static_cast<unsigned char>(line[i]);
        std::snprintf(acHex, sizeof acHex, "*%02X\r\n", uiSum);
        out += line + acHex;
    }
    return out;
}
} // namespace

int SvFuzz::nmeaReceiver(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64 * 32;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vReadAll(bytes, piece);
    vReadAll(withChecksums(bytes), piece);
    return 0;
}
