// A section module on the simulated bus: a section driver module (source 180, or a section cable
// at 176..179) or one dynamic section driver module (182 and up). It answers the version request,
// takes the desired states and the automatic mode, and reports its section states back. Fault
// knobs make it silent, report another version, answer late or answer from another address.
#pragma once

#include "simmodules/SimCanEndpoint.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace SimModules
{
struct SSectionModuleFaults : SReplyFaults
{
    // Version reply: hundredths and revision letter.
    uint16_t versionHundredths = 300;
    uint8_t revision = 'b';
};

class CSimSectionModule
{
public:
    using SFaults = SSectionModuleFaults;

    // boardFolder: the board whose can0 the module joins.
    CSimSectionModule(const std::string& boardFolder, uint8_t sourceAddress, SFaults faults = SFaults());
    ~CSimSectionModule();
    CSimSectionModule(const CSimSectionModule&) = delete;
    CSimSectionModule& operator=(const CSimSectionModule&) = delete;

    bool bAttached() const { return m_bus.bAttached(); }
    bool dynamic() const { return m_address >= 182; }
    // The sections this module drives, from the last command (bit n = section n + 1 of the boom).
    std::vector<bool> desiredSections() const;
    bool autoMode() const;
    int versionRequests() const { return m_versionRequests; }
    // A press of the module's remote switches (bit 0 mode, bit 1 extra).
    void vPressSwitches(uint8_t bits);

private:
    void vHandle(const can_frame& f);
    void vReplyStatus(int block);

    const uint8_t m_address;
    const SFaults m_faults;
    mutable std::mutex m_mutex;
    std::vector<bool> m_desired;
    bool m_bAutoMode = false;
    std::atomic<int> m_versionRequests{0};
    // Last: its reader thread ends before the members it reaches.
    CSimCanEndpoint m_bus;
};
} // namespace SimModules
