/*
 * Serves simulated devices and CAN buses as Unix sockets below one folder, all from a single poll
 * loop on its own thread. A listener carries either a device model or a bus name, and each
 * accepted connection inherits that pair. Device requests are decoded, handed to the model and
 * answered with one reply, while CAN frames are traced and copied to the other endpoints of the
 * same bus. Handlers and timed work run with m_mutex held, and the lock is released only while the
 * loop waits in poll. A byte in the wake pipe makes a waiting loop look again at its lists and
 * stop flag.
 */
#include "boardsim/BoardServer.h"

#include "Platform/BoardWire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace BoardSim;
namespace Wire = LibPlatform::BoardWire;

// The base class answers for whatever a model does not override: a negative result with ENOTTY,
// the usual errno for an unsupported ioctl, which vServeDevice copies into the reply.
int IDeviceModel::iIoctlValue(unsigned long, uint64_t, int& err)
{
    err = ENOTTY;
    return -1;
}
int IDeviceModel::iIoctlPtr(unsigned long, std::vector<uint8_t>&, int& err)
{
    err = ENOTTY;
    return -1;
}
long IDeviceModel::lRead(size_t, std::vector<uint8_t>&, int& err)
{
    err = EINVAL;
    return -1;
}
long IDeviceModel::lWrite(const uint8_t*, size_t, int& err)
{
    err = EINVAL;
    return -1;
}
// 127 is the shell's status for a command not found. Being positive, it reaches the client as a
// plain result with errno 0.
int IDeviceModel::iCommand(const std::vector<std::string>&)
{
    return 127;
}

