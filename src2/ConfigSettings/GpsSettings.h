// Settings of the GPS receiver, the vehicle and its speed sources.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"

#define SV_SETTINGS_TABLE "ConfigSettings/GpsSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
