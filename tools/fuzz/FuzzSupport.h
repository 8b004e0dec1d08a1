// Shared pieces of the fuzz harnesses: the list of entry points, a private sandbox folder for
// whatever a harness writes, and splitting one input into the parts of a multi-part case.
//
// Every harness is an ordinary function. The fuzzer build wraps one of them as
// LLVMFuzzerTestOneInput (FuzzMain.cpp); the plain build links them all into the replay test,
// which feeds them every kept corpus file and reproducer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SvFuzz
{
int keywordFile(const std::uint8_t* data, std::size_t size);
int appliedRegionFile(const std::uint8_t* data, std::size_t size);
int editJournal(const std::uint8_t* data, std::size_t size);
int unitsText(const std::uint8_t* data, std::size_t size);
int gpsText(const std::uint8_t* data, std::size_t size);
int settingsFile(const std::uint8_t* data, std::size_t size);
int isoXml(const std::uint8_t* data, std::size_t size);
int wifiReplies(const std::uint8_t* data, std::size_t size);
int tarArchive(const std::uint8_t* data, std::size_t size);
int infoFiles(const std::uint8_t* data, std::size_t size);
int commandLines(const std::uint8_t* data, std::size_t size);
int transferMessages(const std::uint8_t* data, std::size_t size);
int moduleFrames(const std::uint8_t* data, std::size_t size);
int serialFrames(const std::uint8_t* data, std::size_t size);
// The job-data transfer: the office's replies to the daemon, the daemon's configuration file and
// the requests the office end reads.
int officeReplies(const std::uint8_t* data, std::size_t size);
int jobxferConf(const std::uint8_t* data, std::size_t size);
int officeRequests(const std::uint8_t* data, std::size_t size);

// Creates the sandbox once per process and points SV_INSTALL_ROOT, SV_USB_ROOT and
// SV_DEVICE_ROOT into it (never at a real system folder); removed again at exit.
void vSetUp();
std::string root();
// A path inside the sandbox.
std::string path(const std::string& name);
bool bWriteFile(const std::string& path, std::string_view bytes);
// Empties a folder inside the sandbox (created when missing).
void vFreshFolder(const std::string& path);

inline std::string_view view(const std::uint8_t* data, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The parts of the input between separator lines "\n--\n" (the first part may start at the top
// without one); at most maxParts, the last one takes the rest.
std::vector<std::string_view> parts(std::string_view input, std::size_t maxParts);
} // namespace SvFuzz
