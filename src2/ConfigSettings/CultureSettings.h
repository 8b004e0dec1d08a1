// Settings of units, language, country and time zone, and the product's names.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "ConfigSettings/SettingsValueString.h"

#define SV_SETTINGS_TABLE "ConfigSettings/CultureSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
