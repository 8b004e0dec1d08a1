// An input/output module on the simulated bus (source 162). It answers the software and protocol
// version requests, acknowledges commands and sends status reports on demand. The fault knobs of
// the section modules apply, plus one that leaves commands unacknowledged.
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
struct SIoModuleFaults
{
    bool silent = false;
    bool noAck = false;
    // Software version in hundredths with its revision letter, protocol version as major * 100 + minor.
    uint16_t softwareHundredths = 105;
    uint8_t revision = 'b';
    uint16_t protocol = 100;
    int replyDelayMs = 0;
    uint8_t replyFrom = 0;
};

class CSimIoModule
{
public:
    using SFaults = SIoModuleFaults;

    CSimIoModule(const std::string& boardFolder, SFaults faults = SFaults());
    ~CSimIoModule();
    CSimIoModule(const CSimIoModule&) = delete;
    CSimIoModule& operator=(const CSimIoModule&) = delete;

    // Every command frame the console sent to the module, in order.
    std::vector<std::vector<uint8_t>> commands() const;
    // A status report: report number and its 16-bit value.
    void vReport(uint8_t report, uint16_t value);

private:
    void vRun();
    void vHandle(const can_frame& f);
    void vReply(const std::vector<uint8_t>& bytes);

    const SFaults m_faults;
    int m_fd = -1;
    int m_aiStop[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_commands;
    std::thread m_thread;
};
} // namespace SimModules
