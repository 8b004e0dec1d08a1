// A video selector on the simulated bus (source 181). It answers both version requests, acknowledges
// the output settings and sends status messages on demand. The fault knobs of the section modules
// apply, plus one that leaves settings unacknowledged.
#pragma once

#include "simmodules/SimCanEndpoint.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace SimModules
{
struct SVideoSelectorFaults : SReplyFaults
{
    bool noAck = false;
    // Versions in hundredths and the version letter.
    uint8_t firmwareHundredths = 205;
    uint8_t letter = 'c';
    uint8_t secondHundredths = 110;
};

class CSimVideoSelector
{
public:
    using SFaults = SVideoSelectorFaults;

    CSimVideoSelector(const std::string& boardFolder, SFaults faults = SFaults());
    ~CSimVideoSelector();
    CSimVideoSelector(const CSimVideoSelector&) = delete;
    CSimVideoSelector& operator=(const CSimVideoSelector&) = delete;

    // Every command frame the console sent to the module, in order.
    std::vector<std::vector<uint8_t>> commands() const;
    // A status message: input count, detected and active masks.
    void vStatus(uint8_t inputs, uint8_t detected, uint8_t active);
    int acknowledgements() const { return m_acks; }

private:
    void vHandle(const can_frame& f);

    const SFaults m_faults;
    std::atomic<int> m_acks{0};
    // Last: its reader thread ends before the members it reaches.
    CSimCanEndpoint m_bus;
};
} // namespace SimModules
