/*
 * Plays a GPS receiver on the master end of a pseudo-terminal. A thread in vRun reads the port and
 * passes the bytes to vTake, which gathers them in m_pending, cuts out lines or binary messages
 * and records them. Lines that came at the receiver's own rate go on to vHandleLine, which replies
 * or changes a setting. m_mutex guards the settings and records; vTake holds it while a line is
 * handled, so nothing called from there may lock it again.
 */
#include "simgps/SimGpsReceiver.h"

#include "Tools/SvClock.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace SimGps
{
namespace
{
double dMonoSeconds()
{
    return std::chrono::duration<double>(SvClock::now().time_since_epoch()).count();
}

// A rate outside the table gives 0, which equals no real receiver rate, so what arrives then is
// recorded as unheard.
long lBaudOfSpeed(speed_t s)
{
    switch (s)
    {
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

bool bStarts(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The checksum is the exclusive or of the characters between "$" and "*", as two hexadecimal
// digits: "AB" gives 0x41 ^ 0x42 = 0x03, so "$AB*03".
std::string strNmea(const std::string& body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char acSum[4];
    std::snprintf(acSum, sizeof(acSum), "%02X", sum & 0xFFU);
    return "$" + body + "*" + acSum;
}

std::string strDefaultVersion(EKind e)
{
    switch (e)
    {
    case EKind::Csi:
        return "6.3Hx";
    case EKind::Novatel:
        return "2.04";
    case EKind::V1:
        return "";
    default:
        return "\"L6X010201RN0000\"";
    }
}
} // namespace

const char* CSimReceiver::pcKindName(EKind e)
{
    switch (e)
    {
    case EKind::Csi:
        return "csi";
    case EKind::Novatel:
        return "novatel";
    case EKind::V1:
        return "v1";
    case EKind::OemStar:
        return "oemstar";
    case EKind::OemStarG:
        return "oemstarg";
    }
    return "";
}

// Leaves eKind alone when no name fits. A new kind must be added to this list as well as to
// pcKindName.
bool CSimReceiver::bKindOfName(const std::string& strName, EKind& eKind)
{
    for (EKind e : {EKind::Csi, EKind::Novatel, EKind::V1, EKind::OemStar, EKind::OemStarG})
        if (strName == pcKindName(e))
        {
            eKind = e;
            return true;
        }
    return false;
}

CSimReceiver::CSimReceiver(EKind eKind, const std::string& devicePath, long lBaud)
    : m_eKind(eKind), m_peer(devicePath), m_lBaud(lBaud), m_strVersion(strDefaultVersion(eKind)),
      m_dStart(dMonoSeconds())
{
    // The thread starts in the body, when every member it uses has been built. Without a
    // pseudo-terminal there is no thread, and the destructor has nothing to join.
    if (m_peer.bOk())
        m_thread = std::thread([this] { vRun(); });
}

CSimReceiver::~CSimReceiver()
{
    // The thread sees the flag after its current poll, which waits at most 10 ms.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CSimReceiver::vSetVersion(const std::string& strVersion)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strVersion = strVersion;
}

void CSimReceiver::vSetChanConfig(int iConfig)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iChanConfig = iConfig;
}

void CSimReceiver::vSetPortPrefix(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPortPrefix = bOn;
}

void CSimReceiver::vSetVersionLine(const std::string& strLine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strVersionLine = strLine;
}

std::vector<SReceived> CSimReceiver::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<std::string> CSimReceiver::heardLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines;
    // A binary message has bytes and no text, so it is left out here even when it was heard.
    for (const SReceived& r : m_received)
        if (r.bHeard && r.bytes.empty())
            lines.push_back(r.text);
    return lines;
}

std::vector<uint8_t> CSimReceiver::rawBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_raw;
}

long CSimReceiver::lBaud() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lBaud;
}

int CSimReceiver::iChanConfig() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iChanConfig;
}

double CSimReceiver::dNow() const
{
    return dMonoSeconds() - m_dStart;
}

long CSimReceiver::lLineBaud() const
{
    // The master end reports the terminal end's settings: the rate the port was set to.
    termios t{};
    if (tcgetattr(m_peer.masterFd(), &t) != 0)
        return 0;
    return lBaudOfSpeed(cfgetospeed(&t));
}

void CSimReceiver::vRun()
{
    while (!m_bStop)
    {
        pollfd p{m_peer.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 10) != 1 || !(p.revents & POLLIN))
            continue;
        uint8_t buf[512];
        const ssize_t n = ::read(m_peer.masterFd(), buf, sizeof buf);
        if (n > 0)
            vTake(buf, static_cast<size_t>(n));
    }
}

