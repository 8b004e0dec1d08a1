/*
 * Turns each console command into a reply chosen by its first byte. The endpoint's reader calls
 * the handler, which answers through that same endpoint with values fixed at construction, while
 * status reports leave by the same route when a caller asks.
 */
#include "simmodules/SimIoModule.h"

namespace SimModules
{
namespace
{
constexpr uint32_t kConsoleCommandId = 0x18EFA2C0u;
constexpr uint8_t kAddress = 162;
} // namespace

CSimIoModule::CSimIoModule(const std::string& boardFolder, SFaults faults)
    : m_faults(faults),
      m_bus(boardFolder, kConsoleCommandId, kAddress, m_faults, [this](const can_frame& f) { vHandle(f); })
{
}

CSimIoModule::~CSimIoModule() = default;

std::vector<std::vector<uint8_t>> CSimIoModule::commands() const
{
    return m_bus.commands();
}

void CSimIoModule::vReport(uint8_t report, uint16_t value)
{
    // The value goes high byte first: 0x0123 leaves as 0x01, 0x23.
    m_bus.vReply({0x00, report, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

void CSimIoModule::vHandle(const can_frame& f)
{
    switch (f.data[0])
    {
    case 0x01:
        m_bus.vReply({0x01, static_cast<uint8_t>(m_faults.softwareHundredths >> 8),
                      static_cast<uint8_t>(m_faults.softwareHundredths), m_faults.revision});
        break;
    case 0xFD:
        m_bus.vReply({0xFD, static_cast<uint8_t>(m_faults.protocol >> 8), static_cast<uint8_t>(m_faults.protocol)});
        break;
    case 0x00:
    case 0x02:
    case 0x03:
        // The acknowledgement carries the command's own first byte, so the console can tell which
        // one it answers.
        if (!m_faults.noAck)
            m_bus.vReply({0xFE, f.data[0], 0});
        break;
    default:
        break;
    }
}
} // namespace SimModules
