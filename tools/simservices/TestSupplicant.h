// A stand-in for wpa_supplicant's control interface: a Unix datagram server in a control folder
// that answers each command from a script and records every command it got. Nothing of the
// host's own supplicant or network is touched.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <sys/un.h>
#include <thread>
#include <vector>

namespace SimServices
{
class CTestSupplicant
{
public:
    struct SReply
    {
        std::string text;
        bool bSilent = false;   // no answer at all
        std::string eventFirst; // an event datagram sent before the answer
    };

    // Creates controlDir and binds the interface socket controlDir/ifname.
    explicit CTestSupplicant(const std::string& controlDir, const std::string& ifname = "wlan0");
    ~CTestSupplicant();
    CTestSupplicant(const CTestSupplicant&) = delete;
    CTestSupplicant& operator=(const CTestSupplicant&) = delete;

    bool bRunning() const { return m_fd >= 0; }
    // The answer to a command: an exact match wins over the longest matching prefix. Commands
    // without a script get "OK\n".
    void vOnExact(const std::string& command, SReply reply);
    void vOnPrefix(const std::string& prefix, SReply reply);
    void vReply(const std::string& command, const std::string& text) { vOnExact(command, SReply{text, false, {}}); }

    std::vector<std::string> commands();
    // Sends an event to every attached client.
    void vSendEvent(const std::string& text);
    int iAttached();

private:
    void vServe();
    SReply replyFor(const std::string& command);

    std::string m_path;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::mutex m_mutex;
    std::map<std::string, SReply> m_exact;
    std::map<std::string, SReply> m_prefix;
    std::vector<std::string> m_commands;
    std::vector<sockaddr_un> m_attached;
    std::thread m_thread;
};
} // namespace SimServices
