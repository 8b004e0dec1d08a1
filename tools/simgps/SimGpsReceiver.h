// Scripted GPS receivers on the device end of a pseudo-terminal, one per command family. Each
// listens at its own line rate (what arrives at another rate is noise to it, as on a real line),
// answers the family's queries and records everything it was sent.
#pragma once

#include "simserial/PtyPeer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SimGps
{
enum class EKind
{
    Csi,
    Novatel,
    V1,
    OemStar,
    OemStarG,
};

struct SReceived
{
    std::string text;           // a text line without its line end; empty for a binary message
    std::vector<uint8_t> bytes; // a binary message, whole
    long lLineBaud;             // the port's rate when it arrived
    bool bHeard;                // it arrived at the receiver's own rate
    double dSeconds;            // after the receiver started
};

class CSimReceiver
{
public:
    // devicePath as for PtyPeer (already mapped under the device root); lBaud the receiver's rate.
    CSimReceiver(EKind eKind, const std::string& devicePath, long lBaud = 19200);
    ~CSimReceiver();
    CSimReceiver(const CSimReceiver&) = delete;
    CSimReceiver& operator=(const CSimReceiver&) = delete;

    bool bOk() const { return m_peer.bOk(); }
    EKind eKind() const { return m_eKind; }

    // The version the receiver reports: the identity field of the CSI family, the firmware field
    // of the OEM-Star version log (with its quote), the version of the "$PMCAG,908" answer.
    void vSetVersion(const std::string& strVersion);
    // The OEM-Star channel configuration in use.
    void vSetChanConfig(int iConfig);
    // Version and channel replies of the OEM-Star family start with "[COM1]".
    void vSetPortPrefix(bool bOn);
    // Replaces the whole OEM-Star version reply line (without line end), for malformed replies.
    void vSetVersionLine(const std::string& strLine);

    std::vector<SReceived> received() const;
    // Text lines heard at the receiver's own rate, in order.
    std::vector<std::string> heardLines() const;
    // Every byte that arrived, in order.
    std::vector<uint8_t> rawBytes() const;
    long lBaud() const;
    int iChanConfig() const;

    static const char* pcKindName(EKind eKind);
    // The kind of a name as pcKindName gives it; false when there is none.
    static bool bKindOfName(const std::string& strName, EKind& eKind);

private:
    void vRun();
    void vTake(const uint8_t* p, size_t n);
    void vHandleLine(const std::string& line, long lLineBaud);
    void vReply(const std::string& text);
    std::string strVersionLine() const;
    long lLineBaud() const;
    double dNow() const;

    const EKind m_eKind;
    SimSerial::PtyPeer m_peer;
    mutable std::mutex m_mutex;
    long m_lBaud;
    int m_iChanConfig = 2;
    bool m_bPortPrefix = false;
    std::string m_strVersion;
    std::string m_strVersionLine;
    std::vector<SReceived> m_received;
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_pending;
    double m_dStart;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
} // namespace SimGps
