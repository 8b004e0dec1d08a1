#include "Tools/ToolsMisc.h"

std::string ToolsMisc::strJoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    std::string n = name;
    while (!n.empty() && n.front() == '/')
        n.erase(n.begin());
    if (folder.back() == '/')
        return folder + n;
    return folder + "/" + n;
}