void CSimReceiver::vTake(const uint8_t* p, size_t n)
{
    // Read once for the whole chunk: a message begun in an earlier read gets the rate in force
    // when its last part is taken.
    const long lRate = lLineBaud();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raw.insert(m_raw.end(), p, p + n);
    m_pending.insert(m_pending.end(), p, p + n);
    for (;;)
    {
        if (m_pending.empty())
            return;
        // Byte 1 marks a binary message only at the start of the pending bytes; inside a text line
        // it is an ordinary character.
        if (m_eKind == EKind::Novatel && m_pending[0] == 1)
        {
            // A binary message: start byte, identifier, complement, length, payload, 2-byte sum.
            if (m_pending.size() < 4 || m_pending.size() < 6U + m_pending[3])
                return;
            // Four bytes before the payload and two after it: a length byte of 5 makes 11 bytes.
            // Until all are there, the message stays in m_pending for the next read.
            const size_t len = 6U + m_pending[3];
            SReceived r{std::string(), std::vector<uint8_t>(m_pending.begin(), m_pending.begin() + len), lRate,
                        lRate == m_lBaud, dNow()};
            m_received.push_back(std::move(r));
            m_pending.erase(m_pending.begin(), m_pending.begin() + len);
            continue;
        }
        size_t at = 0;
        while (at < m_pending.size() && m_pending[at] != '\n')
            ++at;
        // A line without its end yet waits in m_pending.
        if (at == m_pending.size())
            return;
        std::string line(m_pending.begin(), m_pending.begin() + at);
        m_pending.erase(m_pending.begin(), m_pending.begin() + at + 1);
        while (!line.empty() && (line.back() == '\r'))
            line.pop_back();
        // With "\n\r" as line end, the carriage return is left at the front of the next line.
        while (!line.empty() && line.front() == '\r')
            line.erase(line.begin());
        if (line.empty())
            continue;
        // The rate is compared anew for each line, since the line before may have changed m_lBaud.
        // At 19200, "COM1 38400" and a log request in one read leave the request unheard.
        m_received.push_back(SReceived{line, {}, lRate, lRate == m_lBaud, dNow()});
        if (lRate == m_lBaud)
            vHandleLine(line, lRate);
    }
}

std::string CSimReceiver::strVersionLine() const
{
    // A line set by the caller goes out as it is, without the model or version being put in.
    if (!m_strVersionLine.empty())
        return m_strVersionLine;
    const std::string model = m_eKind == EKind::OemStarG ? "\"G1S-B-0-N\"" : "\"L1S-B-0-N\"";
    // m_strVersion goes in without added quotes, so it must bring its own, as the default does.
    // The text after the star is fixed and does not follow the other fields.
    return "#VERSIONA,COM1,0,55.0,FINESTEERING,1690,320000.000,00000000,3681,4579;1,GPSCARD," + model +
           ",\"DZZ10190025\",\"OEMSTAR\"," + m_strVersion +
           ",\"L6X010001RB0000\",\"2011/May/02\",\"09:34:04\"*5e1c06a0";
}

void CSimReceiver::vReply(const std::string& text)
{
    m_peer.vSend(text + "\r\n");
}

// Runs with m_mutex held. A rate change takes effect at once and gets no reply, so the peer must
// switch its port before it is heard again.
void CSimReceiver::vHandleLine(const std::string& line, long)
{
    const std::string prefix = m_bPortPrefix ? "[COM1]" : "";
    int iValue = 0;
    switch (m_eKind)
    {
    case EKind::Csi:
        if (line == "$JAPP")
            vReply("$>JAPP,WAAS,DIFF");
        else if (line == "$JI")
            vReply("$>JI,810046,1,3,09061999,01/01/1900,01/01/3000," + m_strVersion + ",46");
        break;
    case EKind::Novatel:
        // The whole line is compared, checksum included; any other line gets no answer.
        if (line == "$PMCAG,004,908*5D")
            vReply(strNmea("PMCAG,908," + m_strVersion));
        break;
    case EKind::V1:
        // A space in a sscanf pattern also matches no space at all, so "COM1 9600" would fit "COM
        // %d" below, read 1 and set the receiver to 1 baud.
        if (bStarts(line, "COM1 "))
            break; // not a command this family knows
        if (std::sscanf(line.c_str(), "COM %d", &iValue) == 1)
            m_lBaud = iValue;
        else
            vReply("<OK");
        break;
    case EKind::OemStar:
    case EKind::OemStarG:
        // "COM1 %d" must be tried first for the same reason: it reads 9600 from "COM1 9600", where
        // the second pattern would read 1.
        if (std::sscanf(line.c_str(), "COM1 %d", &iValue) == 1 || std::sscanf(line.c_str(), "COM %d", &iValue) == 1)
            m_lBaud = iValue;
        else if (line == "log versiona once")
            vReply(prefix + strVersionLine());
        else if (line == "log chanconfiglista once")
            vReply(prefix + "#CHANCONFIGLISTA,COM1,0,55.0,FINESTEERING,1690,320000.000,00000000,b5ca,4579;" +
                   std::to_string(m_iChanConfig) + ",3,1,GPSL1,14,SBASL1,2,1,GPSL1,14,SBASL1,2,GLOL1,12*3a5f8c11");
        else if (std::sscanf(line.c_str(), "selectchanconfig %d", &iValue) == 1)
            m_iChanConfig = iValue;
        break;
    }
}
} // namespace SimGps
