// Settings of rate control, nozzle tips and the pressure device.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueString.h"

#define SV_SETTINGS_TABLE "ConfigSettings/RateSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
