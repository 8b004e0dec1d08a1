// Settings of job data: area counters, data copying, reports and applied-data tolerances.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "ConfigSettings/SettingsValueString.h"

SV_DECLARE_ENUM_SETTING(SettingsValueEnumTalvikReportsEPaperSize, TalvikReports::EPaperSize)

#define SV_SETTINGS_TABLE "ConfigSettings/JobSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
