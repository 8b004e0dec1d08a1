/*
 * Drives one packet at a time through sending, acknowledgement and response, and stores the values
 * the replies carry. Posts, received packets and expired timers all become events for vEvent,
 * which picks the next state. A packet posted while another is in flight is queued, and sendNext
 * takes it up when the current one is done or given up. The subclass must call onErrByteTimeout
 * and onResponseTimeout when its timers expire, and incoming packets must be read regularly, or
 * the engine stays in its waiting state.
 */
#include "Hardware/KV9100Protocol.h"

#include "Tools/SvAssert.h"

#include <chrono>
#include <iostream>

namespace KV9100Protocol
{
namespace
{
constexpr int ACK_WAIT_MS = 100;
constexpr int RESPONSE_WAIT_MS = 100;
constexpr int MAX_RETRIES = 9; // ten transmissions in all
constexpr std::uint32_t MAX_SCALED_RATE = 60000000;

unsigned uiIdOf(const Packet& p)
{
    return static_cast<unsigned>(p.data[0] | p.data[1] << 8);
}
} // namespace

// The last reply is set two minutes back, so secondsSinceLastReply starts at about 120 and not at
// 0, which would look like a fresh reply.
KV9100::KV9100(Transport* transport)
    : m_transport(transport)
    , m_tLastReply(SvClock::now() - std::chrono::seconds(120))
{
}

void KV9100::postPacket(const Packet& packet, int timeout)
{
    // m_current is only a hand-over place: vEvent either sends it or copies it to the queue. It
    // may therefore change while another packet is in flight.
    m_current = packet;
    m_iCurrentTimeout = timeout;
    vEvent(EvPost);
}

void KV9100::queuePacket()
{
    // The two queues run in parallel, so each push or pop on one needs the same on the other.
    m_packetQueue.push_back(m_current);
    m_timeoutQueue.push_back(m_iCurrentTimeout);
    SV_ASSERT(m_packetQueue.size() == m_timeoutQueue.size());
}

bool KV9100::replaceQueued(const Packet& packet)
{
    // Overwrites a queued packet with the same identifier and keeps its place, so repeated
    // requests do not pile up. The packet in flight is not looked at.
    for (Packet& q : m_packetQueue)
        if (q.data[0] == packet.data[0] && q.data[1] == packet.data[1])
        {
            q = packet;
            return true;
        }
    return false;
}

void KV9100::request(unsigned identifier)
{
    Packet p(identifier);
    p.data[2] = 0;
    p.length = 3;
    if (!replaceQueued(p))
        postPacket(p, -1);
}

void KV9100::setTargetRate(unsigned wholeUnits)
{
    // Multiplied in 64 bits, because 5000000 * 1000 would wrap in 32. The cap comes after: 70000
    // gives 70000000 and is sent as 60000000.
    const std::uint64_t scaled = static_cast<std::uint64_t>(wholeUnits) * 1000u;
    Packet p(IdTargetRate);
    p.data[2] = 4;
    // Low byte first: 25 units become 25000, sent as A8 61 00 00 (hex).
    p.vPutU32Lsb(3, static_cast<std::uint32_t>(scaled > MAX_SCALED_RATE ? MAX_SCALED_RATE : scaled));
    p.length = 7;
    if (!replaceQueued(p))
        postPacket(p, -1);
}

bool KV9100::hasPacket()
{
    return m_transport->isPacketAvailable(0);
}

int KV9100::processOne(int timeoutMs)
{
    Packet p;
    if (!m_transport->getPacket(p, timeoutMs))
        return -1;
    // A one-byte answer has 0 in data[0], so its value appears here as the identifier and 0 means
    // acknowledged.
    const int id = static_cast<int>(p.u16Msb(0));
    switch (id)
    {
    // Sent in hundredths: a raw 215 becomes 2.15.
    case IdVersion: m_fSoftwareRevision = static_cast<float>(p.u16Msb(3)) / 100.0f; break;
    case IdWorkWidth: m_iWorkWidth = static_cast<int>(p.u16Msb(3)); break;
    case IdActiveRate: m_dActiveRate = p.u32Msb(3) / 1000.0; break;
    case IdTripHectares: m_fTripHectares = static_cast<float>(p.u16Msb(3)) / 100.0f; break;
    case IdImplementStatus: m_bImplementStatus = p.data[3] != 0; break;
    case IdTripTime:
        m_iTripMinutes = p.data[3];
        m_iTripHours = p.data[4];
        break;
    // Raises no event, since a target rate is finished by its acknowledgement alone.
    case IdTargetRate: return id;
    case 0: vEvent(EvAck); return id;
    case 2: case 16: case 17: case 18: case 32: case 64: case 128:
        // Refused: the acknowledgement wait runs out and the packet goes again.
        std::cout << "Error Returned from KV9100 Device:" << errByteName(static_cast<unsigned char>(id)) << std::endl;
        return id;
    default: reset(); return id;
    }
    vEvent(EvResponse);
    m_tLastReply = SvClock::now();
    return id;
}

int KV9100::processIncoming(int timeoutMs)
{
    int last = -1;
    // The time-out applies to each packet anew, so the call returns after one full wait in which
    // nothing came.
    for (int id = processOne(timeoutMs); id != -1; id = processOne(timeoutMs))
        last = id;
    return last;
}

ReadFlags KV9100::readAll()
{
    ReadFlags f;
    while (hasPacket())
    {
        switch (processOne(0))
        {
        case IdActiveRate: f.activeRate = true; break;
        case IdWorkWidth: f.workWidth = true; break;
        case IdTripHectares: f.tripHectares = true; break;
        case IdTripTime: f.tripTime = true; break;
        case IdImplementStatus: f.implementStatus = true; break;
        case IdVersion: f.version = true; break;
        default: break;
        }
    }
    return f;
}

void KV9100::onErrByteTimeout()
{
    // Stopped before the event, because handling the event may start the same timer again for a
    // retry or the next packet.
    stopErrByteTimer();
    vEvent(EvAckTimeout);
}

void KV9100::onResponseTimeout()
{
    stopResponseTimer();
    vEvent(EvResponseTimeout);
}

int KV9100::secondsSinceLastReply() const
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(SvClock::now() - m_tLastReply).count());
}

