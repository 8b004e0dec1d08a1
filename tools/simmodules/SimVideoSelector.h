// A video selector on the simulated bus (source 181). It answers both version requests, acknowledges
// the output settings and sends status messages on demand. The fault knobs of the section modules
// apply, plus one that leaves settings unacknowledged.
#pragma once

#include <atomic>
#include <cstdint>
#include <linux/can.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SimModules
{
struct SVideoSelectorFaults
{
    bool silent = false;
    bool noAck = false;
    // Versions in hundredths and the version letter.
    uint8_t firmwareHundredths = 205;
    uint8_t letter = 'c';
    uint8_t secondHundredths = 110;
    int replyDelayMs = 0;
    uint8_t replyFrom = 0;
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
    void vRun();
    void vHandle(const can_frame& f);
    void vReply(const std::vector<uint8_t>& bytes);

    const SFaults m_faults;
    int m_fd = -1;
    int m_aiStop[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_commands;
    std::atomic<int> m_acks{0};
    std::thread m_thread;
};
} // namespace SimModules
