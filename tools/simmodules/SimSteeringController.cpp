/*
 * Answers version, protocol and configuration requests, picking the reply by a command's first
 * byte. The endpoint's reader thread runs the handler, and reports a caller sends leave through
 * the same endpoint. A command with another first byte gets no answer here.
 */
#include "simmodules/SimSteeringController.h"

namespace SimModules
{
namespace
{
// Every module of this family listens to destination 208.
constexpr uint32_t kSteeringCommandId = 0x18EFD0C0u;

// F32 code of a value the module reports, big-endian after the id.
std::vector<uint8_t> f32(uint8_t id, double v)
{
    // The offset keeps negative values representable, in steps of 1/128: 2.0 becomes 32130 * 128 =
    // 0x003EC100. v must not be below -32128, as converting a negative double to unsigned is
    // undefined.
    const auto c = static_cast<uint32_t>((v + 32128.0) * 128.0);
    return {id, static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c)};
}
} // namespace

CSimSteeringController::CSimSteeringController(const std::string& boardFolder, uint8_t sourceAddress, SFaults faults)
    : m_faults(faults),
      m_bus(boardFolder, kSteeringCommandId, sourceAddress, m_faults, [this](const can_frame& f) { vHandle(f); })
{
}

CSimSteeringController::~CSimSteeringController() = default;

std::vector<std::vector<uint8_t>> CSimSteeringController::commands() const
{
    return m_bus.commands();
}

void CSimSteeringController::vReport(std::initializer_list<uint8_t> bytes)
{
    m_bus.vReply(bytes);
}

void CSimSteeringController::vHandle(const can_frame& f)
{
    const auto& fw = m_faults.firmware;
    switch (f.data[0])
    {
    case 1:
        m_bus.vReply({2, fw[0], fw[1], fw[2], fw[3], m_faults.moduleType, '0', '0'});
        break;
    case 4:
        m_bus.vReply({5, m_faults.protocolMajor, m_faults.protocolMinor});
        break;
    case 48:
        // Counted before the eight replies go out, so a waiting thread may see the new count
        // before the last reply has left.
        ++m_configRequests;
        m_bus.vReply(f32(49, 2.0));
        m_bus.vReply(f32(50, 60.0));
        m_bus.vReply(f32(51, 20.0));
        m_bus.vReply(f32(52, 5.0));
        m_bus.vReply(f32(53, 1.0));
        m_bus.vReply({54, 5});
        m_bus.vReply({55, 1});
        m_bus.vReply(f32(56, 3.0));
        break;
    default:
        break;
    }
}
} // namespace SimModules
