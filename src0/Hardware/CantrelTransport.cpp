/*
 * Buffers one received packet, so hasPacket can look ahead without consuming it and getPacket then
 * hands it over once.
 */
#include "Hardware/CantrelTransport.h"

namespace CantrelProtocol
{
bool CTransport::hasPacket(int waitMs)
{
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
} // namespace CantrelProtocol
