/*
 * Receives files from peers and stores them in one folder. vPollOnce accepts connections, sends
 * waiting replies and hands readable sockets to the base server; eFileAction then answers a
 * request, handleData writes the bytes to a part file, and eDataReceived has bStore check it and
 * give it its final name. m_open, m_pending and m_uploads are keyed by socket and cleared together
 * by vForget; they are not locked, so they belong to the polling thread. The mutex covers the
 * mode, the recorded requests and the counters, which other threads may read. bStart has to come
 * before polling.
 */
#include "OfficeServer.h"

#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The digest of what the descriptor holds from its start; false when it cannot be read.
bool bDigestOf(int fd, CMD5& digest)
{
    digest.vReset();
    char buf[8192];
    // pread takes its own position and leaves the descriptor's alone, so a file that was just
    // written can be read from the start without a seek.
    off_t at = 0;
    for (;;)
    {
        const ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        digest.vUpdate(buf, static_cast<size_t>(n));
        at += n;
    }
}

bool bSame(CMD5 a, CMD5 b)
{
    return a == b;
}

// The names uploads are received under until they are stored ("mkostemps" fills the X's).
constexpr const char* kUploadPrefix = ".upload-";
constexpr const char* kUploadSuffix = ".part";
// Has to begin with the prefix and end with the suffix above, or bUploadName would not recognise a
// leftover and the sweep would pass it by.
constexpr const char* kUploadPattern = ".upload-XXXXXX.part";

bool bUploadName(const std::string& name)
{
    const size_t prefix = std::strlen(kUploadPrefix);
    const size_t suffix = std::strlen(kUploadSuffix);
    // The length test comes first: it keeps the subtraction from wrapping and the two ends from
    // overlapping. The prefix has 8 characters and the suffix 5, so a name under 13 cannot match.
    return name.size() >= prefix + suffix && name.compare(0, prefix, kUploadPrefix) == 0 &&
           name.compare(name.size() - suffix, suffix, kUploadSuffix) == 0;
}
} // namespace

// Address and port arrive in host byte order and the base gets network order; usPort converts
// back.
COfficeServer::COfficeServer(std::string folder, uint32_t ulAddress, uint16_t usPort)
    : TransList::Server(htonl(ulAddress), htons(usPort)), m_folder(std::move(folder)), m_pErrors(&std::cerr)
{
}

COfficeServer::~COfficeServer()
{
    // The base closes the connections it knows; these were accepted but never read from.
    for (int s : m_open)
        if (!bHasConnection(s))
            close(s);
    // Entries found here still own an open descriptor and a part file, because bStore gives them
    // up only just before vEndUpload erases the entry.
    for (auto& [sock, up] : m_uploads)
    {
        close(up.fd);
        unlink(up.temp.c_str());
    }
}

