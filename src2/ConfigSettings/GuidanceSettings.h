// Settings of guidance, the guidance bar and the light bar.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"

#define SV_SETTINGS_TABLE "ConfigSettings/GuidanceSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
