// Settings of job data: area counters, data copying, reports and applied-data tolerances.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueString.h"

#define SV_SETTINGS_TABLE "ConfigSettings/JobSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
