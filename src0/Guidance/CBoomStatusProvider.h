// Which section valves are open now; the field application model answers from its simulated valves.
#pragma once

#include <cstdint>

class CBoomStatusProvider
{
public:
    virtual ~CBoomStatusProvider() = default;
    // Bit i set while section i's valve is open.
    virtual std::uint32_t uiGetOpenMask() const = 0;
    // False for sections outside 0..31.
    virtual bool bIsOpen(int iSection) const
    {
        if (iSection < 0 || iSection >= 32)
            return false;
        return (uiGetOpenMask() >> iSection) & 1U;
    }
};
