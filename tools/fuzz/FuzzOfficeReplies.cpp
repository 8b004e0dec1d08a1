// What an office (or anyone who triggers a pass) answers the transfer daemon: reply bytes for each
// connection the daemon opens, offered archives from the same input. Whatever the answers, an
// archive leaves the console only after a Delete.
//   input: archive 1 \n--\n archive 2 \n--\n replies on connection 1 \n--\n replies on connection 2 ...
#include "FuzzSupport.h"

#include "JobPackaging.h"
#include "JobXfer.h"
#include "TransListProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

namespace
{
constexpr std::size_t kMaxConnections = 6;

// One listening socket for the whole run: a new port per input would use up the loopback's.
int listener(uint16_t& port)
{
    static int sock = -1;
    static uint16_t chosen = 0;
    if (sock < 0)
    {
        sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof at;
        if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            getsockname(sock, reinterpret_cast<sockaddr*>(&at), &len) != 0 || listen(sock, 16) != 0)
            __builtin_trap();
        chosen = ntohs(at.sin_port);
    }
    port = chosen;
    return sock;
}

// Answers each connection with its part of the replies, then ends its side and reads what the
// daemon sends until it closes.
void vOffice(int listenSock, std::vector<std::string_view> replies, const std::atomic<bool>& done)
{
    std::size_t next = 0;
    while (!done)
    {
        pollfd p{listenSock, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0)
            continue;
        const int conn = accept4(listenSock, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0)
            continue;
        const std::string_view answer = next < replies.size() ? replies[next] : std::string_view();
        ++next;
        if (!answer.empty())
            send(conn, answer.data(), answer.size(), MSG_NOSIGNAL);
        shutdown(conn, SHUT_WR);
        char sink[4096];
        while (recv(conn, sink, sizeof sink, 0) > 0)
        {
        }
        close(conn);
    }
}
} // namespace

int SvFuzz::officeReplies(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> part = parts(view(data, size), 2 + kMaxConnections);
    const std::string tarballs = JobPackaging::strTarballDir();
    vFreshFolder(tarballs);
    const std::size_t archives = std::min<std::size_t>(2, part.size());
    for (std::size_t i = 0; i < archives; ++i)
        bWriteFile(tarballs + "/a" + std::to_string(i) + ".tar", part[i]);
    // A folder and a FIFO named like archives are never offered and never end the pass.
    std::filesystem::create_directory(tarballs + "/folder.tar");
    mkfifo((tarballs + "/fifo.tar").c_str(), 0600);

    std::vector<std::string_view> replies(part.begin() + static_cast<long>(archives), part.end());
    bool anyDelete = false;
    for (std::string_view r : replies)
        anyDelete = anyDelete || r.find(static_cast<char>(TransList::Delete)) != std::string_view::npos;

    uint16_t port = 0;
    const int sock = listener(port);
    // A connection left from the last input must not take this one's replies.
    for (int old; (old = accept4(sock, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
        close(old);
    std::atomic<bool> done{false};
    std::thread office(vOffice, sock, replies, std::cref(done));
    std::ostringstream log;
    JobXfer::vSetLogStream(&log);
    JobXfer::SConfig config;
    config.usOfficePort = port;
    config.timeout = std::chrono::milliseconds(50);
    JobXfer::vMoveFilesToServer(htonl(INADDR_LOOPBACK), config);
    JobXfer::vSetLogStream(nullptr);
    done = true;
    office.join();

    for (std::size_t i = 0; i < archives; ++i)
        if (!anyDelete && !std::filesystem::exists(tarballs + "/a" + std::to_string(i) + ".tar"))
            __builtin_trap(); // gone without the office's Delete
    if (!std::filesystem::is_directory(tarballs + "/folder.tar") || !std::filesystem::exists(tarballs + "/fifo.tar"))
        __builtin_trap();
    return 0;
}
