#include "simmodules/SimVideoSelector.h"

#include "boardsim/BoardServer.h"

#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace SimModules
{
namespace
{
constexpr uint32_t kConsoleCommandId = 0x18EFB5C0u;
constexpr uint32_t kReplyBase = 0x18EFC000u;
constexpr uint8_t kAddress = 181;
} // namespace

CSimVideoSelector::CSimVideoSelector(const std::string& boardFolder, SFaults faults) : m_faults(faults)
{
    m_fd = BoardSim::iConnect(boardFolder + "/can0");
    if (m_fd < 0 || pipe(m_aiStop) != 0)
        return;
    m_thread = std::thread([this] { vRun(); });
}

CSimVideoSelector::~CSimVideoSelector()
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

std::vector<std::vector<uint8_t>> CSimVideoSelector::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CSimVideoSelector::vStatus(uint8_t inputs, uint8_t detected, uint8_t active)
{
    vReply({3, inputs, detected, active});
}

void CSimVideoSelector::vRun()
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

void CSimVideoSelector::vHandle(const can_frame& f)
{
    if (!(f.can_id & CAN_EFF_FLAG) || (f.can_id & CAN_EFF_MASK) != kConsoleCommandId || f.can_dlc < 1)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.emplace_back(f.data, f.data + f.can_dlc);
    }
    switch (f.data[0])
    {
    case 1: vReply({1, 0, m_faults.firmwareHundredths, m_faults.letter}); break;
    case 253: vReply({253, 0, m_faults.secondHundredths}); break;
    case 4:
        if (!m_faults.noAck)
            vReply({254, 4, 0});
        break;
    case 254: ++m_acks; break;
    default: break;
    }
}

void CSimVideoSelector::vReply(const std::vector<uint8_t>& bytes)
{
    if (m_faults.silent || m_fd < 0)
        return;
    if (m_faults.replyDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_faults.replyDelayMs));
    can_frame f{};
    const uint8_t from = m_faults.replyFrom ? m_faults.replyFrom : kAddress;
    f.can_id = (kReplyBase | from) | CAN_EFF_FLAG;
    f.can_dlc = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 8));
    std::copy(bytes.begin(), bytes.begin() + f.can_dlc, f.data);
    if (write(m_fd, &f, sizeof(f)) != static_cast<ssize_t>(sizeof(f)))
    {
        // The bus went away; the module simply stops answering.
    }
}
} // namespace SimModules
