// The transfer daemon's own configuration file, "jobxfer.conf" in the data folder under the install
// root: lines of "key = value", '#' starts a comment. Without the file every value is its default.
//   office = 192.168.1.20 192.168.1.21   only these senders may ask for job data (repeatable)
//   trigger_port = 7890                  UDP port the daemon listens on
//   office_port = 7890                   TCP port of the office it sends to
//   timeout_ms = 5000                    limit of each connect, send and reply wait
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace JobXfer
{
struct SConfig
{
    uint16_t usTriggerPort = 7890; // host order
    uint16_t usOfficePort = 7890;  // host order
    std::chrono::milliseconds timeout{5000};
    // With an office list only those addresses are served; without one, any sender on a network
    // the console is attached to at the time of the trigger.
    bool bHasOfficeList = false;
    std::vector<uint32_t> officeAddresses; // network order
};

std::string strConfigFile();
// Unknown keys and bad values are reported on errors and leave the default.
SConfig parseConfig(const std::string& text, std::ostream& errors);
// A missing file gives the defaults.
SConfig readConfig(const std::string& path, std::ostream& errors);
} // namespace JobXfer
