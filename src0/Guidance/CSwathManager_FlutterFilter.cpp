/*
 * Steadies the on/off bits of boom sections, once by time and once by distance. The flutter filter
 * remembers its last output and when each section's hold began, and holds back further changes
 * until that hold has run out. The change confirmation keeps no output of its own: the caller
 * passes in the previous status, and a wanted change goes through only after enough travel and
 * enough calls. Both decide section by section, so one section's wait does not delay another.
 */
#include "Guidance/CSwathManager.h"

#include "Tools/SvAssert.h"
#include "Tools/UnixShims.h"

#include <algorithm>
#include <cmath>

CSwathManager::CFlutterFilter::CFlutterFilter(int iSectionCount, std::uint32_t uiOnHoldMs, std::uint32_t uiOffHoldMs,
                                              int iExtraChanges)
    : m_uiOnHoldMs(uiOnHoldMs), m_uiOffHoldMs(uiOffHoldMs), m_iExtraChanges(iExtraChanges)
{
    vSetSectionCount(iSectionCount);
}

// A refused count leaves the earlier one in force. Zero or a negative count is accepted and makes
// the filter return a default status.
bool CSwathManager::CFlutterFilter::vSetSectionCount(int iSectionCount)
{
    // The records hold 32 sections; a longer boom must not write past them.
    if (iSectionCount > I_MAX_SECTIONS)
        return false;
    m_iSectionCount = iSectionCount;
    return true;
}

void CSwathManager::CFlutterFilter::vSetHoldTimes(std::uint32_t uiOnMs, std::uint32_t uiOffMs)
{
    m_uiOnHoldMs = uiOnMs;
    m_uiOffHoldMs = uiOffMs;
}

std::uint32_t CSwathManager::CFlutterFilter::uiNowMs() const
{
    return Shims::GetTickCount();
}

SwathManager::SectionsStatus CSwathManager::CFlutterFilter::operator()(const SwathManager::SectionsStatus& input)
{
    SwathManager::SectionsStatus output;
    const std::uint32_t now = uiNowMs();
    if (m_iSectionCount < 1)
    {
        m_lastOutput = output;
        return output;
    }

    for (int i = 0; i < m_iSectionCount; ++i)
    {
        const unsigned bit = static_cast<unsigned>(i);
        const bool bIn = input.getBit(bit);
        const bool bLast = m_lastOutput.getBit(bit);
        SRecord& r = m_records[bit];

        // The first input passes unfiltered, as there is no earlier output to hold, but it starts
        // a hold like a later change does.
        if (r.iState == Unseen)
        {
            output.setBit(bit, bIn);
            r.uiChangeTime = now;
            r.iState = bIn ? SwitchedOn : SwitchedOff;
            continue;
        }

        // Unsigned difference: right across the wrap of the millisecond counter.
        const std::uint32_t uiElapsed = now - r.uiChangeTime;
        // Settling comes before the comparison, so a change that arrives just as the hold ends
        // passes in this same call.
        if ((r.iState == SwitchedOn || r.iState == SwitchedBackOn) && uiElapsed >= m_uiOnHoldMs)
            r.iState = SettledOn;
        else if ((r.iState == SwitchedOff || r.iState == SwitchedBackOff) && uiElapsed >= m_uiOffHoldMs)
            r.iState = SettledOff;

        if (bIn == bLast)
        {
            output.setBit(bit, bIn);
            continue;
        }

        switch (r.iState)
        {
        case SettledOn:
        case SettledOff:
            output.setBit(bit, bIn);
            r.uiChangeTime = now;
            r.iState = bIn ? SwitchedOn : SwitchedOff;
            break;
        case SwitchedOn:
        case SwitchedOff:
            // One early change back may pass, and the hold is not restarted; values above 1 act
            // like 1. With an off hold of 500 ms, on at 0 and off at 200 pass, on at 300 is held,
            // and on at 600 passes.
            if (m_iExtraChanges >= 1)
            {
                output.setBit(bit, bIn);
                r.iState = bIn ? SwitchedBackOn : SwitchedBackOff;
            }
            else
            {
                output.setBit(bit, bLast);
            }
            break;
        case SwitchedBackOff:
        case SwitchedBackOn:
            output.setBit(bit, bLast);
            break;
        default:
            SV_FAIL("0==1");
        }
    }
    m_lastOutput = output;
    return output;
}

CSwathManager::CChangeConfirmation::CChangeConfirmation(double dDistance, int iMinSteps)
    : m_dDistance(dDistance), m_iMinSteps(std::max(iMinSteps, 0))
{
    vReset();
}

void CSwathManager::CChangeConfirmation::vReset()
{
    m_pending.fill(-1.0);
}

double CSwathManager::CChangeConfirmation::dLead(double dSpeed, double dInterval) const
{
    const double step = std::fabs(dSpeed) * dInterval;
    if (!(step > 0.0) || (!(m_dDistance > 0.0) && m_iMinSteps == 0))
        return 0.0;
    // The change passes at the first fix whose travel since the first asking reaches the distance.
    const double steps = m_dDistance > 0.0 ? std::ceil(m_dDistance / step - 1e-9) : 0.0;
    // Distance 1.0 at speed 2 and interval 0.2 gives steps of 0.4, so ceil(2.5) = 3 steps and a
    // lead of 1.2.
    return std::max(steps, static_cast<double>(m_iMinSteps)) * step;
}

SwathManager::SectionsStatus
CSwathManager::CChangeConfirmation::operator()(const SwathManager::SectionsStatus& previous,
                                               const SwathManager::SectionsStatus& input, double dTravelled,
                                               int iSections)
{
    SwathManager::SectionsStatus output;
    const int n = std::min(iSections, I_MAX_SECTIONS);
    for (int i = 0; i < n; ++i)
    {
        const auto bit = static_cast<unsigned>(i);
        const bool bWant = input.getBit(bit);
        const bool bHave = previous.getBit(bit);
        double& pending = m_pending[bit];
        if (bWant == bHave)
        {
            pending = -1.0;
            output.setBit(bit, bHave);
            continue;
        }
        int& steps = m_steps[bit];
        // A negative pending value means no change is waiting, so the asking call counts as zero
        // steps and zero travel. This is also why vReset can leave m_steps alone.
        steps = pending < 0.0 ? 0 : steps + 1;
        pending = pending < 0.0 ? 0.0 : pending + std::fabs(dTravelled);
        if (pending + 1e-9 >= m_dDistance && steps >= m_iMinSteps)
        {
            pending = -1.0;
            output.setBit(bit, bWant);
        }
        else
            output.setBit(bit, bHave);
    }
    return output;
}
