// Settings of the GPS receiver, the vehicle and its speed sources.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "Platform/LibPlatformGpsTypes.h"

SV_DECLARE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSMountingLocation, LibPlatform::GPS::MountingLocation)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSGpsRequirement, LibPlatform::GPS::GpsRequirement)

#define SV_SETTINGS_TABLE "ConfigSettings/GpsSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
