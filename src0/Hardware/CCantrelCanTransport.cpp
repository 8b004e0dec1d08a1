/*
 * Moves steering packets between the CAN bus and the codec: pushFrame queues received frames,
 * receivePacket takes them out in turn, and sendPacket sends straight away.
 */
#include "Hardware/CCantrelCanTransport.h"

#include "Tools/SvClock.h"

#include <algorithm>

bool CCantrelCanTransport::sendPacket(const CantrelProtocol::SRawPacket& packet, int waitMs)
{
    // A classic CAN frame carries at most 8 data bytes.
    const int length = std::clamp(packet.length, 0, 8);
    return sendCanFrame(kSendId, packet.data.data(), length, waitMs);
}

bool CCantrelCanTransport::receivePacket(CantrelProtocol::SRawPacket& packet, int waitMs)
{
    const SvClock::MonoTime start = SvClock::now();
    for (;;)
    {
        if (!m_queue.bEmpty())
        {
            // Only the data: the caller's length field stays as it was.
            packet.data = m_queue.front().data;
            m_queue.vPop();
            return true;
        }
        // The queue is tried before the time, so a wait of 0 still returns a packet that is
        // already there. A longer wait polls without sleeping.
        if (waitMs <= 0)
            return false;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now() - start);
        if (elapsed.count() >= waitMs)
            return false;
    }
}

bool CCantrelCanTransport::pushFrame(const uint8_t* data, int length)
{
    CantrelProtocol::SRawPacket packet;
    const int n = std::min(length, 8);
    for (int i = 0; i < n; ++i)
        packet.data[static_cast<size_t>(i)] = data[i];
    return m_queue.bPush(packet);
}
