/*
 * Provides path text helpers, thin wrappers over POSIX file calls, a backup guard for rewriting a
 * file, and the NMEA checksum. The text helpers work on the string alone, while the file helpers
 * ask the system at each call and report failure through their return value. Tree removal works
 * through directory descriptors rather than rebuilt paths. The guard moves the old file aside when
 * constructed and settles the outcome in vFinish, at the latest from its destructor.
 */
#include "Tools/ToolsMisc.h"


#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const CTString g_strSeparator = "/";
const char* const kTempTemplate = "/tmp/toolsmisc-XXXXXX";

// A plain join for paths that go to the file system: a two-character folder ("/a") must not run
// into the name.
CTString strFsJoin(const CTString& folder, const CTString& name)
{
    if (name.empty())
        return folder;
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + g_strSeparator + name;
}

// Removes what a directory holds without following links: the directory is opened by descriptor
// and every entry is examined and removed relative to it.
void vClearDirectory(int dirFd)
{
    // closedir also closes the descriptor that fdopendir took over. Listing through a duplicate
    // keeps dirFd open for the calls below and for the caller, who closes it.
    const int listFd = dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = fdopendir(listFd);
    if (!dir)
    {
        close(listFd);
        return;
    }
    // Names are collected before anything is removed, so the deletions cannot disturb the
    // directory walk.
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
    {
        // Like the shell's '*', names beginning with '.' are not matched.
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    }
    closedir(dir);
    for (const std::string& name : names)
    {
        struct stat st
        {
        };
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A link is unlinked itself, its target stays. Other kinds, such as sockets and pipes,
        // match neither branch and are left, which keeps their directory from being removed.
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        {
            unlinkat(dirFd, name.c_str(), 0);
        }
        else if (S_ISDIR(st.st_mode))
        {
            // O_NOFOLLOW repeats the check at opening time: if the entry has been swapped for a
            // link since fstatat, the open fails and the entry is skipped.
            const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            vClearDirectory(sub);
            close(sub);
            // Fails without notice when something was left inside; the directory then remains, and
            // the final rmdir in iRemoveTree reports it as not empty.
            unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        }
    }
}
} // namespace

CTString ToolsMisc::strDirName(const CTString& path)
{
    const size_t pos = path.rfind(g_strSeparator);
    if (pos == std::string::npos || pos == 0)
        return CTString();
    return CTString(path.substr(0, pos));
}

CTString ToolsMisc::strBaseName(const CTString& path, bool bWithoutExtension)
{
    const size_t sep = path.rfind(g_strSeparator);
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    size_t end = path.size();
    if (bWithoutExtension)
    {
        const size_t dot = path.rfind('.');
        // A dot before the name belongs to a folder: in "/a.b/c" the dot is at 2 and the name
        // starts at 5, so "c" stays whole. A name whose only dot comes first, such as ".profile",
        // becomes empty.
        if (dot != std::string::npos && dot >= start)
            end = dot;
    }
    return CTString(path.substr(start, end - start));
}

std::pair<CTString, CTString> ToolsMisc::pairSplitExtension(const CTString& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {path, CTString()};
    return {CTString(path.substr(0, dot)), CTString(path.substr(dot))};
}

CTString ToolsMisc::strExtension(const CTString& path, bool bWithDot)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return CTString();
    // The large count simply means up to the end, as substr clamps it. For a path ending in a dot,
    // dot + 1 equals the size, which substr accepts and answers with an empty string.
    return CTString(path.substr(bWithDot ? dot : dot + 1, 1000000));
}

CTString ToolsMisc::strJoinPath(const CTString& first, const CTString& second)
{
    if (second.empty())
        return first;
    if (bIsAbsolute(second))
        return second;
    if (first.empty() || first.back() == g_strSeparator[0] || first.size() == 2)
        return first + second;
    return first + g_strSeparator + second;
}

CTString ToolsMisc::strJoinPath(const CTString& a, const CTString& b, const CTString& c)
{
    // Joining from the left means that an absolute later part discards what came before: "a",
    // "/base", "c" gives "/base/c".
    return strJoinPath(strJoinPath(a, b), c);
}

CTString ToolsMisc::strJoinPath(const CTString& a, const CTString& b, const CTString& c, const CTString& d)
{
    return strJoinPath(strJoinPath(a, b, c), d);
}

CTString ToolsMisc::strJoinPath(const CTString& a, const CTString& b, const CTString& c, const CTString& d,
                                const CTString& e)
{
    return strJoinPath(strJoinPath(a, b, c, d), e);
}

bool ToolsMisc::bIsAbsolute(const CTString& path)
{
    return !path.empty() && path[0] == g_strSeparator[0];
}

CTString ToolsMisc::strBackupName(const CTString& path)
{
    return path + "~";
}

