// The transfer daemon: a UDP datagram from the office starts a pass that packs the staged job data
// and offers every archive to the sender over TCP; archives the office confirms are deleted.
#pragma once

#include "JobXferConfig.h"
#include "NetworkInterfaces.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace JobXfer
{
// Exit codes.
inline constexpr int EXIT_USAGE = 1;
inline constexpr int EXIT_SOCKOPT = 1;
inline constexpr int EXIT_SOCKET = 2; // the trigger port cannot be opened or bound

// A fixed address of the build whose datagrams never start a pass (network order).
uint32_t ulExcludedSender();

// The diagnostic stream: the console in a development build, nothing in a release build.
std::ostream& logStream();
// Tests redirect it; nullptr goes back to the default.
void vSetLogStream(std::ostream* stream);

struct SCommandLine
{
    bool bUsage = false; // print the usage and end with EXIT_USAGE
    bool bDetach = true;
};
SCommandLine parseCommandLine(int argc, const char* const* argv);
std::string strUsage(const char* program);

class CTriggerSocket
{
public:
    explicit CTriggerSocket(uint16_t usPort); // host order
    ~CTriggerSocket();
    CTriggerSocket(const CTriggerSocket&) = delete;
    CTriggerSocket& operator=(const CTriggerSocket&) = delete;

    // 0 when ready, else the exit code; the failed call's name is in strFailedCall.
    int iStatus() const { return m_iStatus; }
    const std::string& strFailedCall() const { return m_strFailedCall; }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    int m_iStatus = 0;
    std::string m_strFailedCall;
};

// Not empty, not from 0.0.0.0, not from the excluded sender.
bool bValidTrigger(uint32_t ulSender, long lBytes);
// Receives datagrams until a valid one arrives from a sender that accept takes; returns its address
// (network order). 0 when the socket fails.
uint32_t ulWaitForTrigger(CTriggerSocket& socket, const std::function<bool(uint32_t)>& accept);

// Offers every archive of the archives folder to the office at that address.
void vMoveFilesToServer(uint32_t ulAddress, const SConfig& config);

class CTransferDaemon
{
public:
    // lister: not owned; read again at every trigger.
    CTransferDaemon(SConfig config, NetworkInterfaces::IInterfaceLister& lister);

    // The office list when one is configured, else any network the console is attached to now.
    bool bSenderAllowed(uint32_t ulSender);
    // A pass when the staging folder changed since the last one; true when one ran.
    bool bHandleTrigger(uint32_t ulSender);
    const SConfig& config() const { return m_config; }

private:
    SConfig m_config;
    NetworkInterfaces::IInterfaceLister& m_lister;
    int64_t m_iLastModifiedNs = 0;
};

int iRun(int argc, char** argv);
} // namespace JobXfer
