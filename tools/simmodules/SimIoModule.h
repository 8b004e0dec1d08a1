// An input/output module on the simulated bus (source 162). It answers the software and protocol
// version requests, acknowledges commands and sends status reports on demand. The fault knobs of
// the section modules apply, plus one that leaves commands unacknowledged.
#pragma once

#include "simmodules/SimCanEndpoint.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace SimModules
{
struct SIoModuleFaults : SReplyFaults
{
    bool noAck = false;
    // Software version in hundredths with its revision letter, protocol version as major * 100 + minor.
    uint16_t softwareHundredths = 105;
    uint8_t revision = 'b';
    uint16_t protocol = 100;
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
    void vHandle(const can_frame& f);

    const SFaults m_faults;
    // Last: its reader thread ends before the members it reaches.
    CSimCanEndpoint m_bus;
};
} // namespace SimModules
