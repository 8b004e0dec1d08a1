#include "simmodules/SimSteeringController.h"

#include "boardsim/BoardServer.h"

#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace SimModules
{
namespace
{
constexpr uint32_t kConsoleCommandId = 0x18EFD0C0u;
// Priority 6, proprietary A, to the console.
constexpr uint32_t kReplyBase = 0x18EFC000u;

// F32 code of a value the module reports, big-endian after the id.
std::vector<uint8_t> f32(uint8_t id, double v)
{
    const auto c = static_cast<uint32_t>((v + 32128.0) * 128.0);
    return {id, static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c)};
}
} // namespace

CSimSteeringController::CSimSteeringController(const std::string& boardFolder, uint8_t sourceAddress, SFaults faults)
    : m_address(sourceAddress), m_faults(faults)
{
    m_fd = BoardSim::iConnect(boardFolder + "/can0");
    if (m_fd < 0 || pipe(m_aiStop) != 0)
        return;
    m_thread = std::thread([this] { vRun(); });
}

CSimSteeringController::~CSimSteeringController()
{
    if (m_thread.joinable())
    {
        const char c = 'q';
        if (write(m_aiStop[1], &c, 1) != 1)
        {
        }
        m_thread.join();
    }
    for (int fd : {m_fd, m_aiStop[0], m_aiStop[1]})
        if (fd >= 0)
            close(fd);
}

std::vector<std::vector<uint8_t>> CSimSteeringController::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CSimSteeringController::vReport(std::initializer_list<uint8_t> bytes) { vReply(std::vector<uint8_t>(bytes)); }

void CSimSteeringController::vRun()
{
    for (;;)
    {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_aiStop[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0)
            continue;
        if (p[1].revents)
            return;
        if (p[0].revents & (POLLERR | POLLHUP))
            return;
        can_frame f{};
        if (read(m_fd, &f, sizeof(f)) != static_cast<ssize_t>(sizeof(f)))
            continue;
        vHandle(f);
    }
}

void CSimSteeringController::vHandle(const can_frame& f)
{
    // Every module of this family listens to destination 208.
    if (!(f.can_id & CAN_EFF_FLAG) || (f.can_id & CAN_EFF_MASK) != kConsoleCommandId || f.can_dlc < 1)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.emplace_back(f.data, f.data + f.can_dlc);
    }
    const auto& fw = m_faults.firmware;
    switch (f.data[0])
    {
    case 1: vReply({2, fw[0], fw[1], fw[2], fw[3], m_faults.moduleType, '0', '0'}); break;
    case 4: vReply({5, m_faults.protocolMajor, m_faults.protocolMinor}); break;
    case 48:
        ++m_configRequests;
        vReply(f32(49, 2.0));
        vReply(f32(50, 60.0));
        vReply(f32(51, 20.0));
        vReply(f32(52, 5.0));
        vReply(f32(53, 1.0));
        vReply({54, 5});
        vReply({55, 1});
        vReply(f32(56, 3.0));
        break;
    default: break;
    }
}

void CSimSteeringController::vReply(const std::vector<uint8_t>& bytes)
{
    if (m_faults.silent || m_fd < 0)
        return;
    if (m_faults.replyDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_faults.replyDelayMs));
    can_frame f{};
    const uint8_t from = m_faults.replyFrom ? m_faults.replyFrom : m_address;
    f.can_id = (kReplyBase | from) | CAN_EFF_FLAG;
    f.can_dlc = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 8));
    std::copy(bytes.begin(), bytes.begin() + f.can_dlc, f.data);
    if (write(m_fd, &f, sizeof(f)) != static_cast<ssize_t>(sizeof(f)))
    {
        // The bus went away; the module simply stops answering.
    }
}
} // namespace SimModules
