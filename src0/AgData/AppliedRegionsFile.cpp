#include "AgData/AppliedRegionsFile.h"

#include "AgData/AppliedRegionsFileLines.h"

#include "Geodetic/CPosition.h"
#include "Tools/Diagnostics.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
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

// A level's key frame as it stands at one fix, copied out of the level, so that its bytes can be
// made on another thread while the level goes on changing.
struct SKeyFrameSnapshot
{
    std::vector<std::uint8_t> head; // version block and header
    LinePieces lines;               // in the tree's order
    double area = 0.0;
    double total = 0.0;
};

// Clears the level's pending journal, as AppliedRegions::serializeKeyFrame does: the key frame
// restates it.
SKeyFrameSnapshot snapshotKeyFrame(const AppliedRegions& store, std::size_t level)
{
    CompGeom::PolygonSetOps::UnionCollector* c = store.collector(level);
    SKeyFrameSnapshot snapshot;
    const std::unique_ptr<std::uint8_t[]> version = AppliedRegions::versionToBuffer(kCurrentVersion);
    snapshot.head.assign(version.get(), version.get() + store.versionSize());
    const std::unique_ptr<std::uint8_t[]> header = SerialFormat_01_00::headerToBuffer(c);
    snapshot.head.insert(snapshot.head.end(), header.get(), header.get() + SerialFormat_01_00::headerSize());
    // The only part of a compaction that holds the fix: the walk is shared out when the level is
    // large, and the pieces go to the rewrite's thread as they are.
    const CompGeom::PMQT::Tree& tree = *c->tree();
    const unsigned helpers = copyHelpersFor(tree.lineCount());
    snapshot.lines = copyTreeLines(tree, helpers, 16 * (helpers + 1));
    snapshot.area = c->area();
    snapshot.total = c->total();
    c->journal()->clear();
    return snapshot;
}

// The bytes AppliedRegions::serializeKeyFrame would have given when the snapshot was taken, made
// record by record (a journal of the frame would make and drop an entry for every line) and handed
// to sink a piece at a time.
template <class Sink> void vSnapshotBytes(const SKeyFrameSnapshot& snapshot, Sink& sink)
{
    using namespace CompGeom::Deltas;
    const Deltas format;
    const std::size_t lineRecord = static_cast<std::size_t>(Deltas::headerSize() + DeltaLineEntry::validateFormat());
    std::array<std::uint8_t, 64> record{};
    SV_ASSERT(lineRecord <= record.size());
    sink.vPut(snapshot.head.data(), snapshot.head.size());
    for (const LinePiece& piece : snapshot.lines)
        for (const line& l : piece)
        {
            format.serializeEntry(record.data(), DeltaLineEntry(AddLine, l));
            sink.vPut(record.data(), lineRecord);
        }
    const auto put = [&](const DeltaEntry& e)
    {
        const std::size_t size = static_cast<std::size_t>(Deltas::headerSize() + e.dataSize());
        SV_ASSERT(size <= record.size());
        format.serializeEntry(record.data(), e);
        sink.vPut(record.data(), size);
    };
    put(DeltaValueEntry(AreaChange, snapshot.area));
    put(DeltaValueEntry(Total1Change, snapshot.total));
    put(DeltaEventEntry(Check));
}

} // namespace

// A key frame goes to its file in pieces of this size: a buffer of the whole frame (a megabyte at
// 400 ha) would stay resident in malloc's arenas after it is freed, and raise the peak with it.
struct AppliedRegionsFile::SChunkWriter
{
    static constexpr std::size_t kPiece = std::size_t(64) << 10;

    SChunkWriter(AppliedRegionsFile& f, int d) : file(f), fd(d) { buffer.reserve(kPiece); }

    void vPut(const std::uint8_t* bytes, std::size_t n)
    {
        written += n;
        while (n > 0)
        {
            const std::size_t take = std::min(n, kPiece - buffer.size());
            buffer.insert(buffer.end(), bytes, bytes + take);
            bytes += take;
            n -= take;
            if (buffer.size() == kPiece)
                vFlush();
        }
    }
    // Once a write failed nothing more is written.
    bool bFlush()
    {
        vFlush();
        return ok;
    }

    // An output iterator over the writer, for the store's serializers.
    struct Out
    {
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;
        SChunkWriter* w;
        Out& operator*() { return *this; }
        Out& operator++() { return *this; }
        Out& operator++(int) { return *this; }
        Out& operator=(std::uint8_t b)
        {
            w->buffer.push_back(b);
            ++w->written;
            if (w->buffer.size() == kPiece)
                w->vFlush();
            return *this;
        }
    };
    Out out() { return Out{this}; }

    AppliedRegionsFile& file;
    int fd;
    std::vector<std::uint8_t, MappedAllocator<std::uint8_t>> buffer;
    std::size_t written = 0;
    bool ok = true;

private:
    void vFlush()
    {
        if (ok && !buffer.empty())
            ok = file.bWrite(fd, buffer.data(), buffer.size());
        buffer.clear();
    }
};

