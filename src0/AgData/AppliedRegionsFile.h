// The file of one coverage level in the job folder. It is rewritten as one key frame through a
// temporary file (every write checked, fsync, rename, fsync of the folder) and grows by the
// level's journal increments after every fix. A file that cannot be read is never replaced: it is
// kept aside with a ".bad" suffix and the level starts empty.
//
// Not thread-safe: one thread (the one that changes the level) calls it. With background rewrites
// on, a compaction only copies the level on that thread; a thread of the file's own makes the key
// frame's bytes and does the disk work.
#pragma once

#include "AgData/AppliedRegions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppliedRegions
{

class AppliedRegionsFile
{
public:
    enum ELoadResult
    {
        LoadedOk = 0,  // read (a torn tail cut back to its last complete step)
        NoFile = 1,    // nothing stored yet; the level is left as it is
        KeptAside = 2, // unreadable: moved to badPath(), the level is empty
        Blocked = 3    // unreadable and could not be moved aside: the file is never written
    };

    AppliedRegionsFile(AppliedRegions& store, std::size_t level, std::string path);
    // Waits for a rewrite still on its way.
    ~AppliedRegionsFile();
    AppliedRegionsFile(const AppliedRegionsFile&) = delete;
    AppliedRegionsFile& operator=(const AppliedRegionsFile&) = delete;

    // "applied%d.ard" in the folder.
    static std::string fileName(const std::string& folder, std::size_t level);

    // Replaces the file with a key frame of the level, in line (a background rewrite on its way is
    // waited for first). Before the working zone is known (a job started before the first fix)
    // nothing is written yet: the first append writes the key frame instead, so no file ever
    // carries zone 0. False (old file untouched) when a step failed.
    bool bWriteKeyFrame();
    // Appends the level's pending journal. Once the increments since the last key frame pass the
    // compaction bound, the file is then rewritten as a key frame, so that a restart replays little.
    // Either way what was appended is in the file when this returns (in the page cache: only the
    // rewrite syncs), so a program killed at once loses none of it.
    bool bAppendPendingDeltas();
    // Background rewrites: the compaction copies the level here and returns; a thread of its own
    // makes the key frame's bytes, syncs the old file, writes and syncs the new one and renames it.
    // Appends made meanwhile go to the old file and follow the key frame into the new one before
    // the rename, so the file in place holds every append at every moment, and once the rewrite is
    // done it holds the same bytes as one compacted in line.
    void vSetBackgroundRewrite(bool on) { m_background = on; }
    // Waits for a background rewrite; false when it failed (the next write is then a key frame).
    bool bFinishRewrite();
    bool bRewriting() const { return m_rewrite != nullptr; }
    // Clears the level and reads the file into it, then rewrites it as a fresh key frame.
    ELoadResult eLoad();

    // The increments may grow to the larger of minBytes and keyFrameMultiple times the last key
    // frame's size before they are folded into a new key frame.
    void vSetCompactionBound(std::size_t minBytes, std::size_t keyFrameMultiple);
    std::size_t compactionBound() const;
    // Bytes of increments appended since the last key frame, and that key frame's size.
    std::size_t journalBytes() const { return m_journalBytes; }
    std::size_t keyFrameBytes() const { return m_keyFrameBytes; }
    // Tests of power loss: after that many more bytes every write, sync and rename fails, as if the
    // power went; negative for no limit. A background rewrite draws on the same bytes.
    void vSetPowerCutAfter(long bytes) { m_writeBudget = bytes; }
    // The bytes left before the cut; negative for no limit.
    long powerCutBudget() const { return m_writeBudget.load(); }

    // Tests: runs on a background rewrite's thread just before it renames the new file into place.
    void vSetBeforeRename(std::function<void()> hook) { m_beforeRename = std::move(hook); }

    const std::string& path() const { return m_path; }
    const std::string& badPath() const { return m_badPath; }
    bool bKeyFramePending() const { return m_keyFramePending; }

    // Zone, hemisphere and footprint of a stored level without loading it; throws the
    // SerializationErrors of the header, or UnexpectedEOF when the file cannot be read.
    static void vReadHeader(const std::string& path, short* zone, bool* north, xy* centre, double* width,
                            double* height, char* version);

private:
    struct SRewrite;
    struct SChunkWriter;

    bool bKeepAside(const char* why);
    bool bWrite(int fd, const std::vector<std::uint8_t>& bytes) { return bWrite(fd, bytes.data(), bytes.size()); }
    bool bWrite(int fd, const std::uint8_t* bytes, std::size_t size);
    bool bPowered() const { return m_writeBudget.load() != 0; }
    void vStartRewrite();
    // Takes the outcome of a finished background rewrite (wait: of one still running too); false
    // when it failed.
    bool bCollectRewrite(bool wait);
    // False when the append is not whole in both files; inNewOnly: it is whole in the new one.
    bool bAppendDuringRewrite(const std::vector<std::uint8_t>& bytes, bool& inNewOnly);

    AppliedRegions& m_store;
    std::size_t m_level;
    std::string m_path;
    std::string m_badPath;
    bool m_keyFramePending = false;
    bool m_blocked = false;
    std::size_t m_journalBytes = 0;
    std::size_t m_keyFrameBytes = 0;
    std::size_t m_minCompactionBytes;
    std::size_t m_keyFrameMultiple;
    std::atomic<long> m_writeBudget{-1};
    bool m_background = false;
    std::unique_ptr<SRewrite> m_rewrite;
    std::function<void()> m_beforeRename;
};

} // namespace AppliedRegions
