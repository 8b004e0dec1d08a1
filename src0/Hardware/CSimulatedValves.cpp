#include "Hardware/CSimulatedValves.h"

#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <chrono>

CSimulatedValves::CSimulatedValves(int iValveCount, int iDelayOnMs, int iDelayOffMs) : m_iValveCount(iValveCount)
{
    if (iValveCount > iMaxValves)
        SV_FAIL("iValveCount<=iMaxValves");
    m_aiCommands.fill(Never);
    vSetDelays(iDelayOnMs, iDelayOffMs);
}

void CSimulatedValves::vSetDelays(int iDelayOn, int iDelayOff)
{
    SV_ASSERT(iDelayOff >= 0);
    SV_ASSERT(iDelayOn >= 0);
    m_iDelayOn = iDelayOn;
    m_iDelayOff = iDelayOff;
    m_iOpeningRate = iDelayOn < 1 ? I_FULL_TRAVEL : I_FULL_TRAVEL / iDelayOn;
    m_iClosingRate = iDelayOff < 1 ? I_FULL_TRAVEL : I_FULL_TRAVEL / iDelayOff;
    m_bCurrent = false;
}

std::uint32_t CSimulatedValves::iNowMs() const
{
    // Valve travel is a duration: the wall clock is set from GPS and may jump.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void CSimulatedValves::vUpdate()
{
    const std::uint32_t now = iNowMs();
    const std::uint32_t uiElapsed = now - m_uiLastUpdate; // right across the wrap
    if (m_iValveCount < 1)
    {
        m_uiLastUpdate = now;
        m_uiOpenMask = 0;
        return;
    }
    std::uint32_t uiMask = 0;
    for (int i = 0; i < m_iValveCount; ++i)
    {
        const std::uint32_t bit = 1U << i;
        const bool bWasOpen = (m_uiOpenMask & bit) != 0;
        bool bOpen = false;
        // 64 bits: a rate of a million per ms times a long gap overflows an int.
        const std::int64_t elapsed = uiElapsed;
        if (m_aiCommands[i] == Open)
        {
            if (uiElapsed > static_cast<std::uint32_t>(m_iDelayOn))
                m_aiTravels[i] = I_FULL_TRAVEL;
            else
                m_aiTravels[i] =
                    static_cast<int>(std::min<std::int64_t>(m_aiTravels[i] + m_iOpeningRate * elapsed, I_FULL_TRAVEL));
            bOpen = m_aiTravels[i] >= I_FULL_TRAVEL || bWasOpen;
        }
        else
        {
            if (uiElapsed > static_cast<std::uint32_t>(m_iDelayOff))
                m_aiTravels[i] = 0;
            else
                m_aiTravels[i] = static_cast<int>(std::max<std::int64_t>(m_aiTravels[i] - m_iClosingRate * elapsed, 0));
            bOpen = m_aiTravels[i] > 0 && bWasOpen;
        }
        if (bOpen)
            uiMask |= bit;
    }
    m_uiLastUpdate = now;
    m_uiOpenMask = uiMask;
    m_bCurrent = true;
}

void CSimulatedValves::vSetCommand(std::uint32_t uiMask)
{
    // The first command finds the valves where it wants them.
    if (m_aiCommands[0] == Never)
    {
        m_uiLastUpdate = iNowMs();
        m_uiOpenMask = uiMask;
        for (int i = 0; i < iMaxValves; ++i)
            m_aiTravels[i] = (uiMask >> i) & 1U ? I_FULL_TRAVEL : 0;
    }
    vUpdate();
    for (int i = 0; i < iMaxValves; ++i)
        m_aiCommands[i] = (uiMask >> i) & 1U ? Open : Closed;
    m_bCurrent = false;
}

std::uint32_t CSimulatedValves::uiGetOpenMask()
{
    // Every section asks at every fix. Within the millisecond of the last update, under the same
    // commands, nothing has travelled and the mask stands.
    if (!m_bCurrent || iNowMs() != m_uiLastUpdate)
        vUpdate();
    return m_uiOpenMask;
}

bool CSimulatedValves::bIsOpen(int iValve)
{
    if (iValve < 0 || iValve >= iMaxValves)
        return false;
    return (uiGetOpenMask() >> iValve) & 1U;
}
