// The input/output module's protocol engine: versions, the decoded reports, and commands through an
// acknowledge machine (one in flight, up to 20 waiting, 100 ms time-out, at most ten transmissions).
#pragma once

#include "Hardware/CTFixedQueue.h"
#include "Hardware/VorraTransport.h"

#include <cstdint>
#include <string>

namespace VorraProtocol
{
// A line's level: 1 when its report bit is 0.
enum DigitalLevels
{
    LevelLow = 0,
    LevelHigh = 1
};

uint8_t messageKind(const uint8_t* data, int length);
uint8_t statusKind(const uint8_t* data, int length);
bool needsAck(uint8_t kind);

// One command is in flight at a time. A subclass supplies the timer, and its expiry must be passed
// to ackTimerExpired(), or an unanswered command is never repeated.
class VorraDevice
{
public:
    static constexpr int kAckTimeoutMs = 100;
    // Repeats after the first sending.
    static constexpr int kMaxRetries = 9;

    explicit VorraDevice(Transport* transport);
    virtual ~VorraDevice() = default;

    bool hasPacket();
    void processIncoming(int waitMs);
    void processAll();
    bool softwareVersion(std::string& version, std::string& revision, bool refresh, bool wait);
    bool protocolVersion(std::string& text, bool refresh, int waitMs);
    // True only for protocol major version 1; asks the module when the version is unknown or
    // refresh is set.
    bool isCompatible(bool refresh, int waitMs);
    uint16_t analogValue(int channel);
    double inputFrequency(int channel);
    DigitalLevels inputLevel(int channel);
    DigitalLevels outputLevel(int channel);
    void sendCommand(const RawPacket& packet, int waitMs);
    void setReportPeriod(int report, int ms);
    void setLevelMask2(int channel, DigitalLevels level);
    void setLevelMask3(int channel, DigitalLevels level);
    DigitalLevels levelMask2(int channel) const;
    // Lets sendCommand() skip the version check.
    void setForceSend(bool force) { m_forceSend = force; }
    void sendAck(uint8_t kind, uint8_t result);
    void sendVersionRequestLong();
    void ackTimerExpired() { handleEvent(2); }
    int queuedCommands() const { return m_packetQueue.iCount(); }

protected:
    // The engine stops the timer before it starts it again, so stopAckTimer() must accept a timer
    // that is not running.
    virtual void startAckTimer(int ms) = 0;
    virtual void stopAckTimer() = 0;

private:
    void vDecode(const RawPacket& p);
    void handleEvent(int event);
    int sendCurrentPacket();
    int ackTimedOut();
    void queuePacket();
    int ackReceived();
    int dequeueNext();
    // The caller's time-out counts only until the protocol version is known; after that -1 is
    // passed instead.
    int iWait(int timeout) const { return m_bProtocolKnown ? -1 : timeout; }

    Transport* m_pTransport;
    uint32_t m_uiAckKind = 255;
    uint32_t m_uiAckResult = 0;
    int m_iRetries = 0;
    // The packet in flight, kept for repeats, while m_current holds the latest command given or
    // taken from the queue.
    RawPacket m_awaited;
    int m_iAwaitedTimeout = 0;
    RawPacket m_current;
    int m_iCurrentTimeout = 0;
    // Entry n here belongs to entry n in m_timeoutQueue, so push and pop both together.
    CTFixedQueue<RawPacket, 20, false, 0> m_packetQueue;
    CTFixedQueue<int, 20, false, 0> m_timeoutQueue;
    // 0 when no acknowledgement is awaited, 1 while one is.
    int m_iState = 0;
    bool m_bSoftwareKnown = false;
    std::string m_software;
    std::string m_revision;
    uint16_t m_usProtocolMajor = 0;
    uint16_t m_usProtocolMinor = 0;
    std::string m_protocolText;
    bool m_bProtocolKnown = false;
    bool m_forceSend = false;
    uint16_t m_ausAnalog[2] = {0, 0};
    // Bit n set means channel n is low, so the starting 0 stands for both high.
    uint8_t m_ucMask2 = 0;
    double m_adFrequency[2] = {0.0, 0.0};
    DigitalLevels m_aInputLevel[2] = {LevelHigh, LevelHigh};
    DigitalLevels m_aOutputLevel[2] = {LevelHigh, LevelHigh};
    uint8_t m_ucMask3 = 0;
};
} // namespace VorraProtocol
