/*
 * Plays one module on the simulated CAN bus. A thread in vRun waits for frames with the command
 * identifier, records their data and calls the handler, which can answer through vReply. The reply
 * faults can silence an answer, delay it or change its sender address.
 */
#include "simmodules/SimCanEndpoint.h"

#include "boardsim/BoardServer.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace SimModules
{
namespace
{
// Priority 6, proprietary A, to the console.
constexpr uint32_t kReplyBase = 0x18EFC000u;
} // namespace

CSimCanEndpoint::CSimCanEndpoint(const std::string& boardFolder, uint32_t commandId, uint8_t address,
                                 const SReplyFaults& faults, Handler onCommand)
    : m_commandId(commandId), m_address(address), m_faults(faults), m_onCommand(std::move(onCommand))
{
    m_fd = BoardSim::iConnect(boardFolder + "/can0");
    // If either step fails no thread runs, and the destructor only closes what was opened.
    if (m_fd < 0 || pipe(m_aiStop) != 0)
        return;
    m_thread = std::thread([this] { vRun(); });
}

CSimCanEndpoint::~CSimCanEndpoint()
{
    if (m_thread.joinable())
    {
        const char c = 'q';
        // The thread polls without a timeout, so this byte is what wakes it. The descriptors are
        // closed only after the join, while nobody polls them.
        if (write(m_aiStop[1], &c, 1) != 1)
        {
            // The pipe cannot be full: one byte is ever written.
        }
        m_thread.join();
    }
    for (int fd : {m_fd, m_aiStop[0], m_aiStop[1]})
        if (fd >= 0)
            close(fd);
}

std::vector<std::vector<uint8_t>> CSimCanEndpoint::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void CSimCanEndpoint::vRun()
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
        // Only extended frames count: a standard frame is dropped whatever its number, and so is
        // one without data.
        if (!(f.can_id & CAN_EFF_FLAG) || (f.can_id & CAN_EFF_MASK) != m_commandId || f.can_dlc < 1)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.emplace_back(f.data, f.data + std::min<size_t>(f.can_dlc, 8));
        }
        // Called after the lock is released, so the handler can call commands() without locking
        // the mutex twice.
        m_onCommand(f);
    }
}

void CSimCanEndpoint::vReply(const std::vector<uint8_t>& bytes)
{
    if (m_faults.silent || m_fd < 0)
        return;
    // The delay holds up the calling thread; in the handler, later commands wait unread meanwhile.
    if (m_faults.replyDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_faults.replyDelayMs));
    can_frame f{};
    // A replyFrom of 0 means the module's own address: 0x21 gives identifier 0x18EFC021.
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
