// The bus side every simulated module shares: one endpoint on a board's can0, a reader thread that
// hands the console's commands to the module, a log of those commands, and replies shaped by the
// reply fault knobs. A module keeps its endpoint as its last member, so the reader thread ends
// before anything it calls into is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <linux/can.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SimModules
{
// The fault knobs every module has.
struct SReplyFaults
{
    bool silent = false;
    int replyDelayMs = 0;
    // Nonzero: replies leave with this source address.
    uint8_t replyFrom = 0;
};

class CSimCanEndpoint
{
public:
    using Handler = std::function<void(const can_frame&)>;

    // commandId: the 29-bit id of the console's commands to the module; other frames are not
    // passed on. address: the module's own source address.
    CSimCanEndpoint(const std::string& boardFolder, uint32_t commandId, uint8_t address, const SReplyFaults& faults,
                    Handler onCommand);
    ~CSimCanEndpoint();
    CSimCanEndpoint(const CSimCanEndpoint&) = delete;
    CSimCanEndpoint& operator=(const CSimCanEndpoint&) = delete;

    bool bAttached() const { return m_fd >= 0; }
    // Every command frame the console sent to the module, in order (the frame's bytes).
    std::vector<std::vector<uint8_t>> commands() const;
    // A frame to the console (priority 6, proprietary A) with at most eight of the bytes.
    void vReply(const std::vector<uint8_t>& bytes);
    void vReply(std::initializer_list<uint8_t> bytes) { vReply(std::vector<uint8_t>(bytes)); }

private:
    void vRun();

    const uint32_t m_commandId;
    const uint8_t m_address;
    const SReplyFaults m_faults;
    const Handler m_onCommand;
    int m_fd = -1;
    int m_aiStop[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_commands;
    std::thread m_thread;
};
} // namespace SimModules
