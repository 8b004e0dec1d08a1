/*
 * Lets a caller ask for a packet without losing it. hasPacket() parks a received packet in
 * m_pending, and getPacket() hands it over and frees the place. On the CAN side, pushFrame() fills
 * the queue that receivePacket() empties.
 */
#include "Hardware/VideoSelectorTransport.h"

#include "Tools/SvClock.h"

#include <algorithm>

namespace VideoSelectorProtocol
{
bool CTransport::hasPacket(int waitMs)
{
    // Fetching again while one is parked would overwrite a packet nobody has read.
    if (!m_bPending)
        m_bPending = receivePacket(m_pending, waitMs);
    return m_bPending;
}

bool CTransport::getPacket(SRawPacket& packet, int waitMs)
{
    if (!hasPacket(waitMs))
        return false;
    packet = m_pending;
    m_bPending = false;
    return true;
}
} // namespace VideoSelectorProtocol

bool CVideoSelectorCanTransport::sendPacket(const VideoSelectorProtocol::SRawPacket& packet, int waitMs)
{
    // A classic CAN frame carries at most 8 bytes.
    return sendCanFrame(kSendId, packet.data.data(), std::clamp(packet.length, 0, 8), waitMs);
}

bool CVideoSelectorCanTransport::receivePacket(VideoSelectorProtocol::SRawPacket& packet, int waitMs)
{
    const SvClock::MonoTime start = SvClock::now();
    for (;;)
    {
        if (!m_queue.bEmpty())
        {
            packet.data = m_queue.front().data;
            m_queue.vPop();
            return true;
        }
        // A wait of zero or less looks at the queue just once.
        if (waitMs <= 0)
            return false;
        if (SvClock::now() - start >= std::chrono::milliseconds(waitMs))
            return false;
    }
}

bool CVideoSelectorCanTransport::pushFrame(const uint8_t* data, int length)
{
    VideoSelectorProtocol::SRawPacket packet;
    const int n = std::min(length, 8);
    for (int i = 0; i < n; ++i)
        packet.data[static_cast<size_t>(i)] = data[i];
    return m_queue.bPush(packet);
}