// Returns a non-blocking listening socket or -1. SOCK_SEQPACKET keeps message boundaries, so one
// recv in the loop yields exactly one request or frame.
int BoardSim::iListen(const std::string& path)
{
    sockaddr_un addr{};
    // sun_path must also hold the terminating zero, so a path exactly as long as the array is
    // refused.
    if (path.size() >= sizeof(addr.sun_path))
        return -1;
    // The error code is only there to keep this call from throwing; a folder that could not be
    // made shows up as a failing bind. The unlink after it clears a socket file left by an earlier
    // run, on which bind would fail with EADDRINUSE.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0 || ::listen(fd, 16) < 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Client side of iListen: the same socket type and length limit, but the descriptor is left
// blocking. The caller owns it and has to close it.
int BoardSim::iConnect(const std::string& path)
{
    sockaddr_un addr{};
    if (path.size() >= sizeof(addr.sun_path))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

CBoardServer::CBoardServer(std::string folder) : m_folder(std::move(folder))
{
    // Without a pipe both ends stay -1: poll ignores negative descriptors and vWake does nothing.
    // Both ends are non-blocking so that neither draining nor waking can hang.
    if (::pipe2(m_aiWake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_aiWake[0] = m_aiWake[1] = -1;
}

CBoardServer::~CBoardServer()
{
    // The loop thread has to be gone before the descriptors it polls are closed.
    vStop();
    for (auto& l : m_listeners)
    {
        ::close(l.fd);
        ::unlink(l.path.c_str());
    }
    for (auto& c : m_conns)
        ::close(c.fd);
    for (int fd : m_aiWake)
        if (fd != -1)
            ::close(fd);
}

// The path brings its own leading slash, as "/dev/x" does. The model is kept as a bare pointer and
// not deleted by the destructor, so it has to outlive its use here. No lock is taken, since code
// called by the loop already runs under the non-recursive m_mutex.
bool CBoardServer::bAddDevice(const std::string& path, IDeviceModel* pModel)
{
    const std::string full = m_folder + path;
    const int fd = iListen(full);
    if (fd < 0)
        return false;
    m_listeners.push_back({fd, full, pModel, std::string()});
    vWake();
    return true;
}

bool CBoardServer::bAddCanBus(const std::string& name)
{
    const std::string full = m_folder + "/" + name;
    const int fd = iListen(full);
    if (fd < 0)
        return false;
    // A null model is what marks this listener, and the connections accepted from it, as CAN.
    m_listeners.push_back({fd, full, nullptr, name});
    vWake();
    return true;
}

void CBoardServer::vRemoveDevice(const std::string& path)
{
    const std::string full = m_folder + path;
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const SListener& l) { return l.path == full; });
    if (it == m_listeners.end())
        return;
    ::close(it->fd);
    ::unlink(it->path.c_str());
    // Copied before the erase invalidates the iterator. Connections are only shut down below, not
    // closed: the loop then reads end of file and removes them itself through vCloseConn.
    IDeviceModel* model = it->pModel;
    m_listeners.erase(it);
    // Programs holding the device see it vanish as on a removed driver.
    if (model)
        for (auto& c : m_conns)
            if (c.pModel == model)
                ::shutdown(c.fd, SHUT_RDWR);
    vWake();
}

void CBoardServer::vAddTimed(ITimed* pTimed)
{
    m_timed.push_back(pTimed);
    vWake();
}

// Appends to the file, and replaces a trace already set under the same name. vTrace looks the
// stream up by bus name.
bool CBoardServer::bSetTrace(const std::string& name, const std::string& file)
{
    std::ofstream f(file, std::ios::out | std::ios::app);
    if (!f)
        return false;
    m_traces[name] = std::move(f);
    return true;
}

bool CBoardServer::bSetTimingLog(const std::string& file)
{
    std::ofstream f(file, std::ios::out | std::ios::trunc);
    if (!f)
        return false;
    m_timing = std::move(f);
    return true;
}

void CBoardServer::vTimingMark(const std::string& what)
{
    if (!m_timing.is_open())
        return;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(SvClock::now().time_since_epoch()).count();
    // Flushed at once: whoever reads it may stop the board hard.
    m_timing << us << ' ' << what << '\n' << std::flush;
}

// Clears the stop flag, so the server can be started again after vStop. Starting twice without
// vStop in between would assign over a joinable std::thread, which terminates the process.
void CBoardServer::vStart()
{
    m_bStop = false;
    m_thread = std::thread([this] { vRun(); });
}

// Does nothing if no thread was started, so the destructor may call it again. It must not be
// called from the loop's own thread, which cannot join itself.
void CBoardServer::vStop()
{
    if (!m_thread.joinable())
        return;
    {
        // Released before the join, because the loop needs this mutex to see the flag.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    vWake();
    m_thread.join();
}

void CBoardServer::vWake()
{
    if (m_aiWake[1] != -1)
    {
        const char c = 'w';
        // A failed write on a full pipe does no harm: the bytes already waiting wake the loop
        // anyway.
        [[maybe_unused]] const ssize_t n = ::write(m_aiWake[1], &c, 1);
    }
}

// Sends a one-byte notice to the connections of this model. It neither waits for a slow client nor
// raises SIGPIPE for one that has gone.
void CBoardServer::vNotify(IDeviceModel* pModel)
{
    for (auto& c : m_conns)
        if (c.pModel == pModel)
            ::send(c.fd, &Wire::NOTICE, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

int CBoardServer::iCanEndpoints(const std::string& bus) const
{
    return static_cast<int>(std::count_if(m_conns.begin(), m_conns.end(),
                                          [&](const SConn& c) { return !c.pModel && c.bus == bus; }));
}

void CBoardServer::vTrace(const std::string& bus, const can_frame& f)
{
    auto it = m_traces.find(bus);
    if (it == m_traces.end() && !m_timing.is_open())
        return;
    // The longest text is 8 identifier digits, '#' and 16 data digits, 25 characters. Standard
    // identifier 0x123 with data 01 AB gives "123#01AB".
    char frame[48];
    int n = 0;
    // Extended and error frames carry eight digits, standard frames three, as candump writes them.
    if (f.can_id & (CAN_EFF_FLAG | CAN_ERR_FLAG))
        n += std::snprintf(frame + n, sizeof(frame) - n, "%08X#", f.can_id & (CAN_EFF_MASK | CAN_ERR_FLAG));
    else
        n += std::snprintf(frame + n, sizeof(frame) - n, "%03X#", f.can_id & CAN_SFF_MASK);
    for (int i = 0; i < f.can_dlc && i < 8; ++i)
        n += std::snprintf(frame + n, sizeof(frame) - n, "%02X", f.data[i]);
    vTimingMark(bus + ' ' + frame);
    if (it == m_traces.end())
        return;
    const timeval tv = SvClock::wallNow();
    char stamp[40];
    std::snprintf(stamp, sizeof(stamp), "(%010lld.%06ld) ", static_cast<long long>(tv.tv_sec),
                  static_cast<long>(tv.tv_usec));
    it->second << stamp << bus << ' ' << frame << "\n" << std::flush;
}

// The sender gets no echo of its own frame. An iFromFd of -1 matches no connection, so an injected
// frame can reach every endpoint of the bus.
void CBoardServer::vForward(const std::string& bus, const can_frame& f, int iFromFd)
{
    vTrace(bus, f);
    const bool error = (f.can_id & CAN_ERR_FLAG) != 0;
    for (auto& c : m_conns)
    {
        if (c.pModel || c.bus != bus || c.fd == iFromFd)
            continue;
        // A connection starts with mask 0 and so gets no error frames until it sends a filter.
        // With mask 0x4, an error frame whose identifier has bit 0x4 set passes.
        if (error && !(c.uiErrMask & f.can_id & CAN_ERR_MASK))
            continue;
        // A full receive queue drops the frame for that endpoint, as the kernel does.
        ::send(c.fd, &f, sizeof(f), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
}

void CBoardServer::vInjectCanFrame(const std::string& bus, const can_frame& frame)
{
    vForward(bus, frame, -1);
}

void CBoardServer::vServeCan(SConn& c, const uint8_t* p, size_t n)
{
    // The message's size alone tells a frame from a filter; the filter's magic is checked as well.
    if (n == sizeof(can_frame))
    {
        can_frame f{};
        std::memcpy(&f, p, sizeof(f));
        // The frame holds 8 data bytes, so a larger length from a client is cut before others see
        // it.
        f.can_dlc = std::min<uint8_t>(f.can_dlc, 8);
        vForward(c.bus, f, c.fd);
        return;
    }
    Wire::SCanFilter flt{};
    if (n == sizeof(flt))
    {
        std::memcpy(&flt, p, sizeof(flt));
        if (flt.uiMagic == Wire::CAN_FILTER_MAGIC)
            c.uiErrMask = flt.uiMask;
    }
    // Anything else is not a frame and is dropped.
}

void CBoardServer::vServeDevice(SConn& c, const uint8_t* p, size_t n)
{
    Wire::SRequest rq{};
    // The reply starts out as a failure with EINVAL, so a message that is too short, has the wrong
    // magic or claims more payload than arrived still gets an answer.
    Wire::SReply rp{Wire::REPLY_MAGIC, -1, EINVAL, 0};
    // Carries the request's payload in and the reply's payload out. Operations that return no data
    // clear it, or the client would get its own bytes back.
    std::vector<uint8_t> io;
    if (n >= sizeof(rq))
    {
        std::memcpy(&rq, p, sizeof(rq));
        if (rq.uiMagic == Wire::REQUEST_MAGIC && sizeof(rq) + rq.uiSize <= n)
        {
            io.assign(p + sizeof(rq), p + sizeof(rq) + rq.uiSize);
            int err = 0;
            switch (rq.uiOp)
            {
            case Wire::OP_IOCTL_VALUE:
                rp.iResult = c.pModel->iIoctlValue(rq.ulRequest, rq.ulValue, err);
                io.clear();
                break;
            case Wire::OP_IOCTL_PTR:
                // The model changes the buffer in place, and what it leaves there goes back as the
                // ioctl's argument.
                rp.iResult = c.pModel->iIoctlPtr(rq.ulRequest, io, err);
                break;
            case Wire::OP_READ:
                io.clear();
                rp.iResult = static_cast<int32_t>(
                    c.pModel->lRead(std::min<uint64_t>(rq.ulValue, Wire::MAX_PAYLOAD), io, err));
                break;
            case Wire::OP_WRITE:
                rp.iResult = static_cast<int32_t>(c.pModel->lWrite(io.data(), io.size(), err));
                io.clear();
                break;
            case Wire::OP_HELLO:
                rp.iResult = 0;
                io.clear();
                break;
            case Wire::OP_COMMAND:
            {
                std::vector<std::string> argv;
                std::string cur;
                // Each argument ends with a zero byte: "a\0bc\0" becomes {"a", "bc"}. Bytes after
                // the last zero are not passed on.
                for (uint8_t b : io)
                {
                    if (b == 0)
                    {
                        argv.push_back(cur);
                        cur.clear();
                    }
                    else
                        cur.push_back(static_cast<char>(b));
                }
                rp.iResult = c.pModel->iCommand(argv);
                io.clear();
                break;
            }
            default:
                err = EINVAL;
                io.clear();
                break;
            }
            rp.iErrno = rp.iResult < 0 ? err : 0;
        }
    }
    if (io.size() > Wire::MAX_PAYLOAD)
        io.resize(Wire::MAX_PAYLOAD);
    rp.uiSize = static_cast<uint32_t>(io.size());
    std::vector<uint8_t> out(sizeof(rp) + io.size());
    std::memcpy(out.data(), &rp, sizeof(rp));
    if (!io.empty())
        std::memcpy(out.data() + sizeof(rp), io.data(), io.size());
    ::send(c.fd, out.data(), out.size(), MSG_NOSIGNAL);
}

// Erasing invalidates iterators and references into m_conns, so the loop goes straight to its next
// descriptor after this call.
void CBoardServer::vCloseConn(int fd)
{
    ::close(fd);
    m_conns.erase(std::remove_if(m_conns.begin(), m_conns.end(), [&](const SConn& c) { return c.fd == fd; }),
                  m_conns.end());
}

void CBoardServer::vRun()
{
    std::vector<uint8_t> buf(sizeof(Wire::SRequest) + Wire::MAX_PAYLOAD);
    for (;;)
    {
        std::vector<pollfd> fds;
        size_t nListeners = 0;
        int timeoutMs = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bStop)
                return;
            const auto now = SvClock::now();
            for (ITimed* t : m_timed)
            {
                // Timed work first, so that a due sentence is not held back by traffic.
                if (auto when = t->next(); when && *when <= now)
                    t->vRun(now);
            }
            for (ITimed* t : m_timed)
                if (auto when = t->next())
                {
                    // Rounded up, so that 0.3 ms left becomes a wait of 1 ms and not a spin at 0.
                    // Overdue work gives 0, and waits are capped at 1000 ms.
                    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*when - SvClock::now()).count();
                    const int wait = static_cast<int>(std::clamp<long long>(ms, 0, 1000));
                    timeoutMs = timeoutMs < 0 ? wait : std::min(timeoutMs, wait);
                }
            // The order matters below: index 0 is the wake pipe, 1 to nListeners are listeners,
            // the rest connections.
            fds.push_back({m_aiWake[0], POLLIN, 0});
            for (auto& l : m_listeners)
                fds.push_back({l.fd, POLLIN, 0});
            nListeners = m_listeners.size();
            for (auto& c : m_conns)
                fds.push_back({c.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (fds[0].revents)
        {
            char drain[64];
            // Reads until the pipe is empty, since a byte left behind would make the next poll
            // return at once. Several wakes merge into one pass.
            while (::read(m_aiWake[0], drain, sizeof(drain)) > 0)
            {
            }
        }
        for (size_t i = 1; i < fds.size(); ++i)
        {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            if (i <= nListeners)
            {
                // Looked up again by descriptor because the lists may have changed while the lock
                // was released for poll.
                auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                       [&](const SListener& l) { return l.fd == fd; });
                if (it == m_listeners.end())
                    continue;
                const int cfd = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (cfd >= 0)
                    m_conns.push_back({cfd, it->pModel, it->bus, 0});
                continue;
            }
            auto it = std::find_if(m_conns.begin(), m_conns.end(), [&](const SConn& c) { return c.fd == fd; });
            if (it == m_conns.end())
                continue;
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // Zero means the peer closed or vRemoveDevice shut the connection down; other errors
            // end it too.
            if (n <= 0)
            {
                vCloseConn(fd);
                continue;
            }
            if (it->pModel)
                vServeDevice(*it, buf.data(), static_cast<size_t>(n));
            else
                vServeCan(*it, buf.data(), static_cast<size_t>(n));
        }
    }
}
