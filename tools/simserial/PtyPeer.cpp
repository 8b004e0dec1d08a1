/*
 * Creates a pseudo-terminal pair, keeps both ends open and can link a device path to the terminal
 * end. Sending and taking bytes work on the master end and rely on poll to avoid blocking reads.
 * Once the master is -1, after a failed open or a hang-up, they do nothing and return what they
 * have.
 */
#include "simserial/PtyPeer.h"

#include <cerrno>
#include <climits>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace SimSerial
{
PtyPeer::PtyPeer(const std::string& devicePath)
{
    char acName[PATH_MAX] = {};
    int iSlave = -1;
    if (openpty(&m_iMaster, &iSlave, acName, nullptr, nullptr) != 0)
    {
        m_iMaster = -1;
        return;
    }
    termios t{};
    tcgetattr(iSlave, &t);
    // Raw mode stops the terminal from echoing bytes, translating line ends or acting on control
    // characters, which would corrupt binary traffic.
    cfmakeraw(&t);
    tcsetattr(iSlave, TCSANOW, &t);
    // Holding the terminal end open keeps the pair alive between the port's opens.
    m_iSlaveKeep = iSlave;
    m_strSlave = acName;
    if (!devicePath.empty())
    {
        // Each parent is made in turn, for /a/b/tty first /a and then /a/b; mkdir failing on an
        // existing directory does no harm.
        const std::string dir = devicePath.substr(0, devicePath.rfind('/'));
        for (size_t i = 1; i <= dir.size(); ++i)
            if (i == dir.size() || dir[i] == '/')
                ::mkdir(dir.substr(0, i).c_str(), 0755);
        ::unlink(devicePath.c_str());
        // The name must be free for symlink to succeed, hence the unlink before it. m_strLink is
        // set on success alone, so the destructor removes no path it did not link.
        if (::symlink(acName, devicePath.c_str()) == 0)
            m_strLink = devicePath;
    }
}

PtyPeer::~PtyPeer()
{
    if (!m_strLink.empty())
        ::unlink(m_strLink.c_str());
    vHangUp();
}

void PtyPeer::vSend(const std::vector<unsigned char>& bytes)
{
    size_t off = 0;
    while (m_iMaster != -1 && off < bytes.size())
    {
        const ssize_t n = ::write(m_iMaster, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR)
            continue;
        // Any other failure drops the rest of the buffer without telling the caller.
        if (n <= 0)
            return;
        off += static_cast<size_t>(n);
    }
}

void PtyPeer::vSend(const std::string& text)
{
    vSend(std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> PtyPeer::takeAvailable()
{
    std::vector<unsigned char> out;
    for (;;)
    {
        pollfd p{m_iMaster, POLLIN, 0};
        if (m_iMaster == -1 || ::poll(&p, 1, 0) != 1 || !(p.revents & POLLIN))
            return out;
        unsigned char buf[256];
        const ssize_t n = ::read(m_iMaster, buf, sizeof buf);
        if (n <= 0)
            return out;
        out.insert(out.end(), buf, buf + n);
    }
}

std::vector<unsigned char> PtyPeer::takeBytes(size_t n, int iMs)
{
    std::vector<unsigned char> out;
    while (m_iMaster != -1 && out.size() < n)
    {
        pollfd p{m_iMaster, POLLIN, 0};
        // iMs bounds each wait, not the whole call, so bytes that keep trickling in extend it.
        if (::poll(&p, 1, iMs) != 1 || !(p.revents & POLLIN))
            break;
        unsigned char buf[256];
        // Never reads past n, so surplus bytes stay queued for the next take: n = 300 reads at
        // most 256, then the rest.
        const ssize_t k = ::read(m_iMaster, buf, n - out.size() < sizeof buf ? n - out.size() : sizeof buf);
        if (k <= 0)
            break;
        out.insert(out.end(), buf, buf + k);
    }
    return out;
}

void PtyPeer::vHangUp()
{
    if (m_iSlaveKeep != -1)
        ::close(m_iSlaveKeep);
    // Marking the ends closed lets the destructor call this again after an explicit hang-up
    // without closing a reused descriptor.
    m_iSlaveKeep = -1;
    if (m_iMaster != -1)
        ::close(m_iMaster);
    m_iMaster = -1;
}
} // namespace SimSerial
