// Files the tests read: the recorded field drive, and a folder's state before and after a step.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestEnv
{
// The recorded field drive's NMEA sentences of one kind ("GGA", "ZDA", ...), in order, without
// their line ends.
std::vector<std::string> fieldDriveSentences(const std::string& kind);

// A folder's files, each with its bytes and time of change: equal before and after shows a step
// left the folder as it was.
struct SFileState
{
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const SFileState& o) const { return bytes == o.bytes && modified == o.modified; }
};
std::map<std::string, SFileState> folderState(const std::string& folder);
} // namespace TestEnv
