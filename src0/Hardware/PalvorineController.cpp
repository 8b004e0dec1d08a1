/*
 * Keeps the latest status and value the controller reported, and sends it values and polls.
 * Incoming packets are read when a caller polls, asks for the value or calls vProcessIncoming.
 */
#include "Hardware/PalvorineController.h"

namespace PalvorineProtocol
{
void CController::vProcessIncoming(int waitMs)
{
    SPacket p;
    while (m_transport->bGetPacket(p, waitMs))
    {
        if (p.bytes[0] == 'C')
        {
            m_bStatusValid = true;
            for (int i = 0; i < 4; ++i)
                m_auStatus[i] = p.bytes[1 + i];
            // The low five bits give a count of 0 to 31.
            m_iCount = p.bytes[1] & 0x1F;
        }
        else if (p.bytes[0] == 0xC2)
            m_uiValue = static_cast<std::uint32_t>(p.bytes[1] >> 1) | static_cast<std::uint32_t>(p.bytes[2]) << 7 |
                        static_cast<std::uint32_t>(p.bytes[3]) << 15 |
                        static_cast<std::uint32_t>(p.bytes[4] & 0x7F) << 23;
    }
}

void CController::vSendValue(std::uint32_t v)
{
    SPacket p(0xE2);
    p.bytes[1] = static_cast<std::uint8_t>(v << 1);
    p.bytes[2] = static_cast<std::uint8_t>(v >> 7);
    p.bytes[3] = static_cast<std::uint8_t>(v >> 15);
    p.bytes[4] = static_cast<std::uint8_t>(v >> 23);
    m_transport->vSendPacket(p, false);
}

std::uint32_t CController::uiReportedValue()
{
    vProcessIncoming(0);
    return m_uiValue;
}

bool CController::bPoll(int waitMs, int percent)
{
    // Older packets are taken first, so that after the flag is cleared a true result comes from a
    // status read later. With a nonzero percent the flag keeps its earlier value.
    vProcessIncoming(0);
    if (waitMs != 0 && percent == 0)
        m_bStatusValid = false;
    SPacket p('P');
    p.bytes[1] = static_cast<std::uint8_t>(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
    m_transport->vSendPacket(p, true);
    int wait = waitMs;
    while (m_transport->bHasPacket(wait))
    {
        vProcessIncoming(0);
        // Just the first packet is waited for; the rest are taken if already there.
        wait = 0;
    }
    return m_bStatusValid;
}
} // namespace PalvorineProtocol
