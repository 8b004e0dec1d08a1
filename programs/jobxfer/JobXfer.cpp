#include "JobXfer.h"

#include "CMD5.h"
#include "CSemLock.h"
#include "JobPackaging.h"
#include "Tools/AppPaths.h"
#include "Tools/Diagnostics.h"
#include "Tools/ToolsMisc.h"
#include "Tools/UnixShims.h"
#include "TransListProtocol.h"
#include "VoRev/SuiteVersions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <istream>
#include <streambuf>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::ostream* g_log = nullptr;

// In nanoseconds: the console may stage again within the second of the last pass. 0 when missing.
int64_t iModifiedNs(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

uint32_t JobXfer::ulExcludedSender()
{
    return htonl(0x0A0000FEu); // 10.0.0.254
}

std::ostream& JobXfer::logStream()
{
    if (g_log)
        return *g_log;
    if (SuiteVersions::bIsTaggedBuild())
    {
        static std::ofstream nothing("/dev/null");
        return nothing;
    }
    return Diagnostics::console();
}

void JobXfer::vSetLogStream(std::ostream* stream)
{
    g_log = stream;
}

JobXfer::SCommandLine JobXfer::parseCommandLine(int argc, const char* const* argv)
{
    SCommandLine cmd;
    if (argc == 2)
    {
        if (std::strcmp(argv[1], "-n") == 0)
            cmd.bDetach = false;
        else
            cmd.bUsage = true;
    }
    return cmd;
}

std::string JobXfer::strUsage(const char* program)
{
    return std::string("Usage: ") + program + " [-n]       \n" + "   -n  Don't detach              \n";
}

JobXfer::CTriggerSocket::CTriggerSocket(uint16_t usPort)
{
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
    {
        m_iStatus = EXIT_SOCKET;
        m_strFailedCall = "socket";
        return;
    }
    const int one = 1;
    if (setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0)
    {
        m_iStatus = EXIT_SOCKOPT;
        m_strFailedCall = "setsockopt";
        return;
    }
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons(usPort);
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
    {
        m_iStatus = EXIT_SOCKET;
        m_strFailedCall = "bind";
    }
}

JobXfer::CTriggerSocket::~CTriggerSocket()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool JobXfer::bValidTrigger(uint32_t ulSender, long lBytes)
{
    return lBytes > 0 && ulSender != 0 && ulSender != ulExcludedSender();
}

uint32_t JobXfer::ulWaitForTrigger(CTriggerSocket& socket, const std::function<bool(uint32_t)>& accept)
{
    for (;;)
    {
        char data[100];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(socket.fd(), data, sizeof data, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        const uint32_t sender = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
        if (!bValidTrigger(sender, n))
            continue;
        if (accept && !accept(sender))
        {
            logStream() << "Ignoring trigger from " << NetworkInterfaces::strDottedQuad(sender)
                        << ": not an office the console may send to" << std::endl;
            continue;
        }
        return sender;
    }
}

namespace
{
// Reads a descriptor for eSendData; a failed read ends the stream early, which eSendData takes for
// a file that shrank. It never throws, unlike a filebuf over a folder.
class CFdReadBuf : public std::streambuf
{
public:
    explicit CFdReadBuf(int fd) : m_fd(fd) {}

protected:
    int_type underflow() override
    {
        ssize_t n;
        do
            n = JobPackaging::fileCalls().read(m_fd, m_buf, sizeof m_buf);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return traits_type::eof();
        setg(m_buf, m_buf, m_buf + n);
        return traits_type::to_int_type(m_buf[0]);
    }

private:
    int m_fd;
    char m_buf[4096];
};

// Closes the descriptor it holds.
struct SFd
{
    int fd;
    ~SFd()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Offers one archive; any failure is logged and leaves the archive where it is.
void vOfferArchive(TransList::Client& client, bool& bGaveUp, const std::string& archive)
{
    const std::string name = ToolsMisc::strBaseName(archive);
    // Not blocking: a FIFO with an archive's name must not stop the daemon at the open.
    const SFd file{open(archive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st{};
    if (file.fd < 0 || fstat(file.fd, &st) != 0)
    {
        JobXfer::logStream() << name << ": cannot read: " << std::strerror(errno) << "; left for a later pass"
                             << std::endl;
        return;
    }
    if (!S_ISREG(st.st_mode))
    {
        JobXfer::logStream() << name << ": not a regular file; left alone" << std::endl;
        return;
    }

    CMD5 digest;
    int64_t size = 0;
    char buf[4096];
    for (;;)
    {
        const ssize_t n = JobPackaging::fileCalls().read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            JobXfer::logStream() << name << ": cannot read: " << std::strerror(errno) << "; left for a later pass"
                                 << std::endl;
            return;
        }
        if (n == 0)
            break;
        digest.vUpdate(buf, static_cast<size_t>(n));
        size += n;
    }

    // A connection closed after a failed reply is opened again, so no late answer can be taken for
    // this request; once the office cannot be reached the rest just fail.
    if (!bGaveUp && !client.bConnected())
        bGaveUp = !client.bConnect();
    TransList::EResult code = bGaveUp ? TransList::Failed : client.eSendFile(name, digest);
    JobXfer::logStream() << name << ": server says " << TransList::pcResultName(code) << std::endl;
    if (code == TransList::Send)
    {
        if (lseek(file.fd, 0, SEEK_SET) != 0)
        {
            // The office waits for data that will not come: start afresh with the next archive.
            JobXfer::logStream() << name << ": cannot rewind: " << std::strerror(errno) << std::endl;
            client.vClose();
            return;
        }
        CFdReadBuf reader(file.fd);
        std::istream in(&reader);
        code = client.eSendData(in, size);
        JobXfer::logStream() << name << "Finished transfer: " << TransList::pcResultName(code) << std::endl;
    }
    if (code == TransList::Delete && JobPackaging::fileCalls().unlink(archive.c_str()) != 0)
        JobXfer::logStream() << name << ": stored by the office but cannot be removed: " << std::strerror(errno)
                             << std::endl;
}
} // namespace

void JobXfer::vMoveFilesToServer(uint32_t ulAddress, const SConfig& config)
{
    const std::vector<CTString> archives =
        ToolsMisc::vGlob(ToolsMisc::strJoinPath(JobPackaging::strTarballDir(), "*.tar"), false);
    if (archives.empty())
        return;

    TransList::Client client(ulAddress, htons(config.usOfficePort));
    client.vSetTimeout(config.timeout);
    bool bGaveUp = !client.bConnect();
    for (const CTString& archive : archives)
    {
        try
        {
            vOfferArchive(client, bGaveUp, archive);
        }
        catch (const std::exception& e)
        {
            // Whatever went wrong with this one, the others still go.
            logStream() << ToolsMisc::strBaseName(archive) << ": " << e.what() << "; left for a later pass"
                        << std::endl;
            client.vClose();
        }
    }
    client.vClose();
}

JobXfer::CTransferDaemon::CTransferDaemon(SConfig config, NetworkInterfaces::IInterfaceLister& lister)
    : m_config(std::move(config)), m_lister(lister)
{
}

bool JobXfer::CTransferDaemon::bSenderAllowed(uint32_t ulSender)
{
    if (m_config.bHasOfficeList)
    {
        for (uint32_t a : m_config.officeAddresses)
        {
            if (a == ulSender)
                return true;
        }
        return false;
    }
    // Read at every trigger: the daemon starts before the WiFi has joined a network.
    return NetworkInterfaces::bOnNetwork(ulSender, m_lister.attachedNetworks());
}

bool JobXfer::CTransferDaemon::bHandleTrigger(uint32_t ulSender)
{
    const std::string wifi = AppPaths::strWifiDir();
    if (iModifiedNs(wifi) == m_iLastModifiedNs)
        return false;

    CSemLock lock(wifi);
    if (!lock.bValid())
    {
        // Waiting on a lock that can never be taken would stop the daemon for good.
        logStream() << "No job-data lock for " << wifi << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    bool bSaid = false;
    while (!lock.bTryLock())
    {
        if (!bSaid)
            logStream() << "Waiting for the job-data lock" << std::endl;
        bSaid = true;
        Shims::Sleep(1000);
    }

    // Each step on its own: archives left from an earlier pass still go when packing fails.
    const auto step = [](const char* what, const auto& work)
    {
        try
        {
            work();
        }
        catch (const std::exception& e)
        {
            logStream() << what << " failed: " << e.what() << std::endl;
        }
    };
    step("Collecting staged items", [] { JobPackaging::vCollectStagedItems(); });
    m_iLastModifiedNs = iModifiedNs(wifi);
    logStream() << "Creating tarballs" << std::endl;
    step("Creating tarballs", [] { JobPackaging::vMakeTarballs(); });
    logStream() << "Moving files to server " << NetworkInterfaces::strDottedQuad(ulSender) << std::endl;
    step("Moving files", [&] { vMoveFilesToServer(ulSender, m_config); });
    lock.vUnlock();
    return true;
}

int JobXfer::iRun(int argc, char** argv)
{
    JobPackaging::strTarballDir();
    const SCommandLine cmd = parseCommandLine(argc, argv);
    if (cmd.bUsage)
    {
        std::cerr << strUsage(argv[0]);
        return EXIT_USAGE;
    }

    for (const std::string& dir : {AppPaths::strTransferDir(), AppPaths::strWifiDir()})
    {
        if (!ToolsMisc::bIsDirectory(dir, true))
            ToolsMisc::bMakePath(dir);
    }
    // Read before detaching, so a mistake in the file still reaches the terminal.
    const SConfig config = readConfig(strConfigFile(), std::cerr);

    if (cmd.bDetach && daemon(0, 0) != 0)
        std::cerr << "detach: " << std::strerror(errno) << std::endl;

    CTriggerSocket trigger(config.usTriggerPort);
    if (trigger.iStatus() != 0)
    {
        std::cerr << trigger.strFailedCall() << ": " << std::strerror(errno) << std::endl;
        return trigger.iStatus();
    }

    NetworkInterfaces::SystemInterfaceLister lister;
    CTransferDaemon daemon(config, lister);
    for (;;)
    {
        const uint32_t sender = ulWaitForTrigger(trigger, [&](uint32_t a) { return daemon.bSenderAllowed(a); });
        if (sender == 0)
        {
            // A socket that stopped working would only spin the loop.
            std::cerr << "recvfrom: " << std::strerror(errno) << std::endl;
            return EXIT_SOCKET;
        }
        try
        {
            daemon.bHandleTrigger(sender);
        }
        catch (const std::exception& e)
        {
            // A daemon never ends on its own: the next trigger tries again.
            logStream() << "Pass failed: " << e.what() << std::endl;
        }
        Shims::Sleep(1000);
    }
}
