// The enumerated setting classes, one per enumeration type that a setting holds.
#pragma once

#include "ConfigSettings/GuidanceBarInfoChoices.h"
#include "ConfigSettings/SettingsValueSeries.h"

#include "AgData/AppliedPathsTypes.h"
#include "AgData/CGuideCurvedAB.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/CantrelTypes.h"
#include "Hardware/QRLDeviceTypes.h"
#include "Hardware/RateControlTypes.h"
#include "Platform/LibPlatformGpsTypes.h"
#include "ConfigSettings/ReportPaperSize.h"

// The first line, for example, makes a class whose value() returns EVehicleTypes and whose
// changed() signals carry EVehicleTypes. Inside, the enumerator travels as int and is cast back on
// the way out, so every enumerator listed in a series must fit in an int and differ from the
// others as an int; the base constructor checks that they differ. The stored form is the text
// paired with the enumerator, so renumbering an enumeration leaves stored settings readable, while
// renaming a text in the series makes the old one unknown. Each line needs its
// SV_DEFINE_ENUM_SETTING partner in SettingsValueEnums.cpp.
SV_DECLARE_ENUM_SETTING(SettingsValueEnumEVehicleTypes, EVehicleTypes)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumESteeringWheelSensorType_t, ESteeringWheelSensorType_t)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumEScmValveTypes_t, EScmValveTypes_t)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumAppliedPathsBoomType, AppliedPaths::BoomType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSMountingLocation, LibPlatform::GPS::MountingLocation)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSGpsRequirement, LibPlatform::GPS::GpsRequirement)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumCGuideCurvedABEContinuationStyle, CGuideCurvedAB::EContinuationStyle)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumGuidanceEGuidePattern, Guidance::EGuidePattern)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumGuidanceBarWidgetsInfoChoices, GuidanceBarWidgets::InfoChoices)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMProductType, QRLDevice::DCM::PCM::ProductType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMUnitsDimension, QRLDevice::DCM::Units::Dimension)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlProtocol, RateControl::Protocol)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlInterface, RateControl::Interface)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMValveReaction, QRLDevice::DCM::PCM::ValveReaction)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMInputId, QRLDevice::DCM::InputId)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMSensorTypeId, QRLDevice::DCM::PCM::Sensor::TypeId)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlStatusAlarmType, RateControl::StatusAlarmType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlPressureAlarmUnitsType, RateControl::PressureAlarmUnitsType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlServoLocation, RateControl::ServoLocation)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMCtrlDriveType, QRLDevice::DCM::CtrlDriveType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumTalvikReportsEPaperSize, TalvikReports::EPaperSize)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumAppliedPathsSpreaderSetup, AppliedPaths::SpreaderSetup)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumCSwathManagerEOverlapMode, CSwathManager::EOverlapMode)
