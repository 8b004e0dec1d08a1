// Settings of the boom: its sections, the spreader, staggered and straight layouts.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "Guidance/CSwathManager.h"

// Two of these enums come from the applied-path types; the overlap mode is scoped in
// CSwathManager, which is why this settings header includes a guidance header. All three precede
// the table that may name their classes.
SV_DECLARE_ENUM_SETTING(SettingsValueEnumAppliedPathsBoomType, AppliedPaths::BoomType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumAppliedPathsSpreaderSetup, AppliedPaths::SpreaderSetup)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumCSwathManagerEOverlapMode, CSwathManager::EOverlapMode)

#define SV_SETTINGS_TABLE "ConfigSettings/ImplementSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
