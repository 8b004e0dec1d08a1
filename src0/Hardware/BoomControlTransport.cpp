/*
 * Gives callers a one-packet look-ahead: hasPacket parks a received packet in m_pending, and
 * getPacket hands it out and frees the place.
 */
#include "Hardware/BoomControlTransport.h"

namespace BoomControlProtocol
{
bool Transport::hasPacket(int waitMs)
{
    if (!m_bPending)
        m_bPending = receivePacket(m_pending, waitMs);
    return m_bPending;
}

bool Transport::getPacket(RawPacket& packet, int waitMs)
{
    if (!hasPacket(waitMs))
        return false;
    packet = m_pending;
    m_bPending = false;
    return true;
}
} // namespace BoomControlProtocol
