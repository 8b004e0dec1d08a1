/*
 * Stands in for the device drivers by talking to a simulated board over Unix sockets in the board
 * folder. Opening a device connects to the socket of the same path and exchanges a greeting; later
 * calls on that descriptor each become one request and one reply through iTransact. The set of
 * board descriptors, guarded by a mutex, decides whether a call goes to the board or to the
 * ordinary device path. Helper commands take the same protocol over a separate control socket,
 * opened for one command at a time.
 */
#include "Platform/SimBackend.h"

#include "Platform/BoardWire.h"
#include "Platform/DeviceIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace LibPlatform;

namespace
{
// A board that takes longer than this to answer one request is taken as gone.
constexpr int REPLY_TIMEOUT_MS = 5000;

int iConnect(const std::string& path)
{
    sockaddr_un addr{};
    // The path must leave room for the terminating zero, which the zeroed structure supplies; a
    // path that exactly fills sun_path is refused as well.
    if (path.size() >= sizeof(addr.sun_path))
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    // SOCK_SEQPACKET keeps message boundaries, so iTransact can treat one recv as one whole notice
    // or reply.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0)
    {
        // close() may overwrite errno, and the caller should see why the connection failed.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool bIsSocket(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// One request and its reply; notices that arrive before the reply are consumed, so a record
// request clears the "new sentence" readiness the way the driver does.
int iTransact(int fd, BoardWire::EOp op, unsigned long request, uint64_t value, const void* pIn, size_t inSize,
              void* pOut, size_t outMax, size_t* pOutSize = nullptr)
{
    if (inSize > BoardWire::MAX_PAYLOAD)
    {
        errno = EINVAL;
        return -1;
    }
    std::vector<uint8_t> pkt(sizeof(BoardWire::SRequest) + inSize);
    BoardWire::SRequest rq{BoardWire::REQUEST_MAGIC, op, request, value, static_cast<uint32_t>(inSize), 0};
    std::memcpy(pkt.data(), &rq, sizeof(rq));
    if (inSize)
        std::memcpy(pkt.data() + sizeof(rq), pIn, inSize);
    if (::send(fd, pkt.data(), pkt.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(pkt.size()))
        return -1;

    std::vector<uint8_t> buf(sizeof(BoardWire::SReply) + BoardWire::MAX_PAYLOAD);
    for (;;)
    {
        // The time limit applies to each wait, so a notice starts it again. A time-out and a
        // closed connection both end as EIO.
        pollfd p{fd, POLLIN, 0};
        const int pr = ::poll(&p, 1, REPLY_TIMEOUT_MS);
        if (pr < 0 && errno == EINTR)
            continue;
        if (pr <= 0)
        {
            errno = EIO;
            return -1;
        }
        const ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
        {
            errno = EIO;
            return -1;
        }
        if (n == 1 && buf[0] == BoardWire::NOTICE)
            continue;
        BoardWire::SReply rp{};
        if (static_cast<size_t>(n) < sizeof(rp))
        {
            errno = EIO;
            return -1;
        }
        std::memcpy(&rp, buf.data(), sizeof(rp));
        // The size the reply claims must lie within the bytes received, or the copy below would
        // take in stale buffer contents.
        if (rp.uiMagic != BoardWire::REPLY_MAGIC || sizeof(rp) + rp.uiSize > static_cast<size_t>(n))
        {
            errno = EIO;
            return -1;
        }
        // A reply longer than the caller's buffer is cut: 64 bytes for room of 16 copies 16.
        const size_t copy = std::min<size_t>(rp.uiSize, outMax);
        if (copy && pOut)
            std::memcpy(pOut, buf.data() + sizeof(rp), copy);
        if (pOutSize)
            *pOutSize = copy;
        // Hands the board's error on as a driver would, through errno and a negative result.
        if (rp.iResult < 0)
            errno = rp.iErrno;
        return rp.iResult;
    }
}

class CSimBackend : public Device::IBackend
{
public:
    int iOpen(const std::string& path, int flags) override
    {
        // The device path is appended as it is: folder /tmp/b and /dev/svpow give
        // /tmp/b/dev/svpow.
        const std::string sock = Device::strBoardFolder() + path;
        // Paths the board does not model (a serial port, a plain file) are served from the device
        // folder as on the real back end.
        if (!bIsSocket(sock))
            return Device::realBackend().iOpen(path, flags);
        const int fd = iConnect(sock);
        // The first answer proves the board has taken the connection: no notice is lost after it.
        if (fd < 0 || iTransact(fd, BoardWire::OP_HELLO, 0, 0, nullptr, 0, nullptr, 0) != 0)
        {
            if (fd >= 0)
                ::close(fd);
            // A socket that exists but does not connect or answer is reported as a missing device,
            // whatever the cause was.
            errno = ENXIO;
            return -1;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fds.insert(fd);
        return fd;
    }

    int iClose(int fd) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Removed before closing, because the number can be reused as soon as it is closed;
            // erasing afterwards could drop a descriptor another thread had just registered.
            m_fds.erase(fd);
        }
        return ::close(fd);
    }

    int iIoctlValue(int fd, unsigned long request, unsigned long value) override
    {
        if (!bIsBoardFd(fd))
            return Device::realBackend().iIoctlValue(fd, request, value);
        return iTransact(fd, BoardWire::OP_IOCTL_VALUE, request, value, nullptr, 0, nullptr, 0);
    }

    int iIoctlPtr(int fd, unsigned long request, void* arg) override
    {
        if (!bIsBoardFd(fd))
            return Device::realBackend().iIoctlPtr(fd, request, arg);
        // Size and direction are taken from the request number itself. The argument is sent,
        // filled from the reply, or both, and a direction that is not used passes a null pointer
        // with size 0.
        const size_t size = Device::uiRequestSize(request);
        const bool in = Device::bRequestWrites(request);
        const bool out = Device::bRequestReads(request);
        return iTransact(fd, BoardWire::OP_IOCTL_PTR, request, 0, in ? arg : nullptr, in ? size : 0,
                         out ? arg : nullptr, out ? size : 0);
    }

    ssize_t iRead(int fd, void* buf, size_t n) override
    {
        if (!bIsBoardFd(fd))
            return ::read(fd, buf, n);
        // Limits the read to what one reply can carry, so a larger request yields a short read. A
        // write is not shortened: above the same limit iTransact fails it with EINVAL.
        n = std::min(n, BoardWire::MAX_PAYLOAD);
        return iTransact(fd, BoardWire::OP_READ, 0, n, nullptr, 0, buf, n);
    }

    ssize_t iWrite(int fd, const void* buf, size_t n) override
    {
        if (!bIsBoardFd(fd))
            return ::write(fd, buf, n);
        return iTransact(fd, BoardWire::OP_WRITE, 0, 0, buf, n, nullptr, 0);
    }

    // The descriptor is not entered in m_fds and no greeting is exchanged, so iRead and iWrite use
    // plain read and write on it.
    int iOpenCan(const std::string& ifname) override { return iConnect(Device::strBoardFolder() + "/" + ifname); }

    int iSetCanErrorFilter(int fd, uint32_t mask) override
    {
        // Sent one way: the result tells only whether the message left, as no reply is awaited.
        const BoardWire::SCanFilter f{BoardWire::CAN_FILTER_MAGIC, mask};
        return ::send(fd, &f, sizeof(f), MSG_NOSIGNAL) == sizeof(f) ? 0 : -1;
    }

private:
    bool bIsBoardFd(int fd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fds.count(fd) != 0;
    }

    std::mutex m_mutex;
    std::set<int> m_fds;
};

CSimBackend g_sim;
} // namespace

Device::IBackend& Device::simBackend()
{
    return g_sim;
}

std::string Device::strBoardFolder()
{
    const char* v = std::getenv(ENV_BOARDSIM);
    return v ? std::string(v) : std::string();
}

int Device::iRunOnBoard(const std::vector<std::string>& argv)
{
    const int fd = iConnect(strBoardFolder() + BoardWire::CONTROL_PATH);
    if (fd < 0)
        return -1;
    std::string payload;
    for (const auto& a : argv)
    {
        // Each argument ends with a zero byte, so the boundaries survive, even for empty ones:
        // "sarnet" and "stop" make 7 + 5 = 12 bytes.
        payload += a;
        payload.push_back('\0');
    }
    const int r = iTransact(fd, BoardWire::OP_COMMAND, 0, 0, payload.data(), payload.size(), nullptr, 0);
    ::close(fd);
    return r;
}

bool Device::CBoardCommandRunner::bIsBoardHelper(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    const std::string& p = argv[0];
    auto endsWith = [&](const char* s) {
        const size_t n = std::strlen(s);
        // Matches whole path components: "/etc/init.d/S96-tovrin" matches "S96-tovrin", but not
        // "tovrin", because the character before that is "-" and not "/".
        return p.size() >= n && p.compare(p.size() - n, n, s) == 0 &&
               (p.size() == n || p[p.size() - n - 1] == '/');
    };
    if (endsWith("S96-tovrin") || endsWith("sarnet") || endsWith("tovrin"))
        return true;
    // Here the name must be the bare "killall" with exactly one argument; with a path or an option
    // it runs as an ordinary command.
    return p == "killall" && argv.size() == 2 && argv[1] == "sarnet";
}

int Device::CBoardCommandRunner::iRun(const std::vector<std::string>& argv)
{
    if (bIsBoardHelper(argv))
        return iRunOnBoard(argv);
    static ProcessCommandRunner s_process;
    // Without a next runner, a process runner created on first use takes the command. The cast
    // gives both branches of the conditional the same type.
    return (m_pNext ? *m_pNext : static_cast<ICommandRunner&>(s_process)).iRun(argv);
}
