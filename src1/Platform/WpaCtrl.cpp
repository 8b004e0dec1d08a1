/*
 * Exchanges text commands and replies with wpa_supplicant over Unix datagram sockets. Opening a
 * connection binds a socket file of its own, which the daemon needs as the address for its
 * answers, and then connects to the daemon's socket. Both request forms send once and read until a
 * datagram arrives that is not an event; wpa_ctrl_command() sorts such a reply into a result code.
 * Requests on one connection must not overlap, since a reply carries nothing that ties it to its
 * command. After attaching, a connection also receives events, which wpa_ctrl_pending() and
 * wpa_ctrl_recv() poll and read.
 */
#include "Platform/WpaCtrl.h"

#include "Tools/HostPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// Together with the process id it gives each connection its own socket file name, so a process can
// hold several at once.
int g_localCounter = 0;

// Waits for one datagram that is not an event, passing events to the callback.
int receiveReply(wpa_ctrl* ctrl, std::vector<char>& buf, size_t& got, wpa_msg_cb msg_cb)
{
    for (;;)
    {
        // The set and the timeout are rebuilt on each pass because select() overwrites them. The
        // wait therefore counts per datagram: an event arriving after 1.5 seconds starts a new
        // wait of 2 seconds.
        fd_set rfds;
        FD_ZERO(&rfds);
        FD_SET(ctrl->s, &rfds);
        timeval tv{WPA_REPLY_WAIT_S, 0};
        const int rc = ::select(ctrl->s + 1, &rfds, nullptr, nullptr, &tv);
        if (rc < 0)
            return -1;
        if (rc == 0 || !FD_ISSET(ctrl->s, &rfds))
            return -2;
        // One recv() takes one whole datagram; what exceeds the buffer is lost, not left for the
        // next call.
        const ssize_t n = ::recv(ctrl->s, buf.data(), buf.size(), 0);
        if (n <= 0)
        {
            // An empty datagram returns 0 and so counts as a reply without text; -1 reports a
            // failed receive.
            got = 0;
            return static_cast<int>(n);
        }
        got = static_cast<size_t>(n);
        if (buf[0] != '<')
            return 0;
        if (msg_cb)
            msg_cb(buf.data(), got);
    }
}
} // namespace

const char* SVFamily::pcCommandResultName(int result)
{
    switch (result)
    {
    case CommandOkay:
        return "CommandOkay";
    case CommandFail:
        return "CommandFail";
    case BadCommand:
        return "BadCommand";
    case TimedOut:
        return "TimedOut";
    case IOError:
        return "IOError";
    default:
        return "???";
    }
}

std::string strWpaLocalFolder()
{
    return HostPaths::device("/tmp");
}

