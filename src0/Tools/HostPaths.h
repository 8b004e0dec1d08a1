// Where the board's fixed paths really are. On the console they are used as they stand; tests and
// the simulated board move them under folders named by environment variables, so nothing here ever
// touches the host's own devices or mounts.
#pragma once

#include <string>

namespace HostPaths
{
// Environment variables of the overrides.
inline constexpr const char* ENV_INSTALL_ROOT = "SV_INSTALL_ROOT"; // replaces the install root
inline constexpr const char* ENV_USB_ROOT = "SV_USB_ROOT";         // replaces the USB mount folder
inline constexpr const char* ENV_DEVICE_ROOT = "SV_DEVICE_ROOT";   // prefixes every board device path

// A board device or system path ("/dev/svgps", "/dev/console", "/sys/..."): unchanged unless the
// device root is set, then that root followed by the path.
std::string device(const std::string& path);

// The USB drive's mount folder: "/media/sda1" unless overridden.
std::string usbMount();

// The install-root override, or the empty text when none is set.
std::string installRootOverride();
} // namespace HostPaths
