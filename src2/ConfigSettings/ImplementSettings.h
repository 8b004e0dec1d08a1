// Settings of the boom: its sections, the spreader, staggered and straight layouts.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"

#define SV_SETTINGS_TABLE "ConfigSettings/ImplementSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