// Events that a state does not list are ignored. A second acknowledgement during WaitResponse,
// such as the leading 0 of a version reply, changes nothing.
void KV9100::vEvent(Event e)
{
    switch (m_state)
    {
    case Idle:
        if (e == EvPost)
            m_state = sendCurrent();
        break;
    case WaitErrByte:
        if (e == EvPost)
            queuePacket();
        else if (e == EvAck)
        {
            stopErrByteTimer();
            // A target rate brings no reply to wait for, so the next queued packet goes out
            // straight away.
            if (uiIdOf(m_lastSent) == IdTargetRate)
                m_state = sendNext();
            else
            {
                startResponseTimer(RESPONSE_WAIT_MS);
                m_state = WaitResponse;
            }
        }
        else if (e == EvAckTimeout)
            m_state = retry();
        break;
    case WaitResponse:
        if (e == EvPost)
            queuePacket();
        else if (e == EvResponse)
        {
            stopResponseTimer();
            m_state = sendNext();
        }
        else if (e == EvResponseTimeout)
            m_state = retry();
        break;
    }
}

State KV9100::sendCurrent()
{
    m_iRetries = 0;
    m_transport->sendPacket(m_current);
    // Retries use this copy, as a later post overwrites m_current.
    m_lastSent = m_current;
    m_iLastSentTimeout = m_iCurrentTimeout;
    startErrByteTimer(ACK_WAIT_MS);
    return WaitErrByte;
}

State KV9100::sendNext()
{
    if (m_packetQueue.empty())
        return Idle;
    m_current = m_packetQueue.front();
    m_iCurrentTimeout = m_timeoutQueue.front();
    m_packetQueue.pop_front();
    m_timeoutQueue.pop_front();
    return sendCurrent();
}

State KV9100::retry()
{
    // Both waits share this counter and sendCurrent clears it. The tenth expiry raises it to 10,
    // which drops the packet and moves on to the queue.
    if (++m_iRetries > MAX_RETRIES)
    {
        stopErrByteTimer();
        return sendNext();
    }
    m_transport->sendPacket(m_lastSent);
    startErrByteTimer(ACK_WAIT_MS);
    return WaitErrByte;
}

std::string KV9100::errByteName(unsigned char b)
{
    switch (b)
    {
    case 0: return "FrameReceived";
    case 2: return "FailureDataLength";
    case 16: return "GeneralFailure";
    case 17: return "ImplementFailure";
    case 18: return "DataFailure";
    case 32: return "ChecksumFailure";
    case 64: return "ComPortFailure";
    case 128: return "IdentifierFailure";
    default: return "UnknownErrByte";
    }
}
} // namespace KV9100Protocol
