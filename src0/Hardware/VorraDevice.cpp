/*
 * Turns received packets into cached values and sends commands that the module must acknowledge.
 * Getters of reported values first drain the transport through processAll(), so vDecode()
 * refreshes the fields before one is returned. Commands pass the version check in sendCommand()
 * and then handleEvent(), which moves between state 0, nothing awaited, and state 1, a packet
 * awaiting its acknowledgement. Commands given in state 1 wait in two parallel queues until a
 * matching acknowledgement or the last time-out brings up the next. Version requests and sendAck()
 * go straight to the transport, outside that machine.
 */
#include "Hardware/VorraDevice.h"

#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <cstdio>

namespace VorraProtocol
{
namespace
{
RawPacket packet(std::initializer_list<uint8_t> bytes)
{
    RawPacket p;
    std::copy(bytes.begin(), bytes.end(), p.data.begin());
    p.length = static_cast<int>(bytes.size());
    return p;
}
DigitalLevels levelOfBit(uint8_t bits, int bit) { return (bits >> bit) & 1u ? LevelLow : LevelHigh; }
bool bValidChannel(int channel) { return channel == 0 || channel == 1; }
} // namespace

uint8_t messageKind(const uint8_t* data, int length) { return length <= 0 ? 255 : data[0]; }
// A report has exactly four bytes and kind 0; its register number is returned. 6 means no report,
// one past the highest register vDecode() stores.
uint8_t statusKind(const uint8_t* data, int length) { return length == 4 && data[0] == 0 ? data[1] : 6; }
// These are the kinds sent by setReportPeriod(), setLevelMask2() and setLevelMask3().
bool needsAck(uint8_t kind) { return kind == 0 || kind == 2 || kind == 3; }

VorraDevice::VorraDevice(Transport* transport) : m_pTransport(transport) {}

bool VorraDevice::hasPacket() { return m_pTransport->hasPacket(0); }

void VorraDevice::processIncoming(int waitMs)
{
    RawPacket p;
    // The wait starts anew for each packet, so the loop ends only when none arrives within waitMs.
    while (m_pTransport->getPacket(p, waitMs))
        vDecode(p);
}

void VorraDevice::processAll()
{
    while (hasPacket())
        processIncoming(0);
}

void VorraDevice::vDecode(const RawPacket& p)
{
    const auto& d = p.data;
    switch (d[0])
    {
    case 0x00:
    {
        // The high byte comes first: 0x01 and 0xF9 give 505, which registers 2 and 3 store as
        // 50.5. Registers 4 and 5 use the two lowest bits of the last byte, where a set bit means
        // low.
        const uint16_t v = static_cast<uint16_t>(d[2] << 8 | d[3]);
        const uint8_t r = d[1];
        if (r <= 1)
            m_ausAnalog[r] = v;
        else if (r <= 3)
            m_adFrequency[r - 2] = v / 10.0;
        else if (r == 4)
            m_aInputLevel[0] = levelOfBit(d[3], 0), m_aInputLevel[1] = levelOfBit(d[3], 1);
        else if (r == 5)
            m_aOutputLevel[0] = levelOfBit(d[3], 0), m_aOutputLevel[1] = levelOfBit(d[3], 1);
        break;
    }
    case 0x01:
    {
        m_software.clear();
        m_revision.clear();
        char buffer[32];
        // The version comes in hundredths, so 123 becomes "1.23". A fourth byte that is no ASCII
        // letter leaves the revision empty.
        const float version = static_cast<float>(d[1] << 8 | d[2]) / 100.0f;
        std::snprintf(buffer, sizeof(buffer), "%3.2f", static_cast<double>(version));
        m_software = buffer;
        if ((d[3] >= 'a' && d[3] <= 'z') || (d[3] >= 'A' && d[3] <= 'Z'))
            m_revision = std::string(1, static_cast<char>(d[3]));
        m_bSoftwareKnown = true;
        break;
    }
    case 0xFD:
    {
        const int v = d[1] << 8 | d[2];
        m_usProtocolMajor = static_cast<uint16_t>(v / 100);
        m_usProtocolMinor = static_cast<uint16_t>(v % 100);
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%x.%x", m_usProtocolMajor, m_usProtocolMinor);
        m_protocolText = buffer;
        m_bProtocolKnown = true;
        break;
    }
    case 0xFE:
        // Both fields must be set before the event, because ackReceived() compares the kind at
        // once.
        m_uiAckKind = d[1];
        m_uiAckResult = d[2];
        handleEvent(1);
        break;
    default: break;
    }
}

bool VorraDevice::softwareVersion(std::string& version, std::string& revision, bool refresh, bool wait)
{
    version.clear();
    revision.clear();
    processAll();
    if (!refresh && m_bSoftwareKnown)
    {
        version = m_software;
        revision = m_revision;
        return true;
    }
    // Forgetting the old answer makes the return value true only if a new one is decoded during
    // this call.
    m_bSoftwareKnown = false;
    m_software.clear();
    m_revision.clear();
    m_pTransport->sendPacket(packet({0x01}), 50);
    // Frames reach the transport only from the event loop, so this sees what is already queued.
    if (wait)
        while (m_pTransport->hasPacket(0))
            processIncoming(0);
    version = m_software;
    revision = m_revision;
    return m_bSoftwareKnown;
}

bool VorraDevice::protocolVersion(std::string& text, bool refresh, int waitMs)
{
    processAll();
    text.clear();
    if (refresh)
        m_bProtocolKnown = false;
    if (!m_bProtocolKnown)
    {
        m_pTransport->sendPacket(packet({0xFD}), 50);
        const SvClock::MonoTime deadline = SvClock::now() + std::chrono::milliseconds(waitMs);
        while (!m_bProtocolKnown && m_pTransport->hasPacketBefore(deadline))
            processAll();
    }
    if (m_bProtocolKnown)
        text = m_protocolText;
    return m_bProtocolKnown;
}

bool VorraDevice::isCompatible(bool refresh, int waitMs)
{
    processAll();
    std::string text;
    return protocolVersion(text, refresh, waitMs) && m_usProtocolMajor == 1;
}

uint16_t VorraDevice::analogValue(int channel)
{
    processAll();
    return bValidChannel(channel) ? m_ausAnalog[channel] : 0;
}
double VorraDevice::inputFrequency(int channel)
{
    processAll();
    return bValidChannel(channel) ? m_adFrequency[channel] : 0.0;
}
DigitalLevels VorraDevice::inputLevel(int channel)
{
    processAll();
    return bValidChannel(channel) ? m_aInputLevel[channel] : LevelHigh;
}
DigitalLevels VorraDevice::outputLevel(int channel)
{
    processAll();
    return bValidChannel(channel) ? m_aOutputLevel[channel] : LevelHigh;
}

void VorraDevice::sendCommand(const RawPacket& p, int waitMs)
{
    // While the version is unknown, this check also sends a request for it. The command itself is
    // dropped, not kept for later, unless m_forceSend is set.
    if (!m_forceSend && !isCompatible(false, 0))
        return;
    m_current = p;
    m_iCurrentTimeout = waitMs;
    handleEvent(0);
}

void VorraDevice::setReportPeriod(int report, int ms)
{
    // The period travels in tens of milliseconds in one byte: 2550 becomes 255, and 1234 is cut to
    // 123.
    const int clamped = std::clamp(ms, 0, 2550);
    sendCommand(packet({0x00, static_cast<uint8_t>(report), static_cast<uint8_t>(clamped / 10)}), -1);
}

void VorraDevice::setLevelMask2(int channel, DigitalLevels level)
{
    if (!bValidChannel(channel))
        return;
    // The mask remembers both channels, because each command carries the pair: with channel 0
    // already low, setting channel 1 low sends 0x03.
    const uint8_t bit = static_cast<uint8_t>(1u << channel);
    m_ucMask2 = static_cast<uint8_t>(level == LevelLow ? (m_ucMask2 | bit) : (m_ucMask2 & ~bit));
    sendCommand(packet({0x02, m_ucMask2}), -1);
}

void VorraDevice::setLevelMask3(int channel, DigitalLevels level)
{
    if (!bValidChannel(channel))
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << channel);
    m_ucMask3 = static_cast<uint8_t>(level == LevelLow ? (m_ucMask3 | bit) : (m_ucMask3 & ~bit));
    sendCommand(packet({0x03, m_ucMask3}), -1);
}

