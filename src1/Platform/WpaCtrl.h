// A small client for wpa_supplicant's control interface: Unix datagram sockets, one request and
// its reply at a time; datagrams that start with "<" are the supplicant's event messages.
#pragma once

#include <cstddef>
#include <string>
#include <sys/un.h>

struct wpa_ctrl
{
    int s;
    sockaddr_un local;
    sockaddr_un dest;
};

namespace SVFamily
{
enum ECommandResult : int
{
    CommandOkay = 0,
    CommandFail = 1,
    BadCommand = 2,
    TimedOut = 3,
    IOError = 4,
};
const char* pcCommandResultName(int result);
} // namespace SVFamily

using wpa_msg_cb = void (*)(char* msg, size_t len);

inline constexpr size_t WPA_REPLY_MAX = 4096;
inline constexpr int WPA_REPLY_WAIT_S = 2;

wpa_ctrl* wpa_ctrl_open(const char* ctrl_path);
void wpa_ctrl_close(wpa_ctrl* ctrl);
// 0 with the reply (possibly empty), -1 send or receive failed, -2 no reply in time, -3 no connection.
int wpa_ctrl_request(wpa_ctrl* ctrl, const std::string& cmd, std::string& reply, wpa_msg_cb msg_cb);
// The byte form: copies at most *reply_len bytes of the reply and stores the count; no terminator.
int wpa_ctrl_request(wpa_ctrl* ctrl, const char* cmd, size_t cmd_len, char* reply, size_t* reply_len,
                     wpa_msg_cb msg_cb);
int wpa_ctrl_recv(wpa_ctrl* ctrl, char* reply, size_t* reply_len);
int wpa_ctrl_pending(wpa_ctrl* ctrl);
int wpa_ctrl_attach_helper(wpa_ctrl* ctrl, int attach);
int wpa_ctrl_attach(wpa_ctrl* ctrl);
int wpa_ctrl_detach(wpa_ctrl* ctrl);
SVFamily::ECommandResult wpa_ctrl_command(wpa_ctrl* ctrl, const std::string& cmd);

// The command as it may be written to a log: key values replaced.
std::string strMaskedWpaCommand(const std::string& cmd);
// Where the client sockets live: "/tmp" on the board.
std::string strWpaLocalFolder();
