// Moves what the console staged for the office out of the WiFi staging folder and packs every job
// and machine-profile folder, with the staging marker, into a tar archive of its own.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

namespace JobPackaging
{
// The archives folder "tarballs" in the transfer folder, fixed at the first call.
const std::string& strTarballDir();

// Every entry of the staging folder moves into the transfer folder.
void vCollectStagedItems();
// One archive per item folder, then the staged tree is removed from the transfer folder.
void vMakeTarballs();

// The file calls of a pass. Tests replace them to fail the way a read-only or failing disk does,
// which they cannot arrange for real when running as root.
struct SFileCalls
{
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    ssize_t (*read)(int fd, void* buf, size_t count);
};
SFileCalls& fileCalls();
// Back to the system's calls.
void vResetFileCalls();

// "qm_<mac>_<time, 9 digits at least><counter, 5 digits at least>.tar".
std::string strArchiveName(const std::string& mac, time_t tNow, int iCounter);
} // namespace JobPackaging
