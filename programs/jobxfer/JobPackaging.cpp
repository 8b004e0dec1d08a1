/*
 * Turns staged job data into archives in two steps that the transfer daemon runs in order while
 * holding the job-data lock. Collecting renames the staged entries into the transfer folder;
 * packing then runs tar once for each item folder found there and removes the staged tree if no
 * run failed. The replaceable file calls are shared with the sending code, which reads and unlinks
 * the archives through them.
 */
#include "JobPackaging.h"

#include "NetworkInterfaces.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvClock.h"
#include "Tools/ToolsMisc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using ToolsMisc::strJoinPath;

namespace
{
// Counts for the life of the process, so archives made within the same second still get different
// names.
int g_iArchiveCounter = 0;

const char* const STAGED_ROOT = "VaxmorData";
const char* const MARKER = "qm.vx2";

constexpr JobPackaging::SFileCalls SYSTEM_CALLS{::rename, ::unlink, ::read};
JobPackaging::SFileCalls g_fileCalls = SYSTEM_CALLS;
} // namespace

JobPackaging::SFileCalls& JobPackaging::fileCalls()
{
    return g_fileCalls;
}

void JobPackaging::vResetFileCalls()
{
    g_fileCalls = SYSTEM_CALLS;
}

const std::string& JobPackaging::strTarballDir()
{
    static const std::string dir = strJoinPath(AppPaths::strTransferDir(), "tarballs");
    return dir;
}

std::string JobPackaging::strArchiveName(const std::string& mac, time_t tNow, int iCounter)
{
    char tail[64];
    // Time 1700000000 with counter 7 gives "_170000000000007.tar"; the widths are minimums, so
    // larger values are not cut.
    std::snprintf(tail, sizeof tail, "_%09lld%05d.tar", static_cast<long long>(tNow), iCounter);
    return "qm_" + mac + tail;
}

// A rename neither copies nor merges: it fails when the target is a folder with contents or lies
// on another filesystem. Each entry is tried on its own, so one failure does not hold up the rest.
void JobPackaging::vCollectStagedItems()
{
    const std::string staging = AppPaths::strWifiDir();
    const std::string transfer = AppPaths::strTransferDir();
    for (const CTString& entry : ToolsMisc::vGlob(strJoinPath(staging, "*"), false))
    {
        const std::string to = strJoinPath(transfer, ToolsMisc::strBaseName(entry));
        // What cannot move stays staged for a later pass.
        if (g_fileCalls.rename(entry.c_str(), to.c_str()) != 0)
            Diagnostics::console() << Diagnostics::ERR << "Cannot move " << entry << " to " << to << ": "
                                   << std::strerror(errno) << "; left staged" << std::endl;
    }
}

void JobPackaging::vMakeTarballs()
{
    const std::string& tarballs = strTarballDir();
    if (ToolsMisc::bIsDirectory(tarballs, false))
        ToolsMisc::iRemoveTree(tarballs, false);
    else
        ToolsMisc::bRemoveFile(tarballs);
    const std::string transfer = AppPaths::strTransferDir();
    const std::string staged = strJoinPath(transfer, STAGED_ROOT);
    if (!ToolsMisc::bMakePath(tarballs) || !ToolsMisc::bIsDirectory(tarballs, false))
    {
        // Without the archives folder nothing can be packed, so nothing staged may go.
        Diagnostics::console() << Diagnostics::ERR << "Cannot make " << tarballs << ": " << std::strerror(errno)
                               << "; staged data kept" << std::endl;
        return;
    }
    // The staged tree may be the only copy of a job: it goes only once every item is packed.
    bool allPacked = true;
    if (ToolsMisc::bIsDirectory(staged, false))
    {
        const std::string base = strJoinPath(transfer, ".");
        const std::string marker = strJoinPath(STAGED_ROOT, MARKER);
        const std::string mac = NetworkInterfaces::strMacAddress("eth0", false);
        // Matches names starting with a digit inside qmv and qmj. Entries that do not match, or
        // are skipped below, do not clear allPacked and so do not keep the tree.
        for (const CTString& match : ToolsMisc::vGlob(strJoinPath(base, STAGED_ROOT, "qm[vj]", "[0-9]*"), false))
        {
            // Links are never followed out of the staged tree: only real folders in real folders.
            if (!ToolsMisc::bIsDirectory(match, false) || !ToolsMisc::bIsDirectory(ToolsMisc::strDirName(match), false))
                continue;
            const std::string archive =
                strJoinPath(tarballs, strArchiveName(mac, SvClock::wallNow().tv_sec, ++g_iArchiveCounter));
            // Cuts the transfer path and one separator, leaving a name relative to tar's -C
            // folder: with transfer "/t", "/t/./VaxmorData/qmj/12" becomes "./VaxmorData/qmj/12".
            const std::string member = match.substr(transfer.size() + 1);
            // An argument list, never a shell line: folder names reach tar as they are.
            if (commandRunner().iRun({"/bin/tar", "-cf", archive, "-C", base, "--", marker, member}) != 0)
            {
                Diagnostics::console() << Diagnostics::ERR << "Packing " << member << " failed; staged data kept"
                                       << std::endl;
                // A partial archive would match the "*.tar" pattern by which vMoveFilesToServer
                // picks what to offer.
                ToolsMisc::bRemoveFile(archive);
                allPacked = false;
                continue;
            }
            chmod(archive.c_str(), 0600);
        }
    }
    // One failure keeps the whole tree, including the items already archived in this run.
    if (allPacked)
        ToolsMisc::iRemoveTree(staged, true);
}
