// The file of one coverage level in the job folder. It is rewritten as one key frame through a
// temporary file (every write checked, fsync, rename, fsync of the folder) and grows by the
// level's journal increments after every fix. A file that cannot be read is never replaced: it is
// kept aside with a ".bad" suffix and the level starts empty.
#pragma once

#include "AgData/AppliedRegions.h"

#include <string>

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

    // "applied%d.ard" in the folder.
    static std::string fileName(const std::string& folder, std::size_t level);

    // Replaces the file with a key frame of the level. Before the working zone is known (a job
    // started before the first fix) nothing is written yet: the first append writes the key frame
    // instead, so no file ever carries zone 0. False (old file untouched) when a step failed.
    bool bWriteKeyFrame();
    // Appends the level's pending journal.
    bool bAppendPendingDeltas();
    // Clears the level and reads the file into it, then rewrites it as a fresh key frame.
    ELoadResult eLoad();

    const std::string& path() const { return m_path; }
    const std::string& badPath() const { return m_badPath; }
    bool bKeyFramePending() const { return m_keyFramePending; }

    // Zone, hemisphere and footprint of a stored level without loading it; throws the
    // SerializationErrors of the header, or UnexpectedEOF when the file cannot be read.
    static void vReadHeader(const std::string& path, short* zone, bool* north, xy* centre, double* width,
                            double* height, char* version);

private:
    bool bKeepAside(const char* why);

    AppliedRegions& m_store;
    std::size_t m_level;
    std::string m_path;
    std::string m_badPath;
    bool m_keyFramePending = false;
    bool m_blocked = false;
};

} // namespace AppliedRegions
