/*
 * Defines the paper size setting class declared in JobSettings.h.
 */
#include "ConfigSettings/JobSettings.h"

SV_DEFINE_ENUM_SETTING(SettingsValueEnumTalvikReportsEPaperSize, TalvikReports::EPaperSize)
