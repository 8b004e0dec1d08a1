// Client of the serial boom section controller: status ('C'), a reported 30-bit value (0xC2),
// a value to set (0xE2, acknowledged) and a percentage poll ('P').
#pragma once

#include "Hardware/PalvorineTransport.h"

#include <cstdint>

namespace PalvorineProtocol
{
class CController
{
public:
    // The transport is not owned.
    explicit CController(CTransport* transport)
        : m_transport(transport)
    {
    }

    void vProcessIncoming(int waitMs);
    bool bHasPacket() { return m_transport->bHasPacket(0); }
    void vSendValue(std::uint32_t value);
    std::uint32_t uiReportedValue();
    int iCount() const { return m_bStatusValid ? m_iCount : -1; }
    const std::uint8_t* statusBytes() const { return m_auStatus; }
    bool bPoll(int waitMs, int percent);
    bool bPollWait(int waitMs) { return bPoll(waitMs, 0); }
    bool bPollPercent(int percent) { return bPoll(1, percent); }

private:
    bool m_bStatusValid = false;
    std::uint8_t m_auStatus[4] = {0, 0, 0, 0};
    int m_iCount = -1;
    std::uint32_t m_uiValue = 0;
    CTransport* m_transport;
};
} // namespace PalvorineProtocol
