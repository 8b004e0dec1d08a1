// A fixed ring queue for frames taken off a bus: no allocation after construction. With bDropOld
// false a push onto a full queue drops the new element, so a burst never evicts what is queued.
#pragma once

#include "Tools/SvAssert.h"

#include <array>
#include <cstddef>

template <typename TData, int iMaxElements, bool bDropOld = false, int iDropPercentage = 0>
class CTFixedQueue
{
    static_assert(iMaxElements > 0, "a queue holds at least one element");
    static constexpr int kSlots = iMaxElements + 1;

public:
    int iCount() const { return m_iTail >= m_iHead ? m_iTail - m_iHead : m_iTail + kSlots - m_iHead; }
    bool bEmpty() const { return m_iTail == m_iHead; }
    bool bFull() const { return iCount() == iMaxElements; }

    // False when the element was dropped.
    bool bPush(const TData& data)
    {
        if (bFull())
        {
            if constexpr (!bDropOld)
                return false;
            // Dropping old: make room for the new one by letting the oldest go.
            vPop();
        }
        m_aSlots[static_cast<std::size_t>(m_iTail)] = data;
        m_iTail = (m_iTail + 1) % kSlots;
        return true;
    }

    const TData& front() const
    {
        if (bEmpty())
            SV_FAIL("1==0");
        return m_aSlots[static_cast<std::size_t>(m_iHead)];
    }

    void vPop()
    {
        if (bEmpty())
            SV_FAIL("1==0");
        m_iHead = (m_iHead + 1) % kSlots;
    }

private:
    std::array<TData, kSlots> m_aSlots{};
    int m_iHead = 0;
    int m_iTail = 0;
};