wpa_ctrl* wpa_ctrl_open(const char* ctrl_path)
{
    // Owned here until it is handed out whole; wpa_ctrl_close frees it then.
    std::unique_ptr<wpa_ctrl> ctrl(new (std::nothrow) wpa_ctrl{});
    if (!ctrl)
        return nullptr;
    ctrl->s = ::socket(PF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (ctrl->s < 0)
    {
        return nullptr;
    }
    ++g_localCounter;
    ctrl->local.sun_family = AF_UNIX;
    const int len = std::snprintf(ctrl->local.sun_path, sizeof(ctrl->local.sun_path), "%s/wpa_ctrl_%d-%d",
                                  strWpaLocalFolder().c_str(), static_cast<int>(::getpid()), g_localCounter);
    // snprintf() returns the length it needed, so a value at or above the buffer size means the
    // path was cut, and binding would use a wrong name.
    if (len < 0 || static_cast<size_t>(len) >= sizeof(ctrl->local.sun_path))
    {
        ::close(ctrl->s);
        return nullptr;
    }
    bool tried = false;
    while (::bind(ctrl->s, reinterpret_cast<sockaddr*>(&ctrl->local), sizeof(ctrl->local)) < 0)
    {
        // A stale file of a process that had our id before.
        if (errno == EADDRINUSE && !tried)
        {
            // One retry only: if the name is still in use after the unlink, the open fails instead
            // of looping.
            tried = true;
            ::unlink(ctrl->local.sun_path);
            continue;
        }
        ::close(ctrl->s);
        return nullptr;
    }
    ctrl->dest.sun_family = AF_UNIX;
    if (std::strlen(ctrl_path) >= sizeof(ctrl->dest.sun_path))
    {
        ::close(ctrl->s);
        ::unlink(ctrl->local.sun_path);
        return nullptr;
    }
    // The structure was zeroed when created and the length is checked above, so the copied path
    // stays terminated.
    std::strncpy(ctrl->dest.sun_path, ctrl_path, sizeof(ctrl->dest.sun_path) - 1);
    // Once connected, send() and recv() need no address. From the bind on, each failure must also
    // remove the socket file, as closing the socket leaves it on disk.
    if (::connect(ctrl->s, reinterpret_cast<sockaddr*>(&ctrl->dest), sizeof(ctrl->dest)) < 0)
    {
        ::close(ctrl->s);
        ::unlink(ctrl->local.sun_path);
        return nullptr;
    }
    return ctrl.release();
}

void wpa_ctrl_close(wpa_ctrl* ctrl)
{
    if (!ctrl)
        return;
    ::unlink(ctrl->local.sun_path);
    ::close(ctrl->s);
    delete ctrl;
}

int wpa_ctrl_request(wpa_ctrl* ctrl, const std::string& cmd, std::string& reply, wpa_msg_cb msg_cb)
{
    // Cleared before anything can fail, so the caller never sees the text of an earlier reply.
    reply.clear();
    if (!ctrl)
        return -3;
    if (::send(ctrl->s, cmd.data(), cmd.size(), 0) < 0)
        return -1;
    std::vector<char> buf(WPA_REPLY_MAX);
    size_t got = 0;
    const int rc = receiveReply(ctrl, buf, got, msg_cb);
    if (rc == 0)
        reply.assign(buf.data(), got);
    return rc;
}

int wpa_ctrl_request(wpa_ctrl* ctrl, const char* cmd, size_t cmd_len, char* reply, size_t* reply_len, wpa_msg_cb msg_cb)
{
    if (!ctrl)
        return -3;
    if (::send(ctrl->s, cmd, cmd_len, 0) < 0)
        return -1;
    std::vector<char> buf(WPA_REPLY_MAX);
    size_t got = 0;
    const int rc = receiveReply(ctrl, buf, got, msg_cb);
    if (rc != 0)
        return rc;
    // A reply longer than the caller's buffer is cut without an error; *reply_len is capacity on
    // entry and byte count on return.
    const size_t n = std::min(got, *reply_len);
    std::memcpy(reply, buf.data(), n);
    *reply_len = n;
    return 0;
}

// Reads whatever comes next, event or reply, and adds no terminator. On failure *reply_len keeps
// its old value.
int wpa_ctrl_recv(wpa_ctrl* ctrl, char* reply, size_t* reply_len)
{
    const ssize_t n = ::recv(ctrl->s, reply, *reply_len, 0);
    if (n < 0)
        return static_cast<int>(n);
    *reply_len = static_cast<size_t>(n);
    return 0;
}

int wpa_ctrl_pending(wpa_ctrl* ctrl)
{
    fd_set rfds;
    FD_ZERO(&rfds);
    FD_SET(ctrl->s, &rfds);
    // A zero timeout makes select() look and return at once instead of waiting.
    timeval tv{0, 0};
    ::select(ctrl->s + 1, &rfds, nullptr, nullptr, &tv);
    return FD_ISSET(ctrl->s, &rfds) ? 1 : 0;
}

int wpa_ctrl_attach_helper(wpa_ctrl* ctrl, int attach)
{
    // Only "OK\n" has to be recognised, so a longer answer may be cut to ten bytes and still
    // counts as a refusal.
    char buf[10];
    size_t len = sizeof(buf);
    const char* cmd = attach ? "ATTACH" : "DETACH";
    int rc = wpa_ctrl_request(ctrl, cmd, std::strlen(cmd), buf, &len, nullptr);
    if (rc >= 0)
        rc = (len == 3 && std::memcmp(buf, "OK\n", 3) == 0) ? 0 : -1;
    std::ostringstream line; // one write: the monitor thread prints meanwhile
    line << "wpa_ctrl_attach_helper(" << static_cast<const void*>(ctrl) << "," << (attach ? 1 : 0) << ") -> " << rc
         << '\n';
    std::cout << line.str() << std::flush;
    return rc;
}

int wpa_ctrl_attach(wpa_ctrl* ctrl)
{
    return wpa_ctrl_attach_helper(ctrl, 1);
}

int wpa_ctrl_detach(wpa_ctrl* ctrl)
{
    return wpa_ctrl_attach_helper(ctrl, 0);
}

std::string strMaskedWpaCommand(const std::string& cmd)
{
    // "SET_NETWORK <id> <field> <value>": the key fields never reach a log.
    static const char* const secretFields[] = {"psk", "wep_key0", "wep_key1", "wep_key2", "wep_key3", "password"};
    if (cmd.rfind("SET_NETWORK ", 0) != 0)
        return cmd;
    // The prefix is 12 characters long, so the search starts at the id. In "SET_NETWORK 0 psk abc"
    // the spaces found are at 13 and 17, and the result is "SET_NETWORK 0 psk *****".
    const size_t idEnd = cmd.find(' ', 12);
    if (idEnd == std::string::npos)
        return cmd;
    const size_t fieldEnd = cmd.find(' ', idEnd + 1);
    if (fieldEnd == std::string::npos)
        return cmd;
    const std::string field = cmd.substr(idEnd + 1, fieldEnd - idEnd - 1);
    for (const char* f : secretFields)
        if (field == f)
            return cmd.substr(0, fieldEnd + 1) + "*****";
    return cmd;
}

SVFamily::ECommandResult wpa_ctrl_command(wpa_ctrl* ctrl, const std::string& cmd)
{
    std::string reply;
    const int rc = wpa_ctrl_request(ctrl, cmd, reply, nullptr);
    SVFamily::ECommandResult result = SVFamily::CommandOkay;
    // A timeout keeps its own code; a failed send or receive and a null connection both become
    // IOError. Any reply other than the two texts below counts as success, even an empty one, and
    // its text is dropped, so queries have to use wpa_ctrl_request().
    if (rc == -2)
        result = SVFamily::TimedOut;
    else if (rc != 0)
        result = SVFamily::IOError;
    else if (reply == "FAIL\n")
        result = SVFamily::CommandFail;
    else if (reply == "UNKNOWN COMMAND\n")
        result = SVFamily::BadCommand;
    // One write: the monitor thread prints meanwhile.
    std::cout << ("wpa_ctrl_command(" + strMaskedWpaCommand(cmd) + ") -> " + SVFamily::pcCommandResultName(result) + '\n')
              << std::flush;
    return result;
}