// A compaction's rewrite on its own thread. The mutex orders the rename against the owner's
// appends meanwhile: one before the rename reaches the old file and is held, to follow the key
// frame into the new file before it takes the old one's place; one while the rename is on its way
// reaches both files; one after it reaches the new file. The rename itself runs outside the lock:
// on a busy disk it can wait a long time for the file system's journal, holding the folder, and no
// fix may wait with it. So while it runs the owner writes through the rewrite's own descriptors
// and looks nothing up in the folder.
struct AppliedRegionsFile::SRewrite
{
    std::mutex mutex;
    bool renaming = false;
    bool renamed = false;
    bool done = false;
    bool ok = false;
    std::string error;
    // Mapped like the key frame's pieces: a long rewrite holds many appends.
    std::vector<std::uint8_t, MappedAllocator<std::uint8_t>> held;
    std::size_t keyFrameBytes = 0;
    std::size_t appendedSince = 0; // the owner's bytes after the snapshot
    int oldFd = -1;
    int newFd = -1;
    std::thread thread;

    void vRun(AppliedRegionsFile& file, const std::string& path, const SKeyFrameSnapshot& snapshot)
    {
        std::size_t frameBytes = 0;
        std::string problem;
        // What the old file holds is what the key frame restates: it is on the disk before the new
        // one is made, so a power cut at any point of the rewrite leaves all of it.
        oldFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        bool good = oldFd >= 0 && file.bPowered() && ::fsync(oldFd) == 0;
        const std::string tmp = path + ".tmp";
        if (good)
        {
            ::unlink(tmp.c_str());
            newFd = ::open(tmp.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            good = newFd >= 0;
            if (good)
            {
                SChunkWriter writer(file, newFd);
                vSnapshotBytes(snapshot, writer);
                good = writer.bFlush();
                frameBytes = writer.written;
            }
            good = good && file.bPowered() && ::fsync(newFd) == 0;
            if (!good)
                problem = "cannot write " + tmp + ": " + std::strerror(errno);
        }
        else
        {
            problem = "cannot sync " + path + ": " + std::strerror(errno);
        }
        // The increments appended meanwhile follow the key frame, synced as well, so the new file
        // is whole on the disk before it takes the old one's place. The syncs run outside the lock,
        // which the owner's appends take: the rename starts once nothing is left over.
        for (;;)
        {
            std::vector<std::uint8_t, MappedAllocator<std::uint8_t>> more;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!good || held.empty())
                {
                    renaming = good;
                    held.clear();
                    held.shrink_to_fit();
                    break;
                }
                more.swap(held);
            }
            good = file.bWrite(newFd, more.data(), more.size()) && file.bPowered() && ::fsync(newFd) == 0;
            if (!good)
                problem = "cannot write " + tmp + ": " + std::strerror(errno);
        }
        if (renaming)
        {
            if (file.m_beforeRename)
                file.m_beforeRename();
            if (!(file.bPowered() && ::rename(tmp.c_str(), path.c_str()) == 0))
            {
                good = false;
                problem = "cannot write " + path + ": " + std::strerror(errno);
            }
            std::lock_guard<std::mutex> lock(mutex);
            renaming = false;
            renamed = good;
        }
        // The owner no longer writes through these: appends go by the path again.
        for (int* fd : {&oldFd, &newFd})
            if (*fd >= 0)
            {
                ::close(*fd);
                *fd = -1;
            }
        if (!renamed)
            ::unlink(tmp.c_str());
        if (renamed)
            bSyncFolderOf(path);
        std::lock_guard<std::mutex> lock(mutex);
        keyFrameBytes = frameBytes;
        ok = good;
        error = problem;
        done = true;
    }
};

AppliedRegionsFile::AppliedRegionsFile(AppliedRegions& store, std::size_t level, std::string path)
    : m_store(store), m_level(level), m_path(std::move(path)), m_minCompactionBytes(kMinCompactionBytes),
      m_keyFrameMultiple(kKeyFrameMultiple)
{
}

AppliedRegionsFile::~AppliedRegionsFile()
{
    bCollectRewrite(true);
}

bool AppliedRegionsFile::bFinishRewrite()
{
    return bCollectRewrite(true);
}

bool AppliedRegionsFile::bCollectRewrite(bool wait)
{
    if (!m_rewrite)
        return true;
    if (!wait)
    {
        std::lock_guard<std::mutex> lock(m_rewrite->mutex);
        if (!m_rewrite->done)
            return true;
    }
    m_rewrite->thread.join();
    const std::unique_ptr<SRewrite> r = std::move(m_rewrite);
    if (!r->ok)
    {
        // The old file is whole with every append: the next write is a key frame.
        Diagnostics::console() << Diagnostics::ERR << r->error << std::endl;
        m_keyFramePending = true;
        return false;
    }
    m_keyFrameBytes = r->keyFrameBytes;
    m_journalBytes = r->appendedSince;
    return true;
}

