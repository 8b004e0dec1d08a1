// The serial rate controller's request/acknowledge/response engine: one packet in flight, the
// rest queued; an acknowledgement wait and a response wait of 100 ms each, at most ten
// transmissions per packet. The two waits are left to a subclass (timers of the event loop).
#pragma once

#include "Hardware/KV9100Packet.h"
#include "Tools/SvClock.h"

#include <deque>
#include <string>

namespace KV9100Protocol
{
enum State
{
    Idle = 0,
    WaitErrByte = 1,
    WaitResponse = 2
};

enum Identifier : unsigned
{
    IdVersion = 92,
    IdTargetRate = 210,
    IdWorkWidth = 286,
    IdActiveRate = 287,
    IdTripHectares = 288,
    IdImplementStatus = 289,
    IdTripTime = 290
};

// Which replies one read pass brought.
struct ReadFlags
{
    bool activeRate = false;
    bool workWidth = false;
    bool tripHectares = false;
    bool tripTime = false;
    bool implementStatus = false;
    bool version = false;
};

class KV9100
{
public:
    // The transport is not owned.
    explicit KV9100(Transport* transport);
    virtual ~KV9100() = default;
    KV9100(const KV9100&) = delete;
    KV9100& operator=(const KV9100&) = delete;

    virtual void startErrByteTimer(int ms) = 0;
    virtual void stopErrByteTimer() = 0;
    virtual void startResponseTimer(int ms) = 0;
    virtual void stopResponseTimer() = 0;

    void postPacket(const Packet& packet, int timeout);
    void queuePacket();
    bool replaceQueued(const Packet& packet);
    void request(unsigned identifier);
    void requestVersion() { request(IdVersion); }
    void requestWorkWidth() { request(IdWorkWidth); }
    void requestActiveRate() { request(IdActiveRate); }
    void requestTripHectares() { request(IdTripHectares); }
    void requestImplementStatus() { request(IdImplementStatus); }
    void requestTripTime() { request(IdTripTime); }
    void setTargetRate(unsigned wholeUnits);

    bool hasPacket();
    // Handles every packet waiting; the identifier of the last one (-1 when none).
    int processIncoming(int timeoutMs);
    // Every reply that arrived is marked, not only the last of a pass.
    ReadFlags readAll();
    void onErrByteTimeout();
    void onResponseTimeout();
    void reset() { m_state = Idle; }
    int secondsSinceLastReply() const;

    State state() const { return m_state; }
    size_t queuedCount() const { return m_packetQueue.size(); }
    double activeRate() const { return m_dActiveRate; }
    int workWidth() const { return m_iWorkWidth; }
    float tripHectares() const { return m_fTripHectares; }
    bool implementStatus() const { return m_bImplementStatus; }
    int tripTimeMinutes() const { return (m_iTripHours * 60 + m_iTripMinutes) & 0xFFFF; }
    float softwareRevision() const { return m_fSoftwareRevision; }

    static std::string errByteName(unsigned char b);

private:
    enum Event
    {
        EvPost,
        EvAck,
        EvAckTimeout,
        EvResponse,
        EvResponseTimeout
    };
    void vEvent(Event e);
    State sendCurrent();
    State sendNext();
    State retry();
    // Handles one packet; its identifier, or -1 when none came.
    int processOne(int timeoutMs);

    Transport* m_transport;
    int m_iRetries = 0;
    Packet m_lastSent;
    int m_iLastSentTimeout = -1;
    Packet m_current;
    int m_iCurrentTimeout = -1;
    std::deque<Packet> m_packetQueue;
    std::deque<int> m_timeoutQueue;
    State m_state = Idle;
    double m_dActiveRate = 0;
    int m_iWorkWidth = 0;
    float m_fTripHectares = 0;
    bool m_bImplementStatus = false;
    int m_iTripMinutes = 0;
    int m_iTripHours = 0;
    float m_fSoftwareRevision = 0.0f;
    SvClock::MonoTime m_tLastReply;
};
} // namespace KV9100Protocol