bool ToolsMisc::bRename(const CTString& from, const CTString& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

bool ToolsMisc::bIsFile(const CTString& path)
{
    struct stat st
    {
    };
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ToolsMisc::bRemoveFile(const CTString& path)
{
    // Links and directories are refused by bIsFile, so only a regular file is unlinked.
    return bIsFile(path) && unlink(path.c_str()) == 0;
}

bool ToolsMisc::bIsDirectory(const CTString& path, bool bFollowLinks)
{
    struct stat st
    {
    };
    const int rc = bFollowLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    return rc == 0 && S_ISDIR(st.st_mode);
}

int ToolsMisc::iFileSize(const CTString& path)
{
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_size);
}

time_t ToolsMisc::tModified(const CTString& path)
{
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mtime;
}

bool ToolsMisc::bIsMountPoint(const CTString& path)
{
    if (bIsDirectory(path, true))
    {
        struct stat self
        {
        };
        struct stat parent
        {
        };
        // A mounted directory lies on another device than its parent. The root is its own parent,
        // so this comparison cannot recognise it and the final return tests for it by name.
        if (lstat(path.c_str(), &self) == 0 && lstat(strFsJoin(path, "..").c_str(), &parent) == 0 &&
            self.st_dev != parent.st_dev)
            return true;
    }
    return path == "/";
}

bool ToolsMisc::strMakeTempDir(CTString& outPath)
{
    // mkdtemp writes the chosen name over the X characters, so it needs a writable copy of the
    // template.
    std::string name = kTempTemplate;
    if (mkdtemp(name.data()) == nullptr)
    {
        outPath.clear();
        return false;
    }
    outPath = name;
    return true;
}

bool ToolsMisc::bMakePath(const CTString& path)
{
    if (path.empty())
        return true;
    const std::vector<CTString> pieces = CTString::split(path, g_strSeparator);
    // An empty first piece stands for a leading separator, so the walk starts at the root;
    // otherwise it starts relative to the working directory.
    CTString current = pieces.front().empty() ? g_strSeparator : CTString();
    bool bOk = true;
    for (const CTString& piece : pieces)
    {
        current = strFsJoin(current, piece);
        // Links to directories count as existing. An empty piece leaves current unchanged, so
        // doubled separators do no harm.
        if (current.empty() || bIsDirectory(current, true))
            continue;
        // The umask still reduces the mode. After a failure the loop goes on, but the result stays
        // false.
        if (mkdir(current.c_str(), 0777) != 0)
            bOk = false;
    }
    return bOk;
}

int ToolsMisc::iRemoveTree(const CTString& path, bool bRecursive)
{
    if (bRecursive)
    {
        // The path names exactly one directory: no wildcard expansion, and a link is not entered.
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // If the open fails, for example on a link or a missing path, nothing is emptied and rmdir
        // below decides the result.
        if (fd >= 0)
        {
            vClearDirectory(fd);
            close(fd);
        }
    }
    if (rmdir(path.c_str()) == 0)
        return 1;
    // errno must still be the one from rmdir, so no call may come in between. POSIX allows either
    // code for a directory that is not empty.
    return (errno == ENOTEMPTY || errno == EEXIST) ? 2 : 0;
}

std::vector<CTString> ToolsMisc::vGlob(const CTString& pattern, bool bIgnoreErrors)
{
    std::vector<CTString> result;
    glob_t g{};
    // GLOB_ERR makes glob give up at the first directory it cannot read, and the result is then
    // empty.
    const int flags = GLOB_NOSORT | (bIgnoreErrors ? 0 : GLOB_ERR);
    if (glob(pattern.c_str(), flags, nullptr, &g) == 0)
    {
        for (size_t i = 0; i < g.gl_pathc; ++i)
            result.emplace_back(g.gl_pathv[i]);
    }
    // Also needed after a failure, since glob may have stored part of the matches.
    globfree(&g);
    return result;
}

ToolsMisc::CBackupGuard::CBackupGuard(const CTString& path) : m_strPath(path), m_bActive(true), m_bRolledBack(false)
{
    // A file that does not exist yet simply has no backup.
    bRename(m_strPath, strBackupName(m_strPath));
}

ToolsMisc::CBackupGuard::~CBackupGuard()
{
    // Does nothing if vFinish has already run, so an explicit success is not undone here.
    vFinish(false);
}

void ToolsMisc::CBackupGuard::vFinish(bool bSuccess)
{
    if (!m_bActive)
        return;
    m_bActive = false;
    const CTString backup = strBackupName(m_strPath);
    if (bSuccess)
    {
        unlink(backup.c_str());
        return;
    }
    // The half-written file goes first, then the backup takes its name. Without a backup the
    // rename fails and the path ends up absent, as for a file that was new.
    unlink(m_strPath.c_str());
    bRename(backup, m_strPath);
    // Tells that the failure path was taken, not that an old file was actually restored.
    m_bRolledBack = true;
}

bool ToolsMisc::bIsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int ToolsMisc::iNmeaChecksum(const CTString& sentence)
{
    if (sentence.empty())
        return 0;
    size_t begin = sentence[0] == '$' ? 1 : 0;
    size_t end = sentence.size();
    while (end > begin && (sentence[end - 1] == '\n' || sentence[end - 1] == '\r'))
        --end;
    // In "$AB*03" plus CR LF, begin is 1 and end drops from 8 to 6, then to 3, leaving "AB": 0x41
    // ^ 0x42 = 3. The length test keeps the '*' from being looked for before begin.
    if (end >= begin + 3 && sentence[end - 3] == '*' && bIsHexDigit(sentence[end - 2]) &&
        bIsHexDigit(sentence[end - 1]))
        end -= 3;
    // A '*' with no digits after it is dropped too, so a sentence still waiting for its checksum
    // gives the same sum.
    if (end > begin && sentence[end - 1] == '*')
        --end;
    int sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    return sum;
}

CTString ToolsMisc::strNmeaChecksum(const CTString& sentence)
{
    return CTString::format("%02X", iNmeaChecksum(sentence));
}