DigitalLevels VorraDevice::levelMask2(int channel) const
{
    return bValidChannel(channel) ? levelOfBit(m_ucMask2, channel) : LevelHigh;
}

void VorraDevice::sendAck(uint8_t kind, uint8_t result)
{
    m_pTransport->sendPacket(packet({0xFE, kind, result}), iWait(50));
}

void VorraDevice::sendVersionRequestLong() { m_pTransport->sendPacket(packet({0xFD, 0x01, 0x00}), 50); }

void VorraDevice::handleEvent(int event)
{
    // Action by state + 2 * event: 1 send, 2 retry, 3 queue, 4 check the acknowledgement, 5 nothing.
    static constexpr int kActions[6] = {1, 3, 5, 4, 1, 2};
    if (m_iState < 0 || m_iState > 1 || event < 0 || event > 2)
        SV_FAIL("1==0");
    // An acknowledgement (event 1) in state 1 gives index 3, action 4; in state 0 it gives index 2
    // and is ignored.
    switch (kActions[m_iState + 2 * event])
    {
    case 1: m_iState = sendCurrentPacket(); break;
    case 2: m_iState = ackTimedOut(); break;
    case 3: queuePacket(); break;
    case 4: m_iState = ackReceived(); break;
    default: break;
    }
}

int VorraDevice::sendCurrentPacket()
{
    stopAckTimer();
    m_iRetries = 0;
    m_pTransport->sendPacket(m_current, iWait(m_iCurrentTimeout));
    if (!needsAck(m_current.data[0]))
        return 0;
    // A command given while this one is in flight overwrites m_current, so retries need their own
    // copy.
    m_awaited = m_current;
    m_iAwaitedTimeout = m_iCurrentTimeout;
    startAckTimer(kAckTimeoutMs);
    return 1;
}

