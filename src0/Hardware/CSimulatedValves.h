// Models the travel of up to 32 section valves, so the console knows which valves are actually
// open: a valve commanded open counts as open only once it has travelled fully open (the delay-on
// time), and one commanded closed counts as open until it has travelled fully closed.
#pragma once

#include <array>
#include <cstdint>

class CSimulatedValves
{
public:
    static constexpr int iMaxValves = 32;
    static constexpr int I_FULL_TRAVEL = 1000000;

    CSimulatedValves(int iValveCount, int iDelayOnMs, int iDelayOffMs);
    virtual ~CSimulatedValves() = default;

    // Travels stay where they are; only the speeds change.
    void vSetDelays(int iDelayOn, int iDelayOff);
    // Bit i set commands valve i open, clear commands it closed.
    void vSetCommand(std::uint32_t uiMask);
    std::uint32_t uiGetOpenMask();
    bool bIsOpen(int iValve);

protected:
    // Milliseconds on the monotonic clock, wrapping in 32 bits.
    virtual std::uint32_t iNowMs() const;

private:
    enum ECommand
    {
        Open = 0,
        Closed = 1,
        Never = 2
    };

    void vUpdate();

    int m_iDelayOn = 0;
    int m_iDelayOff = 0;
    int m_iOpeningRate = I_FULL_TRAVEL;
    int m_iClosingRate = I_FULL_TRAVEL;
    int m_iValveCount;
    std::array<int, iMaxValves> m_aiCommands;
    std::array<int, iMaxValves> m_aiTravels{};
    std::uint32_t m_uiLastUpdate = 0;
    std::uint32_t m_uiOpenMask = 0;
    // The mask was worked out at m_uiLastUpdate under the present commands and delays.
    bool m_bCurrent = false;
};
