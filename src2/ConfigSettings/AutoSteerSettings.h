// Settings of the auto-steer and the tilt module.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "Hardware/CantrelTypes.h"

// The value class of a table row must be a known name where its accessor is declared, so these
// declarations stand ahead of the include that takes the table.
SV_DECLARE_ENUM_SETTING(SettingsValueEnumEVehicleTypes, EVehicleTypes)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumEScmValveTypes_t, EScmValveTypes_t)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumESteeringWheelSensorType_t, ESteeringWheelSensorType_t)

#define SV_SETTINGS_TABLE "ConfigSettings/AutoSteerSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
