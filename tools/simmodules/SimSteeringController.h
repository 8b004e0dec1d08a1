// A steering controller on the simulated bus (source 208), or with another address and module type
// the articulated gyro (209). It answers the version, protocol version and configuration requests,
// records every command, and sends reports on demand. The fault knobs of the section modules apply.
#pragma once

#include "simmodules/SimCanEndpoint.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace SimModules
{
struct SSteeringFaults : SReplyFaults
{
    // Firmware reply bytes 1..4 ("2.05b") and the module type.
    std::array<uint8_t, 4> firmware{'2', '0', '5', 'b'};
    uint8_t moduleType = 1;
    uint8_t protocolMajor = 1;
    uint8_t protocolMinor = 0x10;
};

class CSimSteeringController
{
public:
    using SFaults = SSteeringFaults;

    CSimSteeringController(const std::string& boardFolder, uint8_t sourceAddress = 208, SFaults faults = SFaults());
    ~CSimSteeringController();
    CSimSteeringController(const CSimSteeringController&) = delete;
    CSimSteeringController& operator=(const CSimSteeringController&) = delete;

    bool bAttached() const { return m_bus.bAttached(); }
    // Every command frame the console sent to destination 208, in order (the packet's bytes).
    std::vector<std::vector<uint8_t>> commands() const;
    int configurationRequests() const { return m_configRequests; }
    // A report frame from the module to the console.
    void vReport(std::initializer_list<uint8_t> bytes);

private:
    void vHandle(const can_frame& f);

    const SFaults m_faults;
    std::atomic<int> m_configRequests{0};
    // Last: its reader thread ends before the members it reaches.
    CSimCanEndpoint m_bus;
};
} // namespace SimModules
