/*
 * Reads test files into memory in one go, so callers compare or loop over plain values; a missing
 * recording gives an empty list, a missing folder throws.
 */
#include "TestFiles.h"

#include "TestEnv.h"

#include <fstream>

std::vector<std::string> TestEnv::fieldDriveSentences(const std::string& kind)
{
    std::ifstream in(strBesideSource(__FILE__, "../../data/drives/field.nmea"));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // In "$GPGGA,..." the kind follows the "$" and a two-letter talker, at index 3 to 5.
        if (line.size() > 6 && line.compare(3, 3, kind) == 0)
            out.push_back(line);
    }
    return out;
}

std::map<std::string, TestEnv::SFileState> TestEnv::folderState(const std::string& folder)
{
    std::map<std::string, SFileState> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out[entry.path().filename().string()] = {readFile(entry.path().string()),
                                                 std::filesystem::last_write_time(entry.path())};
    return out;
}