int VorraDevice::ackTimedOut()
{
    // The first sending plus retries 1 to 9 make ten; the next expiry counts to 10, gives the
    // packet up and moves on.
    if (++m_iRetries > kMaxRetries)
    {
        stopAckTimer();
        return dequeueNext();
    }
    stopAckTimer();
    startAckTimer(kAckTimeoutMs);
    m_pTransport->sendPacket(m_awaited, iWait(m_iAwaitedTimeout));
    return 1;
}

void VorraDevice::queuePacket()
{
    // With 20 waiting, the new command is dropped and the older ones keep their places.
    if (m_packetQueue.iCount() < 20)
    {
        m_packetQueue.bPush(m_current);
        m_timeoutQueue.bPush(m_iCurrentTimeout);
    }
    SV_ASSERT(m_packetQueue.iCount() == m_timeoutQueue.iCount());
}

int VorraDevice::ackReceived()
{
    // An acknowledgement of another kind changes nothing: the timer keeps running and the packet
    // stays awaited.
    if (m_uiAckKind != m_awaited.data[0])
        return 1;
    stopAckTimer();
    return dequeueNext();
}

int VorraDevice::dequeueNext()
{
    if (m_packetQueue.bEmpty())
        return 0;
    // The front entry is copied out before sending, and both queues are popped together so that
    // each packet keeps its own time-out.
    m_current = m_packetQueue.front();
    m_iCurrentTimeout = m_timeoutQueue.front();
    const int state = sendCurrentPacket();
    m_packetQueue.vPop();
    m_timeoutQueue.vPop();
    return state;
}
} // namespace VorraProtocol
