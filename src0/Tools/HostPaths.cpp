/*
 * Builds paths from environment variables read anew on each call, where a variable set to empty
 * text counts as not set.
 */
#include "Tools/HostPaths.h"

#include <cstdlib>

namespace
{
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace

std::string HostPaths::device(const std::string& path)
{
    const std::string root = env(ENV_DEVICE_ROOT);
    if (root.empty())
        return path;
    // Drops one slash so that "/tmp/b/" and "/dev/x" join as "/tmp/b/dev/x", not with two.
    if (!path.empty() && path.front() == '/' && root.back() == '/')
        return root + path.substr(1);
    if (!path.empty() && path.front() != '/' && root.back() != '/')
        return root + "/" + path;
    return root + path;
}

std::string HostPaths::usbMount()
{
    const std::string root = env(ENV_USB_ROOT);
    return root.empty() ? std::string("/media/sda1") : root;
}

std::string HostPaths::installRootOverride()
{
    return env(ENV_INSTALL_ROOT);
}
