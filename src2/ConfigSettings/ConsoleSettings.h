// Settings of the console itself: screen, sound, cameras, view zooms and demo mode.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueString.h"

#define SV_SETTINGS_TABLE "ConfigSettings/ConsoleSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
