/*
 * Defines, in one source file, the enum setting classes declared in GpsSettings.h.
 */
#include "ConfigSettings/GpsSettings.h"

SV_DEFINE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSMountingLocation, LibPlatform::GPS::MountingLocation)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSGpsRequirement, LibPlatform::GPS::GpsRequirement)
