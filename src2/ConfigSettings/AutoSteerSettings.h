// Settings of the auto-steer and the tilt module.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"

#define SV_SETTINGS_TABLE "ConfigSettings/AutoSteerSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
