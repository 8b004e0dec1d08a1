/*
 * Answers version requests and output settings by a command's first byte, on the endpoint's reader
 * thread, and sends status messages from the caller's thread.
 */
#include "simmodules/SimVideoSelector.h"

namespace SimModules
{
namespace
{
constexpr uint32_t kSelectorCommandId = 0x18EFB5C0u;
constexpr uint8_t kSelectorAddress = 181;
} // namespace

CSimVideoSelector::CSimVideoSelector(const std::string& boardFolder, SFaults faults)
    : m_faults(faults),
      m_bus(boardFolder, kSelectorCommandId, kSelectorAddress, m_faults, [this](const can_frame& f) { vHandle(f); })
{
}

CSimVideoSelector::~CSimVideoSelector() = default;

std::vector<std::vector<uint8_t>> CSimVideoSelector::commands() const
{
    return m_bus.commands();
}

void CSimVideoSelector::vStatus(uint8_t inputs, uint8_t detected, uint8_t active)
{
    m_bus.vReply({3, inputs, detected, active});
}

void CSimVideoSelector::vHandle(const can_frame& f)
{
    switch (f.data[0])
    {
    case 1:
        // The version fits one byte, so the high byte is a constant 0: 205 leaves as 0, 205.
        m_bus.vReply({1, 0, m_faults.firmwareHundredths, m_faults.letter});
        break;
    case 253:
        m_bus.vReply({253, 0, m_faults.secondHundredths});
        break;
    case 4:
        if (!m_faults.noAck)
            m_bus.vReply({254, 4, 0});
        break;
    case 254:
        // Code 254 travels both ways: the module sends it to confirm a setting, and here counts
        // those the console sends.
        ++m_acks;
        break;
    default:
        break;
    }
}
} // namespace SimModules
