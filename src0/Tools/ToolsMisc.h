// The core's small file-system and path helpers and the NMEA checksum.
#pragma once

#include "Tools/CTString.h"

#include <cstdint>
#include <ctime>
#include <sys/time.h>
#include <utility>
#include <vector>

namespace ToolsMisc
{
// Paths: pure text, nothing touches the file system.
// Before the last separator; empty without one, and for '/file'.
CTString strDirName(const CTString& path);
// After the last separator; without the extension when asked.
CTString strBaseName(const CTString& path, bool bWithoutExtension = false);
// Split at the last '.' of the whole path; the extension keeps its dot.
std::pair<CTString, CTString> pairSplitExtension(const CTString& path);
CTString strExtension(const CTString& path, bool bWithDot = true);
// An empty second part gives the first, an absolute one itself; otherwise one separator between,
// none after an empty first part, one that ends with the separator, or a two-character one (a
// drive such as "C:").
CTString strJoinPath(const CTString& first, const CTString& second);
CTString strJoinPath(const CTString& a, const CTString& b, const CTString& c);
CTString strJoinPath(const CTString& a, const CTString& b, const CTString& c, const CTString& d);
CTString strJoinPath(const CTString& a, const CTString& b, const CTString& c, const CTString& d, const CTString& e);
bool bIsAbsolute(const CTString& path);
CTString strBackupName(const CTString& path);

// Files and directories.
bool bRename(const CTString& from, const CTString& to);
// A regular file itself (a final link is not followed).
bool bIsFile(const CTString& path);
bool bRemoveFile(const CTString& path);
bool bIsDirectory(const CTString& path, bool bFollowLinks = true);
// -1 when the path cannot be examined.
int iFileSize(const CTString& path);
// 0 when the path cannot be examined.
time_t tModified(const CTString& path);
bool bIsMountPoint(const CTString& path);
// A new directory under /tmp; on failure the out path is empty.
bool strMakeTempDir(CTString& outPath);
// Creates every missing directory of the path; true when nothing failed.
bool bMakePath(const CTString& path);
// 1 removed, 2 not empty, 0 any other failure. Names beginning with '.' are left, so such a
// directory stays as not empty. Links are removed, never followed.
int iRemoveTree(const CTString& path, bool bRecursive);
// Paths matching a shell wildcard pattern, unsorted; empty on no match or failure.
std::vector<CTString> vGlob(const CTString& pattern, bool bIgnoreErrors);

// Keeps the previous file as its backup name while it is rewritten.
class CBackupGuard
{
public:
    explicit CBackupGuard(const CTString& path);
    // An unfinished guard rolls back: the new file may be half written.
    ~CBackupGuard();
    CBackupGuard(const CBackupGuard&) = delete;
    CBackupGuard& operator=(const CBackupGuard&) = delete;

    // Once: success drops the backup; failure drops the new file and puts the backup back.
    void vFinish(bool bSuccess);
    bool bIsActive() const { return m_bActive; }
    bool bRolledBack() const { return m_bRolledBack; }

private:
    CTString m_strPath;
    bool m_bActive;
    bool m_bRolledBack;
};

// NMEA sentence checksum.
bool bIsHexDigit(char c);
// XOR of the bytes between a leading '$' and a trailing "*hh", CR and LF.
int iNmeaChecksum(const CTString& sentence);
// Two upper-case hexadecimal digits.
CTString strNmeaChecksum(const CTString& sentence);
} // namespace ToolsMisc
