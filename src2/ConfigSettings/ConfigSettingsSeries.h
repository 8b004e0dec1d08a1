// The series of the enumerated and text-series settings: each stored text with its value.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "AgData/CGuideCurvedAB.h"
#include "ConfigSettings/GuidanceBarInfoChoices.h"
#include "ConfigSettings/ReportPaperSize.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/CantrelTypes.h"
#include "Hardware/QRLDeviceTypes.h"
#include "Hardware/RateControlTypes.h"
#include "Platform/LibPlatformGpsTypes.h"

namespace ConfigSettingsSeries
{
using ConfigSettings::SeriesTable;

// Each function returns its table by value and builds it anew, so a caller can keep or change its
// copy without affecting others. Keep the result when several lookups follow.
SeriesTable<EVehicleTypes> vehicleTypes();
SeriesTable<EScmValveTypes_t> scmValveTypes();
SeriesTable<ESteeringWheelSensorType_t> steeringWheelSensorTypes();
// From here down to inputIds() the stored texts carry the scope of the enumerator, such as
// "AppliedPaths::StraightType"; the three above store the bare name.
SeriesTable<AppliedPaths::BoomType> boomTypes();
SeriesTable<AppliedPaths::SpreaderSetup> spreaderSetups();
SeriesTable<CSwathManager::EOverlapMode> overlapModes();
SeriesTable<TalvikReports::EPaperSize> paperSizes();
SeriesTable<Guidance::EGuidePattern> guidePatterns();
SeriesTable<CGuideCurvedAB::EContinuationStyle> continuationStyles();
// The enum comes from the settings' own header, so this header needs none of the guidance bar's
// widgets.
SeriesTable<GuidanceBarWidgets::InfoChoices> infoChoices();
SeriesTable<LibPlatform::GPS::MountingLocation> mountingLocations();
SeriesTable<LibPlatform::GPS::GpsRequirement> gpsRequirements();
SeriesTable<RateControl::Interface> rateInterfaces();
SeriesTable<RateControl::Protocol> rateProtocols();
SeriesTable<RateControl::ServoLocation> servoLocations();
SeriesTable<RateControl::StatusAlarmType> statusAlarmTypes();
SeriesTable<RateControl::PressureAlarmUnitsType> pressureAlarmUnits();
SeriesTable<QRLDevice::DCM::PCM::ProductType> productTypes();
SeriesTable<QRLDevice::DCM::Units::Dimension> unitDimensions();
SeriesTable<QRLDevice::DCM::CtrlDriveType> ctrlDriveTypes();
SeriesTable<QRLDevice::DCM::PCM::ValveReaction> valveReactions();
// Includes Null as a named choice.
SeriesTable<QRLDevice::DCM::PCM::Sensor::TypeId> sensorTypes();
SeriesTable<QRLDevice::DCM::InputId> inputIds();

// Text series: every text maps to itself.
SeriesTable<QString> languages();
// Never empty, even if the list behind it is.
SeriesTable<QString> countries(); // the empty code first
// Keeps the order of the fixed list, without an empty row in front.
SeriesTable<QString> timeZones();
} // namespace ConfigSettingsSeries