bool COfficeServer::bStart()
{
    struct stat st{};
    if (stat(m_folder.c_str(), &st) != 0)
    {
        std::cerr << "store folder " << m_folder << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    if (!S_ISDIR(st.st_mode))
    {
        std::cerr << "store folder " << m_folder << ": not a folder" << std::endl;
        return false;
    }
    // Done before listening, so no upload of this server can be among the files removed.
    vSweepUploads();
    return createServer();
}

void COfficeServer::vSweepUploads()
{
    // An office stopped in the middle of an upload (killed, power cut) had no chance to remove its
    // part file; nothing else ever would, and no peer can finish it now.
    DIR* dir = opendir(m_folder.c_str());
    if (dir == nullptr)
        return;
    // The names are collected first, so the folder does not change while it is being read.
    std::vector<std::string> found;
    while (const dirent* e = readdir(dir))
        if (bUploadName(e->d_name))
            found.emplace_back(e->d_name);
    closedir(dir);
    for (const std::string& name : found)
    {
        struct stat st{};
        // lstat does not follow links: a link or a folder with such a name is left alone.
        if (lstat(strPath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (unlink(strPath(name).c_str()) == 0)
            *m_pErrors << "removed the unfinished upload " << name << std::endl;
        else
            vError(name + ": cannot remove an unfinished upload: " + std::strerror(errno));
    }
}

uint16_t COfficeServer::usPort() const
{
    return ntohs(port());
}

void COfficeServer::vSetMode(EMode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

std::vector<std::string> COfficeServer::requests() const
{
    // The caller gets a copy made under the lock and can go through it while the polling thread
    // adds more.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::map<std::string, std::string> COfficeServer::digests() const
{
    std::lock_guard lock(m_mutex);
    return m_digests;
}

int COfficeServer::iConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_iConnections;
}

int COfficeServer::iErrors() const
{
    std::lock_guard lock(m_mutex);
    return m_iErrors;
}

int COfficeServer::iAcceptFailures() const
{
    std::lock_guard lock(m_mutex);
    return m_iAcceptFailures;
}

std::string COfficeServer::strPath(const std::string& name) const
{
    return m_folder + "/" + name;
}

void COfficeServer::vError(const std::string& what)
{
    *m_pErrors << "office: " << what << std::endl;
    // Takes the lock itself, so callers must not hold it; eFileAction ends its locked block before
    // it can report anything.
    std::lock_guard lock(m_mutex);
    ++m_iErrors;
}

void COfficeServer::vPollOnce(int iWaitMs)
{
    const auto now = SvClock::now();
    const bool bListen = now >= m_acceptRestUntil;
    if (!bListen)
    {
        // Rounded up, so that poll does not wake just before the rest ends and run again with no
        // wait: 0.4 ms left becomes 1 ms. A negative wait means forever to poll, so the rest
        // replaces it instead of being compared with it.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(m_acceptRestUntil - now).count();
        iWaitMs = iWaitMs < 0 ? static_cast<int>(rest) : std::min(iWaitMs, static_cast<int>(rest));
    }
    std::vector<pollfd> fds;
    // The first slot stays the listening socket's even during a rest, as poll ignores a negative
    // descriptor and clears its revents. Connections therefore start at index 1.
    fds.push_back({bListen ? listenSocket() : -1, POLLIN, 0});
    for (int s : m_open)
    {
        // A peer that has not taken its replies is not read from until it does.
        const auto out = m_pending.find(s);
        fds.push_back({s, static_cast<short>(out != m_pending.end() && !out->second.empty() ? POLLOUT : POLLIN), 0});
    }
    if (poll(fds.data(), fds.size(), iWaitMs) <= 0)
        return;
    if (fds[0].revents & POLLIN)
    {
        const int s = accept4(listenSocket(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (s >= 0)
        {
            // The new socket is not in fds yet, so it is first read on the next call.
            m_open.push_back(s);
            std::lock_guard lock(m_mutex);
            ++m_iConnections;
        }
        else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        {
            // The connection stays queued and the socket stays readable: rest rather than spin.
            m_acceptRestUntil = SvClock::now() + ACCEPT_BACKOFF;
            std::lock_guard lock(m_mutex);
            ++m_iAcceptFailures;
        }
    }
    // Walks fds and not m_open, because vForget removes entries from m_open on the way.
    for (size_t i = 1; i < fds.size(); ++i)
    {
        const int s = fds[i].fd;
        if (!fds[i].revents)
            continue;
        // A socket in error takes the read path below, even with replies waiting, instead of
        // another send.
        if (fds[i].events == POLLOUT && !(fds[i].revents & POLLERR))
        {
            if (!bFlush(s))
            {
                // vForget clears only this class's records; ending the connection itself is the
                // base's part.
                vDropConnection(s);
                vForget(s);
            }
            continue;
        }
        vHandleReadable(s);
        if (!bHasConnection(s))
            vForget(s);
    }
}

// Takes over a connected socket as if vPollOnce had accepted it: non-blocking, listed and counted.
// It must not run alongside vPollOnce, since m_open is not locked.
void COfficeServer::vAdopt(int sock)
{
    const int flags = fcntl(sock, F_GETFL, 0);
    if (flags != -1)
        fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    m_open.push_back(sock);
    std::lock_guard lock(m_mutex);
    ++m_iConnections;
}

void COfficeServer::vForget(int sock)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), sock), m_open.end());
    m_pending.erase(sock);
    vEndUpload(sock);
}

// May be called when the socket has no upload. After a successful bStore the descriptor is -1 and
// temp is empty, so the stored file is neither closed twice nor removed.
void COfficeServer::vEndUpload(int sock)
{
    const auto found = m_uploads.find(sock);
    if (found == m_uploads.end())
        return;
    SUpload& up = found->second;
    if (up.fd >= 0)
        close(up.fd);
    // An upload that did not finish leaves nothing behind.
    if (!up.temp.empty())
        unlink(up.temp.c_str());
    m_uploads.erase(found);
}

// True means the connection can go on, not that everything went out: what the socket would not
// take stays in m_pending, and vPollOnce calls again on POLLOUT. False means the connection is
// lost.
bool COfficeServer::bFlush(int sock)
{
    auto& out = m_pending[sock];
    while (!out.empty())
    {
        const ssize_t n = send(sock, out.data(), out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        out.erase(out.begin(), out.begin() + n);
    }
    return true;
}

bool COfficeServer::bSendReply(SConnection& c, TransList::EResult code)
{
    auto& out = m_pending[c.sock];
    // Appended behind replies still waiting, so a slow peer gets them whole and in order. If the
    // socket takes 3 of these 5 bytes, the other 2 go first next time.
    out.insert(out.end(), {0, 0, 0, static_cast<uint8_t>(TransList::REPLY_SIZE), static_cast<uint8_t>(code)});
    return bFlush(c.sock);
}

void COfficeServer::vReceiveError(int)
{
    std::lock_guard lock(m_mutex);
    ++m_iErrors;
}

// Returns the reason for refusing a name, or an empty string when it can be used.
std::string COfficeServer::strRefusal(const std::string& name) const
{
    if (name.empty())
        return "an empty name";
    // Without a slash or a dot name, strPath stays inside the folder. A NUL would cut the path
    // short at c_str, so that "a\0b" would open "a".
    if (name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "not a file name";
    if (name.size() > MAX_STORED_NAME)
        return "name too long";
    // Those are the office's own, and the next start removes them.
    if (bUploadName(name))
        return "the name of an unfinished upload";
    struct stat st{};
    if (lstat(strPath(name).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "something other than a file is stored under that name";
    return {};
}

// Delete tells the peer that the same bytes are already stored, Send asks for the file, and Skip
// leaves the peer its copy. The request is recorded before any refusal.
TransList::EResult COfficeServer::eFileAction(const std::string& name, const CMD5& digest)
{
    EMode mode;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(name);
        m_digests[name] = CMD5(digest).strHex();
        mode = m_mode;
    }
    if (mode == EMode::SkipAll)
        return TransList::Skip;
    if (mode == EMode::DeleteAtRequest)
        return TransList::Delete;

    if (const std::string why = strRefusal(name); !why.empty())
    {
        vError("refused \"" + name + "\": " + why);
        return TransList::Skip;
    }
    // The check for a stored file below cannot notice this case, as a running upload is not under
    // its final name yet.
    for (const auto& [sock, up] : m_uploads)
    {
        if (up.name == name)
        {
            vError(name + ": already being received from another peer");
            return TransList::Skip;
        }
    }
    // O_NONBLOCK keeps the open from hanging on a pipe and O_NOFOLLOW turns a link down, should
    // either have appeared since strRefusal looked.
    const int have = open(strPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (have >= 0)
    {
        CMD5 stored;
        const bool bRead = bDigestOf(have, stored);
        close(have);
        if (bRead && bSame(stored, digest))
            return TransList::Delete;
        // What is stored stays: the peer keeps its copy of a different file under the same name.
        vError(name + (bRead ? ": a different file is stored under that name" : ": the stored file cannot be read"));
        return TransList::Skip;
    }

    // The arguments do not say which connection is asking; handleRequest leaves its socket in
    // m_iServing for the length of the call.
    SV_ASSERT(m_iServing >= 0);
    std::string temp = strPath(kUploadPattern);
    const int fd = mkostemps(temp.data(), static_cast<int>(std::strlen(kUploadSuffix)), O_CLOEXEC);
    if (fd < 0)
    {
        vError(name + ": cannot create a file in " + m_folder + ": " + std::strerror(errno));
        return TransList::Skip;
    }
    // Ends an earlier upload on this connection, whose descriptor and part file would be lost if
    // its entry were simply overwritten.
    vEndUpload(m_iServing);
    m_uploads[m_iServing] = SUpload{fd, temp, name, false};
    return TransList::Send;
}

bool COfficeServer::handleRequest(SConnection& c, Chunk& chunk)
{
    bool silent;
    {
        std::lock_guard lock(m_mutex);
        silent = m_mode == EMode::Silent;
    }
    if (silent)
    {
        // The bytes are swallowed and the connection stays open, so the peer waits for an answer
        // that does not come.
        chunk.clear();
        return true;
    }
    m_iServing = c.sock;
    const bool ok = TransList::Server::handleRequest(c, chunk);
    m_iServing = -1;
    return ok;
}

bool COfficeServer::handleData(SConnection& c, Chunk& chunk)
{
    // The chunk may reach past the end of this file: with 100 bytes expected and 130 in hand, only
    // 100 are written. The write comes before the base's handleData, which gets the chunk after
    // it.
    const size_t n = std::min<size_t>(chunk.size(), c.ulExpected);
    const auto found = m_uploads.find(c.sock);
    if (found != m_uploads.end() && !found->second.bFailed)
    {
        SUpload& up = found->second;
        size_t done = 0;
        while (done < n)
        {
            const ssize_t w = iWrite(up.fd, chunk.data() + done, n - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
            {
                // A write that returns 0 sets no errno, so it is reported as a full disk. The
                // remaining data still goes through the base, and bFailed makes bStore refuse the
                // file at the end.
                vError(up.name + ": write failed: " + std::strerror(w < 0 ? errno : ENOSPC));
                up.bFailed = true;
                break;
            }
            done += static_cast<size_t>(w);
        }
    }
    return TransList::Server::handleData(c, chunk);
}

bool COfficeServer::bStore(SUpload& up, CMD5 wanted)
{
    if (up.bFailed)
        return false;
    // The order matters: the bytes are synced and compared before the rename, so an upload that
    // fails either step never gets its final name.
    if (iSync(up.fd) != 0)
    {
        vError(up.name + ": sync failed: " + std::strerror(errno));
        return false;
    }
    // What the disk gives back is what counts, not what was handed to it.
    CMD5 stored;
    if (!bDigestOf(up.fd, stored) || !bSame(stored, wanted))
    {
        vError(up.name + ": the stored bytes do not match the announced digest");
        return false;
    }
    close(up.fd);
    up.fd = -1;
    if (iRename(up.temp, strPath(up.name)) != 0)
    {
        vError(up.name + ": cannot store: " + std::strerror(errno));
        return false;
    }
    up.temp.clear();
    // The new name is an entry in the folder, which the sync of the file does not cover, so the
    // folder is synced as well.
    const int dir = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool bSynced = dir >= 0 && fsync(dir) == 0;
    if (dir >= 0)
        close(dir);
    if (!bSynced)
    {
        // Stored but maybe not for good: the peer keeps its copy and asks again.
        vError(up.name + ": cannot sync " + m_folder);
        return false;
    }
    return true;
}

TransList::EResult COfficeServer::eDataReceived(SConnection& c)
{
    const TransList::EResult code = TransList::Server::eDataReceived(c);
    const auto found = m_uploads.find(c.sock);
    if (found == m_uploads.end())
        return TransList::Skip;
    bool bStored = false;
    // Two checks have to pass: the base's on the data received, then bStore's on the file. Any
    // failure becomes Skip, and vEndUpload removes a part file that is left.
    if (code != TransList::Delete)
        vError(found->second.name + ": the data does not match the announced digest");
    else
        bStored = bStore(found->second, c.requested);
    vEndUpload(c.sock);
    return bStored ? TransList::Delete : TransList::Skip;
}

// Keeps the contract of write: it may take fewer bytes than asked, which is why handleData loops,
// and -1 leaves the cause in errno.
ssize_t COfficeServer::iWrite(int fd, const void* data, size_t length)
{
    return write(fd, data, length);
}

int COfficeServer::iSync(int fd)
{
    return fsync(fd);
}

int COfficeServer::iRename(const std::string& from, const std::string& to)
{
    // Never over a file stored meanwhile (by another office process on the same folder).
    int rc = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL)
        rc = std::rename(from.c_str(), to.c_str());
    return rc;
}