void AppliedRegionsFile::vStartRewrite()
{
    // Only the copy of the level is made here; its bytes and the disk work wait for no fix.
    auto snapshot = std::make_unique<SKeyFrameSnapshot>(snapshotKeyFrame(m_store, m_level));
    m_rewrite = std::make_unique<SRewrite>();
    m_rewrite->thread = std::thread(
        [r = m_rewrite.get(), this, path = m_path, frame = std::move(snapshot)]() mutable
        {
            r->vRun(*this, path, *frame);
            frame.reset();
#ifdef __GLIBC__
            // The snapshot's and the frame's blocks went back to malloc, which keeps them resident
            // unless asked: given back here, on this thread, the fixes never wait for it.
            ::malloc_trim(0);
#endif
        });
}

bool AppliedRegionsFile::bAppendDuringRewrite(const std::vector<std::uint8_t>& bytes, bool& inNewOnly)
{
    inNewOnly = false;
    std::lock_guard<std::mutex> lock(m_rewrite->mutex);
    if (m_rewrite->renaming)
    {
        // Whichever file ends in place holds the append, the new one first. A power cut between
        // the two leaves it in the new file only, which is in place if its rename went through
        // first: the caller asks once the rewrite is over.
        if (!bWrite(m_rewrite->newFd, bytes))
            return false;
        m_rewrite->appendedSince += bytes.size();
        inNewOnly = !bWrite(m_rewrite->oldFd, bytes);
        return !inNewOnly;
    }
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool ok = fd >= 0 && bWrite(fd, bytes);
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    if (!ok)
        return false;
    if (!m_rewrite->renamed)
        m_rewrite->held.insert(m_rewrite->held.end(), bytes.begin(), bytes.end());
    m_rewrite->appendedSince += bytes.size();
    return true;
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

bool AppliedRegionsFile::bWrite(int fd, const std::uint8_t* bytes, std::size_t size)
{
    long budget = m_writeBudget.load();
    std::size_t n = 0;
    do
    {
        if (budget < 0)
            return bWriteAll(fd, bytes, size);
        n = std::min(size, static_cast<std::size_t>(budget));
    } while (!m_writeBudget.compare_exchange_weak(budget, budget - static_cast<long>(n)));
    return bWriteAll(fd, bytes, n) && n == size;
}

std::string AppliedRegionsFile::fileName(const std::string& folder, std::size_t level)
{
    char name[32];
    std::snprintf(name, sizeof name, "applied%d.ard", static_cast<int>(level));
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

bool AppliedRegionsFile::bWriteKeyFrame()
{
    bCollectRewrite(true);
    if (m_blocked)
        return false;
    if (!CPosition::bUTMValid())
    {
        m_keyFramePending = true;
        return true;
    }
    // Until the file is in place a key frame is owed.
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
    // Written as it is made, a piece at a time.
    SChunkWriter writer(*this, fd);
    m_store.serializeKeyFrame(m_level, writer.out());
    bool ok = writer.bFlush() && bPowered() && ::fsync(fd) == 0;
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
    m_keyFrameBytes = writer.written;
    m_journalBytes = 0;
    return true;
}

bool AppliedRegionsFile::bAppendPendingDeltas()
{
    bCollectRewrite(false);
    if (m_blocked)
        return false;
    if (m_keyFramePending)
        return bWriteKeyFrame();
    std::vector<std::uint8_t> bytes;
    m_store.serializePendingDeltas(m_level, std::back_inserter(bytes));
    if (bytes.empty())
        return true;
    if (m_rewrite)
    {
        bool inNewOnly = false;
        if (bAppendDuringRewrite(bytes, inNewOnly))
            return true;
        const int error = errno;
        // Written whole to the new file alone, the append is in the file in place when the
        // rewrite's rename went through.
        if (bCollectRewrite(true) && inNewOnly)
            return true;
        Diagnostics::console() << Diagnostics::ERR << "cannot append to " << m_path << ": " << std::strerror(error)
                               << std::endl;
        // The increments are gone from the journal and from whichever file ends in place: the
        // next write is a whole key frame.
        m_keyFramePending = true;
        return false;
    }
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool ok = fd >= 0 && bWrite(fd, bytes);
    const bool compact = ok && m_journalBytes + bytes.size() > compactionBound();
    // What the file holds now is what the key frame restates: it is on the disk before the
    // rewrite starts, so a power cut at any point of the rewrite leaves all of it. A background
    // rewrite syncs it on its own thread.
    if (compact && !m_background)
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
    if (compact && m_background)
        vStartRewrite();
    else if (compact)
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
    bCollectRewrite(true);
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
