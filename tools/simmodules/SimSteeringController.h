// A steering controller on the simulated bus (source 208), or with another address and module type
// the articulated gyro (209). It answers the version, protocol version and configuration requests,
// records every command, and sends reports on demand. The fault knobs of the section modules apply.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <linux/can.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SimModules
{
struct SSteeringFaults
{
    bool silent = false;
    // Firmware reply bytes 1..4 ("2.05b") and the module type.
    std::array<uint8_t, 4> firmware{'2', '0', '5', 'b'};
    uint8_t moduleType = 1;
    uint8_t protocolMajor = 1;
    uint8_t protocolMinor = 0x10;
    int replyDelayMs = 0;
    // Nonzero: replies leave with this source address.
    uint8_t replyFrom = 0;
};

class CSimSteeringController
{
public:
    using SFaults = SSteeringFaults;

    CSimSteeringController(const std::string& boardFolder, uint8_t sourceAddress = 208, SFaults faults = SFaults());
    ~CSimSteeringController();
    CSimSteeringController(const CSimSteeringController&) = delete;
    CSimSteeringController& operator=(const CSimSteeringController&) = delete;

    bool bAttached() const { return m_fd >= 0; }
    // Every command frame the console sent to destination 208, in order (the packet's bytes).
    std::vector<std::vector<uint8_t>> commands() const;
    int configurationRequests() const { return m_configRequests; }
    // A report frame from the module to the console.
    void vReport(std::initializer_list<uint8_t> bytes);

private:
    void vRun();
    void vHandle(const can_frame& f);
    void vReply(const std::vector<uint8_t>& bytes);

    const uint8_t m_address;
    const SFaults m_faults;
    int m_fd = -1;
    int m_aiStop[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_commands;
    std::atomic<int> m_configRequests{0};
    std::thread m_thread;
};
} // namespace SimModules
