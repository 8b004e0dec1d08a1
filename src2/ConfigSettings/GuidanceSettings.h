// Settings of guidance, the guidance bar and the light bar.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "ConfigSettings/GuidanceBarInfoChoices.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "Guidance/EGuidePattern.h"

// The first argument names the setting class, the second the enum it holds. Each enum's header is
// included above, and InfoChoices comes from the settings' side, so no widget header is pulled in
// here.
SV_DECLARE_ENUM_SETTING(SettingsValueEnumGuidanceEGuidePattern, Guidance::EGuidePattern)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumCGuideCurvedABEContinuationStyle, CGuideCurvedAB::EContinuationStyle)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumGuidanceBarWidgetsInfoChoices, GuidanceBarWidgets::InfoChoices)

#define SV_SETTINGS_TABLE "ConfigSettings/GuidanceSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
