/*
 * Holds one received packet so that bHasPacket can look ahead without losing it; bGetPacket hands
 * it out and frees the place.
 */
#include "Hardware/PalvorineTransport.h"

namespace PalvorineProtocol
{
bool CTransport::bHasPacket(int waitMs)
{
    if (!m_bPending)
        m_bPending = bReceivePacket(m_pending, waitMs);
    return m_bPending;
}

bool CTransport::bGetPacket(SPacket& packet, int waitMs)
{
    if (!bHasPacket(waitMs))
        return false;
    packet = m_pending;
    m_bPending = false;
    return true;
}
} // namespace PalvorineProtocol
