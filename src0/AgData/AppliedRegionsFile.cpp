#include "AgData/AppliedRegionsFile.h"

#include "Geodetic/CPosition.h"
#include "Tools/Diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace AppliedRegions
{

namespace
{

// The increments a restart may have to replay on top of a key frame (see vSetCompactionBound).
// Replay runs at about 0.1 us a byte on a desktop and some twenty times slower on the console: a
// quarter megabyte keeps a restart near a second there, and a rewrite of the key frame once the
// increments have twice its size keeps the rewrites below half of all bytes written.
constexpr std::size_t kMinCompactionBytes = 256U << 10;
constexpr std::size_t kKeyFrameMultiple = 2;

bool bWriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool bSyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool bExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// The whole file; false when it could not be opened or read to its end.
bool bReadAll(const std::string& path, std::vector<std::uint8_t>& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.clear();
    std::uint8_t buf[65536];
    bool ok = true;
    for (;;)
    {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return ok;
}

} // namespace

AppliedRegionsFile::AppliedRegionsFile(AppliedRegions& store, std::size_t level, std::string path)
    : m_store(store), m_level(level), m_path(std::move(path)), m_minCompactionBytes(kMinCompactionBytes),
      m_keyFrameMultiple(kKeyFrameMultiple)
{
}

void AppliedRegionsFile::vSetCompactionBound(std::size_t minBytes, std::size_t keyFrameMultiple)
{
    m_minCompactionBytes = minBytes;
    m_keyFrameMultiple = keyFrameMultiple;
}

std::size_t AppliedRegionsFile::compactionBound() const
{
    return std::max(m_minCompactionBytes, m_keyFrameMultiple * m_keyFrameBytes);
}

bool AppliedRegionsFile::bWrite(int fd, const std::vector<std::uint8_t>& bytes)
{
    if (m_writeBudget < 0)
        return bWriteAll(fd, bytes.data(), bytes.size());
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(m_writeBudget));
    const bool ok = bWriteAll(fd, bytes.data(), n);
    m_writeBudget -= static_cast<long>(n);
    return ok && n == bytes.size();
}

std::string AppliedRegionsFile::fileName(const std::string& folder, std::size_t level)
{
    char name[32];
    std::snprintf(name, sizeof name, "applied%d.ard", static_cast<int>(level));
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

bool AppliedRegionsFile::bWriteKeyFrame()
{
    if (m_blocked)
        return false;
    if (!CPosition::bUTMValid())
    {
        m_keyFramePending = true;
        return true;
    }
    std::vector<std::uint8_t> bytes;
    m_store.serializeKeyFrame(m_level, std::back_inserter(bytes));
    // The pending journal is inside the key frame now; until the file is in place it is owed.
    m_keyFramePending = true;

    const std::string tmp = m_path + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Diagnostics::console() << Diagnostics::ERR << "cannot create " << tmp << ": " << std::strerror(errno)
                               << std::endl;
        return false;
    }
    bool ok = bWrite(fd, bytes) && bPowered() && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = bPowered() && ::rename(tmp.c_str(), m_path.c_str()) == 0;
    if (!ok)
    {
        Diagnostics::console() << Diagnostics::ERR << "cannot write " << m_path << ": " << std::strerror(errno)
                               << std::endl;
        ::unlink(tmp.c_str());
        return false;
    }
    bSyncFolderOf(m_path);
    m_keyFramePending = false;
    m_keyFrameBytes = bytes.size();
    m_journalBytes = 0;
    return true;
}

bool AppliedRegionsFile::bAppendPendingDeltas()
{
    if (m_blocked)
        return false;
    if (m_keyFramePending)
        return bWriteKeyFrame();
    std::vector<std::uint8_t> bytes;
    m_store.serializePendingDeltas(m_level, std::back_inserter(bytes));
    if (bytes.empty())
        return true;
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool ok = fd >= 0 && bWrite(fd, bytes);
    const bool compact = ok && m_journalBytes + bytes.size() > compactionBound();
    // What the file holds now is what the key frame restates: it is on the disk before the
    // rewrite starts, so a power cut at any point of the rewrite leaves all of it.
    if (compact)
        ok = bPowered() && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    if (!ok)
    {
        // The increments are gone from the journal: the next write must be a whole key frame.
        Diagnostics::console() << Diagnostics::ERR << "cannot append to " << m_path << ": " << std::strerror(errno)
                               << std::endl;
        m_keyFramePending = true;
        return false;
    }
    m_journalBytes += bytes.size();
    // A failed rewrite leaves the old file whole and the key frame owed to the next write.
    if (compact)
        bWriteKeyFrame();
    return true;
}

bool AppliedRegionsFile::bKeepAside(const char* why)
{
    for (int n = 0; n < 1000; ++n)
    {
        m_badPath = m_path + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        if (bExists(m_badPath))
            continue;
        if (::rename(m_path.c_str(), m_badPath.c_str()) == 0)
        {
            bSyncFolderOf(m_path);
            Diagnostics::console() << Diagnostics::ERR << m_path << " " << why << ": kept as " << m_badPath
                                   << ", coverage of this level starts empty" << std::endl;
            return true;
        }
        break;
    }
    Diagnostics::console() << Diagnostics::ERR << m_path << " " << why
                           << " and could not be kept aside: it will not be written" << std::endl;
    m_badPath.clear();
    m_blocked = true;
    return false;
}

AppliedRegionsFile::ELoadResult AppliedRegionsFile::eLoad()
{
    if (!bExists(m_path))
        return NoFile;
    m_store.clearApplied(m_level);
    std::vector<std::uint8_t> bytes;
    const char* problem = nullptr;
    if (!bReadAll(m_path, bytes))
    {
        problem = "cannot be read";
    }
    else
    {
        try
        {
            m_store.unserialize(m_level, bytes.begin(), bytes.end(), true, false);
        }
        catch (const SerializationErrors::UnsupportedVersion&)
        {
            problem = "has a version this program does not know";
        }
        catch (const SerializationErrors::Error&)
        {
            problem = "is damaged";
        }
        catch (const std::exception&)
        {
            problem = "cannot be loaded";
        }
    }
    ELoadResult result = LoadedOk;
    if (problem != nullptr)
    {
        m_store.clearApplied(m_level);
        result = bKeepAside(problem) ? KeptAside : Blocked;
    }
    // The journal of a load is not pending: the fresh key frame restates the level.
    m_store.collector(m_level)->journal()->clear();
    if (result != Blocked)
        bWriteKeyFrame();
    return result;
}

void AppliedRegionsFile::vReadHeader(const std::string& path, short* zone, bool* north, xy* centre, double* width,
                                     double* height, char* version)
{
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw SerializationErrors::UnexpectedEOF();
    bytes.resize(56);
    std::size_t got = 0;
    while (got < bytes.size())
    {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    AppliedRegions::readHeader(bytes.begin(), bytes.end(), zone, north, centre, width, height, version);
}

} // namespace AppliedRegions
