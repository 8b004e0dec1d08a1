/*
 * Answers datagram commands from a script on a thread of its own: vServe receives a command, logs
 * it, picks the reply and sends it to the sender's address. m_mutex guards the scripts, the
 * command log and the client list, which other threads use meanwhile. The constructor starts the
 * thread last, once the socket is bound, and the destructor stops it through the m_stop pipe
 * before closing descriptors. A script may be changed at any time and applies from the next
 * command.
 */
#include "simservices/TestSupplicant.h"

#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SimServices::CTestSupplicant::CTestSupplicant(const std::string& controlDir, const std::string& ifname)
    : m_path(controlDir + "/" + ifname)
{
    std::error_code ec;
    // A failure here is not thrown but surfaces when bind fails. The unlink clears a socket file
    // left by an earlier run, which would make bind refuse the address.
    std::filesystem::create_directories(controlDir, ec);
    ::unlink(m_path.c_str());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The >= keeps one byte for the terminator. Returning early leaves m_fd at -1, which
    // bRunning() reports.
    if (m_path.size() >= sizeof(addr.sun_path) || ::pipe(m_stop) != 0)
        return;
    std::strncpy(addr.sun_path, m_path.c_str(), sizeof(addr.sun_path) - 1);
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Large answers (scan results of many networks) must fit in one datagram.
    const int size = 1 << 20;
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    m_thread = std::thread([this] { vServe(); });
}

SimServices::CTestSupplicant::~CTestSupplicant()
{
    // Not joinable when the constructor gave up early. Otherwise the byte is what wakes the poll,
    // which has no timeout; without it join would hang.
    if (m_thread.joinable())
    {
        const char b = 'x';
        [[maybe_unused]] const ssize_t n = ::write(m_stop[1], &b, 1);
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    for (int fd : m_stop)
        if (fd >= 0)
            ::close(fd);
    ::unlink(m_path.c_str());
}

void SimServices::CTestSupplicant::vOnExact(const std::string& command, SReply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exact[command] = std::move(reply);
}

void SimServices::CTestSupplicant::vOnPrefix(const std::string& prefix, SReply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefix[prefix] = std::move(reply);
}

std::vector<std::string> SimServices::CTestSupplicant::commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int SimServices::CTestSupplicant::iAttached()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_attached.size());
}

void SimServices::CTestSupplicant::vSendEvent(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const sockaddr_un& to : m_attached)
        ::sendto(m_fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

// The caller must hold m_mutex. With prefixes "BSS" and "BSS 02", the command "BSS 02:00" gets the
// second one's reply. An empty prefix matches everything and so replaces the default answer.
SimServices::CTestSupplicant::SReply SimServices::CTestSupplicant::replyFor(const std::string& command)
{
    const auto exact = m_exact.find(command);
    if (exact != m_exact.end())
        return exact->second;
    const SReply* best = nullptr;
    size_t bestLen = 0;
    for (const auto& [prefix, reply] : m_prefix)
        if (command.rfind(prefix, 0) == 0 && prefix.size() >= bestLen)
        {
            best = &reply;
            bestLen = prefix.size();
        }
    return best ? *best : SReply{"OK\n", false, {}};
}

void SimServices::CTestSupplicant::vServe()
{
    std::vector<char> buf(65536);
    for (;;)
    {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            continue;
        // Checked before the socket, so commands still queued at shutdown are dropped.
        if (p[1].revents)
            return;
        sockaddr_un from{};
        socklen_t fromLen = sizeof(from);
        const ssize_t n = ::recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
            continue;
        const std::string command(buf.data(), static_cast<size_t>(n));
        SReply reply;
        {
            // The reply is copied under the lock and sent after it is released. A client is listed
            // before its ATTACH is answered, so once it has the answer, vSendEvent includes it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(command);
            reply = replyFor(command);
            if (command == "ATTACH")
                m_attached.push_back(from);
        }
        if (!reply.eventFirst.empty())
            ::sendto(m_fd, reply.eventFirst.data(), reply.eventFirst.size(), 0, reinterpret_cast<sockaddr*>(&from),
                     fromLen);
        if (!reply.bSilent)
            ::sendto(m_fd, reply.text.data(), reply.text.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}
