// Moves what the console staged for the office out of the WiFi staging folder and packs every job
// and machine-profile folder, with the staging marker, into a tar archive of its own.
#pragma once

#include <ctime>
#include <string>

namespace JobPackaging
{
// The archives folder "tarballs" in the transfer folder, fixed at the first call.
const std::string& strTarballDir();

// Every entry of the staging folder moves into the transfer folder.
void vCollectStagedItems();
// One archive per item folder, then the staged tree is removed from the transfer folder.
void vMakeTarballs();

// "qm_<mac>_<time, 9 digits at least><counter, 5 digits at least>.tar".
std::string strArchiveName(const std::string& mac, time_t tNow, int iCounter);
} // namespace JobPackaging
