// The packet layer the CAN-attached modules share: a packet of up to eight bytes, a transport
// with a one-packet look-ahead so a codec can peek before it takes, and its CAN form with a
// fixed receive queue that sends each packet as one proprietary-A frame.
#pragma once

#include "Hardware/CTFixedQueue.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace PacketTransport
{
struct Packet
{
    // '0' fill: bytes past a short received frame read as the character '0'.
    std::array<uint8_t, 8> data{0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    // Bytes to transmit.
    int length = 8;
};

template <class TPacket>
class LookAhead
{
public:
    virtual ~LookAhead() = default;

    // Peeks: a received packet stays pending until getPacket hands it out.
    virtual bool hasPacket(int waitMs)
    {
        if (!m_bPending)
            m_bPending = receivePacket(m_pending, waitMs);
        return m_bPending;
    }

    // Waits for a packet until the deadline on the process clock; false once it has passed.
    bool hasPacketBefore(SvClock::MonoTime deadline)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SvClock::now());
        return left.count() > 0 && hasPacket(static_cast<int>(left.count()));
    }

    virtual bool getPacket(TPacket& packet, int waitMs)
    {
        if (!hasPacket(waitMs))
            return false;
        packet = m_pending;
        m_bPending = false;
        return true;
    }

    virtual bool sendPacket(const TPacket& packet, int waitMs) = 0;
    virtual bool receivePacket(TPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    TPacket m_pending;
};

template <uint32_t SendId, int QueueSize>
class CanQueue : public LookAhead<Packet>
{
public:
    static constexpr uint32_t kSendId = SendId;
    static constexpr int kQueueSize = QueueSize;

    bool sendPacket(const Packet& packet, int waitMs) override
    {
        const int length = std::clamp(packet.length, 0, 8);
        return sendCanFrame(kSendId, packet.data.data(), length, waitMs);
    }

    // Frames may come from another thread (a reader on the socket): a wait sleeps on the queue
    // until a frame is pushed or the time is up.
    bool receivePacket(Packet& packet, int waitMs) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_queue.bEmpty() && waitMs > 0)
            m_pushed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_queue.bEmpty(); });
        if (m_queue.bEmpty())
            return false;
        // Only the data: the caller's length field stays as it was.
        packet.data = m_queue.front().data;
        m_queue.vPop();
        return true;
    }

    virtual bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) = 0;

    // A received frame; at most eight bytes are taken, the rest stay '0'. False when the queue
    // was full and the frame was dropped.
    bool pushFrame(const uint8_t* data, int length)
    {
        Packet packet;
        const int n = std::min(length, 8);
        for (int i = 0; i < n; ++i)
            packet.data[static_cast<size_t>(i)] = data[i];
        bool bQueued = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bQueued = m_queue.bPush(packet);
        }
        if (bQueued)
            m_pushed.notify_one();
        return bQueued;
    }

    int queued() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queue.iCount();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_pushed;
    CTFixedQueue<Packet, kQueueSize, false, 0> m_queue;
};
} // namespace PacketTransport
