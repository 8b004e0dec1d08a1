// Takes part in address claiming on can0 for the console's two source addresses: claims both at
// start, answers requests for the claim, defends an address against a lower-priority NAME and
// gives it up for good to a NAME of higher or equal priority.
#pragma once

#include "J1939.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CAddressClaimer
{
public:
    // 2047 is the highest the field holds, so against a device whose NAME matches ours in every
    // other field (the steering controller at 208, say) our NAME has the lower priority and the
    // real device keeps its address. Check it against the registered codes before shipping.
    static constexpr uint16_t kManufacturerCode = 2047;
    static constexpr uint8_t kFunction = 23;
    static constexpr int kEntries = 2;
    static constexpr int kReceiveWaitMs = 250;

    struct SFrame
    {
        uint32_t id = 0;
        std::array<uint8_t, 8> data{};
        int length = 0;
        J1939::SId split;
    };

    struct SEntry
    {
        uint8_t address;
        bool lost = false;
    };

    CAddressClaimer();

    // Address Claimed of every entry, in order.
    void vClaimAll();
    void vSendClaim(int entry);
    // Waits up to kReceiveWaitMs for one extended frame addressed to all or to one of our
    // addresses; false when none came.
    bool bReceiveForUs(SFrame& frame);
    bool bIsForUs(const J1939::SId& id) const;
    void vHandle(const SFrame& frame);

    uint64_t uiName(int entry) const;
    const SEntry& entry(int i) const { return m_entries.at(static_cast<std::size_t>(i)); }
    // The identifier the entry's claim goes out with: from 254 once it has lost its address.
    uint32_t uiClaimId(int entry) const;

private:
    std::array<SEntry, kEntries> m_entries{SEntry{192}, SEntry{208}};
};
