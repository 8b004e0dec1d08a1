// File, path and small text helpers of the core.
#pragma once

#include <string>

namespace ToolsMisc
{
// folder + one separator + name (no doubled separator when folder ends with '/').
std::string strJoinPath(const std::string& folder, const std::string& name);
} // namespace ToolsMisc
